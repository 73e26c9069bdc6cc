#pragma once
// The text floating above an enemy: "?" while it investigates, "!" while it
// hides.
#include <string_view>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class TextMesh;
}

class EnemyText : public engine::MonoBehaviour {
public:
    engine::Ref<engine::TextMesh> textMesh;

    // Shows the object if it is hidden, then the text.
    void SetText(std::string_view text);
};
