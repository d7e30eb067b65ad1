/*
 * Turns JSON text into totem definitions and grid settings. Each Load reads an asset and hands its
 * text to FromText, which does not return null: a failure is logged and gives an empty registry or
 * a (0, 0) size. For the registry, ReadTotem builds and checks one entry at a time, and the
 * entries that pass are kept in file order with unique ids. GetById then searches that list.
 */
#include "game/units/totems/TotemData.h"

#include <cmath>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"
#include "game/core/StringUtilities.h"

namespace {

constexpr std::string_view kTag = "TotemsRegistryScriptableObject";

// A missing member and one of the wrong type both read as empty, so a caller needs just one
// emptiness check.
std::string StringMember(const engine::Json& json, const char* name) {
    auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Seconds (0 or more) or "Infinite"; the reason it is unusable otherwise.
std::string ReadDuration(const engine::Json& json, Duration& out) {
    auto it = json.find("buffDuration");
    if (it == json.end()) return "buffDuration is missing";
    if (it->is_string() && it->get<std::string>() == "Infinite") {
        out = Duration::Infinite();
        return {};
    }
    // The type is tested first, so get<float> sees only numbers here. Zero passes; a negative or
    // non-finite value does not.
    if (!it->is_number() || !std::isfinite(it->get<float>()) || it->get<float>() < 0.0f) {
        return "buffDuration must be seconds (0 or more) or \"Infinite\"";
    }
    out = Duration(it->get<float>());
    return {};
}

std::string ReadTargets(const engine::Json& json, TotemTargets& out) {
    auto it = json.find("targets");
    if (it == json.end() || !it->is_array()) return "targets must be a list of \"Ally\" and \"Hostile\"";
    // Cleared first, then each name adds its bit: Ally (1) and Hostile (2) give 3. A repeated name
    // changes nothing, and an empty list is accepted as None.
    out = TotemTargets::None;
    for (const engine::Json& side : *it) {
        const std::optional<TotemTargets> flag =
            side.is_string() ? engine::EnumFromName<TotemTargets>(side.get<std::string>()) : std::nullopt;
        // One unusable name rejects the whole definition. Flags already added to out do not
        // matter, because ReadTotem drops the totem.
        if (!flag) return "targets must be a list of \"Ally\" and \"Hostile\"";
        out = out | *flag;
    }
    return {};
}

// One definition, or none after one error line naming `what`.
std::shared_ptr<TotemScriptableObject> ReadTotem(const engine::Json& json, std::string_view what) {
    if (!json.is_object()) {
        Logger::DebugLogError(kTag, fmt::format("{}: a totem definition must be an object; skipped", what));
        return nullptr;
    }
    auto totem = std::make_shared<TotemScriptableObject>();
    totem->name = StringMember(json, "name");
    totem->_id = StringMember(json, "id");
    // Must run after name and id are read and before the id is checked, since a definition with
    // only a name gets its id here.
    totem->OnValidate();
    if (totem->_id.empty()) {
        Logger::DebugLogError(kTag, fmt::format("{}: a totem definition has neither name nor id; skipped", what));
        return nullptr;
    }
    totem->_buff = StringMember(json, "buff");
    auto radius = json.find("radius");
    std::string problem;
    // The checks stop at the first problem, so a bad definition gives one error line with one
    // reason.
    if (totem->_buff.empty()) {
        problem = "buff must name a buff";
    } else if (radius == json.end() || !radius->is_number() || !std::isfinite(radius->get<float>()) ||
               radius->get<float>() <= 0.0f) {
        problem = "radius must be a number above 0";
    } else {
        totem->_radius = radius->get<float>();
        problem = ReadDuration(json, totem->_buffDuration);
        // Read only when the duration passed; otherwise an empty result here would wipe out the
        // duration's problem.
        if (problem.empty()) problem = ReadTargets(json, totem->_targets);
    }
    if (!problem.empty()) {
        Logger::DebugLogError(kTag, fmt::format("{} (totem {}): {}; skipped", what, totem->_id, problem));
        return nullptr;
    }
    return totem;
}

}  // namespace

void TotemScriptableObject::OnValidate() {
    if (_id.empty()) _id = StringUtilities::SentenceToSnakeNotation(name);
}

std::shared_ptr<TotemsRegistryScriptableObject> TotemsRegistryScriptableObject::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("Could not load the totems registry \"{}\"; no totems exist", path));
        return std::make_shared<TotemsRegistryScriptableObject>();
    }
    return FromText(asset->text, path);
}

std::shared_ptr<TotemsRegistryScriptableObject> TotemsRegistryScriptableObject::FromText(std::string_view text,
                                                                                         std::string_view what) {
    auto registry = std::make_shared<TotemsRegistryScriptableObject>();
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    // Points into json, so json has to stay alive through the loop below. It stays null for
    // unparsable text, a root that is not an object and a totems member that is not an array,
    // which lets one branch handle them all.
    const engine::Json* totems = nullptr;
    if (json && json->is_object()) {
        if (auto it = json->find("totems"); it != json->end() && it->is_array()) totems = &*it;
    }
    if (totems == nullptr) {
        Logger::DebugLogError(kTag, fmt::format("The totems registry \"{}\" has no totems array; no totems exist", what));
        return registry;
    }
    // Holds final ids, so an id written in the file also clashes with one derived from a name.
    std::set<std::string, std::less<>> ids;
    for (const engine::Json& entry : *totems) {
        std::shared_ptr<TotemScriptableObject> totem = ReadTotem(entry, what);
        // ReadTotem has already logged the reason; the remaining entries are still read.
        if (!totem) continue;
        // Lookups take the first definition of an id, so a later one could never be reached.
        if (!ids.insert(totem->Id()).second) {
            Logger::DebugLogError(kTag, fmt::format("{}: a second totem with id {}; skipped", what, totem->Id()));
            continue;
        }
        registry->_totemsData.push_back(std::move(totem));
    }
    return registry;
}

std::shared_ptr<const ITotemData> TotemsRegistryScriptableObject::GetById(std::string_view id) const {
    // Scans in list order, so the first match wins. Null entries are skipped because the public
    // constructor takes a ready-made list without checking it.
    for (const auto& totem : _totemsData) {
        if (totem != nullptr && totem->Id() == id) return totem;
    }
    return nullptr;
}

std::shared_ptr<TotemsSettings> TotemsSettings::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError("TotemsSettings", fmt::format("Could not load the totem settings \"{}\"", path));
        return std::make_shared<TotemsSettings>();
    }
    return FromText(asset->text, path);
}

std::shared_ptr<TotemsSettings> TotemsSettings::FromText(std::string_view text, std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    if (json && json->is_object()) {
        auto size = json->find("totemsGridSize");
        // Exactly two entries are required before either is indexed, so [6] and [6, 4, 1] both
        // fail.
        const bool pair = size != json->end() && size->is_array() && size->size() == 2;
        const std::optional<int> columns = pair ? engine::JsonInt((*size)[0]) : std::nullopt;
        const std::optional<int> rows = pair ? engine::JsonInt((*size)[1]) : std::nullopt;
        // Both parts must pass together: [5, 0] is kept as 5 columns and 0 rows, while [5, -1]
        // falls through to the error and gives (0, 0).
        if (columns && rows && *columns >= 0 && *rows >= 0) {
            return std::make_shared<TotemsSettings>(GridSize{*columns, *rows});
        }
    }
    Logger::DebugLogError("TotemsSettings",
                          fmt::format("{}: totemsGridSize must be two whole numbers (0 or more); the player grid's "
                                      "size is used",
                                      what));
    return std::make_shared<TotemsSettings>();
}
