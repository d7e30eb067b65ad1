#pragma once
// What the shooting and dying unit types share: reading their perk values from the "perk" object of
// their unit file, their effect objects (scene objects under the unit, restarted by switching them off
// and on), and the target a shot may still be aimed at.

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "game/units/perks/PerkEffects.h"
#include "engine/core/Object.h"

class Unit;

namespace projectile_perks {

// Reads the values a unit type knows, each under its field's name (and the perk sound under
// "perkAudio"). A value left out keeps the type's default; a value of the wrong kind or out of range
// keeps it too, after one error line (tagged with the type) naming the value.
class PerkValueReader final {
public:
    PerkValueReader(const engine::Json& values, std::string_view typeName);

    void Chance(const char* key, float& out) const { Number(key, out, 0.0f, 1.0f); }
    void Number(const char* key, float& out, float minimum, std::optional<float> maximum = std::nullopt) const;
    void Count(const char* key, int& out, int minimum) const;
    void Text(const char* key, std::string& out) const;
    template <typename E>
    void Enum(const char* key, E& out) const {
        const engine::Json* value = Find(key);
        if (value == nullptr) return;
        std::optional<E> parsed = value->is_string() ? engine::EnumFromName<E>(value->get<std::string>()) : std::nullopt;
        if (parsed) {
            out = *parsed;
        } else {
            Reject(key, "a member name", std::string(engine::EnumName(out)));
        }
    }
    // The unit's perk sound ("perkAudio").
    void PerkAudio(Unit& unit) const;

private:
    [[nodiscard]] const engine::Json* Find(const char* key) const;
    void Reject(const char* key, std::string_view expected, const std::string& kept) const;

    const engine::Json* _values;
    std::string _typeName;
};

// A new effect object under the unit, off, with a particle system that plays whenever it is switched on.
[[nodiscard]] engine::GameObject* MakeEffectObject(Unit& unit, std::string_view name);

// The target when it is still there to be shot at (not gone, not dead, not switched off), else null.
[[nodiscard]] Unit* LiveTarget(const Unit& unit);

}  // namespace projectile_perks
