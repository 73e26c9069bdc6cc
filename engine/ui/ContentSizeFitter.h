#pragma once
// Sizes its own rect to what its content asks for (LayoutUtility): the column
// of a vertical layout group on the same object, or a text's lines. Runs in
// the canvases' layout pass before the layout groups (and at once when
// enabled); the rect grows and shrinks about its pivot, so a list anchored
// and pivoted at its top grows downward. Heights only: widths are authored.
#include "engine/core/MonoBehaviour.h"

namespace engine {

class RectTransform;

class ContentSizeFitter : public MonoBehaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };

    FitMode verticalFit = FitMode::Unconstrained;

    // Fits the rect now.
    void SetLayout();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace engine
