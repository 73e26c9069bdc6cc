#pragma once
// A trail left behind a moving object, fading over `time` seconds.
// Headless: the switches and settings are kept; no trail points are made.
#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    bool emitting() const { return emitting_; }
    void SetEmitting(bool on) { emitting_ = on; }
    // Seconds a point of the trail lasts.
    float time() const { return time_; }
    void SetTime(float seconds) { time_ = seconds; }
    float minVertexDistance() const { return minVertexDistance_; }
    void SetMinVertexDistance(float d) { minVertexDistance_ = d; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }
    bool autodestruct() const { return autodestruct_; }
    void SetAutodestruct(bool on) { autodestruct_ = on; }

    // Drops the trail drawn so far.
    void Clear() { ++clearCount_; }
    int clearCount() const { return clearCount_; }

private:
    bool emitting_ = true;
    float time_ = 5.0f;
    float minVertexDistance_ = 0.1f;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
    bool autodestruct_ = false;
    int clearCount_ = 0;
};

}  // namespace engine
