#pragma once
// A pinhole camera at its object's position, looking along the object's forward axis (+z), with +x to
// the right and +y up on screen. Viewport points run from (0, 0) at the bottom left to (1, 1) at the
// top right, with z the depth in front of the camera; screen points are the same in pixels of the
// Screen. Orthographic cameras show a box of height 2 x orthographicSize instead of a cone.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/physics/Ray.h"

namespace engine {

enum class DepthTextureMode : int { None = 0, Depth = 1, DepthNormals = 2, MotionVectors = 4 };

class Camera final : public Component {
public:
    static constexpr const char* MainCameraTag = "MainCamera";

    float fieldOfView = 60.0f;  // vertical, in degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view's height in world units
    DepthTextureMode depthTextureMode = DepthTextureMode::None;

    // Width over height: the Screen's unless set.
    [[nodiscard]] float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }
    [[nodiscard]] int PixelWidth() const;
    [[nodiscard]] int PixelHeight() const;

    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ViewportToScreenPoint(Vector3 viewport) const;
    [[nodiscard]] Vector3 ScreenToViewportPoint(Vector3 screen) const;
    // The ray from the near plane through the point (the camera's own position for z).
    [[nodiscard]] Ray ViewportPointToRay(Vector3 viewport) const;
    [[nodiscard]] Ray ScreenPointToRay(Vector3 screen) const;

    // The first enabled camera tagged "MainCamera" on an active object of the current world, or null.
    [[nodiscard]] static Camera* Main();
    // The enabled cameras of the current world, in the order they were switched on.
    [[nodiscard]] static std::vector<Camera*> AllCameras();

    void OnEnable() override;
    void OnDisable() override;

private:
    float _aspect = 0.0f;  // 0: follow the Screen
};

}  // namespace engine
