/*
 * Copies a target's position and rotation onto its own object. The target is held through its game
 * object's handle, not a raw transform pointer, so once it is gone Follow leaves the object where
 * it is.
 */
#include "game/fx/FxTransformFollow.h"

#include "engine/core/GameObject.h"

void FxTransformFollow::SetTarget(engine::Transform* target) {
    _followTarget = target != nullptr ? &target->GetGameObject() : nullptr;
}

engine::Transform* FxTransformFollow::FollowTarget() const {
    engine::GameObject* target = _followTarget.Get();
    return target != nullptr ? &target->GetTransform() : nullptr;
}

void FxTransformFollow::Follow() {
    const engine::Transform* target = FollowTarget();
    if (target == nullptr) return;
    position = target->Position();
    rotation = target->Rotation();
    engine::Transform& own = GetTransform();
    own.SetPosition(position);
    own.SetRotation(rotation);
}
