/*
 * Converts points between world, viewport and screen space, builds rays from them, and tracks the
 * enabled cameras. Screen conversions pass through viewport space, so the projection maths sits in
 * one pair of methods that must stay inverses of each other. OnEnable and OnDisable maintain a
 * list shared by all cameras, which Main and AllCameras filter by the current world.
 */
#include "engine/core/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/World.h"

namespace engine {

namespace {
// Holds plain pointers without owning them, so a camera must leave through OnDisable before it is
// destroyed.
std::vector<Camera*>& EnabledCameras() {
    static std::vector<Camera*> cameras;
    return cameras;
}

// Depth on the camera's axis never reaches 0 in the divisions below.
float SafeDepth(float z) {
    // The sign survives the clamp: -1e-9 becomes -1e-6, so a point just behind the camera still
    // counts as behind.
    if (std::fabs(z) >= 1e-6f) return z;
    return z < 0.0f ? -1e-6f : 1e-6f;
}
}  // namespace

float Camera::Aspect() const {
    if (_aspect > 0.0f) return _aspect;
    return Screen::Height() > 0 ? static_cast<float>(Screen::Width()) / static_cast<float>(Screen::Height()) : 1.0f;
}

int Camera::PixelWidth() const { return Screen::Width(); }
int Camera::PixelHeight() const { return Screen::Height(); }

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    const Transform& t = GetTransform();
    // Subtracting the position before undoing the rotation gives camera axes; the object's scale
    // plays no part.
    const Vector3 local = t.Rotation().Inverse() * (world - t.Position());
    float halfHeight = orthographicSize;
    float depthScale = 1.0f;
    if (!orthographic) {
        // With a 60 degree view, local (0, 1, 2) has halfHeight of about 0.577, so y is 0.5 + 0.5
        // / 1.155, about 0.93.
        halfHeight = std::tan(fieldOfView * 0.5f * mathf::Deg2Rad);
        depthScale = SafeDepth(local.z);
    }
    const float halfWidth = halfHeight * Aspect();
    return {0.5f + 0.5f * local.x / (halfWidth * depthScale), 0.5f + 0.5f * local.y / (halfHeight * depthScale),
            local.z};
}

Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    const Transform& t = GetTransform();
    float halfHeight = orthographicSize;
    float depthScale = 1.0f;
    if (!orthographic) {
        halfHeight = std::tan(fieldOfView * 0.5f * mathf::Deg2Rad);
        // In perspective a z of 0 collapses every x and y onto the camera's position.
        depthScale = viewport.z;
    }
    const float halfWidth = halfHeight * Aspect();
    const Vector3 local{(viewport.x * 2.0f - 1.0f) * halfWidth * depthScale,
                        (viewport.y * 2.0f - 1.0f) * halfHeight * depthScale, viewport.z};
    return t.Position() + t.Rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(PixelWidth()), viewport.y * static_cast<float>(PixelHeight()), viewport.z};
}

Vector3 Camera::ScreenToViewportPoint(Vector3 screen) const {
    // At least 1, so an empty screen cannot cause a division by zero.
    const float w = static_cast<float>(std::max(PixelWidth(), 1));
    const float h = static_cast<float>(std::max(PixelHeight(), 1));
    return {screen.x / w, screen.y / h, screen.z};
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }

Ray Camera::ViewportPointToRay(Vector3 viewport) const {
    const Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    // Orthographic rays are all parallel; perspective rays fan out from the camera's position.
    const Vector3 direction = orthographic ? GetTransform().Forward() : origin - GetTransform().Position();
    return Ray(origin, direction);
}

Ray Camera::ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

void Camera::OnEnable() { EnabledCameras().push_back(this); }

void Camera::OnDisable() {
    auto& cameras = EnabledCameras();
    cameras.erase(std::remove(cameras.begin(), cameras.end(), this), cameras.end());
}

Camera* Camera::Main() {
    const World* world = World::Current();
    for (Camera* camera : EnabledCameras()) {
        if (&camera->GetWorld() == world && camera->GetGameObject().CompareTag(MainCameraTag)) return camera;
    }
    return nullptr;
}

std::vector<Camera*> Camera::AllCameras() {
    std::vector<Camera*> cameras;
    const World* world = World::Current();
    for (Camera* camera : EnabledCameras()) {
        if (&camera->GetWorld() == world) cameras.push_back(camera);
    }
    return cameras;
}

}  // namespace engine
