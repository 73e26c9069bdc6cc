/*
 * Converts float colours to bytes and blends byte colours one component at a time.
 */
#include "engine/math/Color32.h"

namespace engine {
namespace {

std::uint8_t ToByte(float f) { return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(f) * 255.0f)); }

std::uint8_t LerpByte(std::uint8_t x, std::uint8_t y, float t) {
    // The subtraction is done in int, so y may be below x: 200 to 101 at t 0.5 gives 150.5, stored
    // as 150.
    float v = static_cast<float>(x) + static_cast<float>(y - x) * t;
    // Truncates toward zero; clamped so that extrapolation cannot wrap around.
    return static_cast<std::uint8_t>(Mathf::ToInt(std::trunc(Mathf::Clamp(v, 0.0f, 255.0f))));
}

}  // namespace

Color32::Color32(Color c) : r(ToByte(c.r)), g(ToByte(c.g)), b(ToByte(c.b)), a(ToByte(c.a)) {}

Color32 Color32::LerpUnclamped(Color32 x, Color32 y, float t) {
    return {LerpByte(x.r, y.r, t), LerpByte(x.g, y.g, t), LerpByte(x.b, y.b, t), LerpByte(x.a, y.a, t)};
}

}  // namespace engine
