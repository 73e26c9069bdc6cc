// The consent file and the IAB keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "consent/manager/CMP.h"
#include "consent/store/SavingSystem.h"
#include "engine/platform/Application.h"
#include "engine/storage/Files.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace Pellaro::CMP {
namespace {

// Runs the consent code against a folder of its own. prefs_ is a member, so its folder exists
// before the constructor body points the persistent data path at it, and is still there when the
// destructor body puts the old path back.
class ConsentStoreTest : public engine::testing::WorldFixture {
protected:
    // The old path must be read before it is overwritten, or the destructor would have nothing to
    // restore. The statics are reset after the switch, and again in the destructor, so that a
    // record changed by one test does not reach the next.
    ConsentStoreTest() {
        previous_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(prefs_.folder().string());
        CMP::ResetStatics();
    }
    ~ConsentStoreTest() override {
        CMP::ResetStatics();
        engine::Application::SetPersistentDataPath(previous_);
    }
    std::string path() const { return SavingSystem<TCData>::savePath(); }
    // A file that cannot be opened gives an empty string, not an error.
    std::string FileText() const {
        std::ifstream in(path());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    engine::testing::FreshPrefs prefs_;
    std::string previous_;
};

// No SaveTCData call is needed here: the file read below was written by the ChangeConsentStatus
// calls themselves.
TEST_F(ConsentStoreTest, TheFileIsNamedAfterTheRecordTypeAndKeepsTheMapOrder) {
    EXPECT_EQ(std::filesystem::path(path()).filename(), "Pellaro.CMP.TCData");
    CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, 5, true);
    CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, 5, false);
    CMP::ChangeConsentStatus(CMP::TCData.vendors.consents, 755, true);
    const std::string text = FileText();
    // Sorted as text, "10" would come before "2", so this holds only if the ids keep the order of
    // the map. The vendors 597, 755 and 1301 are checked the same way.
    EXPECT_LT(text.find("\"2\""), text.find("\"10\""));
    EXPECT_LT(text.find("\"597\""), text.find("\"755\""));
    EXPECT_LT(text.find("\"755\""), text.find("\"1301\""));
    EXPECT_NE(text.find("\n"), std::string::npos) << "indented";
    EXPECT_LT(text.find("\"tcString\""), text.find("\"IsAlreadyAsked\""));
    // at(1) takes a position, not a vendor id: 755 is second, between 597 and 1301, and changing
    // its value must not move it.
    EXPECT_EQ(CMP::TCData.vendors.consents.at(1), (std::pair<std::int32_t, bool>{755, true})) << "keeps its place";
}

TEST_F(ConsentStoreTest, ARecordReadBackKeepsItsChoicesAndTheFixedDefaults) {
    CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, 3, true);
    CMP::ChangeLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Adjust", true);
    CMP::TCData.IsAlreadyAsked = true;
    CMP::SaveTCData();
    // An edited fixed member is read back as its default.
    std::string text = FileText();
    // Only the first "421" is replaced. If the text held none, find would return npos and replace
    // would throw, so the test cannot go on with an unedited file.
    text.replace(text.find("421"), 3, "7");
    ASSERT_TRUE(engine::Files::WriteAllTextAtomic(path(), text));
    // Drops the record in memory, so that the choices checked below can only have come from the
    // file.
    CMP::ResetStatics();
    CMP::LoadTCData();
    EXPECT_TRUE(CMP::TCData.IsAlreadyAsked);
    EXPECT_TRUE(CMP::GetConsentStatus(CMP::TCData.purposes.consents, 3));
    EXPECT_TRUE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Adjust"));
    // The same purpose under another name was not switched on, so the stored choice belongs to the
    // pair of purpose and name.
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::MeasureAdvertisingPerfomance, "Pellaro"));
    EXPECT_EQ(CMP::TCData.cmpId(), 421);
    EXPECT_EQ(CMP::TCData.eventStatus, "tcloaded");
    EXPECT_TRUE(log().Contains("Loaded: "));
}

// The purposes run from 2 to 10, nine entries, so id 1 is absent. Changing it must neither add an
// entry nor skip the save.
TEST_F(ConsentStoreTest, AbsentKeysChangeNothingAndStillSave) {
    CMP::ChangeConsentStatus(CMP::TCData.purposes.consents, 1, true);
    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_FALSE(CMP::GetConsentStatus(CMP::TCData.purposes.consents, 1));
    EXPECT_EQ(CMP::TCData.purposes.consents.size(), 9u);
    // Without this removal the file from the first change would satisfy the next exists check,
    // even if the second change saved nothing.
    std::filesystem::remove(path());
    CMP::ChangeLegitimateInterestStatus(ToogleType::StoreAndAccessInformation, "Adjust", true);
    EXPECT_TRUE(std::filesystem::exists(path()));
    EXPECT_FALSE(CMP::GetLegitimateInterestStatus(ToogleType::StoreAndAccessInformation, "Adjust"));
}

