#pragma once
// The current world's tweens: a pool of tween slots advanced in the Tweens phase. Made on
// first use as a World service. Slots are recycled, so a steady frame allocates nothing
// and starting a tween with small callbacks allocates nothing once the pool has grown.
#include <cstdint>
#include <deque>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SlotMap.h"
#include "engine/core/System.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenEase.h"

namespace engine {

class Transform;
class World;

// How DORotate turns: Fast takes the shorter way round on each axis; FastBeyond360
// turns by the full difference of the Euler angles.
enum class RotateMode { Fast, FastBeyond360 };

// The only axis a look-at tween may turn about (None: all).
enum class AxisConstraint { None, X, Y, Z };

class TweenManager final : public System {
public:
    enum class Kind : std::uint8_t {
        Float,
        Int,
        Vector3,
        Color,
        Position,
        LocalPosition,
        EulerRotation,
        LocalEulerRotation,
        QuaternionRotation,
        LocalQuaternionRotation,
        LookAt,
        LocalScale,
    };

    struct Slot {
        bool ended = false;  // ended in this pass; freed when the order list is compacted
        bool started = false;
        bool ignoreTimeScale = false;
        bool snapping = false;
        Kind kind = Kind::Float;
        Ease ease = Ease::OutQuad;
        RotateMode rotateMode = RotateMode::Fast;
        AxisConstraint axisConstraint = AxisConstraint::None;
        std::uint8_t axisMask = 7;  // components written by position and scale tweens
        float duration = 0.0f;
        float delay = 0.0f;
        double elapsed = 0.0;
        // Values, positions, scales, Euler angles and colours (x..w = r..a): the value at
        // progress p is from + span * p; to is set exactly at the end.
        Vector4 from, to, span;
        int fromInt = 0, toInt = 0;
        Quaternion fromRotation, toRotation;
        Vector3 lookPoint, up;
        Ref<Transform> transform;
        Ref<Object> target;
        Ref<Object> link;
        std::function<float()> getFloat;
        std::function<void(float)> setFloat;
        std::function<int()> getInt;
        std::function<void(int)> setInt;
        std::function<Vector3()> getVector3;
        std::function<void(Vector3)> setVector3;
        std::function<Color()> getColor;
        std::function<void(Color)> setColor;
        std::function<void()> onUpdate;
        std::function<void()> onComplete;
    };

    explicit TweenManager(World& world);
    ~TweenManager() override;

    // The current world's manager (made on first use).
    static TweenManager& Current();
    // The current world's manager if it has one yet.
    static TweenManager* Find();
    // The manager a handle was made by, if its world is the current one; else null.
    static TweenManager* Of(const Tween& tween);
    // Ease of new tweens (OutQuad unless changed); process-wide.
    static Ease defaultEase();
    static void SetDefaultEase(Ease ease);

    // A fresh slot of the given kind, with the default ease; fill it through slot().
    Tween Create(Kind kind, float duration);
    // Room for this many live tweens at once, made now: starting tweens up to
    // that many allocates nothing for their slots. Never shrinks.
    void Reserve(int tweens);
    Slot* Resolve(const Tween& tween);
    const Slot* Resolve(const Tween& tween) const;

    void Kill(const Tween& tween, bool complete);
    // Every tween whose target or link is this object; returns how many ended.
    int Kill(const Object& targetOrLink, bool complete);
    void KillAll(bool complete = false);
    bool IsTweening(const Object& targetOrLink) const;
    int activeCount() const;

    void Run(FramePhase phase) override;

private:
    bool Matches(const Slot& s, const Object& o) const;
    bool TargetsAlive(const Slot& s) const;
    void Start(Slot& s);
    // Writes the value at eased progress p (or the exact end value).
    void Apply(Slot& s, float p, bool atEnd);
    // Ends slot index; with complete it first reaches the end and runs the callbacks.
    void End(std::uint32_t index, bool complete);
    void Invoke(std::uint32_t index, std::function<void()> Slot::*callback, const char* place);
    void Compact();

    World& world_;
    // Stable addresses while callbacks make new tweens. Generations are process-wide:
    // a handle kept from a world that is gone names no slot of a later manager, even
    // one made at the same address.
    SlotMap<Slot, SlotGenerations::ProcessWide, std::deque> slots_;
    std::vector<std::uint32_t> order_;  // live slots in creation order
    bool running_ = false;
    bool dirty_ = false;
};

}  // namespace engine
