#pragma once
// Building blocks of authored UI templates and scenes, laid out for a 1080 x 1920 portrait
// screen: an overlay canvas scaled from that size, boxes placed by anchors, labels, pictures
// and buttons. Every screen's template builds on these, so the same layout reads the same.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/ui/Text.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Transform;
}  // namespace engine

namespace vellmark::content {

struct Box {
    engine::Vector2 anchorMin{0.5f, 0.5f};
    engine::Vector2 anchorMax{0.5f, 0.5f};
    engine::Vector2 pivot{0.5f, 0.5f};
    engine::Vector2 position;
    engine::Vector2 size{100.0f, 100.0f};
};

// The whole parent.
inline constexpr Box kFill{{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}};

// A centred box of that size at that offset from the parent's centre.
constexpr Box Centred(engine::Vector2 position, engine::Vector2 size) {
    return Box{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, position, size};
}

void Place(engine::RectTransform& rect, const Box& box);
// Places the rectangle of `go` itself (a template's root).
engine::RectTransform& Place(engine::GameObject& go, const Box& box);
engine::RectTransform& RectOf(engine::GameObject& go);
// A UI object under `parent` (a root when null).
engine::GameObject& UiObject(std::string_view name, engine::Transform* parent, const Box& box);
// A child rectangle of `parent`.
engine::RectTransform& UiRect(engine::GameObject& parent, std::string_view name, const Box& box);
// A child rectangle centred on the parent's centre.
engine::RectTransform& UiRect(engine::GameObject& parent, std::string_view name, engine::Vector2 position,
                              engine::Vector2 size);
// Makes `root` a screen overlay canvas scaled from 1080 x 1920.
void MakeOverlayCanvas(engine::GameObject& root, int sortingOrder);
engine::GameObject& OverlayCanvas(std::string_view name, int sortingOrder);

// A centred label on `go` that lets presses through to what lies under it.
engine::Text& Label(engine::GameObject& go, std::string_view text, int size);
engine::Text& Label(engine::GameObject& go, std::string_view text, int size, engine::Color color);
// Art takes no press unless asked: a joystick or button under it must get the finger.
engine::Image& Picture(engine::GameObject& go, engine::Color color, bool raycast = false);
// A bar filled from the left by `amount` (0..1).
engine::Image& HorizontalFill(engine::GameObject& go, engine::Color color, float amount);
// A coloured image that takes presses and the button it tints.
engine::Button& PressButton(engine::GameObject& go, engine::Color color);

// A child text box; unlike Label, its text takes presses (the consent and start screens' texts).
engine::Text& UiLabel(engine::GameObject& parent, std::string_view name, std::string_view text, engine::Vector2 position,
                      engine::Vector2 size, int fontSize, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A child button: a coloured image, the button (tinting the image it finds) and a 48-point label.
engine::Button& UiButton(engine::GameObject& parent, std::string_view name, std::string_view text,
                         engine::Vector2 position, engine::Vector2 size = {360, 140},
                         engine::Color color = engine::Color(0.2f, 0.45f, 0.9f, 1));

}  // namespace vellmark::content
