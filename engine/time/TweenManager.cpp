/*
 * Owns the tweens of one world and advances them once per Tweens phase. Slots hold the data, and
 * order_ lists their indices in creation order. For each tween Run adds the frame delta, Start
 * captures the start value after the delay, Apply writes the eased value and End finishes it.
 * Ending only marks a slot; Compact releases it later, so Run's walk over order_ is not disturbed.
 * Value getters, setters and callbacks run through guarded calls, and a failed advance ends the
 * tween without completing it.
 */
#include "engine/time/TweenManager.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/platform/GuardedCall.h"

namespace engine {
namespace {

// Shared by all worlds. Create copies it into the slot, so a change affects only tweens made
// afterwards.
Ease g_defaultEase = Ease::OutQuad;

// A handle that was set (slot 0 is the null slot) and whose object is gone.
template <class T>
bool SetButGone(const Ref<T>& ref) {
    return ref.set() && ref.get() == nullptr;
}

Vector3 Xyz(Vector4 v) { return {v.x, v.y, v.z}; }

Vector3 Snap(Vector3 v) { return {Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z)}; }

}  // namespace

TweenManager::TweenManager(World& world) : world_(world) {
    world_.AddSystem(FramePhase::Tweens, this);
}

// The world holds this object's address as a system, so it has to be withdrawn before the manager
// goes away.
TweenManager::~TweenManager() { world_.RemoveSystem(FramePhase::Tweens, this); }

// For making tweens, where a world is required; handle lookups use Find, which can return null.
TweenManager& TweenManager::Current() { return World::Require().Service<TweenManager>(); }

TweenManager* TweenManager::Find() {
    World* world = World::Current();
    return world != nullptr ? world->FindService<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Of(const Tween& tween) {
    if (tween.manager_ == nullptr) return nullptr;
    // Compare before touching the handle's manager: it may belong to a world that is gone.
    // A later manager at the same address resolves none of the old handles.
    TweenManager* current = Find();
    return current != nullptr && current == tween.manager_ ? current : nullptr;
}

Ease TweenManager::defaultEase() { return g_defaultEase; }
void TweenManager::SetDefaultEase(Ease ease) { g_defaultEase = ease; }

// Sets only what differs from a default slot, relying on Compact to reset slots before they are
// reused. A negative or NaN duration becomes 0, which makes the tween complete on its first
// advance after the delay.
Tween TweenManager::Create(Kind kind, float duration) {
    const SlotId id = slots_.Acquire();
    Slot& s = slots_[id.index];
    s.kind = kind;
    s.duration = duration > 0.0f ? duration : 0.0f;
    s.ease = g_defaultEase;
    order_.push_back(id.index);
    return Tween(this, id);
}

void TweenManager::Reserve(int tweens) {
    // A negative count would turn into a huge one in the unsigned casts below.
    if (tweens <= 0) return;
    slots_.Reserve(static_cast<std::uint32_t>(tweens));
    order_.reserve(static_cast<std::size_t>(tweens));
}

// Null for a handle of another manager, for an id that is no longer held, and for a tween that has
// ended but still waits for Compact.
TweenManager::Slot* TweenManager::Resolve(const Tween& tween) {
    if (tween.manager_ != this) return nullptr;
    Slot* s = slots_.Find(tween.id_);
    return s != nullptr && !s->ended ? s : nullptr;
}

const TweenManager::Slot* TweenManager::Resolve(const Tween& tween) const {
    return const_cast<TweenManager*>(this)->Resolve(tween);
}

void TweenManager::Kill(const Tween& tween, bool complete) {
    if (Resolve(tween) == nullptr) return;
    End(tween.id_.index, complete);
    // During Run, compacting would shift order_ under the loop's index; Run compacts once its pass
    // is over.
    if (!running_) Compact();
}

// Ends the tweens that refer to the object in any of three roles: target, link or animated
// transform. Returns how many it ended.
int TweenManager::Kill(const Object& targetOrLink, bool complete) {
    int n = 0;
    // Completion callbacks may start tweens: only those alive now are looked at.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t index = order_[i];
        if (slots_[index].ended || !Matches(slots_[index], targetOrLink)) continue;
        End(index, complete);
        ++n;
    }
    if (!running_) Compact();
    return n;
}

