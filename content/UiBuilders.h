#pragma once
// Small builders for authored UI: centred rectangles, labels and labelled buttons, as the
// templates of the start scene lay them out on the 1080 x 1920 reference canvas.
#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace vellmark::content {

// A child rectangle anchored at the parent's centre.
engine::RectTransform& UiRect(engine::GameObject& parent, std::string_view name, engine::Vector2 position,
                              engine::Vector2 size);
engine::Text& UiLabel(engine::GameObject& parent, std::string_view name, std::string_view text, engine::Vector2 position,
                      engine::Vector2 size, int fontSize, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
engine::Button& UiButton(engine::GameObject& parent, std::string_view name, std::string_view text,
                         engine::Vector2 position, engine::Vector2 size = {360, 140},
                         engine::Color color = engine::Color(0.2f, 0.45f, 0.9f, 1));
// Makes `root` a screen-overlay canvas scaled from the reference resolution.
void UiOverlayCanvas(engine::GameObject& root, int sortingOrder);

}  // namespace vellmark::content
