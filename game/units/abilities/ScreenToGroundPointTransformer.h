#pragma once
// Maps a point of the screen to the battlefield's ground (the plane y = 0) through the camera that looks
// at the battlefield.

#include <functional>
#include <tuple>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

class ScreenToGroundPointTransformer final {
public:
    using Interfaces = std::tuple<>;
    using CameraFinder = std::function<engine::Camera*()>;

    // The finder names the battlefield's camera; by default the main camera. It is asked on first use and
    // again whenever the camera it gave is gone.
    explicit ScreenToGroundPointTransformer(CameraFinder findCamera = {});

    // The ground point under the screen point (pixels); the zero vector after the line "No ground" when
    // the ray runs parallel to the ground or meets it behind the camera, or when there is no camera.
    [[nodiscard]] engine::Vector3 Transform(engine::Vector2 screenPoint);
    [[nodiscard]] engine::Vector3 Transform(float x, float y) { return Transform(engine::Vector2{x, y}); }

private:
    CameraFinder _findCamera;
    engine::Handle<engine::Camera> _camera;
};
