#pragma once
// Draws its object's mesh with its materials (headless: state only).
#include "engine/render/Renderer.h"

namespace engine {

class MeshRenderer : public Renderer {};

}  // namespace engine
