#pragma once
// Turns the pointers of the input state into UI events, once a frame in the
// Input phase (after the input system has sampled the frame, before Update).
// Touches are the pointers while any is listed; otherwise the mouse's left
// button is (pointer id -1). Per pointer: hit test the canvases, press (down
// handler, else click handler), enter/exit, begin-drag past the drag
// threshold, drag while moving, release (up handler; click when released over
// the object that took the press; end drag). A cancelled touch releases
// without a click. Made on first use (a canvas being enabled makes it).
#include <array>
#include <vector>

#include "engine/core/System.h"
#include "engine/ui/PointerEventData.h"

namespace engine {

class CanvasSystem;
class InputSystem;
class World;

class EventSystem final : public System {
public:
    static constexpr int kMaxPointers = 16;

    explicit EventSystem(World& world);
    ~EventSystem() override;
    EventSystem(const EventSystem&) = delete;
    EventSystem& operator=(const EventSystem&) = delete;

    // The current world's event system (made on first use); null without a world.
    static EventSystem* current();

    // Pixels a pressed pointer must travel before a drag begins.
    int pixelDragThreshold = 10;
    // Seconds between presses that count as a double click.
    float doubleClickTime = 0.3f;

    // The live record of a pointer, or null if it was never seen.
    PointerEventData* GetPointerEventData(int pointerId);
    // Whether the pointer is over a UI raycast target (as of this frame); a
    // finger only while it is down.
    bool IsPointerOverGameObject(int pointerId = PointerEventData::kMouseLeftId) const;
    // Top-most first; `out` is refilled.
    void RaycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) const;

    void Run(FramePhase phase) override;

private:
    PointerEventData& Slot(int pointerId);
    void ProcessPointer(PointerEventData& e, Vector2 position, bool pressed, bool released, bool canceled,
                        bool hoverWhileUp);
    void Press(PointerEventData& e, GameObject* current);
    void Release(PointerEventData& e, GameObject* current, bool canceled);
    void Drag(PointerEventData& e);
    void EnterExit(PointerEventData& e, GameObject* target);

    World& world_;
    InputSystem& input_;
    CanvasSystem& canvases_;
    std::array<PointerEventData, kMaxPointers> pointers_{};
    mutable std::vector<RaycastResult> hits_;
};

}  // namespace engine
