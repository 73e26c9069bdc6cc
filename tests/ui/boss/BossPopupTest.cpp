// The boss carousel in its scene over the real key-value store: card states from the stored
// keys, the play button of the centred card, moves at both ends and during a move, the
// reward store, swipe thresholds, and the inert popup of an empty list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "content/meta/BossContent.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/AudioJournal.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "support/FreshPrefs.h"
#include "support/WorldFixture.h"
#include "ui/boss/BossData.h"
#include "ui/boss/BossPopup.h"
#include "ui/boss/Swipe.h"

namespace {

using engine::PlayerPrefs;
using State = BOSSBUTTONSTATES;
using Rect = BossPopup::ContentRectState;
using Dir = BossPopup::ContentRectMoveDirection;

// Runs the boss carousel in its loaded scene and checks which card is centred, which play button
// shows, and what is stored, logged and played. A test first writes unlock keys and then calls
// Open, which sets the number of bosses and loads the scene; both must be in place before the
// popup fills its cards. After that the test presses buttons, calls ChangeRectState or scripts a
// finger, and steps time so that the slide can run. The indices of this array are the boss numbers
// used throughout.
constexpr const char* kAssets[] = {"BossGoblin", "BossTroll", "BossWitch", "BossGolem", "BossDragon"};

class BossPopupTest : public engine::testing::WorldFixture {
protected:
    BossPopupTest() {
        vellmark::content::RegisterBossScene();
        vellmark::content::RegisterBossContent();
        data = engine::Resources::Load<BossData>(vellmark::content::kBossDataPath);
    }
    // Boss 0 becomes the key "bossButtonBossIdBossGoblin" with value 1. The numbers index kAssets
    // unchecked, so they must stay within 0 to 4.
    void Unlock(std::initializer_list<int> bosses) {
        for (int b : bosses) PlayerPrefs::SetInt(std::string("bossButtonBossId") + kAssets[b], 1);
    }
    // The resize changes the loaded boss data itself, so it has to come before the scene load that
    // reads it. Two frames let the popup start before its instance is fetched.
    BossPopup* Open(int bosses = 5) {
        data->_bossData.resize(static_cast<std::size_t>(bosses));
        engine::SceneManager::LoadScene(vellmark::content::kBossSceneName);
        StepFrames(2);
        return BossPopup::Instance();
    }
    std::vector<State> States(const BossPopup& popup) const {
        std::vector<State> out;
        for (const auto& panel : popup.BossPanels) out.push_back(panel->bossbuttonstate);
        return out;
    }
    // Which play button shows: "unlocked", "rv", "locked", or "none".
    std::string PlayButton(const BossPopup& popup) const {
        // A second visible button turns the answer into "several", and a third leaves it there, so
        // a comparison with one name also proves that the other buttons are hidden.
        std::string shown = "none";
        if (popup.playButtonUnlocked->gameObject().activeSelf()) shown = "unlocked";
        if (popup.playButtonRV->gameObject().activeSelf()) shown = shown == "none" ? "rv" : "several";
        if (popup.playButtonLocked->gameObject().activeSelf()) shown = shown == "none" ? "locked" : "several";
        return shown;
    }
    float ContentX(const BossPopup& popup) const { return popup.contentRect->localPosition().x; }
    int Sounds(const char* clip) { return world().Service<engine::AudioJournal>().CountPlays(clip); }

