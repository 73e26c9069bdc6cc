/*
 * Spreads the child pages evenly over 0 to 1 and compares scroll_pos with a band around each.
 * While mouse button 0 is down, scroll_pos follows the bar; otherwise it stays put and the bar
 * eases to the matching page. Page scales ease in both cases.
 */
#include "ui/widgets/PageSwiper.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/math/Vector2.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

namespace {
constexpr float kEase = 0.1f;
constexpr float kSideScale = 0.85f;

// Both ends are excluded, so a value on the border between two pages matches neither.
bool InBand(float at, float centre, float halfWidth) { return centre - halfWidth < at && at < centre + halfWidth; }
}  // namespace

void PageSwiper::Update() {
    const int n = transform().childCount();
    pos.resize(static_cast<std::size_t>(n));  // same size every frame: no allocation
    // One page (or none) has no band to snap to; 1 / (n - 1) would divide by zero.
    if (n < 2) return;
    // Three pages give 0, 0.5 and 1 with a half band of 0.25, so scroll_pos 0.6 picks the middle
    // page.
    const float distance = 1.0f / static_cast<float>(n - 1);
    for (int i = 0; i < n; ++i) pos[static_cast<std::size_t>(i)] = distance * static_cast<float>(i);
    const float half = distance / 2.0f;

    engine::GameObject* barObject = scrollbar.get();
    engine::Scrollbar* bar = barObject != nullptr ? barObject->GetComponent<engine::Scrollbar>() : nullptr;
    if (engine::Input::GetMouseButton(0)) {
        if (bar != nullptr) scroll_pos = bar->value();
    } else if (bar != nullptr) {
        for (int i = 0; i < n; ++i) {
            const float p = pos[static_cast<std::size_t>(i)];
            // The target comes from scroll_pos, not the moving bar: one step from 0.6 toward 0.5
            // gives 0.59.
            if (InBand(scroll_pos, p, half)) bar->SetValue(bar->value() + (p - bar->value()) * kEase);
        }
    }
    for (int i = 0; i < n; ++i) {
        if (!InBand(scroll_pos, pos[static_cast<std::size_t>(i)], half)) continue;
        for (int c = 0; c < n; ++c) {
            engine::Transform* child = transform().GetChild(c);
            const float to = c == i ? 1.0f : kSideScale;
            const engine::Vector3 s = child->localScale();
            const engine::Vector2 eased =
                engine::Vector2::Lerp(engine::Vector2(s.x, s.y), engine::Vector2(to, to), kEase);
            child->SetLocalScale(engine::Vector3(eased.x, eased.y, 0.0f));
        }
    }
}
