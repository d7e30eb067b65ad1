#pragma once
// Switching a unit type's perk effect objects; every call does nothing for an empty handle.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

// Off and on again, so that the effect starts over.
void RestartEffect(const engine::Handle<engine::GameObject>& effect);
void SetEffectActive(const engine::Handle<engine::GameObject>& effect, bool active);
