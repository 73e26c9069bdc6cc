// The start scene as it launches, over the real consent file and key-value store, with the
// country lookup answered by an HTTPS server on the loopback interface whose authority,
// made for the test, is the only one our client trusts.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "LoopbackHttpsServer.h"
#include "consent/manager/CMP.h"
#include "consent/region/RegionIdentifier.h"
#include "consent/screens/GDPRView.h"
#include "consent/store/SavingSystem.h"
#include "content/GameScene.h"
#include "content/StartScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/net/CurlHttpTransport.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/platform/RegionInfo.h"
#include "engine/storage/PlayerPrefs.h"
#include "sdk/settings/TarskSDKSettings.h"
#include "sdk/startup/SDKStarter.h"
#include "services/ThirdPartySdks.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"

namespace Pellaro::CMP {
namespace {

using TarskSDK::Internal::TarskSDKSettings;
using vellmark::testing::LoopbackHttpsServer;
using vellmark::testing::TestCertificates;

// Each test sets what the server answers, calls Launch, steps frames until the lookup has led to a
// screen or a release, and then checks the log, the stored record and the server's request list.
// The settings are process-wide, so SetUp installs them and TearDown puts them back.
class StartSceneConsentTest : public engine::testing::WorldFixture {
protected:
    void SetUp() override {
        const TestCertificates& certs = TestCertificates::Get();
        // A skip leaves SetUp here, but TearDown still runs, with previousData_ empty and no
        // server made.
        if (!certs.error.empty()) GTEST_SKIP() << "no test certificates: " << certs.error;
        previousData_ = engine::Application::persistentDataPath();
        engine::Application::SetPersistentDataPath(prefs_.folder().string());
        // The fallback region differs from the DE and US that the server answers, so a test can
        // tell a fallback from a fetched country.
        engine::RegionInfo::SetCurrentRegion(std::string("CH"));
        vellmark::content::RegisterStartScene();
        vellmark::content::RegisterGameScene();
        UseToken("consent-token");
        engine::WebRequest::SetDefaultTransport(std::make_shared<engine::CurlHttpTransport>(certs.caFile.string()));
        server_ = std::make_unique<LoopbackHttpsServer>(certs.serverCert, certs.serverKey);
        ASSERT_TRUE(server_->ok());
        // The second value is the lookup's time-out in seconds; the stalled-lookup test steps to
        // either side of it.
        vellmark::content::countryLookupSettings() = {server_->url(), 10.0f};
        NewRun();
    }
    void TearDown() override {
        CMP::ResetStatics();
        vellmark::content::countryLookupSettings() = {};
        engine::WebRequest::SetDefaultTransport(nullptr);
        engine::RegionInfo::ResetCurrentRegion();
        // Empty when SetUp skipped before saving the path; there is then nothing to restore.
        if (!previousData_.empty()) engine::Application::SetPersistentDataPath(previousData_);
        WorldFixture::TearDown();
        // The server goes after the world, because that world's lookup may still be talking to it.
        server_.reset();
    }
    void UseToken(std::string token) {
        // Starts from a copy of the registered settings, so only the token changes. The factory
        // below captures that copy by value and makes a new asset from it at each call.
        TarskSDKSettings s = *TarskSDKSettings::Load();
        s.adjustConsentToken = std::move(token);
        engine::Resources::Register<TarskSDKSettings>(
            TarskSDKSettings::SETTING_RESOURCES_PATH,
            std::function<std::unique_ptr<TarskSDKSettings>()>([s] { return std::make_unique<TarskSDKSettings>(s); }));
        NewRun();  // a world keeps the asset it made first
    }
    // A fresh process: a new world, the consent manager's statics as at start.
    void NewRun() {
        // The preferences folder and the server are left alone, so the next launch finds what the
        // last one saved, and the server's request count runs on.
        ResetWorld();
        CMP::ResetStatics();
    }
    void Launch() { engine::SceneManager::LoadScene(vellmark::content::kStartSceneIndex); }
    // Steps frames, giving the lookup's worker real time, until `done` or `frames` have passed.
    bool StepUntil(const std::function<bool()>& done, int frames = 640) {
        for (int i = 0; i < frames; ++i) {
            if (done()) return true;
            StepFrames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The loop tests before each step, so this last test catches a condition that the final
        // step made true.
        return done();
    }
    // Steps frame by frame, waiting up to a fifth of a second of real time after each, until
    // the server has been asked `count` times, then gives it a moment to answer: little game
    // time passes meanwhile, so a slow handshake (an emulated CPU, a loaded machine) cannot
    // let the start scene's 4 s intro run out first.
    bool WaitForRequests(std::size_t count) {
        // Gives up after 64 frames of at most 200 ms each, about 12.8 s of real time.
        for (int frame = 0; frame < 64; ++frame) {
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
            while (server_->requests().size() < count && std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            if (server_->requests().size() >= count) {
                // The request line is seen before the answer has reached our client, hence the
                // pause.
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
                return true;
            }
            StepFrames(1);
        }
        return false;
    }
    // Null when no screen is up. The pointer is good only while the view lives, so tests call this
    // again after a press or a scene change.
    GDPRView* screen() {
        GDPRView* found = nullptr;
        world().ForEachGameObject([&](engine::GameObject& go) {
            if (auto* v = go.GetComponent<GDPRView>()) found = v;
        });
        return found;
    }
    TarskSDK::SDKStarter* starter() {
        TarskSDK::SDKStarter* found = nullptr;
        world().ForEachGameObject([&](engine::GameObject& go) {
            if (auto* s = go.GetComponent<TarskSDK::SDKStarter>()) found = s;
        });
        return found;
    }
    bool released() {
        TarskSDK::SDKStarter* s = starter();
        // The starter's enabled flag is the gate: it stays off while consent is open. A scene
        // without a starter counts as not released.
        return s != nullptr && s->enabled();
    }
    // True for either outcome of the lookup. Without a token the starter is released at once, so
    // that test waits for screen() instead.
    bool decided() { return screen() != nullptr || released(); }
    std::string activeScene() { return engine::SceneManager::GetActiveScene().name; }

    engine::testing::FreshPrefs prefs_;
    std::string previousData_;
    std::unique_ptr<LoopbackHttpsServer> server_;
};

TEST_F(StartSceneConsentTest, AFirstLaunchInGermanyAsksAndAcceptAllStartsTheGameAndIsNotAskedAgain) {
    server_->Answer("DE");
    Launch();
    ASSERT_TRUE(StepUntil([&] { return decided(); }));
    GDPRView* view = screen();
    ASSERT_NE(view, nullptr) << "the consent screen before anything else";
    EXPECT_FALSE(released());
    EXPECT_EQ(RegionIdentifier::region->name(), "DE");
    EXPECT_EQ(server_->requests(), std::vector<std::string>{"GET /country/ HTTP/1.1"});
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Fetched IP's country"));
    // Longer than the 4 s intro, so only the open question can be keeping the start scene up.
    StepSeconds(5);
    EXPECT_EQ(activeScene(), vellmark::content::kStartSceneName) << "the game waits for the answer";

    view->acceptWelcomePageButton->Press();
    StepFrames(1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(released());
    const TCData stored = SavingSystem<TCData>::LoadJsonData();
    EXPECT_TRUE(stored.IsAlreadyAsked);
    for (const auto& [id, on] : stored.vendors.consents) EXPECT_TRUE(on) << id;
    // Purposes 2 to 10, each written as the id, a space, 1 for consented and a comma.
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_ParsedPurposeConsents"), "2 1,3 1,4 1,5 1,6 1,7 1,8 1,9 1,10 1,");
    EXPECT_EQ(engine::PlayerPrefs::GetString("IABConsent_SubjectToGDPR"), "1");
    StepSeconds(4.5);
    StepFrames(4);
    EXPECT_EQ(activeScene(), "Game");
    // The list belongs to this world's SDKs, so it must be read before NewRun replaces them.
    const auto& sent = services::ThirdPartySdks::Current().attributionStandIn().sentEvents();
    int consentEvents = 0;
    for (const auto& e : sent)
        if (e.token == "consent-token") {
            ++consentEvents;
            // at() throws when the event carries no parameter, which fails the test instead of
            // reading past the end.
            EXPECT_NE(e.callbackParameters.at(0).second.find("\"eventStatus\":\"useractioncomplete\""), std::string::npos);
        }
    EXPECT_EQ(consentEvents, 1) << "sent once attribution had started";
    EXPECT_TRUE(services::ThirdPartySdks::Current().mediationStandIn().IsInitialized());

    // The next launch: no lookup, no screen.
    NewRun();
    Launch();
    StepFrames(3);
    EXPECT_TRUE(released());
    EXPECT_EQ(screen(), nullptr);
    EXPECT_EQ(server_->requests().size(), 1u);
}

TEST_F(StartSceneConsentTest, CountryAnswersOverHttps) {
    const TestCertificates& certs = TestCertificates::Get();
    struct Case {
        const char* name;
        std::function<void(std::unique_ptr<LoopbackHttpsServer>&)> setUp;
        bool screen;
        const char* warning;
        std::size_t requests;
    } cases[] = {
        {"US: no screen", [](auto& server) { server->Answer("US"); }, false, "Fetched IP's country", 1},
        {"a trailing newline is no code", [](auto& server) { server->Answer("DE\n"); }, false, "names no region", 1},
        {"an endless body is cut at the cap", [](auto& server) { server->EndlessBody(); }, false, "exceeds the limit", 1},
        {"a certificate for another host",
         [&](auto& server) {
             // The new server listens on its own port, so the host must be set again. Our client
             // refuses the certificate during the handshake, so no request line arrives and the
             // expected count is 0.
             server = std::make_unique<LoopbackHttpsServer>(certs.otherHostCert, certs.otherHostKey);
             vellmark::content::countryLookupSettings().host = server->url();
             server->Answer("DE");
         },
         false, "Couldn't fetch the country IP, using system region", 0},
        {"an http host is not asked",
         [](auto& server) {
             // If the http host were asked after all, this answer would bring up the screen and
             // fail the case.
             server->Answer("DE");
             vellmark::content::countryLookupSettings().host = "http://127.0.0.1:" + std::to_string(server->port());
         },
         false, "Couldn't fetch the country IP, using system region", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case starts the request count at zero.
        server_ = std::make_unique<LoopbackHttpsServer>(certs.serverCert, certs.serverKey);
        vellmark::content::countryLookupSettings().host = server_->url();
        NewRun();
        // Runs after the default host is set, so a case can replace the server or the host.
        c.setUp(server_);
        log().Clear();
        Launch();
        ASSERT_TRUE(StepUntil([&] { return decided(); }));
        EXPECT_EQ(screen() != nullptr, c.screen);
        EXPECT_EQ(released(), !c.screen);
        EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, c.warning));
        // The case named "US: no screen" expects US; one such as "a trailing newline is no code"
        // expects the device region, CH.
        EXPECT_EQ(RegionIdentifier::region->name(), c.screen ? "DE" : (std::string(c.name).starts_with("US") ? "US" : "CH"));
        EXPECT_EQ(server_->requests().size(), c.requests);
        for (const auto& e : log().entries()) EXPECT_EQ(e.message.find('\n'), std::string::npos) << "escaped";
        // A release without a question must not be stored as an answer. The record outlasts
        // NewRun, so it would also keep the next case from looking up the country.
        EXPECT_FALSE(SavingSystem<TCData>::LoadJsonData().IsAlreadyAsked);
    }
}

TEST_F(StartSceneConsentTest, AStalledLookupFallsBackToTheDeviceRegionAfterTheTimeOut) {
    // France needs the screen, unlike the fixture's CH, so a screen here shows that the device
    // region decided.
    engine::RegionInfo::SetCurrentRegion(std::string("FR"));
    server_->NeverAnswer();
    Launch();
    // 9.5 s is just short of the 10 s time-out; the further 1.0 s below makes 10.5 s and passes
    // it.
    StepSeconds(9.5);
    EXPECT_FALSE(decided()) << "still waiting";
    StepSeconds(1.0);
    EXPECT_NE(screen(), nullptr) << "decided on the device region, France";
    EXPECT_FALSE(released());
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "did not answer in time"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Warning, "Couldn't fetch the country IP, using system region"));
}

TEST_F(StartSceneConsentTest, WithoutATokenTheSdkStartsAtOnceAndTheScreenStillShows) {
    UseToken("");
    server_->Answer("DE");
    Launch();
    StepFrames(1);
    EXPECT_TRUE(released()) << "as the scene comes up";
    EXPECT_EQ(screen(), nullptr) << "the answer is not in yet";
    // Nothing holds the start scene here, so its intro is running; waiting in real time keeps it
    // from ending before the answer comes.
    ASSERT_TRUE(WaitForRequests(1));
    ASSERT_TRUE(StepUntil([&] { return screen() != nullptr; }));
    StepSeconds(4.5);
    StepFrames(4);
    EXPECT_EQ(activeScene(), "Game") << "the screen went with the start scene";
    EXPECT_EQ(screen(), nullptr);
    // Every launch asks again: the record is never read.
    NewRun();
    Launch();
    StepFrames(1);
    // The same server counts both launches, so the second lookup makes the total 2.
    ASSERT_TRUE(WaitForRequests(2));
    ASSERT_TRUE(StepUntil([&] { return screen() != nullptr; }));
    EXPECT_EQ(server_->requests().size(), 2u);
}

}  // namespace
}  // namespace Pellaro::CMP
