#pragma once
// An ordered stretch of levels: one era or part of one in the campaign, or a challenge's rotation. Loaded
// from a resource path; the campaign's containers each hold one contiguous run of global indices.
//
//   {"levelName": "Stage_Select_Chapter", "occurance": 0, "levels": [<level>, ...]}
//
// with each level as read by LevelLayouts.

#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "game/progression/Level.h"
#include "game/ui/LocIDs.h"

class AnimalsContainer;
class UnitData;

struct LevelContainer {
    LocIDs levelName = LocIDs::None;
    int occurance = 0;  // carried, not read
    std::vector<Level> levels{};
    // The container's position in the campaign list, written whenever the level manager loads it.
    int CurrentIndex = -1;

    // The container at that resource path; null after an error line when it is missing or holds no list.
    [[nodiscard]] static std::shared_ptr<LevelContainer> Load(std::string_view path);
    [[nodiscard]] static std::shared_ptr<LevelContainer> FromText(std::string_view text, std::string_view what);

    [[nodiscard]] const Level* GetLevel(int index) const;
    [[nodiscard]] bool ContainsIndex(int index) const { return GetLevel(index) != nullptr; }
    [[nodiscard]] int GetArrayIndex(int levelIndex) const;
    [[nodiscard]] int GetNextIndex() const;   // largest index + 1; 0 when empty
    [[nodiscard]] int GetFinalIndex() const;  // largest index; -1 when empty
    [[nodiscard]] int GetFirstIndex() const;  // smallest index; -1 when empty
    [[nodiscard]] std::vector<int> GetIndexesSorted() const;
    [[nodiscard]] int NumberOfLevels() const { return static_cast<int>(levels.size()); }
    // One (unit data, rank) per boss entry of the level with that index, in entry order; entries whose
    // unit the catalogue lacks are left out.
    [[nodiscard]] std::vector<std::pair<const UnitData*, int>> GetBossAnimals(int index,
                                                                           const AnimalsContainer* catalogue) const;
    [[nodiscard]] bool HasAnimalUnlock() const;
    [[nodiscard]] AnimalRarity AnimalUnlockRarity(const AnimalsContainer* catalogue) const;
    [[nodiscard]] std::vector<int> GetTotalCurrencyRewards() const;
    [[nodiscard]] std::vector<int> GetTotalChestRewards() const;
};
