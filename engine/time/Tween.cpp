/*
 * Implements the handle's chained settings and queries by looking up the tween's slot on each call
 * and changing it in place. A handle holds only a manager pointer and a slot id, so copies refer
 * to the same tween.
 */
#include "engine/time/Tween.h"

#include "engine/core/Object.h"
#include "engine/time/TweenManager.h"

namespace engine {
namespace {

// The manager is checked against the current world's before it is used, and only then is the slot
// resolved.
TweenManager::Slot* Find(const Tween& tween) {
    TweenManager* manager = TweenManager::Of(tween);
    return manager != nullptr ? manager->Resolve(tween) : nullptr;
}

}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto* s = Find(*this)) s->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Negative and NaN delays become 0. After the start the delay is frozen, since progress is
    // elapsed minus delay and would jump if it changed.
    if (auto* s = Find(*this); s != nullptr && !s->started) s->delay = seconds > 0.0f ? seconds : 0.0f;
    return *this;
}

Tween& Tween::OnUpdate(std::function<void()> callback) {
    if (auto* s = Find(*this)) s->onUpdate = std::move(callback);
    return *this;
}

Tween& Tween::OnComplete(std::function<void()> callback) {
    if (auto* s = Find(*this)) s->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetTarget(const Object& target) {
    if (auto* s = Find(*this)) s->target = Ref<Object>(const_cast<Object*>(&target));
    return *this;
}

Tween& Tween::SetLink(const Object& link) {
    if (auto* s = Find(*this)) s->link = Ref<Object>(const_cast<Object*>(&link));
    return *this;
}

Tween& Tween::SetUpdate(bool ignoreTimeScale) {
    if (auto* s = Find(*this)) s->ignoreTimeScale = ignoreTimeScale;
    return *this;
}

void Tween::Kill(bool complete) {
    if (TweenManager* manager = TweenManager::Of(*this)) manager->Kill(*this, complete);
}

// Already false inside OnComplete, because the slot is marked ended before that callback runs.
bool Tween::IsActive() const { return Find(*this) != nullptr; }

float Tween::Duration() const {
    const auto* s = Find(*this);
    return s != nullptr ? s->duration : 0.0f;
}

float Tween::Elapsed() const {
    const auto* s = Find(*this);
    return s != nullptr ? static_cast<float>(s->elapsed) : 0.0f;
}

}  // namespace engine