    engine::testing::FreshPrefs prefs_;
    // Not owned here; tests that reset the world load it again before they call Open.
    BossData* data = nullptr;
};

TEST_F(BossPopupTest, BossesUnlockInOrderWhileTheirKeysExistAndTheFirstWithoutOneIsTheVideoBoss) {
    struct Case {
        std::vector<int> keys;
        std::vector<State> states;
        std::vector<float> fills;
    };
    // The first missing key ends the unlocked run, whatever follows. With keys {0, 2} boss 1 is
    // the video boss and boss 2 stays locked despite its key; with {1} alone boss 0 is the video
    // boss. With all five keys there is no video boss.
    const std::vector<Case> cases{
        {{}, {State::rv, State::locked, State::locked, State::locked, State::locked}, {0, 0, 0, 0, 0}},
        {{0}, {State::unlocked, State::rv, State::locked, State::locked, State::locked}, {1, 0, 0, 0, 0}},
        {{1}, {State::rv, State::locked, State::locked, State::locked, State::locked}, {0, 0, 0, 0, 0}},
        {{0, 2}, {State::unlocked, State::rv, State::locked, State::locked, State::locked}, {1, 0, 0, 0, 0}},
        {{0, 1, 2, 3, 4}, {State::unlocked, State::unlocked, State::unlocked, State::unlocked, State::unlocked},
         {1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        ResetWorld();
        data = engine::Resources::Load<BossData>(vellmark::content::kBossDataPath);
        // The stored keys have to be cleared separately from the world, or one case's unlocks
        // would count in the next.
        PlayerPrefs::DeleteAll();
        Unlock({});
        for (int k : c.keys) Unlock({k});
        BossPopup* popup = Open();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(States(*popup), c.states);
        for (std::size_t i = 0; i < 5; ++i) {
            const auto& panel = popup->BossPanels[i];
            EXPECT_FLOAT_EQ(panel->progressionBar->fillAmount(), c.fills[i]) << i;
            EXPECT_EQ(panel->progressionPercentage->text(), c.fills[i] == 1 ? "100" : "0") << i;
            // Only locked cards are dimmed; the video boss is drawn in full although its bar is
            // empty.
            const float alpha = panel->image->color().a;
            EXPECT_FLOAT_EQ(alpha, c.states[i] == State::locked ? 0.8f : 1.0f) << i;
        }
        // The popup opens on card 0, which is either unlocked or the video boss, so "locked" can't
        // show here.
        EXPECT_EQ(PlayButton(*popup), c.states[0] == State::unlocked ? "unlocked" : "rv");
    }
}

TEST_F(BossPopupTest, TheCardsShowTheirBossesAndTheFillLogNamesEachCard) {
    Unlock({0, 1});
    log().Clear();
    BossPopup* popup = Open();
    EXPECT_EQ(popup->BossPanels[2]->name->text(), "Swamp Witch");
    EXPECT_EQ(popup->BossPanels[2]->levelNumberUnlocked->text(), "15");
    EXPECT_EQ(popup->BossPanels[2]->image->sprite()->name(), "BossWitch_portrait");
    std::vector<std::string> logged;
    for (const auto& e : log().entries()) logged.push_back(e.message);
    // Cards 0 to 2, up to and including the first without a key, log their number and then their
    // result; the later ones log only the result.
    const std::vector<std::string> expected{"0", "0true", "1", "1true", "2", "2false", "3false", "4false"};
    // The search wants one unbroken run, so other messages may come before or after it but not in
    // between.
    EXPECT_NE(std::search(logged.begin(), logged.end(), expected.begin(), expected.end()), logged.end());
}

TEST_F(BossPopupTest, AMoveShiftsTheContentByOneCardPitchAndStoresTheCentredBossReward) {
    // One key gives the three cards three different states, so each position has its own play
    // button to check.
    Unlock({0});
    BossPopup* popup = Open(3);
    EXPECT_EQ(popup->step, 160);  // floor(20 / 2 + 301 / 2)
    // The content moves by two steps, 320, per card: 320, 0 and -320 centre cards 0, 1 and 2.
    EXPECT_FLOAT_EQ(ContentX(*popup), 320.0f);
    EXPECT_EQ(PlayButton(*popup), "unlocked");
    popup->rightButton->Press();
    // No frame has been stepped since the press: index, play button and stored reward change at
    // once, and only the content takes time to slide.
    EXPECT_EQ(popup->rectState, Rect::isMoving);
    EXPECT_EQ(popup->currentIndex, 1);
    EXPECT_EQ(PlayButton(*popup), "rv");
    EXPECT_EQ(PlayerPrefs::GetInt(BossPopup::kRewardKey), 250);
    EXPECT_EQ(popup->rewardText->text(), "250");
    // Long enough for the slide to finish; the corner or middle state is set only then.
    StepSeconds(0.55);
    EXPECT_FLOAT_EQ(ContentX(*popup), 0.0f);
    EXPECT_EQ(popup->rectState, Rect::inTheMiddle);
    EXPECT_FLOAT_EQ(popup->BossPanels[1]->transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(popup->BossPanels[0]->transform().localScale().x, 0.8f);
    popup->rightButton->Press();
    StepSeconds(0.55);
    EXPECT_EQ(popup->rectState, Rect::inRightCorner);
    EXPECT_EQ(PlayButton(*popup), "locked");
    EXPECT_FLOAT_EQ(ContentX(*popup), -320.0f);
}

TEST_F(BossPopupTest, PressesAtTheEndsSoundButMoveNothingAndPressesDuringAMoveAreDropped) {
    BossPopup* popup = Open(3);
    struct Press {
        Dir direction;
        double thenWait;
        int index;
        Rect state;
        int leftSounds, rightSounds;
    };
    // Sound counts are running totals. The fourth press falls 0.1 s into the slide begun by the
    // second and is dropped like the third; its 0.5 s wait only lets that slide end. Had it been
    // queued, the index would return to 0.
    const std::vector<Press> presses{
        {Dir::left, 0.0, 0, Rect::inLeftCorner, 1, 0},   // at the left end: sound, no move
        {Dir::right, 0.1, 1, Rect::isMoving, 1, 1},
        {Dir::right, 0.0, 1, Rect::isMoving, 1, 1},      // during the move: no sound, no move
        {Dir::left, 0.5, 1, Rect::inTheMiddle, 1, 1},
        {Dir::right, 0.6, 2, Rect::inRightCorner, 1, 2},
        {Dir::right, 0.0, 2, Rect::inRightCorner, 1, 3},  // at the right end
        {Dir::left, 0.6, 1, Rect::inTheMiddle, 2, 3},
        {Dir::left, 0.6, 0, Rect::inLeftCorner, 3, 3},
    };
    for (std::size_t i = 0; i < presses.size(); ++i) {
        const Press& p = presses[i];
        popup->ChangeRectState(p.direction);
        // A zero wait steps no frame, so the checks see the immediate effect and the next press
        // comes at the same game time.
        if (p.thenWait > 0) StepSeconds(p.thenWait);
        EXPECT_EQ(popup->currentIndex, p.index) << "press " << i;
        EXPECT_EQ(popup->rectState, p.state) << "press " << i;
        EXPECT_EQ(Sounds("swipe_left"), p.leftSounds) << "press " << i;
        EXPECT_EQ(Sounds("swipe_right"), p.rightSounds) << "press " << i;
    }
}

TEST_F(BossPopupTest, ASingleBossRefusesBothDirections) {
    BossPopup* popup = Open(1);
    for (Dir d : {Dir::right, Dir::left, Dir::right}) {
        popup->ChangeRectState(d);
        // Enough time for a slide to end, so a move that should have been refused would show in
        // the index.
        StepSeconds(0.6);
        EXPECT_EQ(popup->currentIndex, 0);
        EXPECT_NE(popup->rectState, Rect::isMoving);
    }
    EXPECT_EQ(PlayButton(*popup), "rv");
    // Neither opening the popup nor a refused press stores a reward.
    EXPECT_FALSE(PlayerPrefs::HasKey(BossPopup::kRewardKey));
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(BossPopupTest, AnEmptyBossListIsLoggedAndLeavesAnInertPopup) {
    BossPopup* popup = Open(0);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no bosses"));
    EXPECT_TRUE(popup->BossPanels.empty());
    EXPECT_EQ(PlayButton(*popup), "none");
    popup->rightButton->Press();
    popup->leftButton->Press();
    // This swipe covers 300 pixels, far over the threshold, so it is the empty list that stops it
    // and not its length.
    world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>().At(0).Press({800, 900}).MoveTo(
        {500, 900}, 4);
    StepSeconds(1.0);
    EXPECT_EQ(popup->currentIndex, 0);
    EXPECT_FALSE(PlayerPrefs::HasKey(BossPopup::kRewardKey));
    // Switching the popup off and on again must not bring a play button back.
    popup->gameObject().SetActive(false);
    popup->gameObject().SetActive(true);
    EXPECT_EQ(PlayButton(*popup), "none");
}

TEST_F(BossPopupTest, ASwipeMovesOnceWhenItPassesFiftyPixelsAcross) {
    struct Case {
        const char* what;
        engine::Vector2 first;   // where the finger goes first (from 540, 900)
        engine::Vector2 then;    // and then
        int index;
    };
    // The threshold is strict: 540 to 490 is exactly 50 and does nothing, 489 moves. The direction
    // is settled where the finger first passes it, so 60 up uses up the touch and the later 440
    // across is ignored, while 30 up with 60 across counts as across. Travelling on after a move
    // doesn't trigger another.
    const std::vector<Case> cases{
        {"exactly 50 to the left", {490, 900}, {490, 900}, 0},
        {"51 to the left, then on", {489, 900}, {100, 900}, 1},
        {"far to the left at once", {100, 900}, {100, 900}, 1},
        {"to the right at the first boss", {700, 900}, {700, 900}, 0},
        {"first 60 up, then across", {540, 960}, {100, 960}, 0},
        {"first 60 down, then across", {540, 840}, {100, 840}, 0},
        {"30 up and 60 across", {480, 930}, {480, 930}, 1},
    };
    for (const Case& c : cases) {
        ResetWorld();
        data = engine::Resources::Load<BossData>(vellmark::content::kBossDataPath);
        BossPopup* popup = Open();
        auto& script = world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
        script.At(0).Press({540, 900}).MoveTo(c.first, 3).MoveTo(c.then, 3).Hold(2).Release();
        StepSeconds(1.0);
        EXPECT_EQ(popup->currentIndex, c.index) << c.what;
    }
}

TEST_F(BossPopupTest, SwipesMoveBothWaysOneTouchAtATimeAndNothingWithoutAPopup) {
    BossPopup* popup = Open();
    auto& script = world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
    // Two swipes to the left and one to the right take the index 0, 1, 2, 1. Losing the second
    // would end at 0 and losing the third at 2, so the final 1 shows that they all counted.
    script.At(0).Press({540, 900}).MoveTo({300, 900}, 3).Release();
    script.Hold(40).Press({540, 900}).MoveTo({300, 900}, 3).Release();
    script.Hold(40).Press({300, 900}).MoveTo({700, 900}, 3).Release();
    StepSeconds(3.0);
    EXPECT_EQ(popup->currentIndex, 1);
    // The popup goes; the swipe handler stays and does nothing.
    engine::Destroy(&popup->gameObject());
    // The destroyed popup is given a frame to go before the instance is read.
    StepFrames(1);
    EXPECT_EQ(BossPopup::Instance(), nullptr);
    script.Now().Press({540, 900}).MoveTo({100, 900}, 3).Release();
    StepSeconds(0.5);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(BossPopupTest, ASecondPopupRemovesItselfAndAnUnknownCardStateIsNamed) {
    BossPopup* popup = Open();
    engine::GameObject* second = engine::Instantiate(engine::Templates::Find(vellmark::content::kBossPopupTemplate));
    // The second popup removes itself during the next frame, so it is watched through a reference
    // that tests false once the object is gone; the raw pointer couldn't tell.
    engine::Ref<engine::GameObject> secondRef(second);
    StepFrames(1);
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(BossPopup::Instance(), popup);
    // 7 is no card state: the lookup returns null and logs the number instead of picking some
    // button.
    EXPECT_EQ(popup->activeButton(static_cast<State>(7)), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "card state 7"));
    EXPECT_EQ(popup->activeButton(State::rv), popup->playButtonRV.get());
}

}  // namespace
