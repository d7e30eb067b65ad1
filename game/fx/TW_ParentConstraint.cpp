/*
 * Blends an object's world pose each frame between two others, after filling in handles left
 * empty.
 */
#include "game/fx/TW_ParentConstraint.h"

#include "engine/core/GameObject.h"

void TW_ParentConstraint::Update() {
    if (!isEnabled) return;
    if (t.Get() == nullptr) t = &GetGameObject();
    if (parent.Get() == nullptr) parent = GetGameObject().Parent();
    engine::GameObject* target = targetParent.Get();
    engine::GameObject* from = parent.Get();
    engine::GameObject* moved = t.Get();
    // targetParent has no fallback, so without one the object stays where it is.
    if (target == nullptr || from == nullptr || moved == nullptr) return;

    const float w = engine::mathf::Clamp01(weight);
    const engine::Vector3 fromPos = from->GetTransform().Position();
    const engine::Vector3 fromRot = from->GetTransform().Rotation().EulerAngles();
    targetPos = fromPos + (target->GetTransform().Position() - fromPos) * w;
    // With weight 0.25, a yaw of 0 and a target yaw of 40 give 10.
    targetRot = fromRot + (target->GetTransform().Rotation().EulerAngles() - fromRot) * w;
    moved->GetTransform().SetPosition(targetPos);
    moved->GetTransform().SetRotation(engine::Quaternion::Euler(targetRot));
}
