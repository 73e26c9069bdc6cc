#pragma once
// Starting and ending tweens in the current world.
//
//   Tweens::To([this] { return shown; }, [this](int v) { shown = v; Refresh(); }, coins, 1.0f);
//   DOMove(transform(), spot, 0.4f).SetEase(Ease::Linear);
//   Tweens::Kill(transform());
//
// Value tweens take a getter (read once, when the tween starts) and a setter; the value
// type is the getter's: float, int (rounded half to even on the way), Vector3 or Color.
#include <functional>
#include <type_traits>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/time/Tween.h"
#include "engine/time/TweenEase.h"
#include "engine/time/TweenManager.h"

namespace engine {

class Object;

class Tweens {
public:
    template <class Getter, class Setter>
    static Tween To(Getter getter, Setter setter, std::invoke_result_t<Getter&> end, float duration) {
        using V = std::decay_t<std::invoke_result_t<Getter&>>;
        static_assert(std::is_same_v<V, float> || std::is_same_v<V, int> || std::is_same_v<V, Vector3> ||
                          std::is_same_v<V, Color>,
                      "tweened values are float, int, Vector3 or Color");
        if constexpr (std::is_same_v<V, float>)
            return ToFloat(std::move(getter), std::move(setter), end, duration);
        else if constexpr (std::is_same_v<V, int>)
            return ToInt(std::move(getter), std::move(setter), end, duration);
        else if constexpr (std::is_same_v<V, Vector3>)
            return ToVector3(std::move(getter), std::move(setter), end, duration);
        else
            return ToColor(std::move(getter), std::move(setter), end, duration);
    }

    static Tween ToFloat(std::function<float()> getter, std::function<void(float)> setter, float end, float duration);
    static Tween ToInt(std::function<int()> getter, std::function<void(int)> setter, int end, float duration);
    static Tween ToVector3(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                           float duration);
    static Tween ToColor(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration);

    // Ends every tween with this target or link (a transform tween's target is its
    // transform); returns how many.
    static int Kill(const Object& targetOrLink, bool complete = false);
    static void KillAll(bool complete = false);
    static bool IsTweening(const Object& targetOrLink);
    static int activeCount();
    // Makes room for this many live tweens at once (a level sets it as it
    // loads), so that starting them later allocates nothing; never shrinks.
    static void SetCapacity(int tweens) { TweenManager::Current().Reserve(tweens); }

    // OutQuad unless changed.
    static Ease defaultEase() { return TweenManager::defaultEase(); }
    static void SetDefaultEase(Ease ease) { TweenManager::SetDefaultEase(ease); }
};

}  // namespace engine
