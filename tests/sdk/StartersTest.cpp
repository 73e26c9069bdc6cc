// The intro, the small service starters and the play-time counter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "SdkFixture.h"
#include "support/FreshPrefs.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "sdk/startup/IntroAnimationController.h"
#include "sdk/startup/PlaytimeCalculator.h"
#include "sdk/startup/ServiceStarters.h"

namespace sdktest {
namespace {

using namespace Pellaro::TarskSDK::Internal;

// Runs the four SDK starters on one root object in a headless world and reads the result from the
// call journal, the log and the static play-time values. Every test gets its own fixture object,
// and so its own empty key-value store.
class StartersTest : public SdkFixture {
protected:
    // The SDK's root object with every starter, activated as the starter does.
    void StartRoot() {
        // The root stays inactive while the components go on, so they wake together at
        // SetActive(true) with all four in place.
        auto& root = Create("TarskSDK");
        root.SetActive(false);
        root.AddComponent<Analytics::AdjustComponent>();
        root.AddComponent<Analytics::FacebookManager>();
        root.AddComponent<Analytics::GameAnalyticsManager>();
        root.AddComponent<PlaytimeCalculator>();
        root.SetActive(true);
        // Three frames (3/64 s) let answers that come on a later frame arrive before a test looks.
        // The play-time test has to count these frames too.
        StepFrames(3);
    }
    engine::testing::FreshPrefs prefs_;
};

// Each round turns one switch off and leaves the other two on. The journal must hold nothing for
// the first service and something for the others, which rules out passing because nothing started
// at all.
TEST_F(StartersTest, EachSwitchOffRemovesItsStarterAndSendsNothingOfThatSdk) {
    struct Case {
        const char* name;
        // A pointer to member, so one loop can clear a different settings field in each round.
        bool TarskSDKSettings::*field;
        const char* service;
    } cases[] = {
        {"social", &TarskSDKSettings::Facebook, "social"},
        {"game analytics", &TarskSDKSettings::GameAnalytics, "gameanalytics"},
        {"attribution", &TarskSDKSettings::AdjustBasic, "attribution"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // World and statics are renewed before the settings are applied, so the objects of the
        // round before cannot take part in this one.
        ResetWorld();
        ResetSdkStatics();
        auto settings = AllOnSettings();
        settings.*c.field = false;
        UseSettings(settings);
        StartRoot();
        EXPECT_TRUE(sdks().journal().Of(c.service).empty());
        for (const Case& other : cases)
            if (other.service != c.service) {
                EXPECT_FALSE(sdks().journal().Of(other.service).empty()) << other.name;
            }
    }
}

// Two launches over the same store: the first with attribution on, the second with it off.
TEST_F(StartersTest, SessionsAreCountedOnlyWithAttributionOn) {
    StartRoot();
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("sessionNumber"), 1.0f);
    EXPECT_TRUE(log().Contains("sessionNumber 1"));
    EXPECT_EQ(sdks().journal().Of("attribution", "Start").at(0).args.at(0), "app-token");
    StepSeconds(1);
    // StartRoot ran 3 frames and the second adds 64, so 67/64 = 1.046875 s is expected. One frame
    // is 0.0156 s, far above the tolerance, so a single lost or doubled frame fails.
    EXPECT_NEAR(TarskSDK::currentPlayTime, 1.0f + 3.0f / 64, 1e-4);

    // Only the world and the statics are renewed. The stored sessionNumber stays at 1, which lets
    // the second start show whether it is raised.
    ResetWorld();
    ResetSdkStatics();
    auto settings = AllOnSettings();
    settings.AdjustBasic = false;
    UseSettings(settings);
    // The first start logged "sessionNumber 1"; left in the log, it would fail the check further
    // down.
    log().Clear();
    StartRoot();
    EXPECT_EQ(engine::PlayerPrefs::GetFloat("sessionNumber"), 1.0f) << "read, not increased";
    EXPECT_EQ(PlaytimeCalculator::sessionNumber, 1);
    EXPECT_FALSE(log().Contains("sessionNumber"));
    StepSeconds(1);
    EXPECT_EQ(TarskSDK::currentPlayTime, 0.0f) << "no play time counted";
}

// The callbacks are called directly on the component. Counting stops at the loss of focus and
// starts again at OnApplicationPause(false), without a matching OnApplicationFocus(true).
TEST_F(StartersTest, PlayTimeStopsWhileUnfocusedOrPaused) {
    StartRoot();
    auto* counter = world().FindObjectOfType<PlaytimeCalculator>();
    ASSERT_NE(counter, nullptr);
    counter->OnApplicationFocus(false);
    const float before = TarskSDK::currentPlayTime;
    StepSeconds(1);
    EXPECT_EQ(TarskSDK::currentPlayTime, before);
    counter->OnApplicationPause(false);
    StepSeconds(1);
    // One second should add about 1; the 0.1 of slack is worth some six frames.
    EXPECT_GT(TarskSDK::currentPlayTime, before + 0.9f);
}

TEST_F(StartersTest, SocialInterfaceHidingTheGameGivesBackTheTimeScaleItFound) {
    StartRoot();
    EXPECT_TRUE(sdks().journal().Contains("social", "ActivateApp"));
    // A value other than 1 is needed here: code that simply set the scale to 1 when the game comes
    // back would pass otherwise.
    engine::Time::SetTimeScale(0.1f);  // a slowed death camera
    sdks().socialStandIn().ShowGame(false);
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    sdks().socialStandIn().ShowGame(true);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.1f);
    engine::Time::SetTimeScale(1);
}

TEST_F(StartersTest, FailedSocialInitIsLoggedAndSkipsActivation) {
    // Scripted before StartRoot, because the init call is made while the root starts.
    sdks().socialStandIn().FailInit();
    StartRoot();
    EXPECT_TRUE(log().Contains("Failed to Initialize the Facebook SDK"));
    EXPECT_FALSE(sdks().journal().Contains("social", "ActivateApp"));
}

// The component sits on an object with another name, so it can only be found by type. That this
// very object ends up called "GameAnalytics" shows it was taken over and not left beside a new
// one.
TEST_F(StartersTest, GameAnalyticsObjectIsFoundOrMadeAndIosWaitsForTheTrackingAnswer) {
    auto& existing = Create("GA from the scene");
    existing.AddComponent<services::GameAnalyticsComponent>();
    // Set before the start, since the starter picks its path by platform while it starts.
    engine::Application::SetPlatform(engine::RuntimePlatform::IPhonePlayer);
    StartRoot();
    EXPECT_EQ(existing.name(), "GameAnalytics");
    EXPECT_TRUE(sdks().journal().Contains("gameanalytics", "RequestTrackingAuthorization"));
    // Checks the end state only: within StartRoot's three frames the request was answered and
    // initialisation followed.
    EXPECT_TRUE(sdks().gameAnalyticsStandIn().initialized());
    // The checks above are EXPECTs, which carry on after a failure, so the platform is put back in
    // that case too.
    engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
}

class IntroTest : public SdkFixture {
protected:
    // Builds an intro with the given number of cards and returns it after its first frame.
    // Settings and references are all set while the root is inactive, so that frame finds them
    // complete.
    Intro::IntroAnimationController& Build(int cards, bool studioLogo) {
        auto settings = AllOnSettings();
        settings.StudioLogo = studioLogo;
        UseSettings(settings);
        auto& root = engine::GameObject::Create<engine::RectTransform>("Intro");
        root.SetActive(false);
        root.AddComponent<engine::Canvas>();
        auto& intro = root.AddComponent<Intro::IntroAnimationController>();
        for (int i = 0; i < cards; ++i)
            intro.cards.emplace_back(static_cast<engine::RectTransform*>(
                &engine::GameObject::Create<engine::RectTransform>("card", root).transform()));
        intro.logo = &engine::GameObject::Create<engine::RectTransform>("logo", root).AddComponent<engine::Image>();
        intro.studioLogo = &engine::GameObject::Create<engine::RectTransform>("studio", root).AddComponent<engine::Image>();
        auto& eye = engine::GameObject::Create("eye", &root.transform());
        // Starts switched off, so finding it active later proves that the intro turned it on.
        eye.SetActive(false);
        intro.eyeBlink = &eye;
        root.SetActive(true);
        StepFrames(1);  // its first frame starts the intro
        // One frame has already run; taking off 1/64 s gives the moment the intro began.
        startedAt_ = world().clock().time() - 1.0 / 64;
        return intro;
    }
    // Steps frame by frame until the logo's object is active and returns the seconds since the
    // start, at most a frame late. Build leaves the logo active, so the intro must hide it in its
    // first frame or the result is far too small. The 10 s limit ends the loop if the logo never
    // shows.
    double logoShownAt(Intro::IntroAnimationController& intro) {
        while (!intro.logo->gameObject().activeSelf() && world().clock().time() < 10) StepFrames(1);
        return world().clock().time() - startedAt_;
    }
    double startedAt_ = 0;
};

TEST_F(IntroTest, FourCardsSettleFortyApartAndTheLogoComesAfterThem) {
    auto& intro = Build(4, false);
    EXPECT_EQ(engine::Time::targetFrameRate(), 120);
    // After one frame the fourth card has not begun its move and still sits at its start position.
    EXPECT_EQ(intro.cards[3]->anchoredPosition(), engine::Vector2(0, -2000));
    // Waits 0.21 + 0.17 + 0.13 + 0.09, then 0.25: the logo at 0.85 s; each of the five
    // waits ends on a frame boundary.
    const double shown = logoShownAt(intro);
    EXPECT_GE(shown, 0.85);
    EXPECT_LE(shown, 0.85 + 5.0 / 64);
    // Leaves time for the card moves and the logo's fade to finish; the cards then rest at 0, -40,
    // -80 and -120.
    StepSeconds(1.2);
    for (int k = 0; k < 4; ++k) EXPECT_EQ(intro.cards[k]->anchoredPosition(), engine::Vector2(0, -40.0f * k));
    EXPECT_EQ(intro.logo->color().a, 1.0f);
    EXPECT_EQ(intro.logo->rectTransform()->anchoredPosition(), engine::Vector2(0, 0));
    EXPECT_TRUE(intro.eyeBlink->activeSelf());
    EXPECT_FALSE(intro.studioLogo->gameObject().activeSelf()) << "studio logo off";
}

TEST_F(IntroTest, NoCardsGoesStraightToTheLogo) {
    auto& intro = Build(0, true);
    // With no cards only the last wait of 0.25 s is left; two frames of slack cover the rounding
    // to frame ends.
    EXPECT_NEAR(logoShownAt(intro), 0.25, 2.0 / 64);
    StepSeconds(1.1);
    EXPECT_TRUE(intro.studioLogo->gameObject().activeSelf());
    EXPECT_EQ(intro.studioLogo->color().a, 1.0f);
}

TEST_F(IntroTest, FromTheEighthCardOnEachStartsAFrameAfterTheOneBefore) {
    auto& intro = Build(10, false);
    // The waits after cards 0..6 are 0.21 .. -0.03: from the seventh on a wait ends at the
    // next frame, so cards 7, 8 and 9 start on three frames in a row.
    auto moving = [&](int k) { return intro.cards[k]->anchoredPosition().y != -2000.0f; };
    int frames = 0;
    // The waits above zero before card 7 add up to 0.66 s, about 43 frames plus rounding, so 200
    // is only reached if the card never moves. The ASSERT then stops the test.
    while (!moving(7) && frames < 200) {
        StepFrames(1);
        ++frames;
    }
    ASSERT_TRUE(moving(7));
    // A wait below zero still costs one frame: card 8 must not start together with card 7.
    EXPECT_FALSE(moving(8));
    StepFrames(1);
    EXPECT_TRUE(moving(8));
    EXPECT_FALSE(moving(9));
    StepFrames(1);
    EXPECT_TRUE(moving(9));
}

}  // namespace
}  // namespace sdktest
