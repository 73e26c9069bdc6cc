/*
 * Turns the object to the main camera; without one its rotation stays.
 */
#include "gameplay/hud/LookAtCamera.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

void LookAtCamera::Update() {
    if (const engine::Camera* cam = engine::Camera::main()) transform().LookAt(cam->transform().position());
}
