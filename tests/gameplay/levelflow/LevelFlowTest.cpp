// The scene-based level flow on a small scene of its own: three listed levels
// with their skies, the tap-to-start object, the next and retry buttons, the
// SDK hooks that survive reloads, over a game manager that only keeps the
// stored indices and an input manager fed by a scripted finger.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../fixtures/GameFixture.h"
#include "../fixtures/HubScene.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputSystem.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/InputManager.h"
#include "gameplay/levelflow/Intro.h"
#include "gameplay/levelflow/Level.h"
#include "gameplay/levelflow/LevelManager.h"
#include "gameplay/levelflow/Levels.h"
#include "gameplay/levelflow/SDKManager.h"
#include "gameplay/levelflow/UIManager.h"
#include "gameplay/levels/Loading.h"

using namespace Vellmark;
using engine::Color;
using engine::GameObject;
using engine::PlayerPrefs;

namespace {

// Loading goes by the index, while checking the active scene and unregistering go by the name, so
// both must belong to the same Register() call.
constexpr const char* kSceneName = "LevelFlowScene";
constexpr int kSceneIndex = 41;

// Read by BuildScene() at every load, reloads included, so a change takes effect with the next
// load and not on the scene already up.
struct SceneOptions {
    int levels = 3;
    bool gameManager = true;
};
// Global because the scene builder takes no arguments; the fixture's constructor resets it so one
// test's choice does not reach the next.
SceneOptions g_options;

// Materials are made on demand and kept, so the same index gives the same object on later calls
// and tests can compare by identity. Sky(5) also fills in any lower index not made yet.
std::shared_ptr<engine::Material> Sky(int i) {
    static std::vector<std::shared_ptr<engine::Material>> skies;
    while (static_cast<int>(skies.size()) <= i)
        skies.push_back(engine::Material::Create("Sky " + std::to_string(skies.size())));
    return skies[static_cast<std::size_t>(i)];
}
Color Fog(int i) { return Color(0.1f * static_cast<float>(i + 1), 0.2f, 0.3f, 1.0f); }

void BuildScene() {
    vellmark_test::CreateOverlay();
    GameObject::Create("InputManager").AddComponent<InputManager>();
    if (g_options.gameManager) {
        // Only the stored indices are wanted of it: it stays inactive and loads no level.
        GameObject& go = GameObject::Create("GameManager");
        go.SetActive(false);
        GameManager::SetInstance(&go.AddComponent<GameManager>());
    }
    GameObject& list = GameObject::Create("Levels");
    auto& levels = list.AddComponent<Levels>();
    for (int i = 0; i < g_options.levels; ++i) {
        GameObject& root = GameObject::Create("Level " + std::to_string(i + 1), &list.transform());
        auto& level = root.AddComponent<Level>();
        GameObject& content = GameObject::Create("Content", &root.transform());
        // Content starts switched off, so finding one active later shows that the level manager
        // chose it. It must stay the first child of its root, where Content() looks for it.
        content.SetActive(false);
        level.level = &content;
        level.SkyboxMaterial = Sky(i);
        level.FogColor = Fog(i);
        levels.levels.emplace_back(&level);
    }
    GameObject::Create("LevelManager").AddComponent<LevelManager>().levelsScript = &levels;
    GameObject& ui = GameObject::Create("UIManager");
    auto& manager = ui.AddComponent<UIManager>();
    GameObject& next = GameObject::Create("Next", &ui.transform());
    manager.next = &next.AddComponent<engine::Button>();
    // Both buttons and the tap object start hidden: a visible one is the work of the code under
    // test, and a button hidden again after a reload belongs to a freshly built scene.
    next.SetActive(false);
    GameObject& retry = GameObject::Create("Retry", &ui.transform());
    manager.retry = &retry.AddComponent<engine::Button>();
    retry.SetActive(false);
    GameObject& tap = GameObject::Create("TapToStart", &ui.transform());
    tap.SetActive(false);
    manager.tapToStart = &tap;
    GameObject::Create("SDKManager").AddComponent<SDKManager>();
}

class LevelFlowTest : public vellmark_test::GameFixture {
protected:
    LevelFlowTest() {
        g_options = {};
        engine::SceneManager::Register(kSceneName, kSceneIndex, [] { BuildScene(); });
        finger = &world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
    }
    ~LevelFlowTest() override {
        engine::SceneManager::Unregister(kSceneName);
        // The events are static and outlive the scene, so handlers left on them would still be
        // called in the next test.
        InputManager::InitialClick.Clear();
        InputManager::Clicked.Clear();
        InputManager::ClickedUp.Clear();
        InputManager::ClickHold.Clear();
    }
    void Load() {
        engine::SceneManager::LoadScene(kSceneIndex);
        StepFrames(2);
    }
    // Null when the scene has no level of that number; i counts from 0, the object names from 1.
    GameObject* Content(int i) {
        GameObject* root = GameObject::Find("Level " + std::to_string(i + 1));
        return root != nullptr ? &root->transform().GetChild(0)->gameObject() : nullptr;
    }
    // Looked up afresh on each call, because a reload replaces the UI manager and its tap object.
    GameObject* Tap() { return UIManager::instance()->tapToStart.get(); }

