#pragma once
// Level hooks of the scene-based flow for the publisher SDK; they do nothing.
// The first manager survives scene loads; a copy in a reloaded scene removes
// itself.
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class SDKManager : public engine::MonoBehaviour {
public:
    static SDKManager* instance();

    void Awake() override;

    void LevelStarted() {}
    void LevelComplete() {}
    void LevelFailed() {}
};

}  // namespace Vellmark
