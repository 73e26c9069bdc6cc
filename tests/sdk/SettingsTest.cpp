// The settings asset as shipped and as it may be damaged.
#include <gtest/gtest.h>

#include <string>

#include "SdkFixture.h"
#include "content/SdkContent.h"

namespace sdktest {
namespace {

using Pellaro::TarskSDK::Internal::ReadSettingsText;

// Reads the settings record in three ways: the shipped file from disk, damaged texts from memory,
// and a resource whose file is absent. The first two go through readers that return a Result, the
// last through the Load() that the SDK uses, which gives a usable record even then.
TEST(SdkSettings, TheShippedAssetReadsCleanlyWithEveryGroupFilled) {
    TarskSDKSettings s;
    const std::string path = std::string(VELLMARK_CONTENT_DIR) + "/" + vellmark::content::kSdkSettingsFile;
    engine::Result<> r = Pellaro::TarskSDK::Internal::ReadSettingsFile(path, s);
    ASSERT_TRUE(r) << r.error();
    EXPECT_TRUE(s.Applovin && s.Firebase && s.AdjustBasic && s.Facebook && s.GameAnalytics && s.Amazon);
    EXPECT_FALSE(s.maxSDKKey.empty());
    EXPECT_FALSE(s.applovinBannerAndroidAdUnit.empty());
    EXPECT_TRUE(s.adjustConsentToken.empty()) << "no consent flow gates the SDK in the shipped settings";
    EXPECT_EQ(s.customRemoteConfig.numberValues.at(0).defaultValue, 1.5f);
}

// Covers a wrong type, an unknown field, both again one level down, a root that is no object, and
// a text cut short.
TEST(SdkSettings, DamagedDocumentsAreRefusedNamingFileAndMember) {
    struct Case {
        const char* text;
        const char* mentions;
    } cases[] = {
        {"{\"Applovin\": \"yes\"}", "Applovin"},
        {"{\"maxSDKKey\": 5}", "maxSDKKey"},
        {"{\"Aplovin\": true}", "Aplovin: is not a field of this record"},
        {"{\"customRemoteConfig\": {\"numberValues\": [{\"valueName\": \"n\", \"defaultValue\": \"x\"}]}}", "numberValues"},
        {"{\"customRemoteConfig\": {\"numbers\": []}}", "customRemoteConfig.numbers: is not a field of this record"},
        {"[1, 2]", "expected an object"},
        {"{\"Applovin\": tru", "settings.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TarskSDKSettings s;
        // A marker to show that the record is left alone; the case with maxSDKKey 5 aims at this
        // very field.
        s.maxSDKKey = "kept";
        engine::Result<> r = ReadSettingsText(c.text, "settings.json", s);
        EXPECT_FALSE(r);
        EXPECT_NE(r.error().find("settings.json: "), std::string::npos) << r.error();
        EXPECT_NE(r.error().find(c.mentions), std::string::npos) << r.error();
        EXPECT_EQ(s.maxSDKKey, "kept") << "a bad document changes nothing";
    }
}

// Needs a world for the resources and the log, but not SdkFixture, which would register a complete
// settings asset first.
class SdkSettingsResource : public engine::testing::WorldFixture {};

TEST_F(SdkSettingsResource, AMissingAssetIsOneErrorAndEveryServiceOff) {
    Pellaro::TarskSDK::Internal::RegisterSettingsResource("/nonexistent/TarskSDKSettings.json");
    const TarskSDKSettings* s = TarskSDKSettings::Load();
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->Applovin || s->Firebase || s->AdjustBasic || s->Facebook || s->GameAnalytics);
    // A second load must not report again, hence the count of exactly one.
    TarskSDKSettings::Load();
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log().Contains("/nonexistent/TarskSDKSettings.json"));
}

}  // namespace
}  // namespace sdktest
