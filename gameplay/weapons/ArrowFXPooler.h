#pragma once
// The single object that plays arrow-impact particles and sounds.
#include "engine/core/MonoBehaviour.h"

namespace Vellmark {

class ArrowFXPooler : public engine::MonoBehaviour {
public:
    static ArrowFXPooler* instance();
    void Awake() override;
};

}  // namespace Vellmark
