#include "engine/time/TweenManager.h"

#include <exception>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

std::uint32_t g_nextSerial = 1;
Ease g_defaultEase = Ease::OutQuad;

// A handle that was set (slot 0 is the null slot) and whose object is gone.
template <class T>
bool SetButGone(const Ref<T>& ref) {
    return ref.set() && ref.get() == nullptr;
}

Vector3 Xyz(Vector4 v) { return {v.x, v.y, v.z}; }

Vector3 Snap(Vector3 v) { return {Mathf::Round(v.x), Mathf::Round(v.y), Mathf::Round(v.z)}; }

void LogFailure(const char* place) {
    try {
        throw;
    } catch (const std::exception& e) {
        Debug::LogException(place, e.what());
    } catch (...) {
        Debug::LogException(place, "unknown exception");
    }
}

}  // namespace

TweenManager::TweenManager(World& world) : world_(world), serial_(g_nextSerial++) {
    world_.AddSystem(FramePhase::Tweens, this);
}

TweenManager::~TweenManager() { world_.RemoveSystem(FramePhase::Tweens, this); }

TweenManager& TweenManager::Current() { return World::Require().Service<TweenManager>(); }

TweenManager* TweenManager::Find() {
    World* world = World::Current();
    return world != nullptr ? world->FindService<TweenManager>() : nullptr;
}

TweenManager* TweenManager::Of(const Tween& tween) {
    if (tween.manager_ == nullptr) return nullptr;
    // Compare before touching the handle's manager: it may belong to a world that is gone.
    TweenManager* current = Find();
    if (current == nullptr || current != tween.manager_ || current->serial_ != tween.serial_) return nullptr;
    return current;
}

Ease TweenManager::defaultEase() { return g_defaultEase; }
void TweenManager::SetDefaultEase(Ease ease) { g_defaultEase = ease; }

Tween TweenManager::Create(Kind kind, float duration) {
    std::uint32_t index;
    if (!free_.empty()) {
        index = free_.back();
        free_.pop_back();
    } else {
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& s = slots_[index];
    s.inUse = true;
    s.kind = kind;
    s.duration = duration > 0.0f ? duration : 0.0f;
    s.ease = g_defaultEase;
    order_.push_back(index);
    return Tween(this, serial_, index, s.generation);
}

TweenManager::Slot* TweenManager::Resolve(const Tween& tween) {
    if (tween.manager_ != this || tween.serial_ != serial_ || tween.index_ >= slots_.size()) return nullptr;
    Slot& s = slots_[tween.index_];
    if (s.generation != tween.generation_ || !s.inUse || s.ended) return nullptr;
    return &s;
}

const TweenManager::Slot* TweenManager::Resolve(const Tween& tween) const {
    return const_cast<TweenManager*>(this)->Resolve(tween);
}

void TweenManager::Kill(const Tween& tween, bool complete) {
    if (Resolve(tween) == nullptr) return;
    End(tween.index_, complete);
    if (!running_) Compact();
}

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
    for (std::size_t i = 0; i < count; ++i) End(order_[i], complete);
    if (!running_) Compact();
}

bool TweenManager::IsTweening(const Object& targetOrLink) const {
    for (std::uint32_t index : order_)
        if (!slots_[index].ended && Matches(slots_[index], targetOrLink)) return true;
    return false;
}

int TweenManager::activeCount() const {
    int n = 0;
    for (std::uint32_t index : order_)
        if (!slots_[index].ended) ++n;
    return n;
}

bool TweenManager::Matches(const Slot& s, const Object& o) const {
    return s.target.SameTarget(o) || s.link.SameTarget(o) || s.transform.SameTarget(o);
}

bool TweenManager::TargetsAlive(const Slot& s) const {
    return !SetButGone(s.transform) && !SetButGone(s.target) && !SetButGone(s.link);
}

void TweenManager::Run(FramePhase) {
    running_ = true;
    const Clock& clock = world_.clock();
    // Tweens made during this pass (by callbacks) first advance next frame.
    const std::size_t count = order_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t index = order_[i];
        Slot& s = slots_[index];
        if (s.ended) continue;
        if (!TargetsAlive(s)) {
            End(index, false);
            continue;
        }
        try {
            s.elapsed += s.ignoreTimeScale ? clock.unscaledDeltaTime() : clock.deltaTime();
            if (s.elapsed < s.delay) continue;
            if (!s.started) Start(s);
            const double local = s.elapsed - s.delay;
            if (local >= s.duration) {
                End(index, true);
                continue;
            }
            Apply(s, Easing::Evaluate(s.ease, static_cast<float>(local / s.duration)), false);
        } catch (...) {
            LogFailure("tween");
            End(index, false);
            continue;
        }
        Invoke(index, &Slot::onUpdate, "tween OnUpdate");
    }
    running_ = false;
    Compact();
}

void TweenManager::Start(Slot& s) {
    s.started = true;
    Transform* t = s.transform.get();
    auto fromVector = [&s](Vector3 v) {
        s.from = Vector4(v);
        s.span = s.to - s.from;
    };
    auto fromEuler = [&s](Vector3 current) {
        s.from = Vector4(current);
        Vector3 end = Xyz(s.to);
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
                switch (s.axisConstraint) {
                    case AxisConstraint::None: end = look; break;
                    case AxisConstraint::X: end.x = look.x; break;
                    case AxisConstraint::Y: end.y = look.y; break;
                    case AxisConstraint::Z: end.z = look.z; break;
                }
            }
            s.to = Vector4(end);
            s.rotateMode = RotateMode::Fast;
            fromEuler(current);
            break;
        }
    }
}

void TweenManager::Apply(Slot& s, float p, bool atEnd) {
    Transform* t = s.transform.get();
    const Vector4 value = atEnd ? s.to : s.from + s.span * p;
    auto writeAxes = [&s](Vector3 current, Vector3 v) {
        if (s.snapping) v = Snap(v);
        for (int axis = 0; axis < 3; ++axis)
            if (s.axisMask & (1u << axis)) current[axis] = v[axis];
        return current;
    };
    switch (s.kind) {
        case Kind::Float: s.setFloat(value.x); break;
        case Kind::Int:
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

void TweenManager::End(std::uint32_t index, bool complete) {
    Slot& s = slots_[index];
    if (s.ended) return;
    bool reached = false;
    if (complete && TargetsAlive(s)) {
        try {
            if (!s.started) Start(s);
            Apply(s, 1.0f, true);
            reached = true;
        } catch (...) {
            LogFailure("tween");
        }
        if (reached) Invoke(index, &Slot::onUpdate, "tween OnUpdate");
    }
    if (s.ended) return;  // OnUpdate ended it already
    s.ended = true;
    if (++s.generation == 0) s.generation = 1;
    dirty_ = true;
    if (reached) Invoke(index, &Slot::onComplete, "tween OnComplete");
}

void TweenManager::Invoke(std::uint32_t index, std::function<void()> Slot::*callback, const char* place) {
    Slot& s = slots_[index];
    if (!(s.*callback)) return;
    // Moved out while it runs, so that the callback may replace or end its own tween.
    const std::uint32_t generation = s.generation;
    std::function<void()> fn = std::move(s.*callback);
    s.*callback = nullptr;
    try {
        fn();
    } catch (...) {
        LogFailure(place);
    }
    Slot& after = slots_[index];
    if (after.generation == generation && !(after.*callback)) after.*callback = std::move(fn);
}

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
        const std::uint32_t generation = s.generation;
        s = Slot{};
        s.generation = generation;
        free_.push_back(index);
    }
    order_.resize(kept);
}

}  // namespace engine
