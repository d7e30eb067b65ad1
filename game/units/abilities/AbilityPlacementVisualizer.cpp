/*
 * Turns the placement view model's events into the life of one visual: Start creates it, position
 * changes move it, and Finish sets its last state and lets go of it. The handle to the current
 * visual is the only state that links these steps; when it reads null, moves and finishes do
 * nothing and a new start is accepted.
 */
#include "game/units/abilities/AbilityPlacementVisualizer.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"
#include "game/screens/AbilityResourcePlacementViewModel.h"
#include "game/units/abilities/ArealAbilityInfo.h"
#include "game/units/abilities/ScreenToGroundPointTransformer.h"

AbilityPlacementVisualizer::AbilityPlacementVisualizer(
    std::shared_ptr<IAbilitiesRegistry> registry, std::shared_ptr<ScreenToGroundPointTransformer> screenToGround,
    const std::shared_ptr<AbilityResourcePlacementViewModel>& placement)
    : _registry(std::move(registry)), _screenToGround(std::move(screenToGround)) {
    Add(placement->StartCommand.Subscribe([this](const std::shared_ptr<const AbilityResourceData>& resource) {
        if (resource) Start(resource->AbilityId());
    }));
    // Skip(1) drops the first value, so that only a later change of position moves the visual.
    Add(placement->PlacementScreenPosition.AsObservable().Skip(1).Subscribe([this](engine::Vector2 screenPoint) {
        if (ArealAbilityVFX* vfx = _currentVfx.Get()) {
            vfx->GetTransform().SetPosition(_screenToGround->Transform(screenPoint));
        }
    }));
    Add(placement->ConfirmCommand.Subscribe([this](engine::rx::Unit) { Finish(ArealAbilityVFX::State::Cast); }));
    Add(placement->CancelCommand.Subscribe([this](engine::rx::Unit) { Finish(ArealAbilityVFX::State::None); }));
}

AbilityPlacementVisualizer::~AbilityPlacementVisualizer() { Dispose(); }

// The guard makes a second call harmless, as when the destructor follows an explicit Dispose. A
// visual already released by Finish is not touched here and goes by its own delay.
void AbilityPlacementVisualizer::Dispose() {
    if (IsDisposed()) return;
    if (ArealAbilityVFX* vfx = _currentVfx.Get()) engine::World::Destroy(&vfx->GetGameObject());
    _currentVfx = nullptr;
    DisposableObject::Dispose();
}

void AbilityPlacementVisualizer::Start(const std::string& abilityId) {
    if (_currentVfx.Get() != nullptr) {
        Logger::DebugLogError(*this, "Trying to create ghost while another one is active", true);
        return;
    }
    const ArealAbilityInfo* ability = _registry->GetById(abilityId);
    engine::World* world = engine::World::Current();
    if (ability == nullptr || !ability->VfxPrefab || world == nullptr) {
        Logger::DebugLogError(*this, fmt::format("No visual for ability {}", abilityId));
        return;
    }
    engine::GameObject* object = world->Instantiate(*ability->VfxPrefab);
    ArealAbilityVFX* vfx = object != nullptr ? object->GetComponent<ArealAbilityVFX>() : nullptr;
    if (vfx == nullptr) {
        Logger::DebugLogError(*this, fmt::format("The visual of ability {} has no ArealAbilityVFX", abilityId));
        // The object already exists in the world at this point, so it is destroyed here; no handle
        // to it is kept that could do so later.
        if (object != nullptr) engine::World::Destroy(object);
        return;
    }
    vfx->SetRadius(ability->Radius);
    vfx->SetState(ArealAbilityVFX::State::Placement);
    _currentVfx = vfx;
}

void AbilityPlacementVisualizer::Finish(ArealAbilityVFX::State state) {
    ArealAbilityVFX* vfx = _currentVfx.Get();
    if (vfx == nullptr) return;
    vfx->SetState(state);
    vfx->DestroyAfter(RemoveDelaySeconds);
    // Cleared at once and not after the delay, so a new drag can start while the old visual still
    // plays, and later position changes no longer move the old one.
    _currentVfx = nullptr;
}
