#pragma once
// The camera that shows the game scene until the follow camera exists. It
// survives scene loads; the first initialisation of a game manager destroys it.
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class IntroCamera : public engine::MonoBehaviour {
public:
    // The last intro camera created (absent once destroyed).
    static IntroCamera* instance();
    void Awake() override;
};

}  // namespace Vellmark
