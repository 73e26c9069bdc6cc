#pragma once
// Easing curves for tweens: t in [0, 1] to eased progress, 0 at 0 and exactly 1 at 1.
// Tweens use Tweens::defaultEase() unless told otherwise: OutQuad, as in the common
// tweening library the game code was written with.

namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InElastic,
    OutElastic,
    InOutElastic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
};

class Easing {
public:
    static float Evaluate(Ease ease, float t);
};

}  // namespace engine
