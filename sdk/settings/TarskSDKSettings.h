#pragma once
// The publisher SDK's one configuration asset: per outside service a switch and the
// service's keys, tokens and ids (opaque texts handed on unchanged, never built into the
// code, never logged), the defaults of the remote values that time interstitials, extra
// remote defaults, the intro's studio logo and the rate-us screen's icon and store link.
//
// Shipped as a JSON resource at SETTING_RESOURCES_PATH, one member per field below with the
// field's name; members may be left out (false, empty, 0), unknown members are refused.
// Sprites are named by their resource name. A missing or malformed asset is one logged
// error naming the file and the member, and every service then finds its switch off.
#include <string>
#include <tuple>
#include <vector>

#include "engine/storage/JsonField.h"
#include "engine/platform/Result.h"

namespace Pellaro::TarskSDK::Internal {

struct StringValueModel {
    std::string valueName;
    std::string defaultValue;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("valueName", &StringValueModel::valueName),
                          engine::Field("defaultValue", &StringValueModel::defaultValue)};
    }
};

struct BooleanValueModel {
    std::string valueName;
    bool defaultValue = false;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("valueName", &BooleanValueModel::valueName),
                          engine::Field("defaultValue", &BooleanValueModel::defaultValue)};
    }
};

struct NumberValueModel {
    std::string valueName;
    float defaultValue = 0;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("valueName", &NumberValueModel::valueName),
                          engine::Field("defaultValue", &NumberValueModel::defaultValue)};
    }
};

// Extra remote-configuration defaults: strings first, then booleans, then numbers.
struct CustomRemoteConfigModel {
    std::vector<StringValueModel> stringValues;
    std::vector<BooleanValueModel> booleanValues;
    std::vector<NumberValueModel> numberValues;
    static constexpr auto Fields() {
        return std::tuple{engine::Field("stringValues", &CustomRemoteConfigModel::stringValues),
                          engine::Field("booleanValues", &CustomRemoteConfigModel::booleanValues),
                          engine::Field("numberValues", &CustomRemoteConfigModel::numberValues)};
    }
};

class TarskSDKSettings {
public:
    static constexpr const char* SETTING_RESOURCES_PATH = "TarskSDK/Settings";

    // The shared asset of this run (loaded by the resources on first use). Callers load it
    // when they need it; there is no cache of our own.
    static TarskSDKSettings* Load();

    // Social SDK.
    bool Facebook = false;
    std::string facebookAppId;
    std::string facebookClientId;
    // Game analytics.
    bool GameAnalytics = false;
    std::string gameAnalyticsIosGameKey;
    std::string gameAnalyticsIosSecretKey;
    std::string gameAnalyticsAndroidGameKey;
    std::string gameAnalyticsAndroidSecretKey;
    // Attribution, basic.
    bool AdjustBasic = false;
    std::string adjustToken;
    std::string adjustLevelDataCompleteEventToken;
    std::string adjustLevelDataStartEventToken;
    // Intro.
    bool StudioLogo = false;
    std::string studioLogoSprite;
    // Attribution, advanced. An empty consent token: no consent flow gates the SDK.
    bool AdjustAdvanced = false;
    std::string adjustConsentToken;
    std::string adjustTestEventToken;
    // Ad mediation. An empty banner unit: no banner.
    bool Applovin = false;
    std::string maxSDKKey;
    std::string applovinInterstitialAndroidAdUnit;
    std::string applovinRewardedVideoAndroidAdUnit;
    std::string applovinBannerAndroidAdUnit;
    std::string applovinInterstitialIOSAdUnit;
    std::string applovinRewardedVideoIOSAdUnit;
    std::string applovinBannerIOSAdUnit;
    // Ad network adapter.
    bool AdMob = false;
    std::string adMobIOSAppKey;
    std::string adMobAndroidAppKey;
    // Analytics back end and remote configuration.
    bool Firebase = false;
    double int_sessions_grace = 0;
    double cooldown_between_INTs = 0;
    double cooldown_after_RVs = 0;
    bool show_int_if_fail = false;
    bool int_in_stage = false;
    CustomRemoteConfigModel customRemoteConfig;
    bool isIntGraceLevel = false;
    double int_ftue_grace_level = 0;
    bool isIntGraceTime = false;
    double int_ftue_grace_time = 0;
    bool isCloudMessagingEnabled = false;
    // Header bidding.
    bool Amazon = false;
    std::string amazonAndroidAppId;
    std::string AmazonAndroidRewardedVideoSlotID;
    std::string AmazonAndroidInterstitialSlotID;
    std::string AmazonAndroidBannerSlotID;
    std::string amazonIOSAppId;
    std::string AmazonIOSRewardedVideoSlotID;
    std::string AmazonIOSInterstitialSlotID;
    std::string AmazonIOSBannerSlotID;
    // Our own: how long a header bid may take before the first load goes ahead without it.
    double amazonBidTimeoutSeconds = 3;
    // Rate-us screen.
    bool rateUsScreen = false;
    std::string googlePlayLink;
    std::string appStoreLink;
    std::string appIcon;

