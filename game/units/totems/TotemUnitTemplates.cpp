/*
 * Decides what a totem unit can do from a data file, then fits the unit's object with matching
 * components. Default reads the file once and FromText turns it into templates; AddTotemComponents
 * finds the template by unit kind and the definition by the template's totem id. Bad data is
 * logged and never thrown, so the worst outcome is a totem without an effect.
 */
#include "game/units/totems/TotemUnitTemplates.h"

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "engine/core/physics/SphereCollider.h"
#include "game/core/Logger.h"
#include "game/units/totems/TotemData.h"
#include "game/units/totems/TotemInstallers.h"

namespace {

constexpr std::string_view kTag = "TotemUnitTemplates";

// A missing member, one that is not a text and an unknown name all come back as nullopt, so the
// caller reports them with one message.
template <typename E>
std::optional<E> EnumMember(const engine::Json& json, const char* name) {
    auto it = json.find(name);
    if (it == json.end() || !it->is_string()) return std::nullopt;
    return engine::EnumFromName<E>(it->get<std::string>());
}

}  // namespace

TotemUnitTemplates TotemUnitTemplates::FromText(std::string_view text, std::string_view what,
                                                std::shared_ptr<TotemsRegistryScriptableObject> totems) {
    std::vector<TotemUnitTemplate> templates;
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    // Points into json, which therefore has to live until the loop is done.
    const engine::Json* units = nullptr;
    if (json && json->is_object()) {
        if (auto it = json->find("units"); it != json->end() && it->is_array()) units = &*it;
    }
    if (units == nullptr) {
        Logger::DebugLogError(kTag, fmt::format("\"{}\" has no units array; no totem unit does anything", what));
        return {{}, std::move(totems)};
    }
    for (std::size_t i = 0; i < units->size(); ++i) {
        const engine::Json& entry = (*units)[i];
        const auto unit = entry.is_object() ? EnumMember<Animals>(entry, "unit") : std::nullopt;
        const auto effect = entry.is_object() ? EnumMember<TotemEffectKind>(entry, "effect") : std::nullopt;
        const auto zone = entry.is_object() ? EnumMember<TotemZoneKind>(entry, "zone") : std::nullopt;
        auto totem = entry.is_object() ? entry.find("totem") : entry.end();
        // One bad member drops the whole entry, since no default is filled in: an entry with unit,
        // totem and zone but no effect is skipped. The index in the message counts from zero.
        if (!unit || !effect || !zone || totem == entry.end() || !totem->is_string()) {
            Logger::DebugLogError(kTag, fmt::format("{}: skipped entry {}, which needs a unit kind, a totem id, an "
                                                    "effect (Buff or Resurrection) and a zone (Sphere or Trigger)",
                                                    what, i));
            continue;
        }
        templates.push_back({*unit, totem->get<std::string>(), *effect, *zone});
    }
    return {std::move(templates), std::move(totems)};
}

const TotemUnitTemplates& TotemUnitTemplates::Default() {
    // Initialised on the first call only, so a failed load is remembered as well: later calls get
    // the same empty templates without another attempt or error line.
    static const TotemUnitTemplates templates = [] {
        auto totems = TotemsRegistryScriptableObject::Load();
        std::optional<engine::TextAsset> asset = engine::Resources::LoadText(DefaultPath);
        if (!asset) {
            Logger::DebugLogError(kTag, fmt::format("Could not load \"{}\"; no totem unit does anything", DefaultPath));
            return TotemUnitTemplates({}, totems);
        }
        return FromText(asset->text, DefaultPath, totems);
    }();
    return templates;
}

std::optional<TotemUnitTemplate> TotemUnitTemplates::Find(Animals unit) const {
    // The first match answers. Loading does not refuse a second entry for the same kind, but that
    // entry is never reached.
    for (const TotemUnitTemplate& t : _templates) {
        if (t.unit == unit) return t;
    }
    return std::nullopt;
}

bool TotemUnitTemplates::AddTotemComponents(engine::GameObject& go, Animals unit) const {
    const std::optional<TotemUnitTemplate> found = Find(unit);
    if (!found) {
        Logger::DebugLogError(kTag, fmt::format("No totem template for {}; the totem does nothing",
                                                engine::EnumName(unit)));
        return false;
    }
    // The definition is settled before any component is added, so both failure returns leave the
    // object untouched.
    std::shared_ptr<TotemScriptableObject> data;
    if (_totems) {
        for (const auto& totem : _totems->Totems()) {
            // The scan runs to the end, so the last definition with the id is taken.
            if (totem->Id() == found->totemId) data = totem;
        }
    }
    if (!data) {
        Logger::DebugLogError(kTag, fmt::format("{} names totem {}, which no definition has; the totem does nothing",
                                                engine::EnumName(unit), found->totemId));
        return false;
    }
    // The effect first: the zone's bindings need the definition it binds.
    if (found->effect == TotemEffectKind::Buff) {
        go.AddComponent<BuffTotemInstaller>()->_totemData = data;
    } else {
        go.AddComponent<ResurrectionTotemInstaller>()->_totemData = data;
    }
    if (found->zone == TotemZoneKind::Sphere) {
        go.AddComponent<TotemSphereZoneInstaller>();
    } else {
        auto* trigger = go.AddComponent<engine::SphereCollider>();
        trigger->isTrigger = true;
        // The radius is copied once here, while the sphere zone reads it from the definition at
        // every check. A radius changed later would reach the sphere zone but not this collider.
        trigger->radius = data->Radius();
        trigger->SetEnabled(false);  // on for battles only
        // The installer gets the collider's handle because it is the one that switches the trigger
        // on and off for the zone.
        go.AddComponent<TotemTriggerZoneInstaller>()->_trigger = trigger;
    }
    return true;
}
