#pragma once
// Marks the body renderer whose visibility to the camera counts for the
// enemy's warning marker.
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class BecameVisible : public engine::MonoBehaviour {};

}  // namespace Vellmark
