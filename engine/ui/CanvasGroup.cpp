/*
 * Combines the canvas groups that affect a transform by walking from it towards the root. The
 * three queries share WalkGroups and differ in what they gather and when they stop.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/math/Mathf.h"

namespace engine {

void CanvasGroup::SetAlpha(float a) { alpha_ = Mathf::Clamp01(a); }

namespace {
// Calls f for each enabled group from `t` upward until one ignores its
// parents; f returns false to stop early.
template <class F>
void WalkGroups(const Transform& t, F&& f) {
    for (const Transform* p = &t; p != nullptr; p = p->parent()) {
        const GameObject& go = p->gameObject();
        for (int i = 0; i < go.componentCount(); ++i) {
            const auto* g = dynamic_cast<const CanvasGroup*>(&go.GetComponentAt(i));
            if (g == nullptr || !g->enabled()) continue;
            // The group is applied before its ignoreParentGroups is read, so it still counts
            // itself; the return then also skips later groups on the same object.
            if (!f(*g)) return;
            if (g->ignoreParentGroups) return;
        }
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const Transform& t) {
    float a = 1.0f;
    WalkGroups(t, [&](const CanvasGroup& g) {
        // Nested alphas of 0.5 and 0.4 give 0.2.
        a *= g.alpha();
        return true;
    });
    return a;
}

bool CanvasGroup::InteractableAt(const Transform& t) {
    bool ok = true;
    WalkGroups(t, [&](const CanvasGroup& g) {
        // Stops at the first group that refuses, so true means that no group reached refused.
        ok = g.interactable;
        return ok;
    });
    return ok;
}

bool CanvasGroup::BlocksRaycastsAt(const Transform& t) {
    bool ok = true;
    WalkGroups(t, [&](const CanvasGroup& g) {
        ok = g.blocksRaycasts;
        return ok;
    });
    return ok;
}

}  // namespace engine