TEST_F(ConsentStoreTest, NoFileGivesAFreshRecordWithItsMessage) {
    // Set to a value other than the default, so that the false below shows the record was replaced
    // and not merely left alone.
    CMP::TCData.IsAlreadyAsked = true;
    CMP::LoadTCData();
    EXPECT_FALSE(CMP::TCData.IsAlreadyAsked);
    EXPECT_TRUE(log().Contains("No save data to load"));
}

TEST_F(ConsentStoreTest, BadFilesAreKeptAsideAndAFreshRecordUsed) {
    // In turn: JSON cut short, null for a bool, a number for a bool, an array at the root, and a
    // vendor key that is not a number.
    const char* bad[] = {"{\"IsAlreadyAsked\": tru", "{\"IsAlreadyAsked\": null}", "{\"purposes\": {\"consents\": {\"2\": 1}}}",
                         "[true]", "{\"vendors\": {\"consents\": {\"x\": true}}}"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(engine::Files::WriteAllTextAtomic(path(), text));
        // The record is made stale and the log emptied for each text, so that the fresh record and
        // the single error belong to this load alone.
        CMP::TCData.IsAlreadyAsked = true;
        log().Clear();
        CMP::LoadTCData();
        EXPECT_FALSE(CMP::TCData.IsAlreadyAsked) << "a fresh record";
        EXPECT_EQ(log().Count(engine::LogLevel::Error), 1);
        EXPECT_TRUE(log().Contains(path()));
        EXPECT_FALSE(std::filesystem::exists(path())) << "kept aside, not left to be overwritten";
        // Deletes the copies kept aside, so that the next text starts without those of the one
        // before.
        for (const auto& entry : std::filesystem::directory_iterator(prefs_.folder()))
            if (entry.path().filename().string().find(".corrupt-") != std::string::npos) std::filesystem::remove(entry.path());
    }
    ASSERT_TRUE(engine::Files::WriteAllTextAtomic(path(), "{\"eventStatus\": null, \"cmpStatus\": null}"));
    log().Clear();
    CMP::LoadTCData();
    EXPECT_EQ(log().Count(engine::LogLevel::Error), 0) << "null is fine for the texts";
}

// Each entry is the id, a space, 1 or 0, and a comma, which also follows the last one: purpose 2
// without consent gives "2 0,".
TEST_F(ConsentStoreTest, IabKeysListEveryEntryInOrder) {
    CMP::UpdateConsents();
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_CMPPresent"), "true");
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ConsentString"), CMP::TCData.tcString());
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents"), "2 0,3 0,4 0,5 0,6 0,7 0,8 0,9 0,10 0,");
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedVendorConsents"),
              "597 0,755 0,1301 0,89 0,793 0,1697 0,2878 0,262 0,667 0,736 0,2898 0,986 0,333 0,82 0,458 0,512 0,628 0,1216 0,867 0,");
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_SubjectToGDPR"), "1");
    EXPECT_EQ(engine::PlayerPrefs::GetString("UseNonStandardStacks"), "1");
    // The values are changed straight in the map through references, so UpdateConsents must run
    // again before the keys show them. The first three entries, "597 1,755 1,1301 1", take 18
    // characters.
    for (auto& [id, consented] : CMP::TCData.vendors.consents) consented = true;
    CMP::UpdateConsents();
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedVendorConsents").substr(0, 18), "597 1,755 1,1301 1");
    EXPECT_EQ(CMP::ConsentList({}), "");
}

TEST_F(ConsentStoreTest, ListenersSeeTheStatusOfTheEventTheyAreToldAbout) {
    std::vector<std::string> seen;
    // The text is built during the call, so it records the status the record held at that moment.
    // A status set only after the listeners ran would show up here as the previous one.
    CMP::eventHandler.Add(engine::EventKey(&seen), [&](int version, const TCData& r, bool ok) {
        seen.push_back(std::to_string(version) + " " + r.eventStatus.value_or("null") + (ok ? " ok" : ""));
    });
    CMP::LoadTCData();
    CMP::Notify(EventStatus::useractioncomplete);
    EXPECT_EQ(seen, (std::vector<std::string>{"2 tcloaded ok", "2 useractioncomplete ok"}));
}

}  // namespace
}  // namespace Pellaro::CMP