    engine::ScriptedInputSource* finger = nullptr;
};

TEST_F(LevelFlowTest, TheStoredLevelIsSwitchedOnWithItsSkyAndFog) {
    // Stored before Load(), as the level is picked while the scene comes up. The index counts from
    // 0, so 1 means the object named "Level 2".
    PlayerPrefs::SetInt("currentLevel", 1);
    Load();
    ASSERT_NE(LevelManager::instance(), nullptr);
    EXPECT_FALSE(Content(0)->activeSelf());
    EXPECT_TRUE(Content(1)->activeSelf());
    EXPECT_FALSE(Content(2)->activeSelf());
    EXPECT_EQ(LevelManager::instance()->currentLevel->gameObject().name(), "Level 2");
    EXPECT_EQ(engine::RenderSettings::skybox(), Sky(1).get());
    EXPECT_EQ(engine::RenderSettings::fogColor(), Fog(1));
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(LevelFlowTest, AnEmptyListBuildsNothingAndLeavesTheSkyAlone) {
    g_options.levels = 0;
    Load();
    EXPECT_EQ(LevelManager::instance()->currentLevel.get(), nullptr);
    EXPECT_EQ(engine::RenderSettings::skybox(), nullptr);
    EXPECT_EQ(engine::RenderSettings::fogColor(), engine::RenderSettingsState{}.fogColor);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(LevelFlowTest, AStoredIndexBeyondTheListOrNoGameManagerIsALoggedError) {
    // Valid indices for three levels are 0 to 2, so 3 is the first one out of range. It is neither
    // wrapped nor clamped: no content goes on.
    PlayerPrefs::SetInt("currentLevel", 3);
    Load();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "beyond the 3 listed levels"));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(Content(i)->activeSelf());
    EXPECT_EQ(LevelManager::instance()->currentLevel.get(), nullptr);

    // The log is emptied so that the next match cannot come from the load above. The instance is
    // static and has to be cleared too, since the rebuilt scene will not replace it.
    log().Clear();
    GameManager::SetInstance(nullptr);
    g_options.gameManager = false;
    Load();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no game manager"));
    LevelManager::instance()->LevelComplete();  // logs, shows the button all the same
    EXPECT_TRUE(UIManager::instance()->next->gameObject().activeSelf());

    // The buttons without a level manager, and completing without a UI manager.
    engine::Destroy(LevelManager::instance()->gameObject());
    // The step lets the destruction finish, so the button finds no level manager when it asks for
    // one.
    StepFrames(1);
    UIManager::instance()->OnNextButton();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no level manager to reload the scene"));
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kSceneName);
    auto& stray = Create("StrayLevelManager").AddComponent<LevelManager>();
    engine::Destroy(UIManager::instance()->gameObject());
    StepFrames(1);
    stray.LevelFailed();
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "no UI manager to show the retry button"));
}

TEST_F(LevelFlowTest, TapToStartHidesOnTheFirstTapOnly) {
    Load();
    ASSERT_TRUE(Tap()->activeSelf());
    StepFrames(3);
    EXPECT_TRUE(Tap()->activeSelf());
    finger->Now().Tap({540, 960});
    StepFrames(2);
    EXPECT_FALSE(Tap()->activeSelf());
    // Shown again by hand: the handler was used up by the first tap, so the second one must leave
    // the object visible.
    Tap()->SetActive(true);
    finger->Now().Tap({540, 960});
    StepFrames(2);
    EXPECT_TRUE(Tap()->activeSelf());
}

TEST_F(LevelFlowTest, CompletingShowsNextWhichReloadsTheSameLevelWithTheMissionCounted) {
    PlayerPrefs::SetInt("currentLevel", 2);
    Load();
    SDKManager* sdk = SDKManager::instance();
    ASSERT_NE(sdk, nullptr);
    LevelManager::instance()->LevelComplete();
    EXPECT_EQ(PlayerPrefs::GetInt("levelNumberToDisplay"), 1);
    EXPECT_EQ(PlayerPrefs::GetInt("currentLevel"), 2);  // this flow does not advance the level
    engine::Button* next = UIManager::instance()->next.get();
    ASSERT_TRUE(next->gameObject().activeSelf());
    next->Press();
    // No handler was bound by code: the authored scene binds the button by name.
    UIManager::instance()->OnNextButton();
    // The loading screen is up at once, before a frame has passed; the reload itself gets the 30
    // frames below.
    EXPECT_TRUE(CorvatGames::Loading::Instance()->gameObject().activeSelf());
    StepFrames(30);
    EXPECT_EQ(engine::SceneManager::GetActiveScene().name, kSceneName);
    EXPECT_TRUE(Content(2)->activeSelf());
    EXPECT_FALSE(UIManager::instance()->next->gameObject().activeSelf());
    // The SDK hooks survive; the reloaded scene's copy removed itself.
    EXPECT_EQ(SDKManager::instance(), sdk);
    std::vector<SDKManager*> sdks;
    world().FindObjectsOfType(sdks, true);
    EXPECT_EQ(sdks.size(), 1u);
}

