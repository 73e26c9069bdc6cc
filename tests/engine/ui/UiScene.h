#pragma once
// Small builders for UI tests: an overlay canvas scaled against 1080 x 1920,
// rect transforms placed by anchors, and pointer input fed to the input system.
#include <string_view>

#include "support/WorldFixture.h"
#include "engine/core/GameObject.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::testing {

struct RectSpec {
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition;
    Vector2 sizeDelta{100.0f, 100.0f};
};

class UiFixture : public WorldFixture {
protected:
    Canvas& MakeCanvas(std::string_view name = "Canvas", int sortingOrder = 0) {
        GameObject& go = GameObject::Create<RectTransform>(name);
        go.AddComponent<CanvasScaler>();
        Canvas& c = go.AddComponent<Canvas>();
        c.SetSortingOrder(sortingOrder);
        return c;
    }
    RectTransform& MakeRect(Transform& parent, std::string_view name, const RectSpec& s) {
        GameObject& go = GameObject::Create<RectTransform>(name, &parent);
        auto& rt = static_cast<RectTransform&>(go.transform());
        rt.SetAnchors(s.anchorMin, s.anchorMax);
        rt.SetPivot(s.pivot);
        rt.SetSizeDelta(s.sizeDelta);
        rt.SetAnchoredPosition(s.anchoredPosition);
        return rt;
    }
    void Feed(const InputEvent& e) { world().Service<InputSystem>().Queue(e); }
    // One frame with these pointer events.
    void Frame(const InputEvent& e) {
        Feed(e);
        StepFrames(1);
    }
};

}  // namespace engine::testing
