// A won level as the player sees it: the reward rolled into money, the next
// button, the weapon-progress bar and the next level.
#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <optional>
#include <string>

#include "LevelEndScene.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "gameplay/levels/GameLevel.h"
#include "gameplay/levels/Loading.h"
#include "ui/levelend/PendingLevelReward.h"

using engine::PlayerPrefs;
using Vellmark::PendingLevelReward;

namespace {

// Length of one world frame, used to place checks just before or after a moment and as timing
// slack.
constexpr double kFrame = 1.0 / 64.0;
const LevelCompletedData kWin{70, 0, 57, 3, 8, 57};  // pays 105

// Reads money and mission from the label texts, so tests can hold what the player sees against
// what PlayerPrefs stores. The two differ while the counter is still rolling.
class LevelEndFlowTest : public vellmark_test::LevelEndScene {
protected:
    std::string Money() { return counter()->moneyText->text(); }
    std::string Mission() { return ui()->MissionText->text(); }
};

// Walks through one whole win. The level index is stored at once, the money only when the roll-up
// ends after 5.5 s, and the next level starts 2.5 s after the press, when the bar has filled.
TEST_F(LevelEndFlowTest, AWinIsPaidWhenTheRollUpEndsAndTheNextButtonLeadsThroughTheBar) {
    StartScene();
    ASSERT_NE(ui(), nullptr);
    EXPECT_FALSE(counter()->gameObject().activeSelf());  // hidden after each level load
    EXPECT_FALSE(screen()->gameObject().activeSelf());
    EXPECT_FALSE(next()->gameObject().activeSelf());
    EXPECT_FALSE(bar()->gameObject().activeSelf());
    EXPECT_EQ(Mission(), "Mission 1");
    EXPECT_EQ(Money(), "0");

    const double won = engine::Time::timeAsDouble();
    gm()->WinLevel(kWin);  // what the player does after the last location
    // The level index moves on at the win itself, while the 105 is only noted as owed. If the run
    // ends here, the reward can still be paid later.
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("currentMoney"), 0);
    EXPECT_EQ(PendingLevelReward::Amount(), 105);  // owed from the win on
    EXPECT_TRUE(counter()->gameObject().activeSelf());
    EXPECT_TRUE(screen()->gameObject().activeSelf());

    // Stops two frames short of 5.5 s, where nothing may be paid yet. The three frames that follow
    // end one frame past it, so the payment is pinned to a narrow window.
    StepSeconds(5.5 - 2 * kFrame);
    EXPECT_EQ(PlayerPrefs::GetInt("currentMoney"), 0);
    EXPECT_TRUE(journal->moneyChanges.empty());
    EXPECT_FALSE(next()->gameObject().activeSelf());
    StepFrames(3);
    EXPECT_EQ(PlayerPrefs::GetInt("currentMoney"), 105);
    EXPECT_FALSE(PendingLevelReward::Has());
    ASSERT_EQ(journal->moneyChanges.size(), 1u);
    // A single change from 0 to the full sum: the store jumps once and only the label rolls.
    EXPECT_EQ(journal->moneyChanges[0], std::make_pair(0, 105));
    EXPECT_TRUE(next()->gameObject().activeSelf());
    EXPECT_EQ(screen()->totalMoneyText->text(), "105");
    // The counter rolls over 1.5 s.
    StepSeconds(0.75);
    // Halfway through the roll the label must show a number strictly between the two ends. The
    // next step brings it to 1.55 s, just past the end.
    const int midway = std::stoi(Money());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 105);
    StepSeconds(0.8);
    EXPECT_EQ(Money(), "105");

    const double pressed = engine::Time::timeAsDouble();
    EXPECT_GT(pressed - won, 5.5);
    Press();
    EXPECT_FALSE(next()->gameObject().activeSelf());
    EXPECT_FALSE(screen()->gameObject().activeSelf());
    ASSERT_EQ(journal->completed2.size(), 1u);
    EXPECT_EQ(PlayerPrefs::GetInt("levelNumberToDisplay"), 1);
    // The first win shows the bar from 0 % to 10 %.
    EXPECT_TRUE(bar()->gameObject().activeSelf());
    EXPECT_EQ(bar()->unlockText->text(), "0%");
    EXPECT_FLOAT_EQ(bar()->unlockImage->fillAmount(), 0.0f);
    EXPECT_TRUE(journal->initLevels.empty());
    // The bar is sampled three times after the press: still rising at 1.5 s, full at 2.1 s with no
    // new level yet, and gone at 2.6 s.
    StepSeconds(1.5);
    const float rising = bar()->unlockImage->fillAmount();
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 0.1f);
    EXPECT_TRUE(counter()->gameObject().activeSelf());  // stays in sight under the bar
    StepSeconds(0.6);
    EXPECT_EQ(bar()->unlockText->text(), "10%");
    EXPECT_FLOAT_EQ(bar()->unlockImage->fillAmount(), 0.1f);
    EXPECT_TRUE(journal->initLevels.empty());
    StepSeconds(0.5);
    ASSERT_EQ(journal->initLevels.size(), 1u);
    // The journal holds the time of the level start, so the 2.5 s delay is checked to within two
    // frames, however long the steps were.
    EXPECT_NEAR(journal->initLevels[0] - pressed, 2.5, 2 * kFrame);
    EXPECT_FALSE(bar()->gameObject().activeSelf());
    // The label shows levelNumberToDisplay plus one, and that counter became 1 with the press.
    EXPECT_EQ(Mission(), "Mission 2");
    StepFrames(8);
    ASSERT_NE(gm()->currentLevel(), nullptr);
    // The money value of a test level serves as its mark: it equals the level index.
    EXPECT_EQ(gm()->currentLevel()->money, 1);  // the next level
    EXPECT_FALSE(counter()->gameObject().activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("currentMoney"), 105);
    EXPECT_EQ(Errors(), "");
}

