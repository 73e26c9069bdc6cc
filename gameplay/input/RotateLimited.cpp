/*
 * Adds the joystick's deflection to two stored angles each frame and builds the local rotation
 * from them. Without a game manager or joystick the input is zero, so the angles hold.
 */
#include "gameplay/input/RotateLimited.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/time/Time.h"
#include "gameplay/hub/GameManager.h"
#include "gameplay/input/Joystick.h"

void RotateLimited::Update() {
    const Vellmark::GameManager* gm = Vellmark::GameManager::instance();
    const Grivel::Joystick* stick = gm != nullptr ? gm->joystick.get() : nullptr;
    const float h = stick != nullptr ? stick->Horizontal() : 0.0f;
    const float v = stick != nullptr ? stick->Vertical() : 0.0f;
    const float dt = engine::Time::deltaTime();
    // At full stick a frame of 0.02 s adds 80 * 0.02 = 1.6 degrees; from 64 that makes 65.6, cut
    // to 65.
    rotationInputX = engine::Mathf::Clamp(rotationInputX + h * rotationSpeed1 * dt, -kLimit, kLimit);
    rotationInputY = engine::Mathf::Clamp(rotationInputY + v * rotationSpeed1 * dt, -kLimit, kLimit);
    // The z term is the quaternion's z component read as degrees, as authored.
    const float z = transform().localRotation().z;
    transform().SetLocalRotation(engine::Quaternion::Euler(rotationInputY, rotationInputX, z));
}
