// "Fire1" turned into the input manager's four static events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../fixtures/HudFixture.h"
#include "engine/core/GameObject.h"
#include "gameplay/input/InputManager.h"

using Vellmark::InputManager;

namespace {

// The fixture's manager subscribes its one-shot handler before these
// listeners, so the first press reads "initial" before "clicked".
class InputManagerTest : public vellmark_test::HudFixture {
protected:
    InputManagerTest() {
        Listen(InputManager::InitialClick, "initial");
        Listen(InputManager::Clicked, "clicked");
        Listen(InputManager::ClickHold, "hold");
        Listen(InputManager::ClickedUp, "up");
    }
    // The key pairs this fixture with the address of the label, so the four listeners stay
    // distinct under one owner. Every call appends its label and a space, which is why the
    // expected strings end in a space.
    void Listen(InputManager::ClickAction& e, const char* what) {
        e.Add(engine::EventKey(this, reinterpret_cast<std::uintptr_t>(what)), [this, what] { frame += what + std::string(" "); });
    }
    // The events of the next frame, in the order raised.
    std::string Step() {
        // Cleared before the frame runs, so the result holds that frame's events and none from the
        // one before.
        frame.clear();
        StepFrames(1);
        return frame;
    }
    std::string frame;
};

TEST_F(InputManagerTest, PressAndReleaseInConsecutiveFrames) {
    finger->At(0).Press({540, 960}).At(1).Release();
    // The press frame already raises hold, after clicked; the release frame raises up with no hold
    // before it.
    EXPECT_EQ(Step(), "initial clicked hold ");
    EXPECT_EQ(Step(), "up ");
    EXPECT_EQ(Step(), "");
}

TEST_F(InputManagerTest, InitialClickOnTheFirstPressOnly) {
    // Presses fall on frames 0 and 4. The fifth Step() runs frame 4, where initial is missing
    // because the manager's one-shot handler was spent on frame 0.
    finger->At(0).Press({540, 960}).At(2).Release().At(4).Press({100, 100}).At(6).Release();
    EXPECT_EQ(Step(), "initial clicked hold ");
    EXPECT_EQ(Step(), "hold ");
    EXPECT_EQ(Step(), "up ");
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Step(), "clicked hold ");
}

TEST_F(InputManagerTest, ANewManagerAfterAReloadRaisesInitialClickAgain) {
    finger->At(0).Tap({540, 960}).At(4).Tap({540, 960});
    EXPECT_EQ(Step(), "initial clicked hold ");
    engine::Destroy(inputManager->gameObject());
    // Frames 1 to 3 pass here without the old manager, so the next Step() runs frame 4 with the
    // second tap.
    StepFrames(3);
    Create("InputManager").AddComponent<InputManager>();
    // The new manager subscribes after this fixture's listeners, so clicked is now noted before
    // initial.
    EXPECT_EQ(Step(), "clicked initial hold ");
}

TEST_F(InputManagerTest, AReloadBeforeAnyPressStillRaisesInitialClickOnce) {
    engine::Destroy(inputManager->gameObject());
    StepFrames(1);
    Create("InputManager").AddComponent<InputManager>();
    finger->Now().Tap({540, 960});
    EXPECT_EQ(Step(), "clicked initial hold ");
}

TEST_F(InputManagerTest, ASecondManagerDestroysItselfAndRaisesNothing) {
    engine::GameObject& second = Create("SecondInputManager");
    second.AddComponent<InputManager>();
    finger->At(0).Press({540, 960});
    // The events are static, so a second working manager would show up here as repeated labels.
    EXPECT_EQ(Step(), "initial clicked hold ");
    EXPECT_EQ(engine::GameObject::Find("SecondInputManager"), nullptr);
    EXPECT_EQ(InputManager::instance(), inputManager);
}

TEST_F(InputManagerTest, LockedInputRaisesNothing) {
    inputManager->isUserInputLocked = true;
    finger->At(0).Press({540, 960}).At(1).Release();
    EXPECT_EQ(Step(), "");
    EXPECT_EQ(Step(), "");
}

}  // namespace
