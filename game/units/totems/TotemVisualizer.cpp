/*
 * Shows a totem's reach by writing its radius into a transform's scale, passing over whichever
 * object is not set.
 */
#include "game/units/totems/TotemVisualizer.h"

#include "game/units/totems/TotemData.h"

void TotemVisualizer::BindData(const ITotemData& data) {
    if (engine::GameObject* fx = _fxObj.Get()) fx->SetActive(true);
    if (engine::GameObject* radius = _radiusEffect.Get()) {
        radius->GetTransform().localScale = {data.Radius(), data.Radius(), 0.0f};
    }
}