    static constexpr auto Fields() {
        using S = TarskSDKSettings;
        using engine::Field;
        return std::tuple{
            Field("Facebook", &S::Facebook), Field("facebookAppId", &S::facebookAppId),
            Field("facebookClientId", &S::facebookClientId), Field("GameAnalytics", &S::GameAnalytics),
            Field("gameAnalyticsIosGameKey", &S::gameAnalyticsIosGameKey),
            Field("gameAnalyticsIosSecretKey", &S::gameAnalyticsIosSecretKey),
            Field("gameAnalyticsAndroidGameKey", &S::gameAnalyticsAndroidGameKey),
            Field("gameAnalyticsAndroidSecretKey", &S::gameAnalyticsAndroidSecretKey),
            Field("AdjustBasic", &S::AdjustBasic), Field("adjustToken", &S::adjustToken),
            Field("adjustLevelDataCompleteEventToken", &S::adjustLevelDataCompleteEventToken),
            Field("adjustLevelDataStartEventToken", &S::adjustLevelDataStartEventToken),
            Field("StudioLogo", &S::StudioLogo), Field("studioLogoSprite", &S::studioLogoSprite),
            Field("AdjustAdvanced", &S::AdjustAdvanced), Field("adjustConsentToken", &S::adjustConsentToken),
            Field("adjustTestEventToken", &S::adjustTestEventToken), Field("Applovin", &S::Applovin),
            Field("maxSDKKey", &S::maxSDKKey),
            Field("applovinInterstitialAndroidAdUnit", &S::applovinInterstitialAndroidAdUnit),
            Field("applovinRewardedVideoAndroidAdUnit", &S::applovinRewardedVideoAndroidAdUnit),
            Field("applovinBannerAndroidAdUnit", &S::applovinBannerAndroidAdUnit),
            Field("applovinInterstitialIOSAdUnit", &S::applovinInterstitialIOSAdUnit),
            Field("applovinRewardedVideoIOSAdUnit", &S::applovinRewardedVideoIOSAdUnit),
            Field("applovinBannerIOSAdUnit", &S::applovinBannerIOSAdUnit), Field("AdMob", &S::AdMob),
            Field("adMobIOSAppKey", &S::adMobIOSAppKey), Field("adMobAndroidAppKey", &S::adMobAndroidAppKey),
            Field("Firebase", &S::Firebase), Field("int_sessions_grace", &S::int_sessions_grace),
            Field("cooldown_between_INTs", &S::cooldown_between_INTs),
            Field("cooldown_after_RVs", &S::cooldown_after_RVs), Field("show_int_if_fail", &S::show_int_if_fail),
            Field("int_in_stage", &S::int_in_stage), Field("customRemoteConfig", &S::customRemoteConfig),
            Field("isIntGraceLevel", &S::isIntGraceLevel), Field("int_ftue_grace_level", &S::int_ftue_grace_level),
            Field("isIntGraceTime", &S::isIntGraceTime), Field("int_ftue_grace_time", &S::int_ftue_grace_time),
            Field("isCloudMessagingEnabled", &S::isCloudMessagingEnabled), Field("Amazon", &S::Amazon),
            Field("amazonAndroidAppId", &S::amazonAndroidAppId),
            Field("AmazonAndroidRewardedVideoSlotID", &S::AmazonAndroidRewardedVideoSlotID),
            Field("AmazonAndroidInterstitialSlotID", &S::AmazonAndroidInterstitialSlotID),
            Field("AmazonAndroidBannerSlotID", &S::AmazonAndroidBannerSlotID),
            Field("amazonIOSAppId", &S::amazonIOSAppId),
            Field("AmazonIOSRewardedVideoSlotID", &S::AmazonIOSRewardedVideoSlotID),
            Field("AmazonIOSInterstitialSlotID", &S::AmazonIOSInterstitialSlotID),
            Field("AmazonIOSBannerSlotID", &S::AmazonIOSBannerSlotID),
            Field("amazonBidTimeoutSeconds", &S::amazonBidTimeoutSeconds),
            Field("rateUsScreen", &S::rateUsScreen), Field("googlePlayLink", &S::googlePlayLink),
            Field("appStoreLink", &S::appStoreLink), Field("appIcon", &S::appIcon)};
    }
};

// Reads a settings document. On any problem the error names the file and the member, and
// `out` is left as it was.
engine::Result<> ReadSettingsFile(const std::string& path, TarskSDKSettings& out);
engine::Result<> ReadSettingsText(std::string_view text, std::string_view fileName, TarskSDKSettings& out);

// Registers the asset at SETTING_RESOURCES_PATH, read from `path` when first loaded in a
// world; a bad or missing file logs its error once and gives settings with every switch off.
void RegisterSettingsResource(std::string path);

}  // namespace Pellaro::TarskSDK::Internal
