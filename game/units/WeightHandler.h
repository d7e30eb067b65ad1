#pragma once
// The knockback table: turns the weight classes of an attacker and a victim into a knockback distance,
// a knockback time and the curve that shapes the knockback over its progress.
//
// Data form (data/ScriptableObjects/Weight Handler.json):
//   {"weightInfos": [{"weight": "Light", "knockbackDistance": 3.0, "knockbackTime": 0.5,
//                     "knockbackCurve": [{"time": 0, "value": 1.5, "inTangent": 0, "outTangent": -1}, ...],
//                     "multiplierFromOtherWeights": [0.6, 1.0, 1.5]}, ...]}
// one row per weight class (any order; "weight" names the row), multipliers indexed by the attacker's class.
// The unit moves at knockbackSpeed × curve(progress), so the curve must stay above 0 over [0, 1] or the
// knockback would never finish; a row that breaks that, or any other rule, is replaced by the fallback row.

#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "engine/core/AnimationCurve.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "game/units/UnitEnums.h"

struct WeightInfo {
    UnitWeights weight = UnitWeights::Light;
    float knockbackDistance = 0.0f;         // world units
    float knockbackTime = 0.0f;             // seconds
    engine::AnimationCurve knockbackCurve;  // over the knockback's progress 0..1
    std::array<float, engine::EnumCount<UnitWeights>()> multiplierFromOtherWeights{};  // by attacker weight
};

class WeightHandler final {
public:
    using Rows = std::array<WeightInfo, engine::EnumCount<UnitWeights>()>;

    // Every row the fallback row.
    WeightHandler();
    explicit WeightHandler(Rows weightInfos) : _weightInfos(std::move(weightInfos)) {}

    // The table from a text asset's JSON. A text that is not JSON or not of the form gives the fallback
    // table; a missing or malformed row gives the fallback row; each after one error line.
    [[nodiscard]] static WeightHandler FromText(std::string_view text, std::string_view what);
    [[nodiscard]] static WeightHandler FromJson(const engine::Json& json, std::string_view what);
    // Loads the table from a resource path such as "ScriptableObjects/Weight Handler"; the fallback table
    // when it cannot be read.
    [[nodiscard]] static WeightHandler Load(std::string_view path);

    // A mild knockback that always ends: 1 unit in 0.3 s, constant curve 1, multipliers 1.
    [[nodiscard]] static WeightInfo FallbackRow(UnitWeights weight);

    // The victim's row's distance × that row's multiplier for the attacker's weight.
    [[nodiscard]] float GetKnockbackDistance(UnitWeights attacker, UnitWeights victim) const;
    [[nodiscard]] float GetKnockbackTime(UnitWeights victim) const;
    // The weight class's curve at the knockback's progress.
    [[nodiscard]] float EvaluateCurve(float progress, UnitWeights weightClass) const;

    [[nodiscard]] const Rows& WeightInfos() const { return _weightInfos; }

private:
    [[nodiscard]] const WeightInfo& Row(UnitWeights weight) const;

    Rows _weightInfos;
};