void TweenManager::KillAll(bool complete) {
    const std::size_t count = order_.size();
    // End returns at once for tweens that have already ended, so no check is needed first.
    for (std::size_t i = 0; i < count; ++i) End(order_[i], complete);
    if (!running_) Compact();
}

bool TweenManager::IsTweening(const Object& targetOrLink) const {
    for (std::uint32_t index : order_)
        if (!slots_[index].ended && Matches(slots_[index], targetOrLink)) return true;
    return false;
}

// Counted by walking the list, because order_ may still hold ended tweens until the next Compact.
int TweenManager::activeCount() const {
    int n = 0;
    for (std::uint32_t index : order_)
        if (!slots_[index].ended) ++n;
    return n;
}

bool TweenManager::Matches(const Slot& s, const Object& o) const {
    return s.target.SameTarget(o) || s.link.SameTarget(o) || s.transform.SameTarget(o);
}

// A reference that was never set does not count as gone, so a value tween without target or link
// keeps running.
bool TweenManager::TargetsAlive(const Slot& s) const {
    return !SetButGone(s.transform) && !SetButGone(s.target) && !SetButGone(s.link);
}

void TweenManager::Run(FramePhase) {
    // Tells the Kill functions to leave compaction to the end of this pass.
    running_ = true;
    const Clock& clock = world_.clock();
    // Tweens made during this pass (by callbacks) first advance next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order_[i];
        Slot& s = slots_[index];
        // An earlier callback in this same pass may have ended it.
        if (s.ended) continue;
        // Must come before Start and Apply, which use the transform pointer without checking it.
        if (!TargetsAlive(s)) {
            End(index, false);
            continue;
        }
        // Delay and duration are both measured on this one counter, so ignoreTimeScale affects the
        // wait as well.
        s.elapsed += s.ignoreTimeScale ? clock.unscaledDeltaTime() : clock.deltaTime();
        if (s.elapsed < s.delay) continue;
        bool ending = false;
        // Getters and setters are the game's code.
        const bool advanced = InvokeGuardedAt("tween", [&] {
            if (!s.started) Start(s);
            // Time beyond the delay is carried into the tween: with delay 0.1 and frames of 0.04,
            // the third frame reaches 0.12 and starts it 0.02 s in.
            const double local = s.elapsed - s.delay;
            if (local >= s.duration) {
                // Only flagged here, since End writes the exact end value itself. Returning also
                // keeps a zero duration away from the division below.
                ending = true;
                return;
            }
            Apply(s, Easing::Evaluate(s.ease, static_cast<float>(local / s.duration)), false);
        });
        if (!advanced || ending) {
            // The flag doubles as the complete argument: a failed getter or setter ends the tween
            // with no end value and no OnComplete. End runs the last OnUpdate, so the call below
            // is skipped.
            End(index, advanced);
            continue;
        }
        Invoke(index, &Slot::onUpdate, "tween OnUpdate");
    }
    running_ = false;
    Compact();
}

