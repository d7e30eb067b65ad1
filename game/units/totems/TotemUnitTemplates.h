#pragma once
// What a totem unit's object carries besides a unit's own parts: which definition it has, which effect
// (buff or resurrection) and which zone (sphere check or trigger). One entry per totem unit kind, from
// one data file:
//
//   data/ScriptableObjects/Totem Units.json
//   {"units": [{"unit": "TotemAttack", "totem": "attack_totem", "effect": "Buff", "zone": "Sphere"}, ...]}
//
// The unit class of a totem kind calls AddTotemComponents on the unit's object before the unit's
// context installs, so that the context's auto-fetch installer runs the totem installers too.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/units/UnitEnums.h"

namespace engine {
class GameObject;
}
class TotemsRegistryScriptableObject;

#define THORNVALE_TOTEM_EFFECT_KINDS(X) X(Buff, 0) X(Resurrection, 1)
THORNVALE_ENUM(TotemEffectKind, int, THORNVALE_TOTEM_EFFECT_KINDS)
#define THORNVALE_TOTEM_ZONE_KINDS(X) X(Sphere, 0) X(Trigger, 1)
THORNVALE_ENUM(TotemZoneKind, int, THORNVALE_TOTEM_ZONE_KINDS)

struct TotemUnitTemplate {
    Animals unit = Animals::TotemAttack;
    std::string totemId;
    TotemEffectKind effect = TotemEffectKind::Buff;
    TotemZoneKind zone = TotemZoneKind::Sphere;
};

class TotemUnitTemplates final {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Totem Units";

    TotemUnitTemplates() = default;
    TotemUnitTemplates(std::vector<TotemUnitTemplate> templates, std::shared_ptr<TotemsRegistryScriptableObject> totems)
        : _templates(std::move(templates)), _totems(std::move(totems)) {}

    // A bad file gives no templates and a bad entry is skipped, each after one error line.
    [[nodiscard]] static TotemUnitTemplates FromText(std::string_view text, std::string_view what,
                                                     std::shared_ptr<TotemsRegistryScriptableObject> totems);
    // The game's: the shipped templates over the shipped totem definitions, loaded on first use.
    [[nodiscard]] static const TotemUnitTemplates& Default();

    [[nodiscard]] std::optional<TotemUnitTemplate> Find(Animals unit) const;
    [[nodiscard]] const std::vector<TotemUnitTemplate>& Templates() const { return _templates; }

    // Adds the kind's effect and zone installers (and, for a trigger zone, its trigger collider) to the
    // object. False, after an error line, for a kind without a template or a template whose definition
    // the registry lacks: the object then gets nothing and its totem does nothing.
    bool AddTotemComponents(engine::GameObject& go, Animals unit) const;

private:
    std::vector<TotemUnitTemplate> _templates;
    std::shared_ptr<TotemsRegistryScriptableObject> _totems;
};
