/*
 * Records the labels drawn through GUI::Label in the current world's GUIFrame, which rewinds its
 * count each Render phase.
 */
#include "engine/ui/GUI.h"

#include "engine/core/World.h"

namespace engine {

GUIFrame::GUIFrame(World& world) : world_(world) {
    labels_.reserve(16);
    world_.AddSystem(FramePhase::Render, this);
}

GUIFrame::~GUIFrame() { world_.RemoveSystem(FramePhase::Render, this); }

void GUIFrame::Add(const Rect& position, std::string_view text, const GUIStyle& style) {
    // Grows only when every record is in use. After a frame of five labels, a frame of three
    // overwrites the first three and leaves two stale ones beyond count_.
    if (static_cast<std::size_t>(count_) == labels_.size()) labels_.emplace_back();
    GUILabel& l = labels_[static_cast<std::size_t>(count_++)];
    l.position = position;
    l.text.assign(text);
    l.style = style;
}

void GUIFrame::Run(FramePhase) { Clear(); }

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    if (World* w = World::Current()) w->Service<GUIFrame>().Add(position, text, style);
}

const GUIFrame* GUI::frame() {
    World* w = World::Current();
    return w != nullptr ? w->FindService<GUIFrame>() : nullptr;
}

}  // namespace engine
