#pragma once
// The camera of the user interface: the object tagged "UICamera", found once and remembered.

#include <string_view>

#include "engine/core/GameObject.h"

class CameraExtension final {
public:
    static constexpr std::string_view UICameraTag = "UICamera";
    static constexpr std::string_view MainCameraTag = "MainCamera";

    // The remembered UI camera while it lives; else the object tagged "UICamera" in the loaded scenes,
    // remembered from then on. With none, the warning "Camera tagged 'UICamera' does not exist, tag UI
    // Camera correctly. Returning Main Camera instead." and the scene's main camera (tagged "MainCamera"),
    // which is not remembered; null when there is neither or no world.
    [[nodiscard]] static engine::GameObject* GetUICamera();
};
