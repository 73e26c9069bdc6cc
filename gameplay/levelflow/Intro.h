#pragma once
// An intro that asks for the next scene 2 seconds after its first frame; the
// change itself does nothing.
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class Intro : public engine::MonoBehaviour {
public:
    Intro();

    void Start() override;
    void LoadNextScene() {}
};

}  // namespace Vellmark
