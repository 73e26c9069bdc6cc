#pragma once
// An empty switch on the player model that aiming turns on and off.
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class Rotation : public engine::MonoBehaviour {};

}  // namespace Vellmark
