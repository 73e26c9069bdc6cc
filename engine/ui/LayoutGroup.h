#pragma once
// Base of the layout groups: arranges the active child rect transforms of its
// object inside its rect, once per frame before rendering (or at once through
// SetLayout). Children are not resized: their own sizes are kept.
#include "engine/core/MonoBehaviour.h"
#include "engine/ui/RectOffset.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

class RectTransform;

class LayoutGroup : public MonoBehaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    // Arranges the children now.
    virtual void SetLayout() = 0;
    // The height this group asks for (see LayoutUtility); by default the rect's own.
    virtual float CalculatePreferredHeight() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    RectTransform* rectTransform() const;
};

}  // namespace engine
