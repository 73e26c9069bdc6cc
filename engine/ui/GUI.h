#pragma once
// Immediate-mode labels drawn in behaviours' OnGUI. Headless, each label of a
// frame is recorded (rect in GUI coordinates: pixels from the top-left
// corner) and stays readable until the next frame's GUI pass begins.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/System.h"
#include "engine/math/Rect.h"
#include "engine/ui/GUIStyle.h"

namespace engine {

class World;

struct GUILabel {
    Rect position;
    std::string text;
    GUIStyle style;
};

// The labels of the current frame of one world; cleared in the Render phase,
// just before the OnGUI pass. Records are reused: no allocation in a steady frame.
class GUIFrame final : public System {
public:
    explicit GUIFrame(World& world);
    ~GUIFrame() override;
    GUIFrame(const GUIFrame&) = delete;
    GUIFrame& operator=(const GUIFrame&) = delete;

    void Add(const Rect& position, std::string_view text, const GUIStyle& style);
    int labelCount() const { return count_; }
    const GUILabel& label(int index) const { return labels_[static_cast<std::size_t>(index)]; }
    void Clear() { count_ = 0; }

    void Run(FramePhase phase) override;

private:
    World& world_;
    std::vector<GUILabel> labels_;
    int count_ = 0;
};

class GUI {
public:
    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
    static void Label(const Rect& position, std::string_view text) { Label(position, text, GUIStyle{}); }
    // The current world's labels of this frame (null without a world).
    static const GUIFrame* frame();
};

}  // namespace engine
