#include "game/battle/UnitPrefabContainer.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/physics/Collider.h"
#include "game/units/Unit.h"

void UnitPrefabContainer::Initialise(int id, bool boss) {
    _id = id;
    isBoss = boss;
    for (const auto& handle : animals) {
        if (Unit* unit = handle.Get()) unit->InitialiseAnimal(id, *this);
    }
}

void UnitPrefabContainer::Reset(bool player, int newRank, int newArmyID, UnitBehaviour behaviour) {
    _rank = isBoss ? 5 : std::max(1, newRank);
    _armyID = newArmyID;
    _isPlayer = player;
    const std::size_t scaleIndex =
        std::min(static_cast<std::size_t>(_rank - 1), animalScalesFloat.empty() ? 0 : animalScalesFloat.size() - 1);
    for (const auto& handle : animals) {
        Unit* unit = handle.Get();
        if (unit == nullptr) continue;
        unit->GetGameObject().SetActive(true);
        unit->ResetAnimal(player, behaviour);
        if (!animalScalesFloat.empty()) {
            const float s = animalScalesFloat[scaleIndex];
            unit->SetScale({s, s, s});
        }
        unit->UpdateMaterial();
    }
    if (engine::Collider* grid = gridCollider.Get()) grid->SetEnabled(true);
}

void UnitPrefabContainer::DisableGridCollider() {
    if (engine::Collider* grid = gridCollider.Get()) grid->SetEnabled(false);
}

void UnitPrefabContainer::CheckToDisable() {
    const bool allDead = std::all_of(animals.begin(), animals.end(), [](const engine::Handle<Unit>& h) {
        const Unit* unit = h.Get();
        return unit == nullptr || unit->Dead;
    });
    if (allDead) GetGameObject().SetActive(false);
}

Unit* UnitPrefabContainer::GetAnimalScript() const { return animals.empty() ? nullptr : animals.front().Get(); }

std::vector<Unit*> UnitPrefabContainer::GetAnimals() const {
    std::vector<Unit*> result;
    for (const auto& handle : animals) {
        if (Unit* unit = handle.Get()) result.push_back(unit);
    }
    return result;
}

// --- added for timed, charge and burrowing perks ---

void UnitPrefabContainer::UseGroupSpecial(float minTime) {
    const double now = engine::Time::TimeSinceStartPrecise();
    if (now - _lastGroupSpecial < static_cast<double>(minTime)) return;
    _lastGroupSpecial = now;
    // A special may change the squad (a death); walk a copy.
    for (Unit* unit : GetAnimals()) {
        if (!unit->Dead) unit->UseSpecial();
    }
}

// --- added for army ---
void UnitPrefabContainer::RemoveFromGrid(bool selfDestruct, bool addIfTotems) {
    (void)addIfTotems;
    ++_removedFromGrid;
    if (selfDestruct) GetGameObject().SetActive(false);
}

void UnitPrefabContainer::Upgrade(int newRank, bool playSound) {
    (void)playSound;
    Reset(_isPlayer, newRank, _armyID, UnitBehaviour::Default);
}
