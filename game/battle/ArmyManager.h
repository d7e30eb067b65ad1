#pragma once
// The player's owned units (the army), the saved formation of squads on the player and totem grids, the
// queue of new units waiting to be placed, and the list of army ids. It unlocks unit types, adds, merges
// and sells units, and answers availability questions with the unit-state service. It owns the saved
// values ArmyInventory, CurrentFormation, NewAnimalQueue and LargestAnimalRankAchieved (forms in
// ArmySaveData.h and UnitLoccationContainer.h); the army object is the one the save store holds,
// changed in place and handed back with every save.
//
// Saved values may come from a cloud restore or an import: Initialise keeps only units and records with
// a rank of 1 to 10, a unit type the catalogue knows and an army id not seen before, logging each one it
// leaves out.
//
// It keeps the recorded-calls base of the stand-in it replaced (start-up and additions are recorded, as
// "Initialise" and "AddToArmy 2 1 true false true"), because the boot and fast-forward tests read them.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/render/Material.h"
#include "game/battle/ArmySaveData.h"
#include "game/battle/GridType.h"
#include "game/battle/IUnitStateManager.h"
#include "game/battle/UnitContainer.h"
#include "game/battle/UnitLoccationContainer.h"
#include "game/core/HandlerList.h"
#include "game/core/OrderedMap.h"
#include "game/core/StandIn.h"
#include "game/units/CurrencyAndType.h"

class AnimalPool;
class AnimalsContainer;
class ISaveManager;
class UnitEnvironment;
class UnitPrefabContainer;

class ArmyManager final : public StandInManager {
public:
    // Raised with the army id after a unit joined or left the army.
    HandlerList<int> OnAddedToArmy;
    HandlerList<int> OnRemovedFromArmy;
    // Raised with the unit type and rank when a merge reaches a rank of that type for the first time:
    // the toy preview shows the new rank.
    HandlerList<int, int> OnFirstMergeToRank;

    // --- editor values ---
    // The first army and its formation for a new player; army ids 0, 1, 2, ... in entry order.
    // A new player's army and its formation (the game scene reads it from StartingArmyPath).
    std::vector<UnitLoccationContainer> startingArmy;
    static constexpr std::string_view StartingArmyPath = "Battle/StartingArmy";
    // The records of a starting-army file; none, after an error line, when it cannot be read.
    [[nodiscard]] static std::vector<UnitLoccationContainer> LoadStartingArmy(std::string_view path = StartingArmyPath);
    // Unit materials by rank from materialUpgradeStart on.
    std::vector<std::shared_ptr<engine::Material>> levelUpgradeMaterials;
    int materialUpgradeStart = 0;
    int pfxUpgradeLevel = 0;
    [[nodiscard]] int PfxUpgradeLevel() const { return pfxUpgradeLevel; }

    // --- what it reaches ---
    // The managers and the save store; the registry's when null.
    std::shared_ptr<const UnitEnvironment> environment;
    // The squad pool; the one on the registry's object when unset.
    engine::Handle<::AnimalPool> animalPool;
    // The developer-status check that UnlockAllAnimals needs; without one it refuses.
    std::function<bool()> developerStatusGuard;

    // The unit-state service, given by the scene's container. Without one, the scene container's binding
    // is used when there is one; with none at all every unit counts as free.
    void Construct(std::shared_ptr<IUnitStateManager> unitStateManager);

    // Reads the army, the formation and the queue (a new player gets the starting army); safe to call
    // again, which reads everything afresh.
    void Initialise();
    [[nodiscard]] bool IsInitialized() const { return _isInitialized; }

    // --- army ---
    void UnlockAnimal(int id);
    [[nodiscard]] bool AnimalUnlocked(int animalID) const { return _army->units.contains(animalID); }
    // Developer tools only: adds a rank-1 unit of every unit type the catalogue uses.
    void UnlockAllAnimals();
    // Unlocks (with no units) or locks a type in memory only, for tools and tests; locking drops the
    // type's units.
    void SetAnimalUnlocked(int animalID, bool unlocked = true);
    // Adds a unit and returns its army id. An id the catalogue lacks, or a totem's, adds a Caveman.
    int AddToArmy(int id, int rank, bool addToNewAnimals, bool addToMissionProgress, bool tryAddToPool);
    void RemoveFromArmy(int animalID, int armyID);
    // Sells for the given price, or for the catalogue's price of the unit's rank.
    void SellAnimal(int animalID, int armyID, std::optional<CurrencyAndType> sellValue = std::nullopt);

    // --- merging (both indices are army ids) ---
    // The base unit after the merge: one rank higher, or unchanged when the merge is refused.
    UnitContainer MergeAnimals(int animalID, int baseArmyID, int mergingArmyID, bool fromMergeAll);
    [[nodiscard]] bool AnimalsCanMerge(int animalID, int baseIndex, int mergingIndex) const;
    [[nodiscard]] std::vector<MergeableAnimalsData> GetMergeableAnimalSets() const;
    [[nodiscard]] int GetMergeableCount() const { return static_cast<int>(GetMergeableAnimalSets().size()); }
    // Merges every mergeable pair once; the number of pairs found.
    int MergeAllAnimals();
    // True when the type has reached the rank before; otherwise records it (saved) and answers false.
    bool HasMergedUpToThisAnimalBefore(int animalId, int animalRank);

