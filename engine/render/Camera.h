#pragma once
// A perspective camera on a scene object. It looks along its transform's
// forward axis (+z); the field of view is vertical, in degrees. The aspect
// follows its pixel rect on the screen unless set.
//
// `Camera::main()` is the first camera, in the order cameras were enabled,
// that is enabled, on an active object, and tagged "MainCamera". It is worked
// out at most once per frame and again whenever a camera is enabled or
// disabled; a tag changed during a frame is seen from the next frame on.
#include "engine/core/Behaviour.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"
#include "engine/render/CameraProjection.h"

namespace engine {

class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    // Null when there is none (or no world).
    static Camera* main();
    static int allCamerasCount();

    float fieldOfView() const { return fieldOfView_; }
    // Clamped to 0.00001 .. 179 degrees.
    void SetFieldOfView(float degrees);
    float nearClipPlane() const { return near_; }
    void SetNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void SetFarClipPlane(float d) { far_ = d; }
    float depth() const { return depth_; }
    void SetDepth(float d) { depth_ = d; }

    // Normalised viewport rect on the screen (0, 0, 1, 1 by default).
    Rect rect() const { return rect_; }
    void SetRect(Rect r) { rect_ = r; }
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    void SetAspect(float aspect) { aspect_ = aspect; }
    void ResetAspect() { aspect_ = 0.0f; }

    // This camera's projection as of now (pose, lens, screen).
    CameraProjection projection() const;
    Vector3 WorldToScreenPoint(Vector3 world) const { return projection().WorldToScreenPoint(world); }
    Vector3 WorldToViewportPoint(Vector3 world) const { return projection().WorldToViewportPoint(world); }
    Vector3 ScreenToWorldPoint(Vector3 screen) const { return projection().ScreenToWorldPoint(screen); }
    Vector3 ViewportToWorldPoint(Vector3 viewport) const { return projection().ViewportToWorldPoint(viewport); }
    Vector3 ScreenToViewportPoint(Vector3 screen) const { return projection().ScreenToViewportPoint(screen); }
    Vector3 ViewportToScreenPoint(Vector3 viewport) const { return projection().ViewportToScreenPoint(viewport); }
    Ray ScreenPointToRay(Vector3 screen) const { return projection().ScreenPointToRay(screen); }
    Ray ViewportPointToRay(Vector3 viewport) const { return projection().ViewportPointToRay(viewport); }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView_ = 60.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    float depth_ = 0.0f;
    float aspect_ = 0.0f;  // 0: from the pixel rect
    Rect rect_{0.0f, 0.0f, 1.0f, 1.0f};
};

}  // namespace engine
