#pragma once
// The ad counters of the current level: made fresh when the SDK starts and after each
// level-start event, which sends them.
#include <string>
#include <vector>

struct RewardedVideoData {
    std::string rewardedVideoName;
    int rewardedVideoCalled = 0;
    int rewardedVideoShow = 0;
    int rewardedVideoComplete = 0;
};

struct AdsLevelInfoModel {
    int interstitialCalled = 0;
    int interstitialsShow = 0;
    int interstitialsComplete = 0;
    std::vector<RewardedVideoData> rewardedVideoData;
};
