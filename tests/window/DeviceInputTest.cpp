// Input from the device: SDL events put on SDL's own queue, as the window
// system delivers a person's mouse, fingers and keys, reach the game through
// the window's input source.
#include <SDL.h>
#include <gtest/gtest.h>

#include "WindowFixture.h"
#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Application.h"

namespace {

using engine::Input;
using engine::Vector3;

// Sends hand-built SDL events through SDL's queue and checks what engine::Input reports one frame
// later. Deliver takes an event through push, pump and step, so states that last a single frame
// can be read right after it and are over by the next delivery. SetUp connects the window's input
// source and uses up the events of the window's opening, so a test begins with its own events.
// Application focus is shared beyond a single test, so it is set both before and after.
class DeviceInputTest : public vellmark::testing::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        if (IsSkipped()) return;
        world().Service<engine::InputSystem>().SetSource(window().MakeInputSource());
        engine::Application::SetFocus(true);
        Frame();  // what the window system says at opening (exposure, size) is drained
        window().PumpEvents();
        StepFrames(1);
    }
    // A test that stops between losing and regaining focus would otherwise leave the application
    // unfocused for the next one.
    void TearDown() override {
        engine::Application::SetFocus(true);
        WindowFixture::TearDown();
    }
    // Puts the event on SDL's queue, pumps it like the game loop, steps one frame.
    void Deliver(SDL_Event e) {
        // SDL copies the event into its queue, so the address of a parameter is enough. A failed
        // ASSERT returns from Deliver only; the calling test carries on.
        ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
        window().PumpEvents();
        StepFrames(1);
    }
    // Only the type and the key symbol are set; the other fields, the scancode among them, stay
    // zero.
    static SDL_Event Key(Uint32 type, SDL_Keycode key) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        return e;
    }
    static SDL_Event WindowEvent(Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(DeviceInputTest, TheLeftButtonAndPointerAreFire1AndTheMouseInScreenPixelsFromTheBottomLeft) {
    static const engine::VirtualButton fire = Input::Button("Fire1");
    Deliver(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 200));
    EXPECT_TRUE(Input::GetButtonDown(fire));
    EXPECT_TRUE(Input::GetButton(fire));
    // Positions are pixel centres with y counted from the bottom: SDL's (100, 200) in a window 960
    // high becomes (100.5, 759.5).
    EXPECT_EQ(Input::mousePosition(), Vector3(100.5f, kHeight - 200.5f, 0));
    Deliver(MouseEvent(SDL_MOUSEMOTION, 300, 400));
    EXPECT_TRUE(Input::GetButton(fire));
    EXPECT_FALSE(Input::GetButtonDown(fire));
    EXPECT_EQ(Input::mousePosition(), Vector3(300.5f, kHeight - 400.5f, 0));
    Deliver(MouseEvent(SDL_MOUSEBUTTONUP, 300, 400));
    EXPECT_TRUE(Input::GetButtonUp(fire));
    EXPECT_FALSE(Input::GetButton(fire));
    // What SDL makes up from a touch is not a second press.
    Deliver(MouseEvent(SDL_MOUSEBUTTONDOWN, 10, 10, SDL_TOUCH_MOUSEID));
    EXPECT_FALSE(Input::GetButton(fire));
    EXPECT_EQ(Input::mousePosition(), Vector3(300.5f, kHeight - 400.5f, 0));
}

