#pragma once
// What the unit types with a perk of their own share: reading their perk values from the "perk" object of
// their unit file, their effect objects (scene objects under the unit that a perk switches on or starts
// over), and the perk's chance draw.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Json.h"
#include "game/units/perks/PerkEffects.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
}

class Unit;
enum class StunLevels : int;

// Reads a unit type's perk values member by member into its fields. A missing member keeps the field's
// default; a member of the wrong kind, or out of its range, keeps it too, after one error line tagged
// with the unit type's name.
class PerkValueReader final {
public:
    enum class Range { Any, NotNegative, Positive };

    PerkValueReader(const engine::Json& values, std::string tag);

    void Read(std::string_view name, float& field, Range range = Range::Any);
    void Read(std::string_view name, bool& field);
    void Read(std::string_view name, std::string& field);
    void Read(std::string_view name, StunLevels& field);
    void Read(std::string_view name, engine::AnimationCurve& field);
    // One error line listing the members no Read asked for: a misspelt name would otherwise keep its
    // default without a word.
    void ReportUnknownMembers() const;

private:
    [[nodiscard]] const engine::Json* Find(std::string_view name);
    void Reject(std::string_view name, std::string_view rule) const;

    const engine::Json& _values;
    std::string _tag;
    std::vector<std::string> _asked;
};

// A new effect object under the unit, switched off.
engine::GameObject* MakePerkEffect(Unit& unit, std::string_view name, engine::Vector3 localPosition = {});

// The perk's chance test: one uniform draw in [0, 1] from the engine's random stream against the chance
// held to [0, 1]. It passes when the draw is below the chance, or, when `inclusive`, at most the chance.
[[nodiscard]] bool PerkChancePasses(float chance, bool inclusive);

// The unit's target, or null when it has none or it has died since it was chosen: a perk's effect lands on
// the living only.
[[nodiscard]] Unit* LiveTargetOf(const Unit& unit);

// Degrees between two directions; 0 when the product of their lengths is below 1e-15.
[[nodiscard]] float AngleBetween(engine::Vector3 a, engine::Vector3 b);
