#pragma once
// The radius visual on a totem's mesh: shown once the totem's definition is bound, scaled to its reach.

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"

class ITotemData;

class TotemVisualizer final : public engine::Component {
public:
    TotemVisualizer() { SkipFrameCallbacks(); }

    engine::Handle<engine::GameObject> _fxObj;
    engine::Handle<engine::GameObject> _radiusEffect;

    // Turns the effect object on and scales the radius effect to (radius, radius, 0).
    void BindData(const ITotemData& data);
};
