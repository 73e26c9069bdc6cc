#pragma once
// What a layer is playing, as game code and state behaviours see it.
#include <string_view>

#include "engine/animation/AnimatorHash.h"

namespace engine {

struct AnimatorStateInfo {
    int shortNameHash = 0;
    int fullPathHash = 0;   // hash of "Layer.State"
    float normalizedTime = 0.0f;  // 1 per pass through the clip; keeps counting loops
    float length = 0.0f;    // seconds
    float speed = 1.0f;
    bool loop = false;

    // Matches the state's name or its "Layer.State" path.
    bool IsName(std::string_view name) const {
        const int h = AnimatorNameHash(name);
        return h == shortNameHash || h == fullPathHash;
    }
};

}  // namespace engine
