// The aim button: a press starts aiming with the same finger on the
// joystick; the two tutorial hints are shown once across launches.
#include <gtest/gtest.h>

#include "../fixtures/HudFixture.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Image.h"
#include "gameplay/input/AimButtonPanel.h"
#include "gameplay/input/AimTriggerButton.h"
#include "gameplay/input/Joystick.h"
#include "gameplay/player/Player.h"

using Vellmark::AimTriggerButton;
using Vellmark::PlayerState;

namespace {

// The button sits bottom right: 260 px square, 80 px in, 260 px up.
constexpr engine::Vector2 kOnButton{870, 390};

class AimTriggerButtonTest : public vellmark_test::HudFixture {
protected:
    AimTriggerButton& button() { return *gm->aimButtonPanel->aimTriggerButton.get(); }
    bool Shown(const engine::Ref<engine::GameObject>& go) { return go->activeInHierarchy(); }
    bool ImagesShown() { return button().aimTriggerButton1->enabled() && button().aimTriggerButton2->enabled(); }
    bool ImagesHidden() { return !button().aimTriggerButton1->enabled() && !button().aimTriggerButton2->enabled(); }
    int Stored(std::string_view key) { return engine::PlayerPrefs::GetInt(key); }
    // A new process over the same data folder.
    void Relaunch() {
        ResetWorld();
        engine::PlayerPrefs::ReopenIn(dataDir().string());
        finger = &world().Service<engine::InputSystem>().UseSource<engine::ScriptedInputSource>();
        engine::GameObject& go = Create("GameManager");
        go.SetActive(false);
        gm = &go.AddComponent<Vellmark::GameManager>();
        gm->gameConfiguration = config.get();
        Vellmark::GameManager::SetInstance(gm);
        inputManager = &Create("InputManager").AddComponent<Vellmark::InputManager>();
        BuildPlayerObjects();
    }
};

TEST_F(AimTriggerButtonTest, PressStartsAimingAndHandsTheFingerToTheJoystick) {
    BuildPlayerObjects();
    int aims = 0;
    gm->AimTriggered.Add(engine::EventKey(&aims), [&aims] { ++aims; });
    finger->At(0).Press(kOnButton).MoveTo(kOnButton + engine::Vector2(-40, 0), 2);
    StepFrames(1);
    EXPECT_EQ(aims, 1);
    EXPECT_EQ(gm->player->playerState, PlayerState::Aim);
    EXPECT_FALSE(button().gameObject().activeSelf());
    Grivel::Joystick& stick = *gm->joystick.get();
    EXPECT_TRUE(stick.IsTouching());
    StepFrames(2);
    // The joystick sits under the finger and follows it, though the press
    // went to the button.
    EXPECT_LT(stick.Horizontal(), -0.3f);
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(AimTriggerButtonTest, PanelShowsTheButtonAgain) {
    BuildPlayerObjects();
    finger->At(0).Tap(kOnButton);
    StepFrames(2);
    ASSERT_FALSE(button().gameObject().activeSelf());
    Vellmark::AimButtonPanel& panel = *gm->aimButtonPanel.get();
    panel.gameObject().SetActive(false);
    panel.gameObject().SetActive(true);
    EXPECT_TRUE(button().gameObject().activeSelf());
}

TEST_F(AimTriggerButtonTest, TutorialsRunOnceAcrossLaunches) {
    // First launch, fresh store: the first hint, without the button's images.
    BuildPlayerObjects();
    EXPECT_EQ(Stored(AimTriggerButton::kTutorial1Key), 1);
    EXPECT_TRUE(Shown(button().tutorial1Obj));
    EXPECT_TRUE(ImagesHidden());
    EXPECT_FALSE(Shown(button().tutorial2Obj1));

    StepSeconds(4.9);
    EXPECT_TRUE(Shown(button().tutorial1Obj));
    EXPECT_FALSE(Shown(button().tutorial2Obj1));
    StepSeconds(0.2);
    EXPECT_FALSE(Shown(button().tutorial1Obj));
    EXPECT_TRUE(Shown(button().tutorial2Obj1));
    EXPECT_TRUE(Shown(button().tutorial2Obj2));
    EXPECT_TRUE(ImagesShown());
    EXPECT_EQ(Stored(AimTriggerButton::kTutorial2Key), 0);

    // The first press ends the second hint for good.
    finger->Now().Tap(kOnButton);
    StepFrames(2);
    EXPECT_EQ(Stored(AimTriggerButton::kTutorial2Key), 1);
    EXPECT_FALSE(button().tutorial2Obj1->activeSelf());
    EXPECT_FALSE(button().tutorial2Obj2->activeSelf());

    // Second launch: neither hint, the button as drawn.
    Relaunch();
    EXPECT_FALSE(Shown(button().tutorial1Obj));
    EXPECT_TRUE(ImagesShown());
    StepSeconds(6);
    EXPECT_FALSE(Shown(button().tutorial1Obj));
    EXPECT_FALSE(Shown(button().tutorial2Obj1));
    EXPECT_FALSE(Shown(button().tutorial2Obj2));
    EXPECT_EQ(errorCount(), 0);
}

TEST_F(AimTriggerButtonTest, PressBeforeTheSecondHintEndsTheTutorial) {
    BuildPlayerObjects();
    finger->At(0).Tap(kOnButton);
    StepSeconds(2);
    EXPECT_EQ(Stored(AimTriggerButton::kTutorial2Key), 1);
    StepSeconds(4);  // past the time the second hint would have come
    gm->aimButtonPanel->gameObject().SetActive(false);
    gm->aimButtonPanel->gameObject().SetActive(true);
    ASSERT_TRUE(button().gameObject().activeInHierarchy());
    EXPECT_TRUE(ImagesShown());
    EXPECT_FALSE(Shown(button().tutorial1Obj));
    EXPECT_FALSE(Shown(button().tutorial2Obj1));
    EXPECT_FALSE(Shown(button().tutorial2Obj2));
}

TEST_F(AimTriggerButtonTest, PressWithoutAGameManagerIsALoggedErrorAndStillHidesTheButton) {
    BuildPlayerObjects();
    Vellmark::GameManager::SetInstance(nullptr);
    finger->At(0).Press(kOnButton);
    StepFrames(1);
    EXPECT_EQ(errorCount(), 1);
    EXPECT_FALSE(button().gameObject().activeSelf());
}

}  // namespace