// Reads the start value and works out the span, once per tween. Run calls it after the delay, and
// End calls it when a tween is completed before it ever started.
void TweenManager::Start(Slot& s) {
    s.started = true;
    // Null for the value kinds, which go through their getters; only the transform kinds
    // dereference it.
    Transform* t = s.transform.get();
    auto fromVector = [&s](Vector3 v) {
        s.from = Vector4(v);
        s.span = s.to - s.from;
    };
    auto fromEuler = [&s](Vector3 current) {
        s.from = Vector4(current);
        Vector3 end = Xyz(s.to);
        // From 350 to 10 degrees, Fast gives a span of +20, so the angle runs from 350 up to 370;
        // the other modes use the plain difference of -340.
        if (s.rotateMode == RotateMode::Fast) {
            s.span = Vector4(Mathf::DeltaAngle(current.x, end.x), Mathf::DeltaAngle(current.y, end.y),
                             Mathf::DeltaAngle(current.z, end.z));
        } else {
            s.span = s.to - s.from;
        }
    };
    switch (s.kind) {
        case Kind::Float:
            s.from = Vector4(s.getFloat(), 0, 0, 0);
            s.span = s.to - s.from;
            break;
        // Integers keep their own start and end instead of a float span, so the end can be written
        // exactly.
        case Kind::Int: s.fromInt = s.getInt(); break;
        case Kind::Vector3: fromVector(s.getVector3()); break;
        case Kind::Color: {
            Color c = s.getColor();
            s.from = Vector4(c.r, c.g, c.b, c.a);
            s.span = s.to - s.from;
            break;
        }
        case Kind::Position: fromVector(t->position()); break;
        case Kind::LocalPosition: fromVector(t->localPosition()); break;
        case Kind::LocalScale: fromVector(t->localScale()); break;
        case Kind::EulerRotation: fromEuler(t->eulerAngles()); break;
        case Kind::LocalEulerRotation: fromEuler(t->localEulerAngles()); break;
        case Kind::QuaternionRotation: s.fromRotation = t->rotation(); break;
        case Kind::LocalQuaternionRotation: s.fromRotation = t->localRotation(); break;
        case Kind::LookAt: {
            Vector3 current = t->eulerAngles();
            Vector3 direction = s.lookPoint - t->position();
            Vector3 end = current;
            // Looking at its own position gives no direction: keep the current facing.
            if (direction.sqrMagnitude() > 1e-10f) {
                Vector3 look = Quaternion::LookRotation(direction, s.up).eulerAngles();
                // Axes left out keep their current angle in end, so their span is 0 and they do
                // not turn.
                switch (s.axisConstraint) {
                    case AxisConstraint::None: end = look; break;
                    case AxisConstraint::X: end.x = look.x; break;
                    case AxisConstraint::Y: end.y = look.y; break;
                    case AxisConstraint::Z: end.z = look.z; break;
                }
            }
            // The end and the mode must be set before fromEuler, which reads both to work out the
            // span.
            s.to = Vector4(end);
            s.rotateMode = RotateMode::Fast;
            fromEuler(current);
            break;
        }
    }
}

// p can lie outside 0 to 1 with the Back and Elastic curves, hence the unclamped interpolation. At
// the end the stored end value is used, because from plus span may miss it by rounding or, for
// Fast rotations, by whole turns.
void TweenManager::Apply(Slot& s, float p, bool atEnd) {
    Transform* t = s.transform.get();
    const Vector4 value = atEnd ? s.to : s.from + s.span * p;
    // Starts from the transform's present value, so axes outside the mask keep whatever else was
    // written to them. Snapping applies at the end too: an end of 2.4 lands on 2.
    auto writeAxes = [&s](Vector3 current, Vector3 v) {
        if (s.snapping) v = Snap(v);
        for (int axis = 0; axis < 3; ++axis)
            if (s.axisMask & (1u << axis)) current[axis] = v[axis];
        return current;
    };
    switch (s.kind) {
        case Kind::Float: s.setFloat(value.x); break;
        case Kind::Int:
            // From 0 to 10 at p = 0.26 gives 2.6, written as 3. The end bypasses the float
            // arithmetic, which cannot hold every integer above 16777216.
            s.setInt(atEnd ? s.toInt
                           : Mathf::RoundToInt(static_cast<float>(s.fromInt) +
                                               static_cast<float>(s.toInt - s.fromInt) * p));
            break;
        case Kind::Vector3: s.setVector3(Xyz(value)); break;
        case Kind::Color: s.setColor(Color(value.x, value.y, value.z, value.w)); break;
        case Kind::Position: t->SetPosition(writeAxes(t->position(), Xyz(value))); break;
        case Kind::LocalPosition: t->SetLocalPosition(writeAxes(t->localPosition(), Xyz(value))); break;
        case Kind::LocalScale: t->SetLocalScale(writeAxes(t->localScale(), Xyz(value))); break;
        case Kind::EulerRotation:
        case Kind::LookAt: t->SetRotation(Quaternion::Euler(Xyz(value))); break;
        case Kind::LocalEulerRotation: t->SetLocalRotation(Quaternion::Euler(Xyz(value))); break;
        case Kind::QuaternionRotation:
            t->SetRotation(atEnd ? s.toRotation : Quaternion::SlerpUnclamped(s.fromRotation, s.toRotation, p));
            break;
        case Kind::LocalQuaternionRotation:
            t->SetLocalRotation(atEnd ? s.toRotation : Quaternion::SlerpUnclamped(s.fromRotation, s.toRotation, p));
            break;
    }
}

