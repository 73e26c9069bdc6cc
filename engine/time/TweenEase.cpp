/*
 * Maps linear progress to eased progress. Evaluate settles both ends and passes only values
 * strictly between 0 and 1 to Curve, which holds one formula for each ease. The InOut curves
 * double t and join two half-height pieces at 0.5, and the bounce curves are all built from
 * OutBounce.
 */
#include "engine/time/TweenEase.h"

#include <cmath>

#include "engine/math/Mathf.h"

namespace engine {
namespace {

constexpr float kPi = Mathf::PI;
constexpr float kHalfPi = Mathf::PI * 0.5f;
// Sets how far the Back curves leave the 0 to 1 range: InBack dips to about -0.1 near t = 0.42.
constexpr float kBackOvershoot = 1.70158f;
// Elastic period (fraction of the duration) and the matching phase shift for amplitude 1.
constexpr float kElasticPeriod = 0.3f;
// Measured in u, which runs from -1 to 1 in InOutElastic, so one swing takes 0.45 of u.
constexpr float kElasticInOutPeriod = 0.3f * 1.5f;

float OutBounce(float t) {
    if (t < 1.0f / 2.75f) return 7.5625f * t * t;
    if (t < 2.0f / 2.75f) {
        t -= 1.5f / 2.75f;
        return 7.5625f * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return 7.5625f * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return 7.5625f * t * t + 0.984375f;
}

// The swing of the elastic curves: a sine of the given period (a fraction of the
// duration), shifted so that it starts at amplitude 1.
float ElasticSine(float u, float period) { return std::sin((u - period / 4.0f) * (2.0f * kPi) / period); }

float Curve(Ease ease, float t) {
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * kHalfPi);
        case Ease::OutSine: return std::sin(t * kHalfPi);
        case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return -t * (t - 2.0f);
        case Ease::InOutQuad: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u;
            // Restarts u at 0 for the second half: t = 0.75 gives u = 0.5 and a result of 0.875.
            u -= 1.0f;
            return -0.5f * (u * (u - 2.0f) - 1.0f);
        }
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: {
            float u = t - 1.0f;
            return u * u * u + 1.0f;
        }
        case Ease::InOutCubic: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u;
            // Here u runs from -1 to 0, so both halves give 0.5 at the joint; t = 0.75 gives u =
            // -0.5 and 0.5 * (-0.125 + 2) = 0.9375.
            u -= 2.0f;
            return 0.5f * (u * u * u + 2.0f);
        }
        case Ease::InQuart: return t * t * t * t;
        case Ease::OutQuart: {
            float u = t - 1.0f;
            return -(u * u * u * u - 1.0f);
        }
        case Ease::InOutQuart: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u;
            u -= 2.0f;
            return -0.5f * (u * u * u * u - 2.0f);
        }
        case Ease::InQuint: return t * t * t * t * t;
        case Ease::OutQuint: {
            float u = t - 1.0f;
            return u * u * u * u * u + 1.0f;
        }
        case Ease::InOutQuint: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * u * u * u * u * u;
            u -= 2.0f;
            return 0.5f * (u * u * u * u * u + 2.0f);
        }
        // Tends to 2^-10, about 0.001, as t nears 0 and not to 0 itself; Evaluate supplies the
        // exact 0. OutExpo has the same gap just below 1.
        case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
        case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo: {
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * std::pow(2.0f, 10.0f * (u - 1.0f));
            return 0.5f * (2.0f - std::pow(2.0f, -10.0f * (u - 1.0f)));
        }
        // The root's argument stays positive because t is below 1 here.
        case Ease::InCirc: return -(std::sqrt(1.0f - t * t) - 1.0f);
        case Ease::OutCirc: {
            float u = t - 1.0f;
            return std::sqrt(Mathf::Max(0.0f, 1.0f - u * u));
        }
        case Ease::InOutCirc: {
            float u = t * 2.0f;
            if (u < 1.0f) return -0.5f * (std::sqrt(1.0f - u * u) - 1.0f);
            u -= 2.0f;
            return 0.5f * (std::sqrt(Mathf::Max(0.0f, 1.0f - u * u)) + 1.0f);
        }
        case Ease::InElastic: {
            // With u from -1 to 0 the swing grows towards the end. At u = 0 the sine is -1, so the
            // leading minus brings the curve to 1.
            float u = t - 1.0f;
            return -(std::pow(2.0f, 10.0f * u) * ElasticSine(u, kElasticPeriod));
        }
        case Ease::OutElastic: return std::pow(2.0f, -10.0f * t) * ElasticSine(t, kElasticPeriod) + 1.0f;
        case Ease::InOutElastic: {
            float u = t * 2.0f - 1.0f;
            if (u < 0.0f) return -0.5f * std::pow(2.0f, 10.0f * u) * ElasticSine(u, kElasticInOutPeriod);
            return 0.5f * std::pow(2.0f, -10.0f * u) * ElasticSine(u, kElasticInOutPeriod) + 1.0f;
        }
        case Ease::InBack: return t * t * ((kBackOvershoot + 1.0f) * t - kBackOvershoot);
        case Ease::OutBack: {
            float u = t - 1.0f;
            return u * u * ((kBackOvershoot + 1.0f) * u + kBackOvershoot) + 1.0f;
        }
        case Ease::InOutBack: {
            // The larger overshoot, about 2.595, makes up for each half being scaled by 0.5, so
            // the dip is still about 0.1.
            float s = kBackOvershoot * 1.525f;
            float u = t * 2.0f;
            if (u < 1.0f) return 0.5f * (u * u * ((s + 1.0f) * u - s));
            u -= 2.0f;
            return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
        }
        // OutBounce turned around in both directions: t = 0.5 gives 1 - 0.765625 = 0.234375.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - t * 2.0f));
            return 0.5f * OutBounce(t * 2.0f - 1.0f) + 0.5f;
    }
    // Reached only for a value outside the enum, which is then treated as linear.
    return t;
}

}  // namespace

// Results between the ends may fall below 0 or rise above 1 for the Back and Elastic curves, so
// callers must not assume a clamped value.
float Easing::Evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    if (t >= 1.0f) return 1.0f;
    return Curve(ease, t);
}

}  // namespace engine
