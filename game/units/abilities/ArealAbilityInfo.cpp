/*
 * Turns the abilities data file into ArealAbilityInfo values and finds them by id. Load fetches
 * the text and passes it to FromText, which parses it, runs each array entry through ReadAbility
 * and keeps the ones that pass. The small readers report trouble as a returned string, empty on
 * success, so ReadAbility can chain them and log only the first problem of an ability.
 */
#include "game/units/abilities/ArealAbilityInfo.h"

#include <cmath>
#include <optional>
#include <set>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"
#include "game/units/abilities/ArealAbilityVFX.h"

namespace {

constexpr std::string_view kTag = "AbilitiesListScriptableObject";

// A missing member and one of another type both read as empty. So "id": 5 is refused as having no
// id, and a numeric buffId gives an empty BuffId.
std::string StringMember(const engine::Json& json, const char* name) {
    auto it = json.find(name);
    return it != json.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// A number (finite, 0 or more), or the reason it is unusable.
std::string ReadNumber(const engine::Json& json, const char* name, float& out, bool required) {
    auto it = json.find(name);
    // An absent optional number leaves out untouched, so the field keeps its default, such as 0
    // for BuffDuration.
    if (it == json.end()) return required ? fmt::format("{} is missing", name) : std::string();
    // The type test comes first, so the conversion runs only on a number.
    if (!it->is_number() || !std::isfinite(it->get<float>()) || it->get<float>() < 0.0f) {
        return fmt::format("{} must be a number, 0 or more", name);
    }
    out = it->get<float>();
    return {};
}

// Entries are appended as they are read, so a failure midway leaves the earlier ones in out; that
// does no harm because ReadAbility then drops the whole ability. A missing list means no
// modifiers. Negative values pass here, unlike in ReadNumber.
std::string ReadModifiers(const engine::Json& json, const char* name, std::vector<Modifier>& out) {
    auto it = json.find(name);
    if (it == json.end()) return {};
    // The doubled braces are fmt's escape for literal ones.
    const std::string problem = fmt::format("{} must be a list of {{\"type\": \"Additive\" or \"Multiplicative\", "
                                            "\"value\": number}}",
                                            name);
    if (!it->is_array()) return problem;
    for (const engine::Json& entry : *it) {
        if (!entry.is_object()) return problem;
        const std::optional<AccumulationType> type = engine::EnumFromName<AccumulationType>(StringMember(entry, "type"));
        auto value = entry.find("value");
        if (!type || value == entry.end() || !value->is_number() || !std::isfinite(value->get<float>())) return problem;
        out.push_back({*type, value->get<float>()});
    }
    return {};
}

// The list is required, but it may be empty, which leaves None and matches neither side. Sides are
// merged as flags: "Hostile" and "Ally" give 1 | 2 = 3, and naming a side twice changes nothing.
std::string ReadTargets(const engine::Json& json, AbilityTargets& out) {
    auto it = json.find("targets");
    const char* problem = "targets must be a list of \"Hostile\" and \"Ally\"";
    if (it == json.end() || !it->is_array()) return problem;
    for (const engine::Json& side : *it) {
        const std::optional<AbilityTargets> flag =
            side.is_string() ? engine::EnumFromName<AbilityTargets>(side.get<std::string>()) : std::nullopt;
        if (!flag) return problem;
        out = out | *flag;
    }
    return {};
}

std::optional<ArealAbilityInfo> ReadAbility(const engine::Json& json, std::string_view what) {
    if (!json.is_object()) {
        Logger::DebugLogError(kTag, fmt::format("{}: an ability must be an object; skipped", what));
        return std::nullopt;
    }
    ArealAbilityInfo ability;
    ability.Id = StringMember(json, "id");
    if (ability.Id.empty()) {
        Logger::DebugLogError(kTag, fmt::format("{}: an ability has no id; skipped", what));
        return std::nullopt;
    }
    ability.CastAudioId = StringMember(json, "castAudioId");
    ability.BuffId = StringMember(json, "buffId");
    // Each later check runs only while problem is empty, so the first fault is the one reported.
    // ReadNumber accepts 0, hence the extra test on the radius: 0 is refused, 0.5 passes.
    std::string problem = ReadNumber(json, "radius", ability.Radius, true);
    if (problem.empty() && ability.Radius <= 0.0f) problem = "radius must be above 0";
    if (problem.empty()) problem = ReadNumber(json, "buffDuration", ability.BuffDuration, false);
    if (problem.empty()) problem = ReadTargets(json, ability.Targets);
    if (problem.empty()) problem = ReadModifiers(json, "instantDamage", ability.InstantDamage);
    if (problem.empty()) problem = ReadModifiers(json, "instantHeal", ability.InstantHeal);
    if (!problem.empty()) {
        Logger::DebugLogError(kTag, fmt::format("{} (ability {}): {}; skipped", what, ability.Id, problem));
        return std::nullopt;
    }
    const std::string vfx = StringMember(json, "vfxPrefab");
    // Built last, so a refused ability makes no template. Copies of the info share the one prefab
    // through the pointer; without a name it stays null.
    if (!vfx.empty()) ability.VfxPrefab = std::make_shared<const engine::Prefab>(ArealAbilityVFX::MakeTemplate(vfx));
    return ability;
}

}  // namespace

// Returns an empty list, not null, when the asset can't be loaded; FromText does the same for
// unusable text.
std::shared_ptr<AbilitiesListScriptableObject> AbilitiesListScriptableObject::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("Could not load the abilities list \"{}\"; no abilities exist", path));
        return std::make_shared<AbilitiesListScriptableObject>();
    }
    return FromText(asset->text, path);
}

std::shared_ptr<AbilitiesListScriptableObject> AbilitiesListScriptableObject::FromText(std::string_view text,
                                                                                       std::string_view what) {
    auto list = std::make_shared<AbilitiesListScriptableObject>();
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    // Points into json, which therefore has to stay alive and unchanged until the loop below ends.
    const engine::Json* abilities = nullptr;
    if (json && json->is_object()) {
        if (auto it = json->find("abilities"); it != json->end() && it->is_array()) abilities = &*it;
    }
    if (abilities == nullptr) {
        Logger::DebugLogError(kTag, fmt::format("The abilities list \"{}\" has no abilities array; no abilities exist",
                                                what));
        return list;
    }
    std::set<std::string, std::less<>> ids;
    for (const engine::Json& entry : *abilities) {
        std::optional<ArealAbilityInfo> ability = ReadAbility(entry, what);
        if (!ability) continue;
        // The first ability with an id wins. Only abilities that passed ReadAbility are recorded,
        // so a malformed one does not block a later valid one with the same id.
        if (!ids.insert(ability->Id).second) {
            Logger::DebugLogError(kTag, fmt::format("{}: a second ability with id {}; skipped", what, ability->Id));
            continue;
        }
        list->_abilities.push_back(std::move(*ability));
    }
    return list;
}

// The pointer leads into the registry's own vector. That vector is const, so the pointer holds for
// as long as the registry lives.
const ArealAbilityInfo* PlainAbilitiesRegistry::GetById(std::string_view id) const {
    for (const ArealAbilityInfo& ability : _abilities) {
        if (ability.Id == id) return &ability;
    }
    return nullptr;
}
