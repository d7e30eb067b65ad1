#pragma once
// Shared set-up of the timed, charge and burrowing unit types: reading their perk values from the
// "perk" object of the unit file, and the effect objects a type keeps under its unit.

#include <string>
#include <string_view>

#include "engine/core/AnimationCurve.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "game/units/perks/PerkEffects.h"
#include "engine/core/Object.h"

class Unit;
enum class StunLevels : int;

namespace perk_setup {

// Each reads the key into the field when the perk values hold it. A value of the wrong form leaves the
// field as it was, with one error line naming the unit's type and the key.
void Read(const engine::Json& values, std::string_view key, float& field, const Unit& unit);
void Read(const engine::Json& values, std::string_view key, std::string& field, const Unit& unit);
// By member name ("Light", "Moderate", "Heavy").
void Read(const engine::Json& values, std::string_view key, StunLevels& field, const Unit& unit);
// In the curve's JSON form (a list of keys).
void Read(const engine::Json& values, std::string_view key, engine::AnimationCurve& field, const Unit& unit);
// The perk sounds ("perkAudio", "perkSecondaryAudio", "perkLoopAudio", "perkLoopEndAudio").
void ReadSounds(const engine::Json& values, Unit& unit);

// A new effect object under the unit, off.
[[nodiscard]] engine::Handle<engine::GameObject> MakeEffect(Unit& unit, std::string name);

}  // namespace perk_setup
