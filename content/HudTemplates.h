#pragma once
// Templates of the gameplay HUD and the aim controls, laid out for a
// 1080 x 1920 portrait screen: the HUD canvas with the health bar, the blood
// overlay and the danger bar; the aim controls canvas with the thumb joystick
// and the aim button panel; the enemy health bar, the warning marker, the
// enemy text, the hit marker and the aim end marker; and the game scene's
// input manager.
#include "engine/core/Template.h"

namespace Vellmark {
class GameConfiguration;
}

namespace vellmark::content {

struct HudTemplates {
    engine::Template canvas;           // screen overlay, scaled from 1080 x 1920
    engine::Template healthBar;        // HealthBar
    engine::Template bloodOverlay;     // engine::Animation over a full-screen image
    engine::Template dangerBar;        // DangerBar with its animation
    engine::Template aimControls;      // the canvas the joystick and the panel go under
    engine::Template joystick;         // Grivel::Joystick: container rect, knob first child
    engine::Template aimButtonPanel;   // AimButtonPanel with its AimTriggerButton
    engine::Template enemyHealthBar;   // Vellmark::EnemyHealthBar on a world-space canvas
    engine::Template warningRect;      // Vellmark::WarningRect
    engine::Template enemyText;        // EnemyText with a text mesh, turned to the camera
    engine::Template hitMarker;        // engine::ParticleSystem
    engine::Template aimEndMarker;     // a bare transform
    engine::Template inputManager;     // Vellmark::InputManager, one per game scene
};

// Registers them (once per process; again is harmless).
const HudTemplates& RegisterHudTemplates();

// Sets the configuration's HUD, aim control and marker templates.
void FillHudTemplates(Vellmark::GameConfiguration& configuration);

}  // namespace vellmark::content
