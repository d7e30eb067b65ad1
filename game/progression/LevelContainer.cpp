/*
 * Turns level container text into a list of levels and answers questions about that list. Loading
 * passes from resource to text to JSON, and a failure at any of these steps gives null. The
 * queries are plain scans that change nothing, so they may be called in any order once the list is
 * filled. Two kinds of number are in play: a level's own index, and its position in the list.
 */
#include "game/progression/LevelContainer.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/battle/LevelLayouts.h"
#include "game/core/Logger.h"
#include "game/units/AnimalsContainer.h"

std::shared_ptr<LevelContainer> LevelContainer::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError("LevelContainer", fmt::format("No level container at {}.", path), true);
        return nullptr;
    }
    return FromText(asset->text, path);
}

std::shared_ptr<LevelContainer> LevelContainer::FromText(std::string_view text, std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    if (!json || !json->is_object() || !json->contains("levels")) {
        Logger::DebugLogError("LevelContainer", fmt::format("{} is not a level container.", what), true);
        return nullptr;
    }
    auto container = std::make_shared<LevelContainer>();
    // The name and the occurance are optional: one that is absent or of the wrong kind leaves the
    // member's default and does not reject the container.
    if (auto name = json->find("levelName"); name != json->end() && name->is_string()) {
        if (std::optional<LocIDs> id = engine::EnumFromName<LocIDs>(name->get<std::string>())) container->levelName = *id;
    }
    if (auto occurance = json->find("occurance"); occurance != json->end() && occurance->is_number_integer()) {
        container->occurance = occurance->get<int>();
    }
    container->levels = LevelLayouts::FromText(text, what);
    return container;
}

// The first match wins if two levels share an index. The pointer leads into the levels vector, so
// it lasts only as long as this container lives and its list is not changed.
const Level* LevelContainer::GetLevel(int index) const {
    for (const Level& level : levels) {
        if (level.levelIndex == index) return &level;
    }
    return nullptr;
}

// Gives the position in the list, not the level index; -1 when no level matches.
int LevelContainer::GetArrayIndex(int levelIndex) const {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        if (levels[i].levelIndex == levelIndex) return static_cast<int>(i);
    }
    return -1;
}

int LevelContainer::GetNextIndex() const { return levels.empty() ? 0 : GetFinalIndex() + 1; }

int LevelContainer::GetFinalIndex() const {
    int final = -1;
    for (const Level& level : levels) final = std::max(final, level.levelIndex);
    return final;
}

int LevelContainer::GetFirstIndex() const {
    if (levels.empty()) return -1;
    int first = levels.front().levelIndex;
    for (const Level& level : levels) first = std::min(first, level.levelIndex);
    return first;
}

std::vector<int> LevelContainer::GetIndexesSorted() const {
    std::vector<int> indexes;
    indexes.reserve(levels.size());
    for (const Level& level : levels) indexes.push_back(level.levelIndex);
    std::sort(indexes.begin(), indexes.end());
    return indexes;
}

std::vector<std::pair<const UnitData*, int>> LevelContainer::GetBossAnimals(int index,
                                                                            const AnimalsContainer* catalogue) const {
    std::vector<std::pair<const UnitData*, int>> bosses;
    const Level* level = GetLevel(index);
    if (level == nullptr || catalogue == nullptr) return bosses;
    for (const UnitLoccationContainer& entry : level->levelUnits) {
        if (!entry.isBoss) continue;
        if (const UnitData* data = catalogue->GetAnimalUnit(entry.unitID)) bosses.emplace_back(data, entry.unitRank);
    }
    return bosses;
}

bool LevelContainer::HasAnimalUnlock() const {
    return std::any_of(levels.begin(), levels.end(), [](const Level& level) { return level.unlocksAnimal; });
}

AnimalRarity LevelContainer::AnimalUnlockRarity(const AnimalsContainer* catalogue) const {
    for (const Level& level : levels) {
        // The first unlocking level in list order decides the rarity, and later ones are not
        // looked at. Normal is also the answer without a catalogue or an unlock.
        if (!level.unlocksAnimal) continue;
        if (catalogue == nullptr) return AnimalRarity::Normal;
        return catalogue->GetAnimalRarity(catalogue->GetIDFromEnum(level.animalUnlockable));
    }
    return AnimalRarity::Normal;
}

std::vector<int> LevelContainer::GetTotalCurrencyRewards() const {
    std::vector<int> totals(Level::CurrencyKinds, 0);
    for (const Level& level : levels) {
        // Entry 0 gathers two sources: the base coin reward and the level's own coin entry. A
        // level with an actual base of 100 and rewards of 20, 5 and 0 adds 120, 5 and 0.
        totals[0] += level.ActualBaseCoinReward();
        const std::vector<int> rewards = level.CurrencyRewards();
        for (std::size_t j = 0; j < totals.size() && j < rewards.size(); ++j) totals[j] += rewards[j];
    }
    return totals;
}

std::vector<int> LevelContainer::GetTotalChestRewards() const {
    std::vector<int> totals(Level::ChestKinds, 0);
    for (const Level& level : levels) {
        for (std::size_t j = 0; j < totals.size() && j < level.chestRewards.size(); ++j) totals[j] += level.chestRewards[j];
    }
    return totals;
}
