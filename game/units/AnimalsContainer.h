#pragma once
// The unit catalogue: every unit type's entry in catalogue order, the indexes built from it (by rarity,
// by earliest era, by kind, in the order the player meets them), the unlock table, lookups by unit id,
// and the random unit choices of rewards and the menu diorama.
//
// Data: data/ScriptableObjects/AnimalsContainer.json lists the entries in catalogue order as resource
// paths of one file per unit type (data/Units/<Kind>.json, form in UnitDataJson.h) and names the default
// reward unit of each rarity by id:
//   {"animals": ["Units/SabreToothTiger", ...], "defaultRewardUnits": [2, 3, 49]}
// A malformed entry is skipped after one error line naming it; the catalogue's ids in use are the ids of
// the loaded entries, in catalogue order.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/core/Global.h"
#include "game/units/UnitData.h"
#include "game/units/UnitEnums.h"

class ArmyManager;
class LevelManager;
class UnitPrefabContainer;

// A campaign level and the unit it unlocks.
struct AnimalUnlock {
    int x = 0;  // level
    int y = 0;  // unit id
    constexpr bool operator==(const AnimalUnlock&) const = default;
};

// A squad of a formation or a level's enemy list, as far as the damage sums need it.
struct SquadRecord {
    int unitID = 0;
    int unitRank = 1;
    bool isBoss = false;
};

class AnimalsContainer final : public engine::Component {
public:
    // The army that says which units are unlocked and the campaign the menu looks ahead in; when unset,
    // the registry's managers.
    engine::Handle<::ArmyManager> armyManager;
    engine::Handle<::LevelManager> levelManager;

    // Loads the catalogue from data on the first call (unless one was set), then builds the indexes and
    // the unlock table; safe to call again.
    void Initialise();
    // Replaces the catalogue: entries in catalogue order and the default reward unit's id per rarity
    // (index = rarity; -1 leaves a slot empty). Initialise then builds from it instead of loading.
    void SetCatalogue(std::vector<UnitData> animals, std::vector<int> defaultRewardUnitIds);
    // Reads the catalogue from a resource path; an unreadable list leaves the catalogue empty.
    void LoadCatalogue(std::string_view path = Global::unitsContainerPath);

    // --- lookups by unit id: a missing id logs "Failed to get animal in {operation}: There is no entry
    // for ID {id}." and gives the neutral value ---
    [[nodiscard]] const UnitData* FindAnimal(int id) const;  // silent
    [[nodiscard]] const UnitData* GetAnimalUnit(int id) const;
    [[nodiscard]] const SquadTemplate* GetAnimalPrefab(int id) const;
    [[nodiscard]] const SquadTemplate* GetBossPrefab(int id) const;
    [[nodiscard]] AnimalRarity GetAnimalRarity(int id) const;
    [[nodiscard]] UnitTypes GetAnimalType(int id) const;
    [[nodiscard]] Animals GetEnum(int id) const;
    [[nodiscard]] int GetAnimalBlendIndex(int id) const;
    [[nodiscard]] std::string_view GetAnimalSound(int id) const;  // empty when missing
    [[nodiscard]] int GetPerkUnlockRank(int id) const;
    [[nodiscard]] AnimalUnlockConditions GetUnlockCondition(int id) const;
    // The price at a rank 1..10; null for a missing id or a rank outside.
    [[nodiscard]] const CurrencyAndType* GetSellValue(int id, int rank) const;
    [[nodiscard]] const std::vector<std::string>* GetBossNames(int id) const;
    [[nodiscard]] int GetRelativeProbability(int id) const;  // -1 when missing
    [[nodiscard]] std::string_view GetAnimalName(int id) const;
    [[nodiscard]] std::string_view GetAnimalName(Animals kind) const;
    // The store description, or the name for an entry without one.
    [[nodiscard]] std::string_view GetAnimalStoreDescription(int id) const;
    // The lowest era set in the entry's eras; Prehistoric when none is set.
    [[nodiscard]] Areas GetUnitEarliestArea(int id) const;
    [[nodiscard]] UnitWeights GetWeightClass(int id) const;

    // --- indexes ---
    [[nodiscard]] int GetIDFromEnum(Animals kind) const;
    [[nodiscard]] std::span<const int> GetUnitsForArea(Areas area) const;
    [[nodiscard]] std::span<const int> GetUnitsOfRarity(AnimalRarity rarity) const;
    [[nodiscard]] const std::vector<int>& UnitIDsByChronology() const { return _animalIDsByChronology; }
    [[nodiscard]] const std::vector<UnitData>& AllAnimals() const { return _animals; }
    [[nodiscard]] const std::vector<int>& GetAnimalIDs() const { return _usedIds; }
    [[nodiscard]] const std::vector<AnimalUnlock>& AnimalUnlocks() const { return _animalUnlocks; }
    void SetAnimalUnlocks(std::vector<AnimalUnlock> unlocks) { _animalUnlocks = std::move(unlocks); }
    [[nodiscard]] std::vector<std::string> GetAnimalNames() const;
    [[nodiscard]] std::vector<const SquadTemplate*> GetAllBossPrefabs() const;

    // --- choices ---
    // A random unlocked unit of the rarity, totems left out (rewards). Store-only units count as
    // unlocked with includeStoreOnly. With none: the rarity's default unit with allowDefaultUnit, else
    // a random unlocked Normal unit; the Normal default unit when even that finds none.
    [[nodiscard]] int GetUnlockedAnimalOfRarity(AnimalRarity rarity, bool includeStoreOnly,
                                                bool allowDefaultUnit) const;
    // The default reward unit of the rarity, else the catalogue's first entry; null for an empty catalogue.
    [[nodiscard]] const UnitData* GetDefaultUnit(AnimalRarity rarity) const;
    // A unit id for the menu diorama: for the enemy side, with probability 1 − chance, a unit that one
    // of the next levels unlocks; otherwise a random unlocked unit. -1 when there is none at all.
    [[nodiscard]] int GetMenuAnimal(bool isPlayer, float chanceToGetToBeUnlockedAnimal, int levelLookAhead) const;
    // The entries named by the remote setting "NewStoreAnimalsList", each once.
    [[nodiscard]] std::vector<const UnitData*> GetNewAnimals() const;
    // Squads are not built from templates yet: always null for now.
    [[nodiscard]] UnitPrefabContainer* InstantiateAnimal(int id) const;
    // Summed damage per second of a formation: a boss squad counts 50, any other squad each of its
    // units' damage / attack interval at its rank.
    [[nodiscard]] float GetTotalDPS(std::span<const SquadRecord> squads) const;

private:
    void BuildIndexes();
    [[nodiscard]] const UnitData* Lookup(int id, std::string_view operation) const;
    [[nodiscard]] bool IsUnlocked(int id) const;
    [[nodiscard]] std::vector<int> Unlocked(std::vector<int> ids, bool keepStoreOnly) const;
    [[nodiscard]] std::vector<int> UpcomingUnlocks(int levelLookAhead) const;
    [[nodiscard]] ::ArmyManager* Army() const;
    [[nodiscard]] ::LevelManager* Levels() const;

    bool _hasCatalogue = false;
    std::vector<UnitData> _animals;
    std::vector<int> _usedIds;
    std::vector<int> _defaultRewardUnits;  // ids, index = rarity
    std::vector<std::vector<int>> _animalIDsByRarity;
    std::vector<std::vector<int>> _animalIDsByArea;
    std::vector<int> _animalIDsByEnum;
    std::vector<int> _animalIDsByChronology;
    std::vector<AnimalUnlock> _animalUnlocks;
};
