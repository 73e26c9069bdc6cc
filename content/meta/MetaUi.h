#pragma once
// Building blocks of the meta screens' templates and scenes, laid out for a 1080 x 1920
// portrait screen: an overlay canvas scaled from that size, boxes placed by anchors, labels,
// pictures and buttons.
#include <string_view>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class Text;
class Transform;
}  // namespace engine

namespace vellmark::content::meta {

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
engine::RectTransform& RectOf(engine::GameObject& go);
// A UI object under `parent` (a root when null).
engine::GameObject& UiObject(std::string_view name, engine::Transform* parent, const Box& box);
// Makes `root` a screen overlay canvas scaled from 1080 x 1920.
void MakeOverlayCanvas(engine::GameObject& root, int sortingOrder);
engine::GameObject& OverlayCanvas(std::string_view name, int sortingOrder);
engine::Text& Label(engine::GameObject& go, std::string_view text, int size);
engine::Image& Picture(engine::GameObject& go, engine::Color color);
engine::Button& PressButton(engine::GameObject& go, engine::Color color);

}  // namespace vellmark::content::meta
