/*
 * Keeps lists of enabled UI components and runs placement and layout over them in the frame's
 * phases. Components register and unregister themselves, and the lists hold refs that are checked
 * before use. The Input phase places canvases, while the Render phase places them again and then
 * runs the layout pass, which can also be called directly.
 */
#include "engine/ui/CanvasSystem.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"

namespace engine {

CanvasSystem::CanvasSystem(World& world) : world_(world) {
    canvases_.reserve(16);
    layoutGroups_.reserve(16);
    world_.AddSystem(FramePhase::Input, this);
    world_.AddSystem(FramePhase::Render, this);
}

// Undoes both registrations from the constructor, since the world would otherwise keep a pointer
// to a destroyed system.
CanvasSystem::~CanvasSystem() {
    world_.RemoveSystem(FramePhase::Input, this);
    world_.RemoveSystem(FramePhase::Render, this);
}

namespace {
// Drops empty refs, then appends the item unless it is already listed, so registering twice is
// harmless. Erasing keeps the others in order, which is what ForEachCanvas relies on.
template <class T>
void AddOnce(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [](const Ref<T>& r) { return !r; });
    for (const Ref<T>& r : list)
        if (r.get() == &item) return;
    list.emplace_back(item);
}
template <class T>
void RemoveFrom(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}
}  // namespace

// A canvas that is disabled and enabled again goes to the end of the list, because Unregister
// removed its old place.
void CanvasSystem::Register(Canvas& canvas) { AddOnce(canvases_, canvas); }
void CanvasSystem::Unregister(Canvas& canvas) { RemoveFrom(canvases_, canvas); }
void CanvasSystem::Register(LayoutGroup& group) { AddOnce(layoutGroups_, group); }
void CanvasSystem::Unregister(LayoutGroup& group) { RemoveFrom(layoutGroups_, group); }
void CanvasSystem::Register(ContentSizeFitter& fitter) { AddOnce(sizeFitters_, fitter); }
void CanvasSystem::Unregister(ContentSizeFitter& fitter) { RemoveFrom(sizeFitters_, fitter); }
void CanvasSystem::Register(ScrollRect& scroll) { AddOnce(scrollRects_, scroll); }
void CanvasSystem::Unregister(ScrollRect& scroll) { RemoveFrom(scrollRects_, scroll); }
void CanvasSystem::Register(RectMask2D& mask) { AddOnce(masks_, mask); }
void CanvasSystem::Unregister(RectMask2D& mask) { RemoveFrom(masks_, mask); }

Vector2 CanvasSystem::screenSize() { return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())}; }

void CanvasSystem::PlaceCanvases() {
    const Vector2 screen = screenSize();
    // Index loop: a placement never registers canvases, but stay safe if it does.
    for (std::size_t i = 0; i < canvases_.size(); ++i)
        if (Canvas* c = canvases_[i].get()) c->UpdatePlacement(screen);
}

// The order matters: canvases get their size first, fitters then size their rects, groups arrange
// children inside those rects, and scroll rects come last to work with the settled content.
void CanvasSystem::UpdateLayout() {
    PlaceCanvases();
    // Indexing with a fresh size check each turn stays valid if a layout call registers another
    // component and the vector reallocates; a range loop would not.
    for (std::size_t i = 0; i < sizeFitters_.size(); ++i)
        if (ContentSizeFitter* f = sizeFitters_[i].get(); f != nullptr && f->isActiveAndEnabled()) f->SetLayout();
    for (std::size_t i = 0; i < layoutGroups_.size(); ++i)
        if (LayoutGroup* g = layoutGroups_[i].get(); g != nullptr && g->isActiveAndEnabled()) g->SetLayout();
    for (std::size_t i = 0; i < scrollRects_.size(); ++i)
        if (ScrollRect* s = scrollRects_[i].get(); s != nullptr && s->isActiveAndEnabled()) s->SetLayout();
}

// Registered for Input and Render alone, so the else branch is the Input phase.
void CanvasSystem::Run(FramePhase phase) {
    if (phase == FramePhase::Render)
        UpdateLayout();
    else
        PlaceCanvases();
}

}  // namespace engine
