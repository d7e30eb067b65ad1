/*
 * Collects the totem records once, at construction, so later registry changes do not reach the
 * list. A spawn request passes through SpawnCommand to Spawn, which needs both a held totem and a
 * successful placement to use one up.
 */
#include "game/screens/BarracksTotemsViewModel.h"

#include <fmt/format.h>

#include "game/core/Logger.h"

BarracksTotemsViewModel::BarracksTotemsViewModel(const std::shared_ptr<IGameResourcesDataRegistry>& resources,
                                                 std::shared_ptr<IGameResourcesInventory> inventory,
                                                 std::shared_ptr<ITotemPlacer> placer)
    : _inventory(std::move(inventory)), _placer(std::move(placer)) {
    for (const auto& record : resources->ResourcesDataRegistry()) {
        if (auto totem = std::dynamic_pointer_cast<const TotemsResourceData>(record)) _totems.Add(std::move(totem));
    }
    Add(SpawnCommand.Subscribe([this](const std::shared_ptr<const TotemsResourceData>& totem) { Spawn(totem); }));
}

void BarracksTotemsViewModel::Spawn(const std::shared_ptr<const TotemsResourceData>& totem) {
    if (!totem) return;
    if (!_inventory->RemoveResources(*totem, 1)) {
        Logger::DebugLogError(*this, fmt::format("Not enough resources to place totem {}", totem->Id()));
        return;
    }
    // The placer is an optional dependency, so a null one counts as a failed placement and falls
    // through to the refund below, like a false answer.
    if (_placer && _placer->PlaceTotem(totem->TotemUnitId())) return;
    Logger::DebugLogError(*this, fmt::format("Totem {} could not be placed; it goes back to the stock", totem->Id()));
    _inventory->AddResources(*totem, 1, GameResourceReceiptSource::Unknown);
}
