#pragma once
// The knockback table: for each weight class of a victim, how far and how long a hit throws it, how that
// distance scales with the attacker's weight class, and a curve over the knockback's progress. Loaded from
// the JSON text asset "ScriptableObjects/Weight Handler" by Global::Initialise.

#include <string_view>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"

#define THORNVALE_UNIT_WEIGHTS(X) X(Light, 0) X(Middle, 1) X(Heavy, 2)
THORNVALE_ENUM(UnitWeights, int, THORNVALE_UNIT_WEIGHTS)

struct CurveKey {
    float time = 0.0f;
    float value = 0.0f;
};
THORNVALE_JSON_TYPE(CurveKey, time, value)

// A curve by its keys: straight between neighbouring keys, the end values held before the first key and
// after the last. A curve without keys reads 1, so a missing curve leaves a knockback as it is.
struct KeyframeCurve {
    std::vector<CurveKey> keys;  // ascending time

    [[nodiscard]] float Evaluate(float time) const;
};
void to_json(engine::Json& json, const KeyframeCurve& curve);
void from_json(const engine::Json& json, KeyframeCurve& curve);

// One weight class's row.
struct WeightInfo {
    UnitWeights weight = UnitWeights::Light;
    float knockbackDistance = 0.0f;  // world units
    float knockbackTime = 1.0f;      // seconds; above 0, since callers divide by it
    KeyframeCurve knockbackCurve;    // over the knockback's progress 0..1
    std::vector<float> multiplierFromOtherWeights;  // by the attacker's weight class
};
THORNVALE_JSON_TYPE(WeightInfo, weight, knockbackDistance, knockbackTime, knockbackCurve, multiplierFromOtherWeights)

class WeightHandler {
public:
    static constexpr int WeightCount = 3;

    std::vector<WeightInfo> weightInfos;  // one per weight class, in value order

    // The table of a text asset. A row that is missing or does not make sense (wrong class, negative
    // distance, a time that is not above 0, the wrong number of multipliers) is logged and replaced by a
    // neutral row: no knockback. An unreadable asset gives a neutral table.
    [[nodiscard]] static WeightHandler Load(std::string_view resourcePath);
    [[nodiscard]] static WeightHandler FromJsonText(std::string_view text, std::string_view what);
    [[nodiscard]] static WeightInfo NeutralRow(UnitWeights weight);

    // The victim's distance times its multiplier for the attacker's class.
    [[nodiscard]] float GetKnockbackDistance(UnitWeights attacker, UnitWeights victim) const;
    [[nodiscard]] float GetKnockbackTime(UnitWeights victim) const;
    [[nodiscard]] float EvaluateCurve(float progress, UnitWeights weightClass) const;

private:
    [[nodiscard]] const WeightInfo& Row(UnitWeights weight) const;
};
THORNVALE_JSON_TYPE(WeightHandler, weightInfos)
