/*
 * Finds or adds the component, so repeated calls for one object share one list.
 */
#include "game/units/buffs/visuals/DisposeOnDestroy.h"

#include "engine/core/GameObject.h"

DisposeOnDestroy& DisposeOnDestroy::Of(engine::GameObject& object) {
    if (auto* existing = object.GetComponent<DisposeOnDestroy>()) return *existing;
    return *object.AddComponent<DisposeOnDestroy>();
}
