#pragma once
// A fresh run of the SDK per test: a headless world, the SDK's statics back at their start
// values, worker tasks run inline (main-thread continuations still wait for the next
// frame), and the settings asset a test-made one.
#include <functional>
#include <memory>

#include "engine/core/Resources.h"
#include "engine/platform/InlineExecutor.h"
#include "engine/platform/TaskExecutor.h"
#include "sdk/ads/AdvertisementManager.h"
#include "sdk/ads/ApplovinManager.h"
#include "sdk/analytics/FirebaseManager.h"
#include "sdk/analytics/RemoteConfigValues.h"
#include "sdk/facade/TarskSDK.h"
#include "sdk/settings/TarskSDKSettings.h"
#include "services/ThirdPartySdks.h"
#include "support/WorldFixture.h"

namespace sdktest {

using Pellaro::TarskSDK::Internal::TarskSDKSettings;

// Every switch on, ids and tokens set, no header bidding, no grace time.
inline TarskSDKSettings AllOnSettings() {
    TarskSDKSettings s;
    s.Facebook = s.GameAnalytics = s.AdjustBasic = s.AdjustAdvanced = s.Applovin = s.Firebase = true;
    s.adjustToken = "app-token";
    s.adjustTestEventToken = "ab-token";
    s.adjustLevelDataStartEventToken = "start-token";
    s.adjustLevelDataCompleteEventToken = "complete-token";
    s.maxSDKKey = "sdk-key";
    s.applovinInterstitialAndroidAdUnit = "inter-unit";
    s.applovinRewardedVideoAndroidAdUnit = "rv-unit";
    s.applovinBannerAndroidAdUnit = "banner-unit";
    s.amazonAndroidAppId = "bid-app";
    s.AmazonAndroidInterstitialSlotID = "bid-inter";
    s.AmazonAndroidRewardedVideoSlotID = "bid-rv";
    s.AmazonAndroidBannerSlotID = "bid-banner";
    s.cooldown_between_INTs = 30;
    s.cooldown_after_RVs = 20;
    return s;
}

class SdkFixture : public engine::testing::WorldFixture {
protected:
    SdkFixture() : scopedExecutor_(inline_) {
        ResetSdkStatics();
        UseSettings(AllOnSettings());
    }
    ~SdkFixture() override { ResetSdkStatics(); }

    static void ResetSdkStatics() {
        Pellaro::TarskSDK::Internal::Advertisement::AdvertisementManager::ResetStatics();
        Pellaro::TarskSDK::Internal::Analytics::FirebaseManager::ResetStatics();
        Pellaro::TarskSDK::Internal::Applovin::ApplovinManager::ConsentFlag = nullptr;
        RemoteConfigValues::Reset();
        TarskSDK::ResetStatics();
    }

    // Takes effect for the next load of the asset in this world.
    void UseSettings(const TarskSDKSettings& settings) {
        engine::Resources::Register<TarskSDKSettings>(
            TarskSDKSettings::SETTING_RESOURCES_PATH,
            std::function<std::unique_ptr<TarskSDKSettings>()>([settings] { return std::make_unique<TarskSDKSettings>(settings); }));
    }

    services::ThirdPartySdks& sdks() { return services::ThirdPartySdks::Current(); }

private:
    engine::InlineExecutor inline_;
    engine::ScopedTaskExecutor scopedExecutor_;
};

}  // namespace sdktest
