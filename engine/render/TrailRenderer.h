#pragma once
// A trail left behind a moving object, fading over `time` seconds of game
// time. At each Render phase an enabled, emitting trail on an active object
// adds its object's position when it has moved at least minVertexDistance
// from the last point; points older than `time` go. Headless nothing is
// drawn, but the points are kept as they would show (oldest first, at most
// kMaxPoints).
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
public:
    static constexpr int kMaxPoints = 256;

    TrailRenderer();
    ~TrailRenderer() override;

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
    void Clear() {
        points_.clear();
        ++clearCount_;
    }
    int clearCount() const { return clearCount_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    // Oldest first; the origin for an index out of range.
    Vector3 GetPosition(int index) const;

    // One Render-phase step at game time `now` (run by TrailSystem).
    void Sample(double now);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Point {
        Vector3 position;
        double time;
    };
    std::vector<Point> points_;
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
