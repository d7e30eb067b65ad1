#pragma once
// Holds an object between its parent and a target by a weight: 0 at the parent's pose, 1 at the
// target's, blended per axis in between (positions, and Euler angles component by component).

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class TW_ParentConstraint final : public engine::Component {
public:
    bool isEnabled = true;
    float weight = 0.0f;  // clamped to [0, 1]
    engine::Handle<engine::GameObject> targetParent;
    engine::Handle<engine::GameObject> parent;  // own parent when empty
    engine::Handle<engine::GameObject> t;       // own object when empty
    engine::Vector3 targetPos{};
    engine::Vector3 targetRot{};

    void Update() override;
};
