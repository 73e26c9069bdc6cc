/*
 * Creates UI objects and gives them their layout and graphics. UiObject makes an object with a
 * RectTransform and places it by a Box; the canvas, label, picture and button helpers then add
 * components to it and, apart from the canvas, return the new component for further changes.
 */
#include "content/meta/MetaUi.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vellmark::content::meta {

// The position comes last, once the anchors and pivot it is measured between are set.
void Place(engine::RectTransform& rect, const Box& box) {
    rect.SetAnchors(box.anchorMin, box.anchorMax);
    rect.SetPivot(box.pivot);
    rect.SetSizeDelta(box.size);
    rect.SetAnchoredPosition(box.position);
}

// The cast is unchecked: the object must have been created with a RectTransform, as UiObject does.
engine::RectTransform& RectOf(engine::GameObject& go) { return static_cast<engine::RectTransform&>(go.transform()); }

engine::GameObject& UiObject(std::string_view name, engine::Transform* parent, const Box& box) {
    engine::GameObject& go = engine::GameObject::Create<engine::RectTransform>(name, parent);
    Place(RectOf(go), box);
    return go;
}

void MakeOverlayCanvas(engine::GameObject& root, int sortingOrder) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080.0f, 1920.0f};
}

engine::GameObject& OverlayCanvas(std::string_view name, int sortingOrder) {
    engine::GameObject& root = UiObject(name, nullptr, kFill);
    MakeOverlayCanvas(root, sortingOrder);
    return root;
}

// Raycasts are off so that a label on top of a button does not catch the press meant for it.
engine::Text& Label(engine::GameObject& go, std::string_view text, int size) {
    auto& label = go.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

engine::Image& Picture(engine::GameObject& go, engine::Color color) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

// Unlike Picture, this leaves the image's raycast setting alone, since the button needs a graphic
// that can be hit.
engine::Button& PressButton(engine::GameObject& go, engine::Color color) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetColor(color);
    auto& button = go.AddComponent<engine::Button>();
    button.SetTargetGraphic(&image);
    return button;
}

}  // namespace vellmark::content::meta
