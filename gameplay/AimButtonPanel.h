#pragma once
// The panel holding the aim trigger button; showing it shows the button.
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class AimButtonPanel : public engine::MonoBehaviour {
public:
};

}  // namespace Vellmark