// One stored level index and the bar expected after a win from there. An empty bar means that none
// is shown and the next level starts with the press.
struct BarCase {
    int storedBefore;  // the level index when the level starts
    std::optional<std::pair<const char*, const char*>> bar;  // shown from .. to
};

TEST_F(LevelEndFlowTest, TheBarShowsAfterTheWinsThatStoreOneToTenAndAgainAfterTheLoop) {
    // If the win stores n from 1 to 10, the bar runs from (n - 1) * 10 % to n * 10 %. From 4 the
    // win stores 5, giving 40 % to 50 %; from 10 it stores 11, outside the range, so there is no
    // bar.
    const BarCase cases[] = {
        {0, {{"0%", "10%"}}},  {4, {{"40%", "50%"}}}, {9, {{"90%", "100%"}}}, {10, std::nullopt},
        {19, std::nullopt},
        // 20 loops back to 5 at the load; the win then stores 6.
        {20, {{"50%", "60%"}}},
    };
    for (const BarCase& c : cases) {
        SCOPED_TRACE("stored " + std::to_string(c.storedBefore));
        // The order matters: the old world goes first, then its stored values are wiped, and the
        // index is written before StartScene loads the level from it.
        ResetWorld();
        PlayerPrefs::DeleteAll();
        PlayerPrefs::SetInt("currentLevel", c.storedBefore);
        StartScene();
        gm()->WinLevel(kWin);
        StepSeconds(5.6);
        ASSERT_TRUE(next()->gameObject().activeSelf());
        Press();
        if (!c.bar) {
            EXPECT_FALSE(bar()->gameObject().activeSelf());
            ASSERT_EQ(journal->initLevels.size(), 1u);  // at once
        } else {
            EXPECT_TRUE(bar()->gameObject().activeSelf());
            EXPECT_EQ(bar()->unlockText->text(), c.bar->first);
            EXPECT_TRUE(journal->initLevels.empty());
            // Past the end of the fill but before the level start at 2.5 s; the further 0.5 s then
            // crosses that point.
            StepSeconds(2.1);
            EXPECT_EQ(bar()->unlockText->text(), c.bar->second);
            StepSeconds(0.5);
            EXPECT_EQ(journal->initLevels.size(), 1u);
        }
        EXPECT_EQ(Errors(), "");
    }
}

// With the largest int stored, adding one in int would overflow. The expected 2147483648 holds the
// label to a wider type.
TEST_F(LevelEndFlowTest, MissionLabelShowsTheCounterPlusOneEvenAtTheLargestCounter) {
    for (const auto& [stored, shown] : {std::pair{0, "Mission 1"}, std::pair{41, "Mission 42"},
                                        std::pair{std::numeric_limits<int>::max(), "Mission 2147483648"}}) {
        SCOPED_TRACE(shown);
        ResetWorld();
        PlayerPrefs::SetInt("levelNumberToDisplay", stored);
        StartScene();
        EXPECT_EQ(Mission(), shown);
    }
}

