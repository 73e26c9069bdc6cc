#pragma once
// Reads an animator controller from JSON. Input size and nesting depth are
// bounded; every error names the file and the field and is logged. A failed
// load gives no controller: an Animator without one stays in no state.
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"
#include "engine/platform/Result.h"

namespace engine {

// The controller, or "<file>: <field>: <problem>".
using AnimatorControllerLoadResult = Result<AnimatorControllerAsset>;

class AnimatorControllerLoader {
public:
    static constexpr std::size_t kMaxBytes = 1 << 20;
    static constexpr int kMaxDepth = 16;

    // fileName is used in messages and as the controller's name.
    static AnimatorControllerLoadResult FromJson(std::string_view text, std::string_view fileName);
    static AnimatorControllerLoadResult FromFile(const std::string& path);
};

}  // namespace engine
