/*
 * Creates centred UI children and equips a root as an overlay canvas. UiLabel and UiButton both
 * get their rectangle from UiRect, and UiButton adds its caption through UiLabel, so a change to
 * UiRect shows in all of them. Each returns the part a caller goes on to set up.
 */
#include "content/UiBuilders.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"

namespace vellmark::content {

engine::RectTransform& UiRect(engine::GameObject& parent, std::string_view name, engine::Vector2 position,
                              engine::Vector2 size) {
    engine::GameObject& go = engine::GameObject::Create<engine::RectTransform>(name, parent);
    auto& rt = static_cast<engine::RectTransform&>(go.transform());
    // Both anchors on the parent's centre make the size absolute and the position an offset from
    // that centre.
    rt.SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    rt.SetSizeDelta(size);
    rt.SetAnchoredPosition(position);
    return rt;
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
    rt.gameObject().AddComponent<engine::Image>().SetColor(color);
    auto& button = rt.gameObject().AddComponent<engine::Button>();
    // The caption's box has the button's own size, so the centred text sits in its middle.
    UiLabel(rt.gameObject(), "Text", text, {0, 0}, size, 48);
    return button;
}

void UiOverlayCanvas(engine::GameObject& root, int sortingOrder) {
    auto& canvas = root.AddComponent<engine::Canvas>();
    canvas.SetRenderMode(engine::RenderMode::ScreenSpaceOverlay);
    canvas.SetSortingOrder(sortingOrder);
    // The scaler is only added; its settings stay at the component's own defaults.
    root.AddComponent<engine::CanvasScaler>();
}

}  // namespace vellmark::content
