/*
 * Hangs the object under its target once, on Awake; without a live target it keeps its present
 * parent.
 */
#include "game/fx/ChildToTransform.h"

#include "engine/core/GameObject.h"

void ChildToTransform::Awake() {
    engine::GameObject* target = targetParent.Get();
    if (target == nullptr) return;
    GetTransform().SetParent(&target->GetTransform(), maintainOffset);
    if (!maintainOffset) GetTransform().localPosition = engine::Vector3::Zero();
}
