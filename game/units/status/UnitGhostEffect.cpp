/*
 * Swaps the unit's body materials for the ghost material and back. SetState acts only on a change
 * and lets Tick idle while the look is off; SwitchOn remembers the renderers with their materials,
 * and SwitchOff restores from that memory. Tick compares the unit's mesh with the remembered one
 * and runs SwitchOn again when they differ.
 */
#include "game/units/status/UnitGhostEffect.h"

#include <algorithm>
#include <cstddef>

#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"
#include "game/units/Unit.h"
#include "game/units/UnitMeshContainer.h"

UnitGhostEffect::UnitGhostEffect(std::shared_ptr<IUnitGhostEffectConfig> config, std::shared_ptr<Unit> unit)
    : _config(std::move(config)), _unit(unit.get()) {
    SetTickIdle(true);  // the look is off: there is no mesh to follow
}

void UnitGhostEffect::SetState(bool active) {
    if (_active == active) return;
    _active = active;
    SetTickIdle(!active);
    if (active) {
        SwitchOn();
    } else {
        SwitchOff();
    }
}

void UnitGhostEffect::Tick() {
    if (!_active) return;
    const Unit* unit = _unit.Get();
    UnitMeshContainer* mesh = unit != nullptr ? unit->MeshContainer() : nullptr;
    if (mesh == nullptr || mesh == _mesh.Get()) return;
    SwitchOn();
}

void UnitGhostEffect::SwitchOn() {
    const Unit* unit = _unit.Get();
    UnitMeshContainer* mesh = unit != nullptr ? unit->MeshContainer() : nullptr;
    // Without a mesh the look still counts as on, and Tick tries again once a new mesh appears.
    if (mesh == nullptr) return;
    _mesh = mesh;
    // The materials are all remembered before the first is replaced, so a renderer listed twice
    // does not have the ghost remembered as its own.
    _renderers.clear();
    for (const auto& handle : mesh->materialTargets) {
        if (engine::Renderer* renderer = handle.Get()) _renderers.emplace_back(renderer, renderer->SharedMaterials());
    }
    const std::shared_ptr<engine::Material> ghost = _config != nullptr ? _config->GhostMaterial() : nullptr;
    // The mesh is already noted, so a missing ghost material does not make Tick repeat this every
    // frame.
    if (ghost == nullptr) return;
    for (const auto& [handle, materials] : _renderers) {
        engine::Renderer* renderer = handle.Get();
        if (renderer == nullptr) continue;
        const std::size_t slots = std::max<std::size_t>(1, materials.size());
        renderer->SetSharedMaterials(std::vector<std::shared_ptr<engine::Material>>(slots, ghost));
    }
}

void UnitGhostEffect::SwitchOff() {
    for (const auto& [handle, materials] : _renderers) {
        engine::Renderer* renderer = handle.Get();
        if (renderer == nullptr || renderer->SharedMaterial() == nullptr || materials.empty()) continue;
        renderer->SetSharedMaterials(materials);
    }
}
