#pragma once
// Owned units and formation; a stand-in until the army lands. Which unit types are unlocked is plain
// settable state here.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/render/Material.h"
#include "game/battle/GridType.h"
#include "game/battle/UnitLoccationContainer.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/OrderedMap.h"
#include "game/core/StandIn.h"

// --- added for field ---
// One owned unit, as far as the battlefield reads it.
struct UnitContainer {
    int unitRank = 0;
    int armyID = 0;
    int craftingPower = 0;
};
// --- end of the part added for field ---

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

    // --- added for field ---
public:
    // The formation, the new-unit queue and the owned units as plain settable state; the calls the
    // battlefield makes are recorded ("ModifyAvailable 7 2 true", "AddToFormation 2", ...).
    std::vector<UnitLoccationContainer> currentFormation;
    std::vector<int> newAnimalQueue;
    std::map<int, std::vector<UnitContainer>> army;  // unit id -> owned units
    // What RemoveUnplaceableFromFormation finds unplaceable; the army works it out from the footprints.
    std::vector<UnitLoccationContainer> unplaceableRecords;

    [[nodiscard]] std::vector<UnitLoccationContainer> CurrentFormation() const { return currentFormation; }
    void ValidateArmy() { Record("ValidateArmy"); }
    void AddToFormation(const UnitPrefabContainer& squad) {
        const UnitLoccationContainer* record = squad.UnitLoccationContainer();
        if (record == nullptr) return;
        Record("AddToFormation " + std::to_string(record->armyID));
        for (const UnitLoccationContainer& kept : currentFormation) {
            if (kept.armyID == record->armyID && record->armyID != -1) return;
        }
        currentFormation.push_back(*record);
    }
    void RemoveFromFormation(const UnitPrefabContainer& squad) {
        const UnitLoccationContainer* record = squad.UnitLoccationContainer();
        if (record == nullptr) return;
        Record("RemoveFromFormation " + std::to_string(record->armyID));
        for (auto it = currentFormation.begin(); it != currentFormation.end(); ++it) {
            if (*it == *record) {
                currentFormation.erase(it);
                return;
            }
        }
    }
    std::vector<UnitLoccationContainer> RemoveUnplaceableFromFormation(GridType gridType, int columns, int rows) {
        Record("RemoveUnplaceableFromFormation " + std::string(engine::EnumName(gridType)) + " " +
               std::to_string(columns) + " " + std::to_string(rows));
        std::vector<UnitLoccationContainer> dropped;
        for (const UnitLoccationContainer& record : unplaceableRecords) {
            if (record.GridType != gridType) continue;
            for (auto it = currentFormation.begin(); it != currentFormation.end(); ++it) {
                if (*it == record) {
                    currentFormation.erase(it);
                    break;
                }
            }
            dropped.push_back(record);
        }
        return dropped;
    }
    void ModifyAvailable(int id, int armyID, bool inUse) {
        Record("ModifyAvailable " + std::to_string(id) + " " + std::to_string(armyID) + " " + Flag(inUse));
    }
    [[nodiscard]] OrderedMap<int, int> GetAnimalsNeededInFormation() const {
        OrderedMap<int, int> needed;
        for (const UnitLoccationContainer& record : currentFormation) ++needed[record.unitID];
        return needed;
    }
    [[nodiscard]] std::vector<int> GetNewAnimalQueue() const { return newAnimalQueue; }
    void ClearNewAnimalQueue() {
        Record("ClearNewAnimalQueue");
        newAnimalQueue.clear();
    }
    [[nodiscard]] bool TryGetAnimalIDAndUnit(int armyID, int& animalId, UnitContainer& unit) const {
        for (const auto& [id, units] : army) {
            for (const UnitContainer& owned : units) {
                if (owned.armyID != armyID) continue;
                animalId = id;
                unit = owned;
                return true;
            }
        }
        animalId = -1;
        unit = {};
        return false;
    }
    // --- end of the part added for field ---
};
