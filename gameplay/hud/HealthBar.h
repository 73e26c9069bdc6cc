#pragma once
// The player's health bar: the fill is the health fraction, the label the
// health points.
#include "engine/core/MonoBehaviour.h"
#include "engine/core/Ref.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class HealthBar : public engine::MonoBehaviour {
public:
    engine::Ref<engine::Image> bar;
    engine::Ref<engine::Text> text;

    // The property: reads the fill; writing clamps to 0..1.
    float value() const;
    void value(float v);
    // Shows the health points, then sets the fill.
    void SetValue(float fraction, int health);
};
