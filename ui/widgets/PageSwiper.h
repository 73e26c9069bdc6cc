#pragma once
// Snaps a horizontal page scroller: once the finger lifts, the scroll bar eases a tenth of
// the way per frame toward the page whose band holds the release point, and that page
// grows to full size while the others shrink to 0.85. The pages are this object's children.
#include <vector>

#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}

class PageSwiper : public engine::MonoBehaviour {
public:
    engine::Ref<engine::GameObject> scrollbar;  // carries the engine::Scrollbar
    float scroll_pos = 0.0f;
    std::vector<float> pos;

    void Update() override;
};