// Finishes a tween. Completing writes the end value and runs OnUpdate while the tween still counts
// as active, then marks it ended and runs OnComplete. Without complete it is only marked, and no
// callback runs.
void TweenManager::End(std::uint32_t index, bool complete) {
    Slot& s = slots_[index];
    if (s.ended) return;
    // Taken before any callback, so that a freed and reused slot can be told apart from this
    // tween.
    const SlotId id = slots_.IdOf(index);
    bool reached = false;
    // When the transform, target or link is gone, a request to complete becomes a plain end.
    if (complete && TargetsAlive(s)) {
        reached = InvokeGuardedAt("tween", [&] {
            // Needed even though the end value is written directly: a LookAt tween only gets its
            // end angles in Start.
            if (!s.started) Start(s);
            Apply(s, 1.0f, true);
        });
        if (reached) Invoke(index, &Slot::onUpdate, "tween OnUpdate");
    }
    // OnUpdate ended it already (and, outside the frame's pass, may have freed its slot).
    if (!slots_.Contains(id) || s.ended) return;
    // Marked before OnComplete, so killing the tween's own handle from there does nothing and
    // cannot run the callback twice.
    s.ended = true;
    dirty_ = true;
    if (reached) Invoke(index, &Slot::onComplete, "tween OnComplete");
}

// Runs one of the slot's callbacks, chosen by member pointer, and puts it back afterwards. While
// it runs the slot holds none, so an OnUpdate that completes its own tween is not entered again.
void TweenManager::Invoke(std::uint32_t index, std::function<void()> Slot::*callback, const char* place) {
    Slot& s = slots_[index];
    if (!(s.*callback)) return;
    // Moved out while it runs, so that the callback may replace or end its own tween.
    const SlotId id = slots_.IdOf(index);
    std::function<void()> fn = std::move(s.*callback);
    // A moved-from function may still hold something, so it is cleared for the test below to mean
    // that no new callback was set.
    s.*callback = nullptr;
    InvokeGuardedAt(place, fn);
    Slot& after = slots_[index];
    // Restored only if the slot still belongs to the same tween and the callback did not install a
    // replacement.
    if (slots_.Contains(id) && !(after.*callback)) after.*callback = std::move(fn);
}

// Drops ended tweens from order_ in one pass and releases their slots, keeping the rest in
// creation order: with 5 ended, [3, 5, 7] becomes [3, 7].
void TweenManager::Compact() {
    if (!dirty_) return;
    dirty_ = false;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < order_.size(); ++i) {
        const std::uint32_t index = order_[i];
        Slot& s = slots_[index];
        if (!s.ended) {
            order_[kept++] = index;
            continue;
        }
        // Clears callbacks, references and flags before the release, so the next tween in this
        // slot starts from defaults.
        s = Slot{};
        slots_.Release(index);
    }
    order_.resize(kept);
}

}  // namespace engine
