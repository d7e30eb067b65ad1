/*
 * Reads one buff definition from JSON. FromJson settles the id first, because the later error
 * lines name the buff by it, then fills the lists through ReadList, which is given a reader for a
 * single element. Those readers answer a bad element with nullopt and log nothing; ReadList knows
 * the index and the buff, so it does the logging.
 */
#include "game/units/buffs/BuffInfoScriptableObject.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "game/core/Logger.h"
#include "game/core/StringUtilities.h"

namespace {

constexpr std::string_view kTag = "BuffInfoScriptableObject";

// The pointer leads into json and is good only while json lives unchanged.
const engine::Json* Member(const engine::Json& json, const char* name) {
    auto it = json.find(name);
    return it == json.end() ? nullptr : &*it;
}

// A member of the wrong type counts as absent and is not logged: with "id": 7 the id is taken from
// the name instead.
std::string StringMember(const engine::Json& json, const char* name) {
    const engine::Json* member = Member(json, name);
    return member != nullptr && member->is_string() ? member->get<std::string>() : std::string();
}

// Gives nullopt alike for a missing member, a non-string and a name the enum does not have.
template <typename E>
std::optional<E> EnumMember(const engine::Json& json, const char* name) {
    const engine::Json* member = Member(json, name);
    if (member == nullptr || !member->is_string()) return std::nullopt;
    return engine::EnumFromName<E>(member->get<std::string>());
}

// A modifier {"type": "Additive" | "Multiplicative", "value": number}; none when it breaks a rule.
std::optional<Modifier> ReadModifier(const engine::Json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<AccumulationType> type = EnumMember<AccumulationType>(json, "type");
    const engine::Json* value = Member(json, "value");
    if (!type || value == nullptr || !value->is_number()) return std::nullopt;
    const float number = value->get<float>();
    if (!std::isfinite(number)) return std::nullopt;
    return Modifier{*type, number};
}

// Every valid element of the array member `name`; each bad one is logged and skipped.
template <typename T, typename Read>
std::vector<T> ReadList(const engine::Json& json, const char* name, std::string_view what, Read read) {
    std::vector<T> items;
    const engine::Json* list = Member(json, name);
    // A missing list is normal and passes without a log line; a member that is present but not an
    // array is reported.
    if (list == nullptr) return items;
    if (!list->is_array()) {
        Logger::DebugLogError(kTag, fmt::format("{}: {} must be an array; ignored", what, name));
        return items;
    }
    // The logged index is the place in the file, counted from 0: a list of good, bad, good gives
    // two items and one line about entry 1.
    for (std::size_t i = 0; i < list->size(); ++i) {
        std::optional<T> item = read((*list)[i]);
        if (item) {
            items.push_back(*item);
        } else {
            Logger::DebugLogError(kTag, fmt::format("{}: skipped {} entry {}, which is malformed", what, name, i));
        }
    }
    return items;
}

// The stat sits beside type and value in one object, which is why the same json goes to
// ReadModifier. Both parts must be valid.
std::optional<StatModifier> ReadStatModifier(const engine::Json& json) {
    if (!json.is_object()) return std::nullopt;
    const std::optional<ModifiableAnimalStats> stat = EnumMember<ModifiableAnimalStats>(json, "stat");
    const std::optional<Modifier> modifier = ReadModifier(json);
    if (!stat || !modifier) return std::nullopt;
    return StatModifier{*stat, *modifier};
}

// A status is a bare string, not an object.
std::optional<StatusEffect> ReadStatus(const engine::Json& json) {
    if (!json.is_string()) return std::nullopt;
    return engine::EnumFromName<StatusEffect>(json.get<std::string>());
}

// [r, g, b, a] of numbers in [0, 1]; white after one error line otherwise.
engine::Color ReadColor(const engine::Json& json, std::string_view what) {
    const engine::Json* color = Member(json, "color");
    if (color == nullptr) return engine::Color::White();
    if (color->is_array() && color->size() == 4) {
        float parts[4] = {};
        bool valid = true;
        for (std::size_t i = 0; i < 4; ++i) {
            const engine::Json& part = (*color)[i];
            // Once valid turns false it stays false, and no later part is converted. For [1, 0.5,
            // 2, 1] the 2 fails the range test, the last part is not read, and the whole color
            // becomes white, not just the bad channel.
            valid = valid && part.is_number();
            parts[i] = valid ? part.get<float>() : 0.0f;
            valid = valid && parts[i] >= 0.0f && parts[i] <= 1.0f;
        }
        if (valid) return {parts[0], parts[1], parts[2], parts[3]};
    }
    Logger::DebugLogError(kTag, fmt::format("{}: color must be four numbers in [0, 1]; white is used", what));
    return engine::Color::White();
}

}  // namespace

BuffInfoScriptableObject::BuffInfoScriptableObject(std::string assetName, std::string id)
    : name(std::move(assetName)), _id(std::move(id)) {}

void BuffInfoScriptableObject::OnValidate() {
    // An id that was given wins over the name.
    if (_id.empty()) _id = StringUtilities::SentenceToSnakeNotation(name);
}

std::optional<BuffInfoScriptableObject> BuffInfoScriptableObject::FromJson(const engine::Json& json,
                                                                           std::string_view what) {
    if (!json.is_object()) {
        Logger::DebugLogError(kTag, fmt::format("{}: a buff definition must be an object; skipped", what));
        return std::nullopt;
    }
    BuffInfoScriptableObject buff(StringMember(json, "name"), StringMember(json, "id"));
    // The constructor stores the id as it came, so the fallback to the name has to run before the
    // test for an empty id.
    buff.OnValidate();
    if (buff._id.empty()) {
        Logger::DebugLogError(kTag, fmt::format("{}: a buff definition has neither name nor id; skipped", what));
        return std::nullopt;
    }
    const std::string where = fmt::format("{} (buff {})", what, buff._id);
    // A bad element costs only itself; the buff is kept with the rest, even if a list ends up
    // empty.
    buff._statEffects = ReadList<StatModifier>(json, "statEffects", where, ReadStatModifier);
    buff._healingEffects = ReadList<Modifier>(json, "healingEffects", where, ReadModifier);
    buff._damagingEffects = ReadList<Modifier>(json, "damagingEffects", where, ReadModifier);
    buff._statusEffects = ReadList<StatusEffect>(json, "statusEffects", where, ReadStatus);
    // The icon and effect names are taken as written; whether such assets exist is not checked
    // here.
    buff._icon = StringMember(json, "icon");
    buff._color = ReadColor(json, where);
    buff._vfxPrefab = StringMember(json, "vfxPrefab");
    return buff;
}
