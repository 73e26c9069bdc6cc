// Accept-all in a child process that is killed (SIGKILL) at many moments: at every restart
// the consent file reads back whole, holding the old choices, the new ones, or the choices
// of one of accept-all's own complete saves in between (each switch saves the whole record).
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "consent/manager/CMP.h"
#include "consent/record/ConsentIDs.h"
#include "consent/screens/GDPRView.h"
#include "consent/store/SavingSystem.h"
#include "content/ConsentViews.h"
#include "engine/core/Template.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace Pellaro::CMP {
namespace {

class ConsentKillTest : public engine::testing::WorldFixture {
protected:
    ConsentKillTest() {
        previousData_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(prefs_.folder().string());
        CMP::ResetStatics();
        vellmark::content::RegisterConsentViews();
    }
    ~ConsentKillTest() override {
        CMP::ResetStatics();
        engine::Application::SetPersistentDataPath(previousData_);
    }

    // The record's choices in the order accept-all stores them: purposes 2..10, the
    // publisher's own interest, the partners' vendors, then the asked flag.
    static std::vector<bool> Choices(const TCData& r) {
        std::vector<bool> c;
        for (const auto& [id, on] : r.purposes.consents) c.push_back(on);
        bool own = false;
        for (const auto& vendor : r.legitimateInterests.consents)
            if (vendor.vendorName == "Pellaro")
                for (const auto& interest : vendor.legitimateInterests)
                    if (interest.legitimateInterestName == "VendorLegitimateInterest") own = interest.isConsented;
        c.push_back(own);
        for (ToogleType t : {ToogleType::Adjust, ToogleType::Firebase, ToogleType::Applovin, ToogleType::Meta,
                             ToogleType::Mintegral, ToogleType::Amazon, ToogleType::Unity, ToogleType::Ironsource,
                             ToogleType::DigitalTurbine, ToogleType::Liftoff, ToogleType::Bidmachine,
                             ToogleType::Chartboost, ToogleType::Pangle, ToogleType::Inmobi, ToogleType::Smaato,
                             ToogleType::StartIO, ToogleType::Tappex, ToogleType::Adcolony, ToogleType::Verve})
            c.push_back(CMP::GetConsentStatus(r.vendors.consents, *ToogleController::VendorId(t)));
        c.push_back(r.IsAlreadyAsked);
        return c;
    }
    // How many of accept-all's stores the file holds, or -1 when it is no such state.
    static int StoresHeld(const std::vector<bool>& c) {
        std::size_t k = 0;
        while (k < c.size() && c[k]) ++k;
        for (std::size_t i = k; i < c.size(); ++i)
            if (c[i]) return -1;
        return static_cast<int>(k);
    }

    // Runs accept-all in a child; kills it after `delay` (never, when negative).
    static void AcceptAllInChild(GDPRView& view, const std::filesystem::path& prefsFolder, std::chrono::microseconds delay) {
        engine::PlayerPrefs::Close();  // the child opens its own connection to the store
        const pid_t child = ::fork();
        if (child == 0) {
            engine::PlayerPrefs::ReopenIn(prefsFolder.string());
            CMP::LoadTCData();  // as a launch does
            view.EnableAllVendorsAndPurposes();
            CMP::CMP_Completed();
            ::_exit(0);
        }
        ASSERT_GT(child, 0);
        if (delay.count() >= 0) {
            std::this_thread::sleep_for(delay);
            ::kill(child, SIGKILL);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        engine::PlayerPrefs::ReopenIn(prefsFolder.string());
    }

    engine::testing::FreshPrefs prefs_;
    std::string previousData_;
};

TEST_F(ConsentKillTest, AKillDuringAcceptAllLeavesAWholeRecordOfOldOrNewChoices) {
    auto* view = engine::Instantiate<GDPRView>(engine::Templates::Find(vellmark::content::kGdprViewTemplate));
    ASSERT_NE(view, nullptr);
    StepFrames(1);
    const int allStores = static_cast<int>(Choices(TCData{}).size());

    // One whole run, to know how long accept-all takes here.
    ASSERT_TRUE(SavingSystem<TCData>::SaveJsonData(TCData{}));
    const auto begin = std::chrono::steady_clock::now();
    AcceptAllInChild(*view, prefs_.folder(), std::chrono::microseconds(-1));
    const auto whole = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - begin);
    ASSERT_EQ(StoresHeld(Choices(SavingSystem<TCData>::LoadJsonData())), allStores);

    constexpr int kKills = 24;
    std::vector<int> held;
    for (int i = 0; i < kKills; ++i) {
        SCOPED_TRACE("kill " + std::to_string(i));
        ASSERT_TRUE(SavingSystem<TCData>::SaveJsonData(TCData{}));  // the old choices: none
        AcceptAllInChild(*view, prefs_.folder(), whole * i / (kKills * 3 / 4));
        log().Clear();
        const TCData restarted = SavingSystem<TCData>::LoadJsonData();  // the next launch's read
        EXPECT_TRUE(log().Contains(engine::LogLevel::Log, "Loaded: ")) << "a file there and whole";
        EXPECT_EQ(errorCount(), 0);
        const int k = StoresHeld(Choices(restarted));
        EXPECT_GE(k, 0) << "only states that accept-all saved whole";
        held.push_back(k);
    }
    for (const auto& entry : std::filesystem::directory_iterator(prefs_.folder()))
        EXPECT_EQ(entry.path().filename().string().find("corrupt"), std::string::npos) << entry.path();
    std::string seen;
    for (int k : held) seen += std::to_string(k) + " ";
    std::printf("accept-all took %lld us; stores held after each kill (of %d): %s\n",
                static_cast<long long>(whole.count()), allStores, seen.c_str());
}

}  // namespace
}  // namespace Pellaro::CMP
