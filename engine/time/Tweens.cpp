/*
 * Starts value tweens and forwards kills and counts to the current world's tween manager. Starting
 * one creates a slot of the matching kind, then resolves the new handle to store the callbacks and
 * end value; the getter is not called here. Kill, KillAll, IsTweening and activeCount look the
 * manager up without making one, so a world that has none reports zero or false.
 */
#include "engine/time/Tweens.h"

namespace engine {

Tween Tweens::ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
    TweenManager& m = TweenManager::Current();
    Tween t = m.Create(TweenManager::Kind::Float, duration);
    // The handle was made one line earlier and nothing can have ended it since, so the result is
    // used without a null check.
    auto* s = m.Resolve(t);
    s->getFloat = std::move(getter);
    s->setFloat = std::move(setter);
    // A float uses just the x component of the end value shared by the vector-like kinds.
    s->to = Vector4(end, 0, 0, 0);
    return t;
}

Tween Tweens::ToInt(std::function<int()> getter, std::function<void(int)> setter, int end, float duration) {
    TweenManager& m = TweenManager::Current();
    Tween t = m.Create(TweenManager::Kind::Int, duration);
    auto* s = m.Resolve(t);
    s->getInt = std::move(getter);
    s->setInt = std::move(setter);
    // Kept as an int rather than in `to`, since a float cannot hold every large int: 16777217
    // would become 16777216.
    s->toInt = end;
    return t;
}

Tween Tweens::ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                        float duration) {
    TweenManager& m = TweenManager::Current();
    Tween t = m.Create(TweenManager::Kind::Vector3, duration);
    auto* s = m.Resolve(t);
    s->getVector3 = std::move(getter);
    s->setVector3 = std::move(setter);
    s->to = Vector4(end);
    return t;
}

Tween Tweens::ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
    TweenManager& m = TweenManager::Current();
    Tween t = m.Create(TweenManager::Kind::Color, duration);
    auto* s = m.Resolve(t);
    s->getColor = std::move(getter);
    s->setColor = std::move(setter);
    s->to = Vector4(end.r, end.g, end.b, end.a);
    return t;
}

int Tweens::Kill(const Object& targetOrLink, bool complete) {
    TweenManager* m = TweenManager::Find();
    return m != nullptr ? m->Kill(targetOrLink, complete) : 0;
}

void Tweens::KillAll(bool complete) {
    if (TweenManager* m = TweenManager::Find()) m->KillAll(complete);
}

bool Tweens::IsTweening(const Object& targetOrLink) {
    TweenManager* m = TweenManager::Find();
    return m != nullptr && m->IsTweening(targetOrLink);
}

int Tweens::activeCount() {
    TweenManager* m = TweenManager::Find();
    return m != nullptr ? m->activeCount() : 0;
}

}  // namespace engine
