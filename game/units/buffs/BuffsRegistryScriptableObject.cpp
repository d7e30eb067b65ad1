/*
 * Builds the registry in three steps, each usable as an entry point: Load reads the text, FromText
 * parses it and FromJson turns the entries into definitions. Each step returns a registry object
 * even on failure, so callers get an empty one rather than null. Lookups then scan the definitions
 * in file order, and the visual getters fall back to a default when the id is absent.
 */
#include "game/units/buffs/BuffsRegistryScriptableObject.h"

#include <optional>
#include <set>
#include <utility>

#include <fmt/format.h>

#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "BuffsRegistryScriptableObject";

}  // namespace

std::shared_ptr<BuffsRegistryScriptableObject> BuffsRegistryScriptableObject::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("Could not load the buffs registry \"{}\"; no buffs exist", path));
        return std::make_shared<BuffsRegistryScriptableObject>();
    }
    return FromText(asset->text, path);
}

std::shared_ptr<BuffsRegistryScriptableObject> BuffsRegistryScriptableObject::FromText(std::string_view text,
                                                                                       std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    if (!json) {
        Logger::DebugLogError(kTag, fmt::format("The buffs registry \"{}\" is not JSON; no buffs exist", what));
        return std::make_shared<BuffsRegistryScriptableObject>();
    }
    return FromJson(*json, what);
}

std::shared_ptr<BuffsRegistryScriptableObject> BuffsRegistryScriptableObject::FromJson(const engine::Json& json,
                                                                                       std::string_view what) {
    auto registry = std::make_shared<BuffsRegistryScriptableObject>();
    // Searches for the member only on an object; the next test relies on the same order, checking
    // for end() before it dereferences the iterator.
    auto buffs = json.is_object() ? json.find("buffs") : json.end();
    if (!json.is_object() || buffs == json.end() || !buffs->is_array()) {
        Logger::DebugLogError(kTag, fmt::format("The buffs registry \"{}\" has no buffs array; no buffs exist", what));
        return registry;
    }
    std::set<std::string, std::less<>> ids;
    for (const engine::Json& entry : *buffs) {
        // A rejected entry leaves its id unclaimed, so a later valid entry with that id is still
        // accepted.
        std::optional<BuffInfoScriptableObject> buff = BuffInfoScriptableObject::FromJson(entry, what);
        if (!buff) continue;
        // Lookups take the first definition of an id, so a later one could never be reached.
        if (!ids.insert(buff->Id()).second) {
            Logger::DebugLogError(kTag, fmt::format("{}: a second buff with id {}; skipped", what, buff->Id()));
            continue;
        }
        // The move comes last because the duplicate check and its log line still read the id from
        // buff.
        registry->_buffs.push_back(std::make_shared<BuffInfoScriptableObject>(std::move(*buff)));
    }
    return registry;
}

const BuffInfoScriptableObject* BuffsRegistryScriptableObject::Find(std::string_view id) const {
    for (const auto& buff : _buffs) {
        // The constructor accepts a ready-made vector without checking it, so null entries are
        // passed over here.
        if (buff != nullptr && buff->Id() == id) return buff.get();
    }
    return nullptr;
}

// Scans as Find does but returns the shared pointer, so an active buff can keep its definition
// alive after the registry is gone. Find's raw pointer is valid only while the registry holds the
// entry.
std::shared_ptr<const IBuffData> BuffsRegistryScriptableObject::GetById(std::string_view id) const {
    for (const auto& buff : _buffs) {
        if (buff != nullptr && buff->Id() == id) return buff;
    }
    return nullptr;
}

std::string BuffsRegistryScriptableObject::GetIcon(std::string_view id) const {
    const BuffInfoScriptableObject* buff = Find(id);
    return buff != nullptr ? buff->Icon() : std::string();
}

engine::Color BuffsRegistryScriptableObject::GetIconColor(std::string_view id) const {
    const BuffInfoScriptableObject* buff = Find(id);
    // White also serves as the answer for an unknown id, so a caller cannot tell that case from a
    // buff whose own colour is white.
    return buff != nullptr ? buff->IconColor() : engine::Color::White();
}

std::string BuffsRegistryScriptableObject::GetVfxPrefab(std::string_view id) const {
    const BuffInfoScriptableObject* buff = Find(id);
    return buff != nullptr ? buff->VfxPrefab() : std::string();
}
