#pragma once
// The ordered list of levels of the scene-based flow: entry i is played for
// the stored level index i, so it needs an entry for every index the main flow
// can store (0 to 20).
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace Vellmark {

class Level;

class Levels : public engine::MonoBehaviour {
public:
    std::vector<engine::Ref<Level>> levels;

    // Names each listed level's object "Level <position + 1>".
    void Rename();
};

}  // namespace Vellmark
