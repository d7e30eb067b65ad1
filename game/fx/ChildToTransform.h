#pragma once
// Moves its object under another parent when it is created: keeping its world pose (maintainOffset) or
// placed at the new parent's origin.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class ChildToTransform final : public engine::Component {
public:
    ChildToTransform() { SkipFrameCallbacks(); }

    bool maintainOffset = false;
    engine::Handle<engine::GameObject> targetParent;

    void Awake() override;
};
