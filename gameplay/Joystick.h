#pragma once
// The floating thumb joystick.
#include "engine/core/MonoBehaviour.h"

namespace Grivel {

class Joystick : public engine::MonoBehaviour {
public:
};

}  // namespace Grivel
