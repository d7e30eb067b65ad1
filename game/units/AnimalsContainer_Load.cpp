/*
 * Builds the unit catalogue from JSON resources. LoadCatalogue reads the catalogue file, passes
 * each reference in its "animals" list to LoadEntry, and keeps the results whose id and kind are
 * both new; a bad entry is skipped and the rest still load. The default reward ids are read last,
 * because they are checked against the units that were kept. The results are gathered in local
 * lists and handed to SetCatalogue in one call, with empty lists when the catalogue itself is
 * unusable.
 */
#include "game/units/AnimalsContainer.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"
#include "game/units/UnitDataJson.h"

namespace {

constexpr std::string_view kTag = "AnimalsContainer";

// Yields nullopt when the entry is to be skipped. The index serves just to name an entry that has
// no path to show.
std::optional<UnitData> LoadEntry(const engine::Json& reference, std::size_t index) {
    if (!reference.is_string()) {
        Logger::DebugLogError(kTag,
                              fmt::format("Skipped unit entry {}: it must be the resource path of a unit file", index));
        return std::nullopt;
    }
    const std::string path = reference.get<std::string>();
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("Skipped unit entry \"{}\": the file could not be read", path));
        return std::nullopt;
    }
    // Most files are good: those are read straight from the text. Any other is read again through the
    // library's values, which gives the line that names its fault.
    if (std::optional<UnitData> quick = UnitDataFromText(asset->text)) return quick;
    // A refusal by the quick read does not skip the entry yet: UnitDataFromJson decides in the
    // end, and may still return nullopt.
    std::optional<engine::Json> json = engine::TryParseJson(asset->text, path);
    if (!json) {
        Logger::DebugLogError(kTag, fmt::format("Skipped unit entry \"{}\": the file is not JSON", path));
        return std::nullopt;
    }
    return UnitDataFromJson(*json, path);
}

// The default reward unit ids by rarity; a slot that names no loaded entry stays empty (-1).
std::vector<int> ReadDefaultRewardUnits(const engine::Json& catalogue, const std::vector<UnitData>& animals,
                                        std::string_view path) {
    std::vector<int> ids;
    auto list = catalogue.find("defaultRewardUnits");
    // A missing key is allowed and is not logged; GetDefaultUnit then falls back to the first
    // loaded unit.
    if (list == catalogue.end()) return ids;
    if (!list->is_array()) {
        Logger::DebugLogError(kTag, fmt::format("\"{}\": defaultRewardUnits must be a list of unit ids", path));
        return ids;
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
        const engine::Json& id = (*list)[i];
        const std::optional<int> number = engine::JsonInt(id);
        const bool known = number && std::any_of(animals.begin(), animals.end(),
                                                 [&](const UnitData& e) { return e.id == *number; });
        if (!known) {
            Logger::DebugLogError(
                kTag,
                fmt::format("\"{}\": default reward unit {} names no loaded unit; the slot stays empty", path, i));
        }
        // The position in the list is the rarity's number, so a bad id must keep its place. With
        // units 4 and 9 loaded, [4, 77, 9] becomes [4, -1, 9]; dropping 77 would move 9 to another
        // rarity.
        ids.push_back(known ? *number : -1);
    }
    return ids;
}

}  // namespace

void AnimalsContainer::LoadCatalogue(std::string_view path) {
    std::vector<UnitData> animals;
    std::vector<int> defaults;
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    std::optional<engine::Json> catalogue = asset ? engine::TryParseJson(asset->text, path) : std::nullopt;
    const engine::Json* list = nullptr;
    // The list stays null for a failed load, a failed parse, a root that is no object and a
    // missing key, so one test below covers them all. It points into the catalogue value, which
    // must stay alive and unchanged during the loop.
    if (catalogue && catalogue->is_object() && catalogue->contains("animals")) list = &(*catalogue)["animals"];
    if (list == nullptr || !list->is_array()) {
        Logger::DebugLogError(kTag, fmt::format("The unit catalogue \"{}\" could not be read; it stays empty", path),
                              true);
        SetCatalogue({}, {});
        return;
    }
    std::set<int> ids;
    std::set<Animals> kinds;
    animals.reserve(list->size());
    for (std::size_t i = 0; i < list->size(); ++i) {
        std::optional<UnitData> entry = LoadEntry((*list)[i], i);
        if (!entry) continue;
        // LoadEntry gives an entry for string references only, so this get cannot meet another
        // JSON type.
        const std::string name = (*list)[i].get<std::string>();
        if (ids.contains(entry->id)) {
            Logger::DebugLogError(kTag,
                                  fmt::format("Skipped unit entry \"{}\": id {} is already in use", name, entry->id));
            continue;
        }
        if (kinds.contains(entry->animalEnum)) {
            Logger::DebugLogError(kTag, fmt::format("Skipped unit entry \"{}\": kind {} is already in the catalogue",
                                                    name, engine::EnumName(entry->animalEnum)));
            continue;
        }
        // Recorded once both checks have passed, so a refused entry reserves nothing. Take (id 3,
        // kind X), (id 5, kind X), (id 5, kind Y): the second is skipped for its kind, and the
        // third may still take id 5.
        ids.insert(entry->id);
        kinds.insert(entry->animalEnum);
        animals.push_back(std::move(*entry));
    }
    // Must come before the move of the animals below, as the ids are looked up in that list.
    defaults = ReadDefaultRewardUnits(*catalogue, animals, path);
    SetCatalogue(std::move(animals), std::move(defaults));
}
