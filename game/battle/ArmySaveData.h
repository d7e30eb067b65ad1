#pragma once
// The army's stored forms, beside the formation's (UnitLoccationContainer.h):
// - the army (saved value ArmyInventory): a JSON object, one member per unlocked unit type named by its
//   id in decimal, each an array of its owned units ({"unitRank", "armyID", "craftingPower", "ArmyId",
//   "CraftingPower"}); an empty array marks a type unlocked without units;
// - the highest ranks (LargestAnimalRankAchieved): a JSON object, unit type id in decimal -> the highest
//   rank ever reached by merging;
// - the new-unit queue (NewAnimalQueue): army ids in decimal, oldest first, joined by "," ("3,7,12").
// Types and ids keep the order they were first added in.
//
// Saved values can come from a cloud restore or an import, so reading takes what it can: a member or an
// element that is not of its form is left out with one error line that shows it, and the rest is kept.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Object.h"
#include "game/battle/UnitContainer.h"
#include "game/core/OrderedMap.h"

class AnimalsContainer;

struct ArmyDictionary {
    OrderedMap<int, std::vector<UnitContainer>> units;  // unit type id -> owned units of that type
    // Where the writer finds each type's forge power for "CraftingPower"; the registry's catalogue when
    // unset. Not saved.
    engine::Handle<AnimalsContainer> catalogue;
};

void to_json(engine::Json& json, const ArmyDictionary& army);
void from_json(const engine::Json& json, ArmyDictionary& army);

struct LargestAnimalRanks {
    OrderedMap<int, int> ranks;  // unit type id -> highest rank
};

void to_json(engine::Json& json, const LargestAnimalRanks& ranks);
void from_json(const engine::Json& json, LargestAnimalRanks& ranks);

// A whole decimal integer ("12", "-3"); nothing for anything else ("", "x", "3 ", "1.5", out of range).
[[nodiscard]] std::optional<int> ParseDecimalInt(std::string_view text);

// The queue's ids from its text. A part that is not a decimal id ("3,,7", "3,x") is left out with one
// error line naming it; the empty text is the empty queue.
[[nodiscard]] std::vector<int> ParseNewAnimalQueue(std::string_view text);
[[nodiscard]] std::string FormatNewAnimalQueue(const std::vector<int>& queue);
