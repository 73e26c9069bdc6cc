#pragma once
// A player that plays as a person would, only through the screen: it watches
// for the aim button, presses it, steers the thumb joystick until the drawn
// trajectory ends on a visible enemy's head (the hit marker turns white),
// and lets go. It reads what the screen shows (the aim button, the drawn
// line, the hit marker's colour, the enemies it can see from the camera, the
// danger meter and the size of the stick's knob, by which it sizes its thumb's
// moves) and writes touches to a scripted input source; it never calls into
// the game.
//
// Call Update once before each frame. It chooses among visible enemies with
// its own seeded generator, so two seeds play a level differently.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/math/Random.h"
#include "engine/math/SystemRandom.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

namespace engine {
class ScriptedInputSource;
}

namespace Vellmark {

class Enemy;

class ScriptedPlayer {
public:
    // Gives up on a target it has not met in this long and lets the arrow go.
    static constexpr float kSteerSeconds = 4.0f;
    // Lets go at once when the danger meter is this full (a person under fire
    // takes the shot).
    static constexpr float kDangerToLetGo = 0.8f;

    ScriptedPlayer(engine::ScriptedInputSource& finger, std::uint32_t seed);

    void Update();

    int arrowsLoosed() const { return arrowsLoosed_; }

    // The aim button is on the screen; its centre in screen pixels.
    static bool AimButtonShown(engine::Vector2& centre);
    // The stick's knob as drawn on this screen, against its width on the
    // HUD's reference screen: 0.5 on a 540 x 960 screen; 1 where none shows.
    static float KnobScale();

private:
    enum class Phase { Waiting, Drawing, Steering, LetGo };

    Enemy* ChooseTarget();
    // The target's head, in the camera's right and up axes, from the drawn
    // line's nearest point; false when nothing is drawn.
    bool AimError(engine::Vector2& error) const;
    bool MarkerOnEnemy() const;
    void LetGo();

    engine::ScriptedInputSource& finger_;
    engine::SystemRandom random_;
    Phase phase_ = Phase::Waiting;
    engine::Ref<Enemy> target_;
    engine::Vector2 pressedAt_;
    engine::Vector2 fingerAt_;
    engine::Vector2 lastError_;
    bool haveLastError_ = false;
    engine::Vector2 sign_{1.0f, 1.0f};
    int worse_[2] = {0, 0};
    float thumbScale_ = 1.0f;
    float steerTime_ = 0.0f;
    int waitFrames_ = 0;
    int arrowsLoosed_ = 0;
};

}  // namespace Vellmark