TEST_F(LevelFlowTest, FailingShowsRetryWhichReloadsToo) {
    Load();
    LevelManager::instance()->LevelFailed();
    ASSERT_TRUE(UIManager::instance()->retry->gameObject().activeSelf());
    // A failed level is not counted, unlike a completed one, which raises this number to 1.
    EXPECT_EQ(PlayerPrefs::GetInt("levelNumberToDisplay"), 0);
    UIManager::instance()->OnRetryButton();
    StepFrames(30);
    EXPECT_TRUE(Content(0)->activeSelf());
    EXPECT_FALSE(UIManager::instance()->retry->gameObject().activeSelf());
    EXPECT_TRUE(Tap()->activeSelf());  // a fresh scene asks for a tap again
}

TEST_F(LevelFlowTest, AManagerGoneBeforeTheFirstTapLeavesNoHandlerAndASecondOneRemovesItself) {
    // Counted before the scene exists, so the test measures just the one handler the UI manager
    // adds for the first tap.
    const int before = InputManager::InitialClick.count();
    Load();
    UIManager* first = UIManager::instance();
    EXPECT_EQ(InputManager::InitialClick.count(), before + 1);
    GameObject& copy = Create("SecondUIManager");
    copy.AddComponent<UIManager>();
    StepFrames(1);
    EXPECT_EQ(GameObject::Find("SecondUIManager"), nullptr);
    EXPECT_EQ(UIManager::instance(), first);
    // No tap has come yet, so the one-shot handler is still subscribed and the manager has to take
    // it off as it goes.
    engine::Destroy(first->gameObject());
    StepFrames(1);
    EXPECT_EQ(InputManager::InitialClick.count(), before);
    finger->Now().Tap({540, 960});
    StepFrames(2);  // nothing calls into the destroyed manager
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(LevelFlowTest, AddingAndRemovingLevelsRenamesTheList) {
    GameObject& list = Create("List");
    auto& levels = list.AddComponent<Levels>();
    std::vector<Level*> made;
    for (const char* name : {"Forest", "Harbour", "Keep"}) {
        GameObject& go = Create(name, &list.transform());
        made.push_back(&go.AddComponent<Level>());
    }
    // Add() puts the level at the end of the list it sits under and names it by position, so
    // Forest, Harbour and Keep become Level 1 to 3.
    made[0]->Add();
    made[1]->Add();
    EXPECT_TRUE(made[1]->Added());
    EXPECT_FALSE(made[2]->Added());
    made[2]->Add();
    made[2]->Add();  // listed already: nothing
    ASSERT_EQ(levels.levels.size(), 3u);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(made[static_cast<std::size_t>(i)]->gameObject().name(), "Level " + std::to_string(i + 1));
    // The levels behind the removed one move up and are renumbered: the former "Level 2" is now
    // "Level 1".
    made[0]->Remove();
    ASSERT_EQ(levels.levels.size(), 2u);
    EXPECT_EQ(made[1]->gameObject().name(), "Level 1");
    EXPECT_EQ(made[2]->gameObject().name(), "Level 2");
    EXPECT_FALSE(made[0]->Added());

    engine::RenderSettings::SetSkybox(Sky(5));
    engine::RenderSettings::SetFogColor(Fog(5));
    // Fetch() copies the current render settings into the level, the reverse of showing a level.
    // Clear() then leaves no sky and a black fog with zero alpha.
    made[1]->Fetch();
    EXPECT_EQ(made[1]->SkyboxMaterial, Sky(5));
    EXPECT_EQ(made[1]->FogColor, Fog(5));
    made[1]->Clear();
    EXPECT_EQ(made[1]->SkyboxMaterial, nullptr);
    EXPECT_EQ(made[1]->FogColor, Color(0, 0, 0, 0));
    GameObject& content = Create("Content");
    made[1]->level = &content;
    // Toggle() flips the object held in the level field, not the level's own; it starts active, so
    // the first call hides it.
    made[1]->Toggle();
    EXPECT_FALSE(content.activeSelf());
    made[1]->Toggle();
    EXPECT_TRUE(content.activeSelf());

    auto& stray = Create("Stray").AddComponent<Level>();
    stray.Add();  // no list above it: logged, nothing else
    EXPECT_TRUE(log().Contains(engine::LogLevel::Error, "is not under a list of levels"));
}

TEST_F(LevelFlowTest, IntroAsksForTheNextSceneAfterTwoSeconds) {
    auto& intro = Create("Intro").AddComponent<Intro>();
    // One frame lets the intro schedule its call; 2.1 seconds then carry time past the two-second
    // delay, and a call no longer pending shows that the wait ran out.
    StepFrames(1);
    EXPECT_TRUE(intro.IsInvoking("LoadNextScene"));
    StepSeconds(2.1);
    EXPECT_FALSE(intro.IsInvoking("LoadNextScene"));
    EXPECT_EQ(errorCount(), 0);
}

}  // namespace
