/*
 * Sends a ray from the camera through the screen point and intersects it with the ground plane,
 * keeping the camera between calls.
 */
#include "game/units/abilities/ScreenToGroundPointTransformer.h"

#include <utility>

#include "engine/core/physics/Plane.h"
#include "engine/core/render/Camera.h"
#include "game/core/Logger.h"

// An empty finder is replaced here, so Transform can call _findCamera untested; calling an empty
// std::function throws.
ScreenToGroundPointTransformer::ScreenToGroundPointTransformer(CameraFinder findCamera)
    : _findCamera(findCamera ? std::move(findCamera) : CameraFinder([] { return engine::Camera::Main(); })) {}

engine::Vector3 ScreenToGroundPointTransformer::Transform(engine::Vector2 screenPoint) {
    // While the kept camera lives, the finder is not asked again, even if it would now name
    // another.
    if (_camera.Get() == nullptr) _camera = _findCamera();
    const engine::Camera* camera = _camera.Get();
    if (camera != nullptr) {
        const engine::Ray ray = camera->ScreenPointToRay({screenPoint.x, screenPoint.y, 0.0f});
        const engine::Plane ground(engine::Vector3::Up(), engine::Vector3{});
        float distance = 0.0f;
        if (ground.Raycast(ray, distance)) return ray.GetPoint(distance);
    }
    Logger::DebugLog(*this, "No ground");
    return {};
}
