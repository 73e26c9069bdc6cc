#pragma once
// A polyline through a list of points, in world space by default. Headless:
// the points, widths and colours are kept for the game and tests.
#include <span>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

class LineRenderer : public Renderer {
public:
    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin.
    void SetPositionCount(int count);
    // Out-of-range indices are logged and ignored.
    void SetPosition(int index, Vector3 position);
    Vector3 GetPosition(int index) const;
    // The point count becomes the number of points given.
    void SetPositions(std::span<const Vector3> positions);
    // Copies min(out.size(), positionCount()) points; returns how many.
    int GetPositions(std::span<Vector3> out) const;
    const std::vector<Vector3>& positions() const { return positions_; }

    bool useWorldSpace() const { return useWorldSpace_; }
    void SetUseWorldSpace(bool on) { useWorldSpace_ = on; }
    bool loop() const { return loop_; }
    void SetLoop(bool on) { loop_ = on; }
    float startWidth() const { return startWidth_; }
    void SetStartWidth(float w) { startWidth_ = w; }
    float endWidth() const { return endWidth_; }
    void SetEndWidth(float w) { endWidth_ = w; }
    float widthMultiplier() const { return widthMultiplier_; }
    void SetWidthMultiplier(float m) { widthMultiplier_ = m; }
    Color startColor() const { return startColor_; }
    void SetStartColor(Color c) { startColor_ = c; }
    Color endColor() const { return endColor_; }
    void SetEndColor(Color c) { endColor_ = c; }

    // Around the points (world space) or the transformed points (local).
    Bounds bounds() const override;

private:
    std::vector<Vector3> positions_;
    bool useWorldSpace_ = true;
    bool loop_ = false;
    float startWidth_ = 1.0f;
    float endWidth_ = 1.0f;
    float widthMultiplier_ = 1.0f;
    Color startColor_ = Color::white();
    Color endColor_ = Color::white();
};

}  // namespace engine