TEST_F(DeviceInputTest, ArrowsAndWasdSteerTheAxesAndTwoKeysOfOneDirectionCountOnce) {
    static const engine::VirtualAxis horizontal = Input::Axis("Horizontal");
    static const engine::VirtualAxis vertical = Input::Axis("Vertical");
    struct Step {
        Uint32 type;
        SDL_Keycode key;
        float horizontal;
        float vertical;
    };
    // Each step lists the key change and both axes after it. Left and A together give -1, not -2,
    // and releasing Left keeps -1 while A is held. Adding D cancels to 0, and releasing A leaves
    // 1. Space moves neither axis.
    const Step steps[] = {
        {SDL_KEYDOWN, SDLK_LEFT, -1, 0}, {SDL_KEYDOWN, SDLK_a, -1, 0},  {SDL_KEYUP, SDLK_LEFT, -1, 0},
        {SDL_KEYDOWN, SDLK_d, 0, 0},     {SDL_KEYUP, SDLK_a, 1, 0},     {SDL_KEYDOWN, SDLK_w, 1, 1},
        {SDL_KEYDOWN, SDLK_DOWN, 1, 0},  {SDL_KEYUP, SDLK_w, 1, -1},    {SDL_KEYUP, SDLK_DOWN, 1, 0},
        {SDL_KEYUP, SDLK_d, 0, 0},       {SDL_KEYDOWN, SDLK_SPACE, 0, 0},
    };
    int i = 0;
    for (const Step& s : steps) {
        // Names the failing step, counted from 0, since all of them share the same checks.
        SCOPED_TRACE("step " + std::to_string(i++));
        Deliver(Key(s.type, s.key));
        EXPECT_EQ(Input::GetAxisRaw(horizontal), s.horizontal);
        EXPECT_EQ(Input::GetAxisRaw(vertical), s.vertical);
    }
}

TEST_F(DeviceInputTest, LosingFocusLetsGoOfEverythingAndTheLateReleasesChangeNothing) {
    static const engine::VirtualButton fire = Input::Button("Fire1");
    static const engine::VirtualAxis horizontal = Input::Axis("Horizontal");
    Deliver(MouseEvent(SDL_MOUSEBUTTONDOWN, 100, 100));
    Deliver(Key(SDL_KEYDOWN, SDLK_RIGHT));
    ASSERT_TRUE(Input::GetButton(fire));
    ASSERT_EQ(Input::GetAxisRaw(horizontal), 1.0f);
    Deliver(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(engine::Application::isFocused());
    // No mouse release was queued: the loss of focus itself is reported as one, in the same frame.
    EXPECT_TRUE(Input::GetButtonUp(fire));
    EXPECT_FALSE(Input::GetButton(fire));
    EXPECT_EQ(Input::GetAxisRaw(horizontal), 0.0f);
    Deliver(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    EXPECT_TRUE(engine::Application::isFocused());
    // The key came up while another window had the keyboard; a new press steers again.
    Deliver(Key(SDL_KEYUP, SDLK_RIGHT));
    EXPECT_EQ(Input::GetAxisRaw(horizontal), 0.0f);
    // Shows that Right is really forgotten: were it still counted as held, it would cancel Left
    // and the axis would read 0.
    Deliver(Key(SDL_KEYDOWN, SDLK_LEFT));
    EXPECT_EQ(Input::GetAxisRaw(horizontal), -1.0f);
}

TEST_F(DeviceInputTest, AFingerIsATouchAtItsPixelAndThePrimaryTouchHoldsFire1) {
    static const engine::VirtualButton fire = Input::Button("Fire1");
    SDL_Event e{};
    e.type = SDL_FINGERDOWN;
    e.tfinger.fingerId = 0x7fff0001;
    e.tfinger.x = 0.5f;
    e.tfinger.y = 0.25f;
    Deliver(e);
    ASSERT_EQ(Input::touchCount(), 1);
    // SDL gives finger positions as fractions from the top left. In a window of 540 by 960, x is
    // 0.5 * 540 = 270 and y is (1 - 0.25) * 960 = 720.
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vector2(270.0f, 720.0f));
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_TRUE(Input::GetButton(fire));
    e.type = SDL_FINGERMOTION;
    e.tfinger.x = 0.75f;
    // The event keeps its finger id, so this continues the same touch and the count stays at 1.
    // Only x changes: 0.75 * 540 = 405.
    Deliver(e);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Moved);
    EXPECT_EQ(Input::GetTouch(0).position, engine::Vector2(405.0f, 720.0f));
    e.type = SDL_FINGERUP;
    Deliver(e);
    // The touch can still be read in the frame it ends, while Fire1 is already up.
    EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
    EXPECT_FALSE(Input::GetButton(fire));
}

}  // namespace
