/*
 * Turns level text into Level values and drops those that do not hold up. Load fetches the text
 * and hands it to FromText, which parses it, finds the list and passes each element to ReadLevel;
 * that one leaves the rewards to ReadRewards and ReadCounts. The readers share one convention:
 * they fill the level they are given and return a text naming the fault, or nullopt when there is
 * none. A fault costs only its own level, since FromText logs it and goes on to the next.
 */
#include "game/battle/LevelLayouts.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

namespace {

constexpr const char* kTag = "LevelLayouts";

// A list of whole numbers of at least 0, at most `kinds` long, read into `into` (kept at its length).
std::optional<std::string> ReadCounts(const engine::Json& json, const char* name, std::size_t kinds,
                                      std::vector<int>& into) {
    auto list = json.find(name);
    if (list == json.end()) return std::nullopt;
    // The length is checked before the loop because entries are assigned by index, so the caller's
    // vector must already hold `kinds` entries. A shorter list is fine: with four kinds, [5, 2]
    // sets the first two and leaves the other two as they were.
    if (!list->is_array() || list->size() > kinds) return fmt::format("{} must be a list of at most {} counts", name, kinds);
    for (std::size_t i = 0; i < list->size(); ++i) {
        const engine::Json& value = (*list)[i];
        if (!value.is_number_integer() || value.get<int>() < 0) return fmt::format("{} holds a count that is not a whole number of at least 0", name);
        into[i] = value.get<int>();
    }
    return std::nullopt;
}

// Must run after ReadLevel has read the plain members, because it checks the baseCoinReward
// already stored in the level.
std::optional<std::string> ReadRewards(const engine::Json& json, Level& level) {
    if (auto fault = ReadCounts(json, "currencyRewards", Level::CurrencyKinds, level.currencyRewards)) return fault;
    if (auto fault = ReadCounts(json, "chestRewards", Level::ChestKinds, level.chestRewards)) return fault;
    if (level.baseCoinReward < 0) return "baseCoinReward is below 0";
    if (auto unlock = json.find("animalUnlockable"); unlock != json.end()) {
        // Unit kinds and boss names are stored by enumerator name, so a number here is a fault
        // just as an unknown name is.
        std::optional<Animals> kind = unlock->is_string() ? engine::EnumFromName<Animals>(unlock->get<std::string>())
                                                          : std::nullopt;
        if (!kind) return "animalUnlockable names no unit kind";
        level.animalUnlockable = *kind;
    }
    if (auto boss = json.find("bossName"); boss != json.end()) {
        std::optional<LocIDs> text = boss->is_string() ? engine::EnumFromName<LocIDs>(boss->get<std::string>()) : std::nullopt;
        if (!text) return "bossName names no text";
        level.bossName = *text;
    }
    return std::nullopt;
}

std::optional<std::string> ReadLevel(const engine::Json& json, Level& level) {
    if (!json.is_object()) return "is not an object";
    // One handler covers the plain members, so a value of the wrong kind becomes a fault of this
    // level instead of an exception that would end the whole load.
    try {
        engine::ReadJsonMember(json, "levelIndex", level.levelIndex);
        engine::ReadJsonMember(json, "hasBoss", level.hasBoss);
        engine::ReadJsonMember(json, "gridDistanceFromPlayer", level.gridDistanceFromPlayer);
        engine::ReadJsonMember(json, "healthMultiplier", level.healthMultiplier);
        engine::ReadJsonMember(json, "damageMultiplier", level.damageMultiplier);
        engine::ReadJsonMember(json, "enemyKillCoins", level.enemyKillCoins);
        engine::ReadJsonMember(json, "baseCoinReward", level.baseCoinReward);
        engine::ReadJsonMember(json, "unlocksAnimal", level.unlocksAnimal);
        engine::ReadJsonMember(json, "advertiseRewards", level.advertiseRewards);
        engine::ReadJsonMember(json, "challengeIndex", level.challengeIndex);
        engine::ReadJsonMember(json, "floorIndex", level.floorIndex);
    } catch (const nlohmann::json::exception&) {
        return "has a member of the wrong kind";
    }
    if (auto size = json.find("levelGridSize"); size != json.end()) {
        const bool pair = size->is_array() && size->size() == 2;
        // JsonInt is asked only once the pair is known to have two elements. [5, 4] gives 5
        // columns and 4 rows, while [5] leaves both empty and is refused.
        const std::optional<int> columns = pair ? engine::JsonInt((*size)[0]) : std::nullopt;
        const std::optional<int> rows = pair ? engine::JsonInt((*size)[1]) : std::nullopt;
        if (!columns || !rows || *columns < 0 || *rows < 0) {
            return "levelGridSize must be two whole numbers of at least 0 (columns, rows)";
        }
        level.levelGridSize = {*columns, *rows};
    }
    if (auto challenge = json.find("challengeLevel"); challenge != json.end()) {
        const std::optional<int> number = engine::JsonInt(*challenge);
        // The number is tested against the declared enumerators before it is stored, so the level
        // cannot carry a challenge value that has no name.
        if (!number || !engine::IsDefinedEnumValue(static_cast<ChallengeLevel>(*number))) {
            return "challengeLevel names no challenge";
        }
        level.challengeLevel = static_cast<ChallengeLevel>(*number);
    }
    if (std::optional<std::string> fault = ReadRewards(json, level)) return fault;
    if (auto units = json.find("levelUnits"); units != json.end()) {
        if (!units->is_array()) return "levelUnits is not a list";
        // This goes through the vector's own JsonSerializer, so a bad record shortens the enemy
        // list but does not reject the level.
        level.levelUnits = units->get<std::vector<UnitLoccationContainer>>();  // logs each bad record
    }
    return std::nullopt;
}

}  // namespace

std::vector<Level> LevelLayouts::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) return {};
    return FromText(asset->text, path);
}

std::vector<Level> LevelLayouts::FromText(std::string_view text, std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    if (!json) return {};
    // The root must be an object before its members are looked up; an array at the root takes the
    // same error path as a missing "levels".
    auto list = json->is_object() ? json->find("levels") : json->end();
    if (!json->is_object() || list == json->end() || !list->is_array()) {
        Logger::DebugLogError(kTag, fmt::format("{} holds no list of levels.", what));
        return {};
    }
    std::vector<Level> levels;
    for (std::size_t i = 0; i < list->size(); ++i) {
        // A new Level for each element keeps defaults intact: nothing a faulty level had already
        // filled in can leak into the next one.
        Level level;
        if (std::optional<std::string> fault = ReadLevel((*list)[i], level)) {
            Logger::DebugLogError(kTag, fmt::format("Skipped level {} of {}: {}.", i, what, *fault));
            continue;
        }
        levels.push_back(std::move(level));
    }
    return levels;
}
