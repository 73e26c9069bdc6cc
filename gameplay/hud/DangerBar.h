#pragma once
// The danger meter: its fill is the danger value; at 0.99 or more the danger
// animation plays and enemy shots can wound the player.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"

namespace engine {
class Animation;
class Image;
class Text;
}  // namespace engine

class DangerBar : public engine::MonoBehaviour {
public:
    static constexpr float kDangerThreshold = 0.99f;

    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> text;
    engine::Color colorBar;
    engine::Ref<engine::Animation> anim;
    bool isDanger = false;

    // The property: reads the fill; writing clamps to 0..1 and then reacts.
    float value() const;
    void value(float v);
    // Adds to the fill: -1 empties it, a small increment per frame fills it.
    void SetValue(float delta);
    void OnBarValueChange();

    void Start() override;
};
