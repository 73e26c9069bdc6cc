/*
 * Keeps the danger level in the image's fill amount, not in a field of its own. A write through
 * value(float) ends in OnBarValueChange, where isDanger makes the animation start or stop only
 * when the threshold is crossed.
 */
#include "gameplay/hud/DangerBar.h"

#include "engine/animation/Animation.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

float DangerBar::value() const {
    const engine::Image* image = bar.get();
    return image != nullptr ? image->fillAmount() : 0.0f;
}

void DangerBar::value(float v) {
    if (engine::Image* image = bar.get()) image->SetFillAmount(engine::Mathf::Clamp01(v));
    OnBarValueChange();
}

// From a fill of 0.4, a delta of -1 gives -0.6, which the clamp turns into 0.
void DangerBar::SetValue(float delta) { value(value() + delta); }

void DangerBar::OnBarValueChange() {
    if (value() >= kDangerThreshold) {
        if (!isDanger) {
            isDanger = true;
            if (engine::Animation* a = anim.get()) a->Play();
        }
        return;
    }
    if (isDanger) {
        isDanger = false;
        if (engine::Animation* a = anim.get()) a->Stop();
        // Relies on Start having read the image's colour into colorBar.
        if (engine::Image* image = bar.get()) image->SetColor(colorBar);
        if (engine::Text* label = text.get()) label->SetColor(engine::Color(0, 0, 0, 0));
    }
}

void DangerBar::Start() {
    if (engine::Image* image = bar.get()) colorBar = image->color();
    if (engine::Text* label = text.get()) label->SetColor(engine::Color(0, 0, 0, 0));
}