    // --- queries ---
    // -1 with an error line for a type that is not unlocked.
    [[nodiscard]] int GetAmountOwned(int id) const;
    [[nodiscard]] int GetAmountAvailable(int id) const;
    [[nodiscard]] int AmountInBarracks() const;
    [[nodiscard]] std::optional<std::vector<UnitContainer>> GetUnits(int id) const;
    [[nodiscard]] std::vector<UnitContainer> GetAllUnits() const;
    [[nodiscard]] std::vector<int> GetAllAnimalIDsInArmy() const;
    // Type id -> unit count for every unlocked type, zero included.
    [[nodiscard]] OrderedMap<int, int> GetAnimalsNeeded() const;
    // Type id -> number of formation records of that type.
    [[nodiscard]] OrderedMap<int, int> GetAnimalsNeededInFormation() const;
    [[nodiscard]] std::optional<UnitContainer> GetUnit(int armyID, int id) const;
    // The first type (in the army's order) that owns the army id, and the unit; else false, -1 and an
    // empty unit.
    [[nodiscard]] bool TryGetAnimalIDAndUnit(int armyID, int& animalId, UnitContainer& unit) const;
    [[nodiscard]] bool TryGetAnimalID(int armyID, int& animalId) const;
    [[nodiscard]] bool DoesAnimalExistInArmy(int armyID) const;
    // The army id's position in the type's list, or -1.
    [[nodiscard]] int GetIndex(int animalID, int armyID) const;
    // The smallest army id not in use.
    [[nodiscard]] int GetNewID() const;
    // A type with owned units, drawn by the catalogue's relative probabilities; -1 when none is owned.
    [[nodiscard]] int GetRandomUnlockedAnimal() const;
    // None below materialUpgradeStart; otherwise the material of the rank, held to the table.
    [[nodiscard]] std::shared_ptr<engine::Material> GetMaterialForRank(int rank) const;
    // Sets the material of one rank, growing the table as needed (tools and tests).
    void SetMaterialForRank(int rank, std::shared_ptr<engine::Material> material);
    [[nodiscard]] const ArmyDictionary& Army() const { return *_army; }
    [[nodiscard]] int ArmySize() const { return _armySize; }
    // The catalogue the army checks unit types against; null when there is none.
    [[nodiscard]] AnimalsContainer* Catalogue() const;

    // --- army ids ---
    void AddArmyID(int id);
    void ClearArmy() {}

    // --- availability ---
    // Marks an owned unit as on the field (inUse) or free; ignored for negative ids and unowned units.
    void ModifyAvailable(int id, int armyID, bool inUse);
    // Every unit on the field becomes free.
    void ModifyAllAvailable();
    [[nodiscard]] UnitInArmyState GetUnitState(int armyID) const;

    // --- formation ---
    [[nodiscard]] std::vector<UnitLoccationContainer> CurrentFormation() const { return *_currentFormation; }
    void AddToFormation(const UnitPrefabContainer& squad);
    // Appends a copy at the end; the index has no effect.
    void AddToFormation(const UnitLoccationContainer& record, int index);
    void RemoveFromFormation(const UnitPrefabContainer& squad);
    void RemoveFromFormation(int armyID);
    void UpdateInFormation(int armyID, int newRank);
    void RemoveFromFormationAllTotems();
    // Keeps totem records and records of owned units (taking the owned rank); changes memory only.
    void ValidateArmy();
    // Drops the records of one grid whose footprint leaves a grid of that many columns and rows, or
    // covers a tile of a record kept before it; their units become free and the formation is written.
    // Returns the dropped records (a totem's resource is the caller's to give back).
    std::vector<UnitLoccationContainer> RemoveUnplaceableFromFormation(GridType gridType, int columns, int rows);

    // --- new-unit queue ---
    [[nodiscard]] std::vector<int> GetNewAnimalQueue() const { return _newAnimalQueue; }
    void ClearNewAnimalQueue();
    // Drops the newest id (the saved text is not touched).
    void RemoveLastFromNewAnimalQueue();

private:
    [[nodiscard]] const UnitEnvironment& Environment() const;
    [[nodiscard]] ISaveManager& Store() const;
    [[nodiscard]] std::shared_ptr<IUnitStateManager> UnitStates() const;
    [[nodiscard]] ::AnimalPool* Pool() const;
    [[nodiscard]] std::vector<UnitContainer>* UnitsOf(int id);
    [[nodiscard]] const std::vector<UnitContainer>* UnitsOf(int id) const;
    [[nodiscard]] UnitContainer* FindUnit(int id, int armyID);

    void LoadArmy();
    void ValidateLoadedArmy();
    void LoadFormation();
    void StartNewPlayer();

    void CheckForMissedAnimals();
    void WriteArmy();
    void WriteFormation();
    void WriteNewAnimalQueue();
    void SendMergeAnalytics(int animalID, int newRank, bool fromMergeAll) const;
    void MergeOnField(int animalID, int baseArmyID, int mergingArmyID, bool baseOnField, bool mergingOnField,
                      int newRank);

    int _armySize = 0;
    std::shared_ptr<ArmyDictionary> _army = std::make_shared<ArmyDictionary>();
    std::shared_ptr<std::vector<UnitLoccationContainer>> _currentFormation =
        std::make_shared<std::vector<UnitLoccationContainer>>();
    std::vector<int> _newAnimalQueue;
    std::vector<int> _armyIDs;
    std::shared_ptr<IUnitStateManager> _unitStateManager;
    bool _isInitialized = false;
    mutable bool _reportedNoUnitStates = false;
};
