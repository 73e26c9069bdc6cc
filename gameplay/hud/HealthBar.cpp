/*
 * Shows health as a clamped fill and as a number. The two are set independently, so the label
 * still updates when the image is missing, and the reverse.
 */
#include "gameplay/hud/HealthBar.h"

#include <string>

#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

float HealthBar::value() const {
    const engine::Image* image = bar.get();
    return image != nullptr ? image->fillAmount() : 0.0f;
}

void HealthBar::value(float v) {
    if (engine::Image* image = bar.get()) image->SetFillAmount(engine::Mathf::Clamp01(v));
}

void HealthBar::SetValue(float fraction, int health) {
    if (engine::Text* label = text.get()) label->SetText(std::to_string(health));
    value(fraction);
}
