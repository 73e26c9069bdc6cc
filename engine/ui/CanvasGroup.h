#pragma once
// Fades and gates a UI subtree: alpha multiplies the alpha of every graphic
// below, `interactable` false makes the selectables below non-interactable,
// `blocksRaycasts` false lets pointer hit tests pass through the subtree. A
// group with `ignoreParentGroups` stops the walk up to outer groups.
#include "engine/core/Behaviour.h"

namespace engine {

class Transform;

class CanvasGroup : public Behaviour {
public:
    float alpha() const { return alpha_; }
    void SetAlpha(float a);
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    // What the enabled groups on `t` and above allow.
    static float AlphaAt(const Transform& t);
    static bool InteractableAt(const Transform& t);
    static bool BlocksRaycastsAt(const Transform& t);

private:
    float alpha_ = 1.0f;
};

}  // namespace engine
