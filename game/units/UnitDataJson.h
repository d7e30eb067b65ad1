#pragma once
// The JSON form of a catalogue entry (one file per unit type under data/Units/) and its checks.
//
//   {"id": 0, "animalEnum": "SabreToothTiger", "rarity": "Normal", "areas": ["Prehistoric"],
//    "unlockCondition": "Progression", "levelUnlockedAt": 3, "weight": "Middle", "animalType": "Meelee",
//    "rankPerkUnlockedAt": 3, "relativeProbability": 10,
//    "sellRewards": [{"amount": 10, "type": "Coins"}, ... ten, index rank − 1],
//    "squad": {"size": [1, 1], "unitCount": 1, "unit": {"baseHealths": [... ten], ...}},
//    texts, sound, boss and preview settings (optional)}
//
// Enumerations are written by member name; "areas" lists era names ("Everything" for all eras).

#include <optional>
#include <string_view>

#include "engine/core/Json.h"
#include "game/units/UnitData.h"

// The entry, or nothing after one error line (tag AnimalsContainer) naming the entry and the first
// rule it breaks.
[[nodiscard]] std::optional<UnitData> UnitDataFromJson(const engine::Json& json, std::string_view entryName);

// The same entry read straight from the file's text, without building the library's values; nothing, and no
// line, wherever the text or the entry is not plainly good (the caller then reads it through
// UnitDataFromJson, which names the fault).
[[nodiscard]] std::optional<UnitData> UnitDataFromText(std::string_view text);
