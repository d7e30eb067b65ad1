/*
 * Chooses units at random and lists those that are coming up or new. Ids come from the catalogue
 * by rarity or from the campaign's levels; the rarity and menu picks filter catalogue ids by what
 * the army has unlocked, and PickUniform draws one of those left. When the filter leaves nothing,
 * the rarity pick moves on to normal units and then to a default unit, while the menu pick gives
 * -1. An absent army or level manager counts as nothing unlocked or nothing upcoming.
 */
#include "game/units/AnimalsContainer.h"

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/battle/ArmyManager.h"
#include "game/core/Logger.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/progression/LevelManager.h"

namespace {

constexpr std::string_view kTag = "AnimalsContainer";

// The list must not be empty. The size is passed as the upper bound, so this relies on Range
// leaving that bound out: three ids give index 0, 1 or 2.
int PickUniform(const std::vector<int>& ids) {
    return ids[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(ids.size())))];
}

}  // namespace

bool AnimalsContainer::IsUnlocked(int id) const {
    const ArmyManager* army = Army();
    return army != nullptr && army->AnimalUnlocked(id);
}

// Works on its own copy and keeps the order. With keepStoreOnly set, card pack units stay even
// while locked. An id without a catalogue entry is judged by IsUnlocked alone.
std::vector<int> AnimalsContainer::Unlocked(std::vector<int> ids, bool keepStoreOnly) const {
    std::erase_if(ids, [&](int id) {
        const UnitData* entry = FindAnimal(id);
        const bool storeOnly = entry != nullptr && entry->unlockCondition == AnimalUnlockConditions::CardPacks;
        return !(keepStoreOnly && storeOnly) && !IsUnlocked(id);
    });
    return ids;
}

// The rarity's number is the slot in the default list. With two defaults loaded, a rarity numbered
// 2 is past the end and gets the first unit of the catalogue, as does a slot whose id is not
// found. The result is null only for an empty catalogue; otherwise it points to a catalogue entry,
// not to a copy.
const UnitData* AnimalsContainer::GetDefaultUnit(AnimalRarity rarity) const {
    const int slot = engine::ToUnderlying(rarity);
    if (slot >= 0 && static_cast<std::size_t>(slot) < _defaultRewardUnits.size()) {
        if (const UnitData* entry = FindAnimal(_defaultRewardUnits[static_cast<std::size_t>(slot)])) return entry;
    }
    return _animals.empty() ? nullptr : &_animals.front();
}

int AnimalsContainer::GetUnlockedAnimalOfRarity(AnimalRarity rarity, bool includeStoreOnly,
                                                bool allowDefaultUnit) const {
    auto notTotem = [&](int id) {
        const UnitData* entry = FindAnimal(id);
        return entry != nullptr && entry->animalType != UnitTypes::Totem;
    };
    std::vector<int> candidates;
    for (int id : GetUnitsOfRarity(rarity)) {
        if (notTotem(id)) candidates.push_back(id);
    }
    candidates = Unlocked(std::move(candidates), includeStoreOnly);
    if (candidates.empty()) {
        // The default is returned without an unlock check, and the normal rarity is not tried on
        // this path.
        if (allowDefaultUnit) {
            const UnitData* fallback = GetDefaultUnit(rarity);
            return fallback != nullptr ? fallback->id : -1;
        }
        engine::EngineLog::Info("An animal of Rarity " + std::string(engine::EnumName(rarity)) +
                                " was attempted to be chosen but none have been unlocked, using normal rarity instead");
        // Totems are left out here too: a totem is not a unit card.
        for (int id : GetUnitsOfRarity(AnimalRarity::Normal)) {
            if (notTotem(id) && IsUnlocked(id)) candidates.push_back(id);
        }
    }
    if (candidates.empty()) {
        const UnitData* fallback = GetDefaultUnit(AnimalRarity::Normal);
        Logger::DebugLogError(kTag, fmt::format("No unlocked unit to choose from; using the default unit {}.",
                                                fallback != nullptr ? fallback->id : -1));
        return fallback != nullptr ? fallback->id : -1;
    }
    return PickUniform(candidates);
}

// The window starts at the current level: with current level 7 and a look-ahead of 3, levels 7, 8
// and 9 are read. The first id without a level ends the search, while a level that unlocks nothing
// is passed over. A unit unlocked by two levels is listed once, so it gets no extra weight in a
// uniform pick.
std::vector<int> AnimalsContainer::UpcomingUnlocks(int levelLookAhead) const {
    std::vector<int> ids;
    LevelManager* levels = Levels();
    if (levels == nullptr) return ids;
    const int first = levels->CurrentCampaignLevelIndex();
    for (int levelId = first; levelId < first + levelLookAhead; ++levelId) {
        const Level* level = levels->GetLevelByLevelId(levelId);
        if (level == nullptr) break;
        if (!level->unlocksAnimal) continue;
        const int id = GetIDFromEnum(level->animalUnlockable);
        if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
    }
    return ids;
}

int AnimalsContainer::GetMenuAnimal(bool isPlayer, float chanceToGetToBeUnlockedAnimal, int levelLookAhead) const {
    if (!isPlayer && engine::Random::Value() > chanceToGetToBeUnlockedAnimal && levelLookAhead > 0) {
        std::vector<int> upcoming = UpcomingUnlocks(levelLookAhead);
        // These ids skip the unlock filter, as they stand for units still to come. An empty list
        // falls through to the unlocked units below.
        if (!upcoming.empty()) return PickUniform(upcoming);
    }
    std::vector<int> candidates;
    for (const auto& rarity : engine::EnumEntries<AnimalRarity>()) {
        for (int id : GetUnitsOfRarity(rarity.value)) candidates.push_back(id);
    }
    candidates = Unlocked(std::move(candidates), false);
    if (candidates.empty()) {
        Logger::DebugLogWarning(kTag, "GetMenuAnimal: no unlocked unit to show.");
        return -1;
    }
    return PickUniform(candidates);
}

// Keeps the order of the remote list, dropping ids the catalogue lacks and repeats. Without a
// remote value the result is empty.
std::vector<const UnitData*> AnimalsContainer::GetNewAnimals() const {
    std::vector<const UnitData*> result;
    std::optional<std::vector<int>> ids = RemoteSettingsManager::GetCompositeValues("NewStoreAnimalsList");
    if (!ids) return result;
    for (int id : *ids) {
        const UnitData* entry = FindAnimal(id);
        if (entry != nullptr && std::find(result.begin(), result.end(), entry) == result.end()) result.push_back(entry);
    }
    return result;
}
