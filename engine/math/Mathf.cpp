/*
 * Holds the longer scalar helpers: rounding and conversion to int, movement between angles in
 * degrees, a damped spring and powers of two. The angle functions first reduce a difference to the
 * shorter way round and then reuse the linear ones. SmoothDamp keeps its state in the caller's
 * currentVelocity, which must be passed back in on the next step.
 */
#include "engine/math/Mathf.h"

namespace engine {

float Mathf::Round(float f) {
    float r = std::round(f);  // halves away from zero
    // Exact halves are redone at half size to land on an even number: 2.5 becomes 1.25, rounds to
    // 1 and doubles to 2; 3.5 becomes 1.75, rounds to 2 and gives 4.
    if (std::fabs(f - std::trunc(f)) == 0.5f) r = 2.0f * std::round(f * 0.5f);
    return r;
}

int Mathf::ToInt(float integral) {
    if (std::isnan(integral)) return 0;
    if (integral >= 2147483648.0f) return std::numeric_limits<int>::max();
    // -2^31 itself fits in an int, so only values below it saturate, whereas +2^31 does not fit.
    if (integral < -2147483648.0f) return std::numeric_limits<int>::min();
    return static_cast<int>(integral);
}

float Mathf::LerpAngle(float a, float b, float t) {
    float delta = Repeat(b - a, 360.0f);
    // A turn of 350 degrees becomes -10.
    if (delta > 180.0f) delta -= 360.0f;
    return a + delta * Clamp01(t);
}

float Mathf::MoveTowardsAngle(float current, float target, float maxDelta) {
    float delta = DeltaAngle(current, target);
    if (-maxDelta < delta && delta < maxDelta) return target;
    // Unwraps the target next to current: from 350 to 10 it becomes 370, so a step of 5 gives 355.
    target = current + delta;
    return MoveTowards(current, target, maxDelta);
}

float Mathf::DeltaAngle(float current, float target) {
    float delta = Repeat(target - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    return delta;
}

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    if (deltaTime <= 0.0f) return current;  // nothing moves in a paused frame; avoids a divide by zero
    // A floor on the time keeps omega finite when smoothTime is zero or negative.
    smoothTime = Max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    // Polynomial approximation of exp(-x).
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    // Kept because target is shifted below when the distance is clamped, while the overshoot test
    // needs the real one.
    float originalTo = target;
    float maxChange = maxSpeed * smoothTime;
    change = Clamp(change, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Never overshoot the target.
    if ((originalTo - current > 0.0f) == (output > originalTo)) {
        output = originalTo;
        currentVelocity = (output - originalTo) / deltaTime;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                             float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

int Mathf::NextPowerOfTwo(int value) {
    if (value <= 1) return 1;
    // Subtracting 1 first keeps exact powers unchanged: 8 becomes 7, whose bits are already
    // filled, and returns 8.
    unsigned v = static_cast<unsigned>(value) - 1u;
    v |= v >> 1;
    v |= v >> 2;
    v |= v >> 4;
    v |= v >> 8;
    v |= v >> 16;
    if (v >= 0x7FFFFFFFu) return std::numeric_limits<int>::max();  // 2^31 does not fit
    return static_cast<int>(v + 1u);
}

int Mathf::ClosestPowerOfTwo(int value) {
    if (value <= 1) return 1;
    int next = NextPowerOfTwo(value);
    if (next == std::numeric_limits<int>::max()) return 1 << 30;
    int prev = next >> 1;
    // A tie goes to the lower power: 6 lies 2 away from both 4 and 8 and gives 4.
    return (next - value) < (value - prev) ? next : prev;
}

}  // namespace engine
