#pragma once
// Owned units and formation; a stand-in until the army lands. Which unit types are unlocked is plain
// settable state here.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/render/Material.h"
#include "game/core/HandlerList.h"
#include "game/core/StandIn.h"

class ArmyManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    [[nodiscard]] bool AnimalUnlocked(int animalID) const { return _unlocked.contains(animalID); }
    void SetAnimalUnlocked(int animalID, bool unlocked = true) {
        if (unlocked) {
            _unlocked.insert(animalID);
        } else {
            _unlocked.erase(animalID);
        }
    }

    // The new unit's army id.
    int AddToArmy(int id, int rank, bool addToNewAnimals, bool addToMissionProgress, bool tryAddToPool) {
        Record("AddToArmy " + std::to_string(id) + " " + std::to_string(rank) + " " + Flag(addToNewAnimals) + " " +
               Flag(addToMissionProgress) + " " + Flag(tryAddToPool));
        return _nextArmyId++;
    }

    // The body material of the player's units of a rank; null when the army has none for it.
    [[nodiscard]] std::shared_ptr<engine::Material> GetMaterialForRank(int rank) const {
        auto it = _rankMaterials.find(rank);
        return it != _rankMaterials.end() ? it->second : nullptr;
    }
    void SetMaterialForRank(int rank, std::shared_ptr<engine::Material> material) {
        _rankMaterials[rank] = std::move(material);
    }

private:
    static std::string Flag(bool value) { return value ? "true" : "false"; }
    std::set<int> _unlocked;
    int _nextArmyId = 0;
    std::map<int, std::shared_ptr<engine::Material>> _rankMaterials;

    // --- added for battle flow ---
public:
    // Raised with the army id after a unit is added to or removed from the army.
    HandlerList<int> OnAddedToArmy;
    HandlerList<int> OnRemovedFromArmy;
    void UnlockAnimal(int id) {
        Record("UnlockAnimal " + std::to_string(id));
        _unlocked.insert(id);
    }
    void RemoveFromFormationAllTotems() { Record("RemoveFromFormationAllTotems"); }
    // The number of pairs merged.
    int MergeAllAnimals() {
        Record("MergeAllAnimals");
        return 0;
    }
    // The owned unit's rank; none when the army does not hold that army id for the type.
    [[nodiscard]] std::optional<int> GetUnit(int armyID, int id) const {
        auto it = ownedUnits.find({id, armyID});
        if (it == ownedUnits.end()) return std::nullopt;
        return it->second;
    }
    std::map<std::pair<int, int>, int> ownedUnits;  // (unit id, army id) -> rank
};
