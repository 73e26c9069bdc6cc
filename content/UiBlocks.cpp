/*
 * Creates and places the UI objects that the screens are made of. A Box carries anchors, pivot,
 * offset and size; UiObject creates an object with a rectangle transform and applies the box
 * through Place, and the other creating helpers go through it. Label, Picture and PressButton
 * instead add components to an object that already exists, so callers first make the object and
 * then dress it.
 */
#include "content/UiBlocks.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vellmark::content {

// The size is added to the span between the anchors. With equal anchors it is the size itself;
// with kFill the span is the whole parent and the size 0, so the rectangle matches the parent.
void Place(engine::RectTransform& rect, const Box& box) {
    rect.SetAnchors(box.anchorMin, box.anchorMax);
    rect.SetPivot(box.pivot);
    rect.SetSizeDelta(box.size);
    rect.SetAnchoredPosition(box.position);
}

engine::RectTransform& Place(engine::GameObject& go, const Box& box) {
    engine::RectTransform& rect = RectOf(go);
    Place(rect, box);
    return rect;
}

// The cast is unchecked: the object must have been created with a RectTransform, as UiObject does,
// or the behaviour is undefined.
engine::RectTransform& RectOf(engine::GameObject& go) { return static_cast<engine::RectTransform&>(go.transform()); }

engine::GameObject& UiObject(std::string_view name, engine::Transform* parent, const Box& box) {
    engine::GameObject& go = engine::GameObject::Create<engine::RectTransform>(name, parent);
    Place(RectOf(go), box);
    return go;
}

engine::RectTransform& UiRect(engine::GameObject& parent, std::string_view name, const Box& box) {
    return RectOf(UiObject(name, &parent.transform(), box));
}

engine::RectTransform& UiRect(engine::GameObject& parent, std::string_view name, engine::Vector2 position,
                              engine::Vector2 size) {
    // An offset of {0, 160} with size {800, 100} covers 110 to 210 above the parent's centre.
    return UiRect(parent, name, Centred(position, size));
}

void MakeOverlayCanvas(engine::GameObject& root, int sortingOrder) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(sortingOrder);
    auto& scaler = root.AddComponent<engine::CanvasScaler>();
    scaler.uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler.referenceResolution = {1080.0f, 1920.0f};
    // Zero scales by width alone. A 1440 x 2960 screen gets the factor 1440 / 1080 = 1.33 and is
    // then 1080 x 2220 units, so the width is fixed and the visible height varies.
    scaler.matchWidthOrHeight = 0.0f;
}

engine::GameObject& OverlayCanvas(std::string_view name, int sortingOrder) {
    engine::GameObject& root = UiObject(name, nullptr, kFill);
    MakeOverlayCanvas(root, sortingOrder);
    return root;
}

engine::Text& Label(engine::GameObject& go, std::string_view text, int size) {
    auto& label = go.AddComponent<engine::Text>();
    label.SetText(text);
    label.SetFontSize(size);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetRaycastTarget(false);
    return label;
}

engine::Text& Label(engine::GameObject& go, std::string_view text, int size, engine::Color color) {
    engine::Text& label = Label(go, text, size);
    label.SetColor(color);
    return label;
}

engine::Image& Picture(engine::GameObject& go, engine::Color color, bool raycast) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetColor(color);
    image.SetRaycastTarget(raycast);
    return image;
}

engine::Image& HorizontalFill(engine::GameObject& go, engine::Color color, float amount) {
    engine::Image& image = Picture(go, color);
    // The fill settings take effect only for the Filled type. An amount of 0.25 on a bar 260 wide
    // shows its left 65 units.
    image.SetType(engine::Image::Type::Filled);
    image.SetFillMethod(engine::Image::FillMethod::Horizontal);
    image.SetFillOrigin(static_cast<int>(engine::Image::OriginHorizontal::Left));
    image.SetFillAmount(amount);
    return image;
}

engine::Button& PressButton(engine::GameObject& go, engine::Color color) {
    auto& image = go.AddComponent<engine::Image>();
    image.SetColor(color);
    auto& button = go.AddComponent<engine::Button>();
    // The tinted image is named outright, so the button does not depend on finding one.
    button.SetTargetGraphic(&image);
    return button;
}

engine::Text& UiLabel(engine::GameObject& parent, std::string_view name, std::string_view text, engine::Vector2 position,
                      engine::Vector2 size, int fontSize, engine::TextAnchor alignment) {
    auto& t = UiRect(parent, name, position, size).gameObject().AddComponent<engine::Text>();
    t.SetText(text);
    t.SetFontSize(fontSize);
    t.SetAlignment(alignment);
    return t;
}

engine::Button& UiButton(engine::GameObject& parent, std::string_view name, std::string_view text,
                         engine::Vector2 position, engine::Vector2 size, engine::Color color) {
    engine::RectTransform& rt = UiRect(parent, name, position, size);
    // The image goes on before the button, which is given no target graphic here and tints the
    // image it finds.
    rt.gameObject().AddComponent<engine::Image>().SetColor(color);
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    UiLabel(rt.gameObject(), "Text", text, {0, 0}, size, 48);
    return button;
}

}  // namespace vellmark::content
