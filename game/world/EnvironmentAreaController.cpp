/*
 * Shifts the ground material's overlay texture by an offset chosen separately for each axis.
 */
#include "game/world/EnvironmentAreaController.h"

#include <memory>

#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"

void EnvironmentAreaController::SetGroundMatEven(bool xEven, bool yEven) {
    // With the default offsets, an even x and an odd y give (0, 0.083333).
    const engine::Vector2 offset{xEven ? groundOffsetEven.x : groundOffsetOdd.x,
                                 yEven ? groundOffsetEven.y : groundOffsetOdd.y};
    engine::Renderer* ground = groundRenderer.Get();
    if (ground == nullptr) return;
    if (std::shared_ptr<engine::Material> material = ground->GetMaterial()) {
        material->SetTextureOffset(OverlayTextureProperty, offset);
    }
}
