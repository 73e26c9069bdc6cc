/*
 * Runs the start of the game in a small test scene and checks how a level is chosen, built and
 * replaced. A test sets PlayerPrefs first, then activates an Initializer that holds the game
 * manager template, and steps frames while loading moves on one step at a time. Raising InitLevel
 * later repeats the loading with the stored index but keeps the player and the interface. The
 * loading overlay is timed against these frames, which last 1/64 s. The last tests cover levels
 * that cannot be made and the mission counter.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "../fixtures/GameFixture.h"
#include "../fixtures/HubScene.h"
#include "engine/platform/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "gameplay/levels/LevelLoader.h"
#include "ui/levelend/MoneyUI.h"

using namespace Vellmark;
using engine::PlayerPrefs;

namespace {

// An empty item type that exists only so that the arrow pool has something to create in the test
// of the second game manager.
class PooledArrow : public GameItem {};

class LevelLoadingTest : public vellmark_test::GameFixture {
protected:
    // Builds the scene but runs no frame, so a test can still look at or change things before
    // loading starts. Stored values such as "currentLevel" should be set before the frames are
    // stepped.
    void SetUpScene(int levels = 20, bool withIntroCamera = true) {
        config = vellmark_test::TestConfiguration(levels);
        overlay = &vellmark_test::CreateOverlay();
        if (withIntroCamera) intro = &vellmark_test::CreateIntroCamera();
        auto& boot = Create("Initializer");
        // The object is inactive while its component is added, so the Initializer does not start
        // before its gameManager has been assigned. Activating it afterwards sets the loading in
        // motion.
        boot.SetActive(false);
        boot.AddComponent<Initializer>().gameManager = vellmark_test::TestGameManager(config.get());
        boot.SetActive(true);
    }
    GameManager* manager() { return GameManager::instance(); }
    // Yields null both while there is no manager and while the manager has no level, so tests can
    // ask at any frame.
    GameLevel* level() { return manager() != nullptr ? manager()->currentLevel() : nullptr; }

    // Owned by the fixture because the game manager template is given only a raw pointer to it; it
    // has to outlive the frames that a test runs.
    std::unique_ptr<GameConfiguration> config;
    CorvatGames::Loading* overlay = nullptr;
    // Not owned, and valid only until loading replaces the intro camera with the follow camera.
    // Tests ask IntroCamera::instance() instead of using this afterwards.
    IntroCamera* intro = nullptr;
};

// played is compared with the level's money, because the test configuration gives level number i a
// money value of i. An empty stored value means that the key is never written.
struct LoopCase {
    std::optional<int> stored;
    int levels;
    int played;
    int storedAfter;
    bool error;
};

class LevelLoopTest : public LevelLoadingTest, public ::testing::WithParamInterface<LoopCase> {};

TEST_P(LevelLoopTest, StoredIndexPicksTheLevelAndIsStoredBack) {
    const LoopCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetInt("currentLevel", *c.stored);
    SetUpScene(c.levels);
    StepFrames(8);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->money, c.played);
    // Also holds for the fresh install, where the test stored nothing: loading itself writes the
    // index it settled on.
    EXPECT_TRUE(PlayerPrefs::HasKey("currentLevel"));
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), c.storedAfter);
    // Compares the presence of the message with the flag, so the valid rows also prove that no
    // such error was logged.
    EXPECT_EQ(log().Contains(engine::LogLevel::Error, "names no level"), c.error);
}

// The looped index is saved: with 20 levels a stored 20 plays 5 and the store then holds 5. An
// index that names no level is treated differently: -3 plays level 0 but stays in the store as it
// was, and so does 7 with three levels.
INSTANTIATE_TEST_SUITE_P(Cases, LevelLoopTest,
                         ::testing::Values(LoopCase{std::nullopt, 20, 0, 0, false},  // fresh install
                                           LoopCase{0, 20, 0, 0, false}, LoopCase{19, 20, 19, 19, false},
                                           LoopCase{20, 20, 5, 5, false},   // after the last level: loops to 5
                                           LoopCase{-3, 20, 0, -3, true},   // garbage in the store
                                           LoopCase{7, 3, 0, 7, true}));    // a short level list

// Walks through loading frame by frame: 1 makes the level, 2 turns on NavMesh, 3 builds the
// navigation, 4 turns on Environment and Game, 5 makes the player, 6 the interface. Other tests
// step 8 frames, which covers all six with two to spare.
TEST_F(LevelLoadingTest, StepsRunOneFrameApartAndPlaceThePlayer) {
    SetUpScene();
    StepFrames(1);  // first frame: Start runs step 0, step 1 at its end
    ASSERT_NE(level(), nullptr);
    EXPECT_FALSE(level()->NavMesh->activeSelf());
    StepFrames(1);
    EXPECT_TRUE(level()->NavMesh->activeSelf());
    EXPECT_FALSE(level()->Environment->activeSelf());
    // Nothing visible changes on this frame; Environment must still be off, which pins the
    // navigation build to a step of its own before the scenery appears.
    StepFrames(1);  // navigation build
    EXPECT_FALSE(level()->Environment->activeSelf());
    StepFrames(1);
    EXPECT_TRUE(level()->Environment->activeSelf());
    EXPECT_TRUE(level()->Game->activeSelf());
    // The player must not exist yet, although Environment and Game are already active; it comes
    // one frame later.
    EXPECT_EQ(manager()->player.get(), nullptr);
    StepFrames(1);
    ASSERT_NE(manager()->player.get(), nullptr);
    EXPECT_EQ(manager()->uiController.get(), nullptr);
    StepFrames(1);
    ASSERT_NE(manager()->uiController.get(), nullptr);
    ASSERT_NE(manager()->uiController->moneyUI.get(), nullptr);
    EXPECT_FALSE(manager()->uiController->moneyUI->gameObject().activeSelf());
    ASSERT_NE(manager()->audioSource->clip(), nullptr);
    EXPECT_TRUE(manager()->audioSource->isPlaying());
    // Looks through the whole log so that a failure prints each offending message, not just the
    // fact that there was one.
    for (const auto& e : log().entries())
        if (e.level == engine::LogLevel::Error && e.message.find("GameManager") != std::string::npos)
            ADD_FAILURE() << e.message;
}

TEST_F(LevelLoadingTest, PlayerDependenciesAreCreatedOnceInOrderWithTheirPrefix) {
    SetUpScene();
    StepFrames(8);
    GameManager* gm = manager();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(IntroCamera::instance(), nullptr);  // replaced by the follow camera
    // Listed in the order of creation, which the loop below relies on. The pointers are kept as
    // engine::Object because some of these members are components and others are game objects.
    const std::vector<std::pair<engine::Object*, std::string>> expected = {
        {gm->canvas1.get(), "Player Dependency Canvas"},
        {gm->healthBar.get(), "Player Dependency HealthBar"},
        {gm->uiBloodAnimation.get(), "Player Dependency Blood"},
        {gm->particleSystemHit.get(), "Player Dependency HitMarker"},
        {gm->endLocation.get(), "Player Dependency EndLocation"},
        {gm->aimController.get(), "Player Dependency AimController"},
        {gm->joystick.get(), "Player Dependency Joystick"},
        {gm->cameraFollow.get(), "Player Dependency CameraFollow"},
        {gm->dangerBar.get(), "Player Dependency DangerBar"},
        {gm->arrowFXPooler.get(), "Player Dependency ArrowFX"},
        {gm->aimButtonPanel.get(), "Player Dependency AimButtonPanel"},
        {gm->player.get(), "Player Dependency Player"},
    };
    int lastId = 0;
    for (const auto& [object, name] : expected) {
        ASSERT_NE(object, nullptr) << name;
        auto* c = dynamic_cast<engine::Component*>(object);
        // Names and ids belong to the game object, so a component is first traced back to the one
        // it sits on; anything else must be a game object itself.
        const engine::GameObject& go = c != nullptr ? c->gameObject() : *dynamic_cast<engine::GameObject*>(object);
        EXPECT_EQ(go.name(), name);
        // Each id must be greater than the one before it, starting from 0, so a dependency made
        // too early or too late shows up here under its name.
        EXPECT_GT(go.GetInstanceID(), lastId) << name << " made out of order";
        lastId = go.GetInstanceID();
    }
    ASSERT_NE(gm->uiController.get(), nullptr);
    EXPECT_EQ(gm->uiController->gameObject().name(), "UIController");  // not one of the player's objects
    EXPECT_NE(gm->lookAtConstraint.get(), nullptr);
    engine::Transform* canvas = &gm->canvas1->transform();
    EXPECT_EQ(gm->healthBar->transform().parent(), canvas);
    EXPECT_EQ(gm->uiBloodAnimation->transform().parent(), canvas);
    EXPECT_EQ(gm->dangerBar->transform().parent(), canvas);
    EXPECT_EQ(gm->joystick->transform().parent(), &gm->aimController->transform());
    EXPECT_EQ(gm->aimButtonPanel->transform().parent(), &gm->aimController->transform());
    EXPECT_EQ(gm->player->transform().parent(), nullptr);
}

TEST_F(LevelLoadingTest, InitLevelReplacesOnlyTheLevelObject) {
    SetUpScene();
    StepFrames(8);
    GameManager* gm = manager();
    // A Ref reads as false once its object is destroyed, which is how the test sees below that the
    // old level is gone. The plain pointers that follow are kept to show that those objects were
    // not replaced.
    engine::Ref<GameLevel> first = level();
    Player* player = gm->player.get();
    UIController* ui = gm->uiController.get();
    engine::Canvas* canvas = gm->canvas1.get();
    EXPECT_EQ(player->transform().position(), engine::Vector3(0, 0, 0));

    // Written before the event, because raising InitLevel loads whatever index the store holds at
    // that time.
    PlayerPrefs::SetInt("currentLevel", 1);
    gm->InitLevel.Raise();
    StepFrames(8);
    EXPECT_FALSE(first);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->money, 1);
    EXPECT_EQ(gm->player.get(), player);
    EXPECT_EQ(gm->uiController.get(), ui);
    EXPECT_EQ(gm->canvas1.get(), canvas);
    // The same player object has moved from (0, 0, 0) in level 0 to (1, 0, 0) in level 1, so it
    // was placed again rather than made again.
    EXPECT_EQ(player->transform().position(), engine::Vector3(1, 0, 0));  // Init ran again
    // Counts the level objects by name over all 20 possible levels, so a leftover "Level 0" beside
    // the new "Level 1" would give 2.
    int levelCount = 0;
    for (int i = 0; i < 20; ++i)
        if (engine::GameObject::Find("Level " + std::to_string(i)) != nullptr) ++levelCount;
    EXPECT_EQ(levelCount, 1);
    std::vector<engine::Canvas*> canvases;
    std::vector<Player*> players;
    std::vector<UIController*> controllers;
    std::vector<GameLevel*> levels;
    world().FindObjectsOfType(canvases, true);
    world().FindObjectsOfType(players, true);
    world().FindObjectsOfType(controllers, true);
    world().FindObjectsOfType(levels, true);
    EXPECT_EQ(canvases.size(), 3u);  // the HUD canvas, the HUD coordinator's and the loading overlay's
    EXPECT_EQ(players.size(), 1u);
    EXPECT_EQ(controllers.size(), 1u);
    EXPECT_EQ(levels.size(), 1u);
}

TEST_F(LevelLoadingTest, OverlayShowsFromTheStartAtEachInitAndHidesASecondAfterThePlayer) {
    SetUpScene();
    StepFrames(1);
    auto* img = overlay->loadingImg.get();
    auto* text = overlay->loadingText.get();
    EXPECT_EQ(text->text(), "LOADING\n");
    // Nine frames have passed by now, 9/64 = 0.14 s, just short of the 0.15 s at which the first
    // dot appears. The fill has had time to rise by about 0.3, so 0.1 is an easy margin.
    StepFrames(8);  // 0.125 s: the fill is rising at 2.5 per second
    EXPECT_GT(img->fillAmount(), 0.1f);
    EXPECT_EQ(text->text(), "LOADING\n");
    // Brings the total to about 0.19 s, past the first change of text and well before the second
    // at 0.3 s.
    StepSeconds(0.05);
    EXPECT_EQ(text->text(), "LOADING\n.");
    // The player is made on the fifth frame, so the overlay goes at about 1.08 s; this step ends
    // at about 1.19 s.
    StepSeconds(1.0);  // the player hid it 1 s after its init
    EXPECT_FALSE(overlay->gameObject().activeSelf());

    // Checked without stepping a frame: the overlay has to be visible again, with its text reset,
    // as soon as the event has been raised.
    manager()->InitLevel.Raise();
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_EQ(text->text(), "LOADING\n");
    StepFrames(1);
    EXPECT_FLOAT_EQ(img->fillAmount(), 2.5f / 64.0f);  // from 0 again, one frame's rise
}

TEST_F(LevelLoadingTest, OverlayFillSweepsUpThenDownCounterClockwise) {
    SetUpScene();
    auto* img = overlay->loadingImg.get();
    StepFrames(2);
    // Rising clockwise for about 0.4 s, then falling counter-clockwise.
    float last = img->fillAmount();
    // Stays -1 until the first frame on which the image no longer fills clockwise, so it marks the
    // switch from rising to falling.
    int turnedAt = -1;
    // A full rise takes 64 / 2.5 = 25.6 frames. Forty frames after the first two include the turn
    // but stop before the falling fill reaches 0, so there is only one turn to follow.
    for (int i = 0; i < 40; ++i) {
        StepFrames(1);
        const float fill = img->fillAmount();
        if (turnedAt < 0 && !img->fillClockwise()) turnedAt = i;
        // While rising, equal values are allowed; after the turn the fill must fall strictly. The
        // frame of the turn itself is in neither branch, as its value belongs to both movements.
        if (turnedAt < 0) {
            EXPECT_GE(fill, last) << "frame " << i;
        } else if (i > turnedAt) {
            EXPECT_LT(fill, last) << "frame " << i;
            EXPECT_FALSE(img->fillClockwise());
        }
        last = fill;
    }
    // Two frames ran before the loop, so the turn is due at about i = 23. The bounds of 20 and 30
    // leave room for a few frames either way.
    EXPECT_GT(turnedAt, 20);
    EXPECT_LT(turnedAt, 30);
}

TEST_F(LevelLoadingTest, OverlayDotsShowEachStepForAboutPointOneFiveSecondsAndStartOver) {
    SetUpScene();
    auto* text = overlay->loadingText.get();
    // Records each text as it appears, with the number of frames it stayed in the entry of the
    // same index in frames. The first text is taken before any frame has run.
    std::vector<std::string> shown{text->text()};
    std::vector<int> frames{0};
    for (int i = 0; i < 60; ++i) {  // under a second: the player has not hidden it yet
        StepFrames(1);
        if (text->text() != shown.back()) {
            shown.push_back(text->text());
            frames.push_back(0);
        }
        // Runs after a possible new entry, so the frame on which the text changes counts towards
        // the new text.
        ++frames.back();
    }
    const std::vector<std::string> cycle = {"LOADING\n", "LOADING\n.", "LOADING\n..", "LOADING\n..."};
    // Sixty frames at 9.6 frames a step give six changes, enough to see the cycle of four start
    // over.
    ASSERT_GE(shown.size(), 6u);
    // i % 4 makes the fifth text the bare "LOADING" again and the sixth the one with a single dot.
    for (std::size_t i = 0; i < shown.size(); ++i) EXPECT_EQ(shown[i], cycle[i % 4]) << "step " << i;
    // 0.15 s is 9.6 frames of 1/64 s.
    for (std::size_t i = 1; i + 1 < frames.size(); ++i) {
        // Steps can only end on whole frames, so 9.6 shows as 9 or 10. The first entry is left out
        // because it includes the start-up, and the last because the loop cuts it short.
        EXPECT_GE(frames[i], 9) << "step " << i;
        EXPECT_LE(frames[i], 10) << "step " << i;
    }
}

TEST_F(LevelLoadingTest, OverlayFillImageDestroyedWhileShownLeavesTheDotsRunning) {
    SetUpScene();
    StepFrames(3);
    // Destruction takes effect by the end of the next frame, which is why one frame is stepped
    // before the reference is expected to be empty.
    engine::Destroy(overlay->loadingImg->gameObject());
    StepFrames(1);
    ASSERT_FALSE(overlay->loadingImg);
    // About 36 frames have run by the end, 0.56 s. At 0.15 s a step that is the fourth text, with
    // three dots, and the overlay is not due to be hidden until about 1.08 s.
    StepSeconds(0.5);  // the fill keeps sweeping with nothing to draw
    EXPECT_TRUE(overlay->gameObject().activeSelf());
    EXPECT_EQ(overlay->loadingText->text(), "LOADING\n...");
}

// Sets the scene up by hand because SetUpScene would create the overlay that this test needs to be
// absent. Each missing piece must leave its own error, and the player and interface must still be
// made.
TEST_F(LevelLoadingTest, MissingIntroCameraOverlayAndTemplatesAreLoggedAndTheRestStillRuns) {
    config = vellmark_test::TestConfiguration(20);
    // An empty template stands for a dependency that was never configured.
    config->_dangerBar = {};
    auto& boot = Create("Initializer");
    boot.SetActive(false);
    boot.AddComponent<Initializer>().gameManager = vellmark_test::TestGameManager(config.get());
    boot.SetActive(true);
    StepFrames(8);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "intro camera"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "danger bar"));
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no loading overlay"));
    ASSERT_NE(manager(), nullptr);
    EXPECT_NE(manager()->player.get(), nullptr);
    EXPECT_NE(manager()->uiController.get(), nullptr);
}

TEST_F(LevelLoadingTest, SecondGameManagerRemovesItselfAndTheFirstKeepsItsState) {
    SetUpScene();
    // Replaced before the first frame is stepped, so that the pool has a template to make arrows
    // from.
    config->_arrow = vellmark_test::ComponentTemplate<PooledArrow>("PooledArrow");
    StepFrames(8);
    GameManager* first = manager();
    int raised = 0;
    // The address of the counter serves as the key of the subscription. The handler must still
    // fire exactly once after the second manager has come and gone.
    first->AlertEnemies.Add(engine::EventKey(&raised), [&raised] { ++raised; });
    // Takes an arrow out before the second manager appears, so the pool has state that could be
    // lost: one item in use.
    GameItem* arrow = first->arrowPooler().GetItem();
    ASSERT_NE(arrow, nullptr);
    engine::Ref<engine::GameObject> second = engine::Instantiate(vellmark_test::TestGameManager(config.get()));
    StepFrames(8);
    EXPECT_FALSE(second);
    EXPECT_EQ(manager(), first);
    // A count of 1 rules out both a lost subscription, which would leave 0, and a doubled one.
    first->AlertEnemies.Raise();
    EXPECT_EQ(raised, 1);
    ASSERT_EQ(first->arrowPooler().usedItems().size(), 1u);
    EXPECT_EQ(first->arrowPooler().usedItems()[0].get(), arrow);
    // After its return the same arrow is handed out again, so the pool still reuses its items and
    // was not rebuilt.
    first->arrowPooler().ReturnItem(arrow);
    EXPECT_EQ(first->arrowPooler().GetItem(), arrow);
    // The second never started: it brought no level of its own up.
    int levelsLoaded = 0;
    // Counts the messages that begin with "level "; the first manager's load accounts for the
    // single one expected.
    for (const auto& e : log().entries())
        if (e.message.rfind("level ", 0) == 0) ++levelsLoaded;
    EXPECT_EQ(levelsLoaded, 1);
}

TEST_F(LevelLoadingTest, ProgressValuesGoThroughTheStore) {
    SetUpScene();
    StepFrames(1);
    GameManager* gm = manager();
    EXPECT_EQ(gm->currentMoney(), 0);
    EXPECT_EQ(gm->levelNumberToDisplay(), 0);
    std::vector<std::pair<int, int>> changes;
    gm->OnMoneyChanged.Add(engine::EventKey(&changes),
                           [&changes](int o, int n) { changes.emplace_back(o, n); });
    gm->SetCurrentMoney(250);
    // Setting the same amount again is deliberate: the event is raised even without a difference,
    // and reports (250, 250).
    gm->SetCurrentMoney(250);
    EXPECT_EQ(PlayerPrefs::GetInt("currentMoney"), 250);
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0], std::make_pair(0, 250));
    EXPECT_EQ(changes[1], std::make_pair(250, 250));
    // The counter was 0 above, so one completed level stores 1.
    gm->LevelCompleted2.Raise();  // LevelUp is subscribed on the first frame
    EXPECT_EQ(PlayerPrefs::GetInt("levelNumberToDisplay"), 1);
}

}  // namespace

namespace {

TEST_F(LevelLoadingTest, ALevelThatCannotBeMadeFallsBackToLevelZeroAndTheOverlayStillGoes) {
    // Level 3 is the one replaced by a template that throws, while level 0 stays playable and
    // serves as the fallback.
    PlayerPrefs::SetInt("currentLevel", 3);
    config = vellmark_test::TestConfiguration(20);
    // The builder throws when the level is made, not when it is registered, so the failure happens
    // in the middle of loading.
    config->_gameLevels[3] = engine::Templates::Register(
        "test.UnbuildableLevel", [](engine::GameObject&) { throw std::runtime_error("level_03.json: money: broken"); });
    overlay = &vellmark_test::CreateOverlay();
    intro = &vellmark_test::CreateIntroCamera();
    auto& boot = Create("Initializer");
    boot.SetActive(false);
    boot.AddComponent<Initializer>().gameManager = vellmark_test::TestGameManager(config.get());
    boot.SetActive(true);
    StepFrames(8);
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->money, 0);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "level 3 could not be made; playing level 0"));
    // Playing the fallback does not overwrite the index, in contrast to the loop after the last
    // level, where the new index is saved.
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), 3);  // the stored progress is kept
    // With the 8 frames before it this reaches 1.125 s, just past the 1.08 s at which the player
    // hides the overlay.
    StepSeconds(1.0);
    EXPECT_FALSE(overlay->gameObject().activeSelf());
}

// The second raise arrives before the first load has run its steps. Only one level may be left, it
// must be the manager's current one, and its loading must have gone on to the end.
TEST_F(LevelLoadingTest, TwoInitLevelRaisesInOneFrameBringUpOneLevel) {
    SetUpScene();
    StepFrames(8);
    GameManager* gm = manager();
    PlayerPrefs::SetInt("currentLevel", 2);
    gm->InitLevel.Raise();
    gm->InitLevel.Raise();
    StepFrames(8);
    std::vector<GameLevel*> levels;
    engine::FindObjectsOfType(levels, true);
    ASSERT_EQ(levels.size(), 1u);
    EXPECT_EQ(levels[0], level());
    EXPECT_EQ(level()->money, 2);
    // Game is turned on in the fourth step, so this shows that the remaining level was not left
    // half loaded.
    EXPECT_TRUE(level()->Game->activeSelf());
    std::vector<Player*> players;
    engine::FindObjectsOfType(players, true);
    EXPECT_EQ(players.size(), 1u);
}

struct NoLevelCase {
    const char* what;
    int levels;
    std::vector<int> broken;
    int stored;
    // GoogleTest finds this overload when it prints a parameter, so a failing case is reported by
    // its description and not as raw bytes.
    friend void PrintTo(const NoLevelCase& c, std::ostream* os) { *os << c.what; }
};

class NoPlayableLevelTest : public LevelLoadingTest, public ::testing::WithParamInterface<NoLevelCase> {};

TEST_P(NoPlayableLevelTest, IsLoggedAndEndsTheRunAsAFailure) {
    const NoLevelCase& c = GetParam();
    PlayerPrefs::SetInt("currentLevel", c.stored);
    config = vellmark_test::TestConfiguration(c.levels);
    // Swaps in a throwing template for each listed index; for the empty level list there is
    // nothing to swap and the loop does not run.
    for (int index : c.broken)
        config->_gameLevels[static_cast<std::size_t>(index)] = engine::Templates::Register(
            "test.UnbuildableLevel", [](engine::GameObject&) { throw std::runtime_error("level file: money: broken"); });
    overlay = &vellmark_test::CreateOverlay();
    intro = &vellmark_test::CreateIntroCamera();
    auto& boot = Create("Initializer");
    boot.SetActive(false);
    boot.AddComponent<Initializer>().gameManager = vellmark_test::TestGameManager(config.get());
    boot.SetActive(true);
    // Checked before the first frame, so that a quit request seen afterwards must come from the
    // failed loading.
    EXPECT_FALSE(engine::Application::isQuitting());
    StepFrames(8);
    EXPECT_EQ(level(), nullptr);
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "there is no playable level")) << c.what;
    EXPECT_TRUE(engine::Application::isQuitting()) << c.what;
    EXPECT_EQ(engine::Application::exitCode(), LevelLoader::kNoPlayableLevelExitCode) << c.what;
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), c.stored) << "the stored progress is kept";
}

// In the last row the stored level 3 fails, and so does level 0, to which loading falls back. In
// the middle row level 0 is both the stored level and the fallback, so one broken level is enough.
INSTANTIATE_TEST_SUITE_P(Cases, NoPlayableLevelTest,
                         ::testing::Values(NoLevelCase{"an empty level list", 0, {}, 0},
                                           NoLevelCase{"level 0 broken", 20, {0}, 0},
                                           NoLevelCase{"the stored level and its fallback broken", 20, {3, 0}, 3}));

// stored is the mission counter before the level is completed, with no value meaning that the key
// is absent, and after is what the store must hold once LevelCompleted2 has been raised.
struct LevelUpCase {
    std::optional<int> stored;
    int after;
    bool warned;
};

class LevelUpTest : public LevelLoadingTest, public ::testing::WithParamInterface<LevelUpCase> {};

TEST_P(LevelUpTest, AddsOneMissionAndNeverWraps) {
    const LevelUpCase& c = GetParam();
    if (c.stored) PlayerPrefs::SetInt("levelNumberToDisplay", *c.stored);
    SetUpScene();
    StepFrames(8);
    manager()->LevelCompleted2.Raise();
    EXPECT_EQ(PlayerPrefs::GetInt("levelNumberToDisplay"), c.after);
    EXPECT_EQ(log().Contains(engine::LogLevel::Warning, "mission counter"), c.warned);
}

// An absent counter counts as 0 and becomes 1. The largest int minus one may still take its last
// step without a warning; at the largest int the counter stays where it is and a warning is
// logged, since adding one would overflow.
INSTANTIATE_TEST_SUITE_P(Cases, LevelUpTest,
                         ::testing::Values(LevelUpCase{std::nullopt, 1, false}, LevelUpCase{41, 42, false},
                                           LevelUpCase{std::numeric_limits<int>::max() - 1,
                                                       std::numeric_limits<int>::max(), false},
                                           LevelUpCase{std::numeric_limits<int>::max(),
                                                       std::numeric_limits<int>::max(), true}));

}  // namespace
