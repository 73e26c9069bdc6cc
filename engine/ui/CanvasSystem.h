#pragma once
// The per-world UI bookkeeping: enabled canvases in the order they were
// enabled, and the layout controllers. Each frame, in the Input phase (before
// pointer events are hit-tested) and again in the Render phase, screen-space
// canvases are placed for the current screen size; in the Render phase the
// layout pass runs: content size fitters size their rects, layout groups
// arrange their children, scroll rects keep their content in view. Sizes come
// from what the content asks for (not from the pass's order), so one pass
// settles nested groups. Made on first use.
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/System.h"
#include "engine/math/Vector2.h"

namespace engine {

class Canvas;
class ContentSizeFitter;
class LayoutGroup;
class RectMask2D;
class ScrollRect;
class World;

class CanvasSystem final : public System {
public:
    explicit CanvasSystem(World& world);
    ~CanvasSystem() override;
    CanvasSystem(const CanvasSystem&) = delete;
    CanvasSystem& operator=(const CanvasSystem&) = delete;

    void Register(Canvas& canvas);
    void Unregister(Canvas& canvas);
    void Register(LayoutGroup& group);
    void Unregister(LayoutGroup& group);
    void Register(ContentSizeFitter& fitter);
    void Unregister(ContentSizeFitter& fitter);
    void Register(ScrollRect& scroll);
    void Unregister(ScrollRect& scroll);
    void Register(RectMask2D& mask);
    void Unregister(RectMask2D& mask);
    // Whether any mask is enabled: hit tests look for masks only then.
    bool hasMasks() const { return !masks_.empty(); }

    // Enabled canvases, in the order they were enabled (holes skipped).
    template <class F>
    void ForEachCanvas(F&& f) const {
        for (const Ref<Canvas>& c : canvases_)
            if (Canvas* canvas = c.get()) f(*canvas);
    }

    static Vector2 screenSize();
    // Places every canvas and runs the layout groups now.
    void UpdateLayout();

    void Run(FramePhase phase) override;

private:
    void PlaceCanvases();

    World& world_;
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<LayoutGroup>> layoutGroups_;
    std::vector<Ref<ContentSizeFitter>> sizeFitters_;
    std::vector<Ref<ScrollRect>> scrollRects_;
    std::vector<Ref<RectMask2D>> masks_;
};

}  // namespace engine
