/*
 * Turns the placement commands into a cast paid for from the inventory, and gathers the abilities
 * the battle screen lists. StartCommand stores the dragged resource, and ConfirmCommand then
 * spends one of it and casts at the current finger position.
 */
#include "game/screens/AbilityResourcePlacementViewModel.h"

#include <fmt/format.h>

#include "game/core/Logger.h"
#include "game/units/abilities/ArealAbilityCaster.h"
#include "game/units/abilities/ArealAbilityInfo.h"
#include "game/units/abilities/ScreenToGroundPointTransformer.h"

AbilityResourcePlacementViewModel::AbilityResourcePlacementViewModel(
    std::shared_ptr<IGameResourcesInventory> inventory, std::shared_ptr<ArealAbilityCaster> caster,
    std::shared_ptr<ScreenToGroundPointTransformer> screenToGround, std::shared_ptr<IAbilitiesRegistry> abilities)
    : _inventory(std::move(inventory)),
      _caster(std::move(caster)),
      _screenToGround(std::move(screenToGround)),
      _abilities(std::move(abilities)) {
    Add(StartCommand.Subscribe(
        [this](const std::shared_ptr<const AbilityResourceData>& resource) { _started = resource; }));
    Add(ConfirmCommand.Subscribe([this](engine::rx::Unit) { Confirm(); }));
}

void AbilityResourcePlacementViewModel::Confirm() {
    // The local copy keeps the resource alive through the calls below, even if `_started` is
    // replaced meanwhile. It is null when no drag has begun, and confirming then does nothing.
    const std::shared_ptr<const AbilityResourceData> resource = _started;
    if (!resource) return;
    // Payment comes before the cast, so a failed removal casts nothing. Each later exit without a
    // cast has to give the unit back.
    if (!_inventory->RemoveResources(*resource, 1)) {
        Logger::DebugLogError(*this, fmt::format("Not enough resources to cast ability {}", resource->Id()));
        return;
    }
    const ArealAbilityInfo* ability = _abilities->GetById(resource->AbilityId());
    if (ability == nullptr) {
        // Nothing to cast: the resource goes back rather than being lost.
        Logger::DebugLogError(*this, fmt::format("No ability {} for resource {}", resource->AbilityId(), resource->Id()));
        _inventory->AddResources(*resource, 1, GameResourceReceiptSource::Unknown);
        return;
    }
    // The screen point is read only now, so the cast lands where the finger was last reported.
    _caster->Cast(*ability, _screenToGround->Transform(PlacementScreenPosition.Value()));
}

BattleAbilitiesViewModel::BattleAbilitiesViewModel(const std::shared_ptr<IGameResourcesDataRegistry>& resources,
                                                   std::shared_ptr<IGameResourcesInventory> inventory,
                                                   std::shared_ptr<AbilityResourcePlacementViewModel> placement)
    : _inventory(std::move(inventory)), _placement(std::move(placement)) {
    // The list is filled once, here; records that are not ability resources fail the cast and are
    // left out.
    for (const auto& record : resources->ResourcesDataRegistry()) {
        auto ability = std::dynamic_pointer_cast<const AbilityResourceData>(record);
        if (ability) _abilities.Add(std::move(ability));
    }
}
