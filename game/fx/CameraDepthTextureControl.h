#pragma once
// Makes the camera beside it render the depth texture its effects need, when enabled.

#include "engine/core/Component.h"
#include "engine/core/render/Camera.h"

class CameraDepthTextureControl final : public engine::Component {
public:
    CameraDepthTextureControl() { SkipFrameCallbacks(); }

    engine::DepthTextureMode depthTextureMode = engine::DepthTextureMode::None;

    void OnEnable() override {
        if (auto* camera = GetComponent<engine::Camera>()) camera->depthTextureMode = depthTextureMode;
    }
};