// Sets up the store as a run leaves it that ended between the win and the payment: the index
// already moved on and the reward is still owed.
TEST_F(LevelEndFlowTest, ARewardLeftOwedByAnEndedRunIsPaidAtTheNextStart) {
    PlayerPrefs::SetInt("currentMoney", 10);
    PlayerPrefs::SetInt("currentLevel", 3);
    PlayerPrefs::SetInt(PendingLevelReward::kKey, 105);
    StartScene();
    // 10 + 105 = 115. The payment must not raise the level index a second time.
    EXPECT_EQ(PlayerPrefs::GetInt("currentMoney"), 115);
    EXPECT_FALSE(PendingLevelReward::Has());
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), 3);  // the level after the one won
    EXPECT_EQ(gm()->currentLevel()->money, 3);
    // The label rolls up to the new sum here too, so it is read after the 1.5 s roll.
    StepSeconds(1.6);
    EXPECT_EQ(Money(), "115");
}

TEST_F(LevelEndFlowTest, ATapOnTheNextButtonWhereItShowsPressesIt) {
    StartScene();
    // Asked for before the tap, so that an event system exists to turn the touch into a press.
    engine::EventSystem::current();  // the game's joystick makes it; this scene has none
    gm()->WinLevel(kWin);
    StepSeconds(5.6);
    ASSERT_TRUE(next()->gameObject().activeSelf());
    std::array<engine::Vector3, 4> corners;
    static_cast<engine::RectTransform&>(next()->transform()).GetWorldCorners(corners);
    // Corners 0 and 2 lie opposite each other, so their mean is the middle of the button.
    const engine::Vector2 centre{(corners[0].x + corners[2].x) * 0.5f, (corners[0].y + corners[2].y) * 0.5f};
    // Bottom centre of a 1080 x 1920 screen, in reach of a thumb.
    EXPECT_NEAR(centre.x, engine::Screen::width() * 0.5f, 1.0f);
    // On a 1920 high screen this is the lowest 480 units; y grows upwards.
    EXPECT_LT(centre.y, engine::Screen::height() * 0.25f);
    auto& input = world().Service<engine::InputSystem>();
    // Down and up go in on separate frames at the same point, as a real tap does.
    input.Queue(engine::InputEvent::TouchDown(1, centre));
    StepFrames(1);
    input.Queue(engine::InputEvent::TouchUp(1, centre));
    StepFrames(1);
    EXPECT_EQ(journal->completed2.size(), 1u);
    EXPECT_FALSE(next()->gameObject().activeSelf());
    EXPECT_FALSE(screen()->gameObject().activeSelf());
}

// ActivateNextButton is called again by hand after the roll-up has paid. Nothing is owed any more,
// so neither the money nor the number of change events may grow.
TEST_F(LevelEndFlowTest, ASecondCallBackOfOneRollUpPaysNothingMore) {
    StartScene();
    gm()->WinLevel(kWin);
    StepSeconds(5.6);
    ASSERT_EQ(PlayerPrefs::GetInt("currentMoney"), 105);
    ui()->ActivateNextButton();
    EXPECT_EQ(PlayerPrefs::GetInt("currentMoney"), 105);
    EXPECT_EQ(journal->moneyChanges.size(), 1u);
}

TEST_F(LevelEndFlowTest, WithoutLevelEndTemplatesTheWinIsPaidAtOnceAndTheGameGoesOn) {
    config = vellmark_test::TestConfiguration(20);
    // The templates are emptied before StartScene, which is when their absence is logged.
    config->_levelEndUI = {};
    config->_nextButton = {};
    config->_newWeaponProgress = {};
    StartScene();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no level-end screen template"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no next button template"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no weapon-progress bar template"));
    gm()->WinLevel(kWin);
    // No frame is stepped after WinLevel: without a screen to wait for, paying, completing and
    // starting the next level all happen inside that call.
    EXPECT_EQ(PlayerPrefs::GetInt("currentMoney"), 105);
    EXPECT_EQ(journal->completed2.size(), 1u);
    EXPECT_EQ(journal->initLevels.size(), 1u);
    StepFrames(8);
    EXPECT_EQ(gm()->currentLevel()->money, 1);
}

// After the failed Init the controller has no manager. The two calls that follow must still return
// normally, which is part of what the test checks.
TEST_F(LevelEndFlowTest, InitWithoutAGameManagerIsALoggedError) {
    auto& go = Create("Stray");
    auto& controller = go.AddComponent<Vellmark::UIController>();
    controller.Init(nullptr);
    controller.MissionTextUpdate();
    controller.AfterNextButton();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "UIController.Init: there is no game manager"));
}

}  // namespace
