/*
 * Converts colours between RGB and HSV, with hue as a fraction of a full turn; alpha is dropped
 * one way and set to 1 the other.
 */
#include "engine/math/Color.h"

namespace engine {

void Color::RGBToHSV(Color rgb, float& h, float& s, float& v) {
    float maxC = rgb.maxColorComponent();
    float minC = Mathf::Min(Mathf::Min(rgb.r, rgb.g), rgb.b);
    float delta = maxC - minC;
    v = maxC;
    // Black and greys have no hue, and returning here also avoids dividing by zero.
    if (maxC <= 0.0f || delta <= 0.0f) {
        h = 0.0f;
        s = 0.0f;
        return;
    }
    s = delta / maxC;
    float hue;
    if (rgb.r >= maxC) hue = (rgb.g - rgb.b) / delta;
    else if (rgb.g >= maxC) hue = 2.0f + (rgb.b - rgb.r) / delta;
    else hue = 4.0f + (rgb.r - rgb.g) / delta;
    hue /= 6.0f;
    // Reds that lean to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which wraps to about
    // 0.917.
    if (hue < 0.0f) hue += 1.0f;
    h = hue;
}

Color Color::HSVToRGB(float h, float s, float v) {
    if (s <= 0.0f) return {v, v, v, 1.0f};
    float hh = Mathf::Repeat(h, 1.0f) * 6.0f;
    int sector = Mathf::FloorToInt(hh);
    float f = hh - static_cast<float>(sector);
    float p = v * (1.0f - s);
    float q = v * (1.0f - s * f);
    float t = v * (1.0f - s * (1.0f - f));
    // Rounding in Repeat can yield exactly 1, hence sector 6, which wraps to 0.
    switch (sector % 6) {
        case 0: return {v, t, p, 1.0f};
        case 1: return {q, v, p, 1.0f};
        case 2: return {p, v, t, 1.0f};
        case 3: return {p, q, v, 1.0f};
        case 4: return {t, p, v, 1.0f};
        default: return {v, p, q, 1.0f};
    }
}

}  // namespace engine
