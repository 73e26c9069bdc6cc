#pragma once
// Bootstrap of the game scene: creates the game manager from its template and
// removes itself.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Template.h"

namespace Vellmark {

class Initializer : public engine::MonoBehaviour {
public:
    engine::Template gameManager;
    void Awake() override;
};

}  // namespace Vellmark
