#pragma once
// An empty component the player template may carry.
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class PlayerShooting : public engine::MonoBehaviour {};

}  // namespace Vellmark
