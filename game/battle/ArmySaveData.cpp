/*
 * Turns the army, the highest ranks and the new-unit queue into their saved forms and back.
 * Reading is strict only at the top: an army or rank value that is not an object throws, while a
 * bad member, unit or queue part is logged and skipped. Both from_json functions and the queue
 * parser read ids through ParseDecimalInt, so they share one rule for what an id looks like.
 * Writing the army looks up a catalogue for the effective crafting power but goes on without one.
 */
#include "game/battle/ArmySaveData.h"

#include <charconv>
#include <optional>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/units/AnimalsContainer.h"

namespace {

constexpr const char* kTag = "ArmyManager";

bool IsInteger(const engine::Json& json, const char* name) { return engine::JsonIntMember(json, name).has_value(); }

// "unitRank" and "armyID" are needed; "craftingPower" may be missing (0: the catalogue's power).
bool IsUnit(const engine::Json& json) {
    if (!json.is_object() || !IsInteger(json, "unitRank") || !IsInteger(json, "armyID")) return false;
    // A missing power passes, but one that is present must be an integer, so "craftingPower": "x"
    // rejects the whole unit.
    auto power = json.find("craftingPower");
    return power == json.end() || engine::JsonInt(*power).has_value();
}

// Raises the JSON library's own type error. Both callers run it before they clear their target, so
// a value of the wrong kind leaves the old content as it was.
void ThrowUnlessObject(const engine::Json& json) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "type must be object", &json);
}

std::vector<UnitContainer> ReadUnits(int typeId, const engine::Json& array) {
    std::vector<UnitContainer> units;
    for (const engine::Json& element : array) {
        if (!IsUnit(element)) {
            Logger::DebugLogError(kTag, fmt::format("Left a saved unit of type {} out: it is not a unit: {}", typeId,
                                                    engine::ToJsonText(element)));
            continue;
        }
        // IsUnit has to come first: it keeps an element of the wrong form from reaching this
        // conversion, so one bad unit does not end the reading of the rest.
        units.push_back(element.get<UnitContainer>());
    }
    return units;
}

}  // namespace

std::optional<int> ParseDecimalInt(std::string_view text) {
    int value = 0;
    const char* end = text.data() + text.size();
    auto [last, error] = std::from_chars(text.data(), end, value);
    // The last test demands that the whole text was used: for "12x" the parse stops at "x" and the
    // result is refused. An overflowing number sets the error instead.
    if (text.empty() || error != std::errc() || last != end) return std::nullopt;
    return value;
}

void to_json(engine::Json& json, const ArmyDictionary& army) {
    const AnimalsContainer* catalogue = army.catalogue.Get();
    if (catalogue == nullptr) catalogue = MasterManager::AnimalsContainer();
    json = engine::Json::object();
    for (const auto& [typeId, units] : army.units) {
        // With neither a catalogue of its own nor one in the registry, the entry is null and the
        // units are still written.
        const UnitData* entry = catalogue != nullptr ? catalogue->FindAnimal(typeId) : nullptr;
        engine::Json array = engine::Json::array();
        for (const UnitContainer& unit : units) {
            array.push_back(unit.ToJson(UnitContainer::EffectiveCraftingPower(unit.craftingPower, entry)));
        }
        json[std::to_string(typeId)] = std::move(array);
    }
}

void from_json(const engine::Json& json, ArmyDictionary& army) {
    ThrowUnlessObject(json);
    army.units.clear();
    for (const auto& [name, value] : json.items()) {
        std::optional<int> typeId = ParseDecimalInt(name);
        // Member names can differ and still give one id: "7" and "07" both parse to 7. The first
        // one read is kept and the later one is logged.
        if (!typeId || !value.is_array() || army.units.contains(*typeId)) {
            Logger::DebugLogError(kTag, fmt::format("Left the saved units of \"{}\" out: {}: {}", name,
                                                    !typeId             ? "not a unit type id"
                                                    : !value.is_array() ? "not a list of units"
                                                                        : "the type is listed twice",
                                                    engine::ToJsonText(value)));
            continue;
        }
        // An empty array still adds the type, with no units, so a type that is unlocked but not
        // owned survives loading.
        army.units[*typeId] = ReadUnits(*typeId, value);
    }
}

void to_json(engine::Json& json, const LargestAnimalRanks& ranks) {
    json = engine::Json::object();
    for (const auto& [typeId, rank] : ranks.ranks) json[std::to_string(typeId)] = rank;
}

void from_json(const engine::Json& json, LargestAnimalRanks& ranks) {
    ThrowUnlessObject(json);
    ranks.ranks.clear();
    for (const auto& [name, value] : json.items()) {
        std::optional<int> typeId = ParseDecimalInt(name);
        const std::optional<int> rank = engine::JsonInt(value);
        if (!typeId || !rank || ranks.ranks.contains(*typeId)) {
            Logger::DebugLogError(kTag, fmt::format("Left the saved highest rank of \"{}\" out: {}", name,
                                                    engine::ToJsonText(value)));
            continue;
        }
        ranks.ranks[*typeId] = *rank;
    }
}

std::vector<int> ParseNewAnimalQueue(std::string_view text) {
    std::vector<int> queue;
    // Without this return the loop would see one empty part and log an error for a queue that is
    // merely empty.
    if (text.empty()) return queue;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        // For "3,,7" the parts are "3", "" and "7", which gives the queue 3, 7 and one error line.
        // A comma at the end also yields a last empty part, since a start equal to the length is
        // valid for substr.
        const std::string_view part = text.substr(start, comma == std::string_view::npos ? text.npos : comma - start);
        if (std::optional<int> id = ParseDecimalInt(part); id && *id >= 0) {
            queue.push_back(*id);
        } else {
            Logger::DebugLogError(kTag, fmt::format("Left \"{}\" out of the new-unit queue \"{}\": it is not an army id.",
                                                    part, text));
        }
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return queue;
}

std::string FormatNewAnimalQueue(const std::vector<int>& queue) { return fmt::format("{}", fmt::join(queue, ",")); }
