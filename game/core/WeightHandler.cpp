/*
 * Turns JSON text into a table with one usable row per weight class and answers knockback queries
 * from it. Loading checks the parsed rows by position and puts a neutral row in for a missing or
 * broken one, so the queries need no checks of their own on distances, times or curve keys.
 * Queries go through one row lookup that falls back to a neutral row for an unknown class. Curves
 * are sorted when read from JSON, which their evaluation relies on.
 */
#include "game/core/WeightHandler.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "WeightHandler";

bool IsFinite(float value) { return std::isfinite(value); }

// Why a row cannot be used, or nothing.
std::optional<std::string> ProblemOf(const WeightInfo& row, int index) {
    // Row() finds a class by position, so row 1 must hold the class with value 1; a swapped pair
    // would hand out each other's numbers.
    if (static_cast<int>(row.weight) != index) return "it is not in its weight class's place";
    // NaN fails every ordered comparison, so the test against 0 alone would let it through.
    if (!IsFinite(row.knockbackDistance) || row.knockbackDistance < 0.0f) return "its distance is not 0 or more";
    if (!IsFinite(row.knockbackTime) || row.knockbackTime <= 0.0f) return "its time is not above 0";
    if (row.multiplierFromOtherWeights.size() != static_cast<std::size_t>(WeightHandler::WeightCount)) {
        return "it does not have one multiplier per weight class";
    }
    for (float multiplier : row.multiplierFromOtherWeights) {
        if (!IsFinite(multiplier) || multiplier < 0.0f) return "a multiplier is not 0 or more";
    }
    for (const CurveKey& key : row.knockbackCurve.keys) {
        if (!IsFinite(key.time) || !IsFinite(key.value)) return "a curve key is not a number";
    }
    return std::nullopt;
}

}  // namespace

float KeyframeCurve::Evaluate(float time) const {
    if (keys.empty()) return 1.0f;
    if (!(time > keys.front().time)) return keys.front().value;  // before the first key, and not-a-number
    if (time >= keys.back().time) return keys.back().value;
    // The two checks above leave a time strictly between the first and last key, so next is
    // neither begin() nor end(). Keys (0, 1) and (1, 0) at 0.25 give 1 + (0 - 1) * 0.25 = 0.75.
    // Where two inner keys share a time, the later one counts from that time on, which makes a
    // step.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const CurveKey& key) { return t < key.time; });
    const CurveKey& after = *next;
    const CurveKey& before = *(next - 1);
    const float span = after.time - before.time;
    if (span <= 0.0f) return after.value;
    return before.value + (after.value - before.value) * ((time - before.time) / span);
}

void to_json(engine::Json& json, const KeyframeCurve& curve) { json = curve.keys; }

void from_json(const engine::Json& json, KeyframeCurve& curve) {
    curve.keys = json.get<std::vector<CurveKey>>();
    // Stable, so keys with equal times keep their order from the file; that order decides which
    // value a step jumps to.
    std::stable_sort(curve.keys.begin(), curve.keys.end(),
                     [](const CurveKey& a, const CurveKey& b) { return a.time < b.time; });
}

// The default distance of 0 is what cancels the knockback; the default time of 1 keeps the
// callers' division valid.
WeightInfo WeightHandler::NeutralRow(UnitWeights weight) {
    WeightInfo row;
    row.weight = weight;
    row.multiplierFromOtherWeights.assign(WeightCount, 1.0f);
    return row;
}

WeightHandler WeightHandler::Load(std::string_view resourcePath) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(resourcePath);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("No knockback table at {}; units are not knocked back.", resourcePath),
                              true);
        return FromJsonText("{}", resourcePath);
    }
    return FromJsonText(asset->text, resourcePath);
}

WeightHandler WeightHandler::FromJsonText(std::string_view text, std::string_view what) {
    WeightHandler table = engine::ReadJsonOr<WeightHandler>(text, WeightHandler(), what);
    std::vector<WeightInfo> rows;
    for (int index = 0; index < WeightCount; ++index) {
        const auto weight = static_cast<UnitWeights>(index);
        if (static_cast<std::size_t>(index) >= table.weightInfos.size()) {
            // A wholly empty table gets no line per row; for a missing asset Load has already
            // logged one error.
            if (!table.weightInfos.empty()) {
                Logger::DebugLogError(kTag, fmt::format("{} has no row for {}; it is not knocked back.", what,
                                                        engine::EnumName(weight)), true);
            }
            rows.push_back(NeutralRow(weight));
            continue;
        }
        const WeightInfo& row = table.weightInfos[static_cast<std::size_t>(index)];
        if (std::optional<std::string> problem = ProblemOf(row, index)) {
            Logger::DebugLogError(kTag, fmt::format("Row {} of {} cannot be used: {}; {} is not knocked back.", index,
                                                    what, *problem, engine::EnumName(weight)), true);
            rows.push_back(NeutralRow(weight));
            continue;
        }
        rows.push_back(row);
    }
    table.weightInfos = std::move(rows);
    return table;
}

const WeightInfo& WeightHandler::Row(UnitWeights weight) const {
    const int index = static_cast<int>(weight);
    if (index >= 0 && static_cast<std::size_t>(index) < weightInfos.size()) {
        return weightInfos[static_cast<std::size_t>(index)];
    }
    // Reached for a class value outside the table, or for a table that was not loaded and has no
    // rows. Static, because a reference to it is returned.
    static const WeightInfo neutral = NeutralRow(UnitWeights::Light);
    return neutral;
}

float WeightHandler::GetKnockbackDistance(UnitWeights attacker, UnitWeights victim) const {
    const WeightInfo& row = Row(victim);
    const int index = static_cast<int>(attacker);
    if (index < 0 || static_cast<std::size_t>(index) >= row.multiplierFromOtherWeights.size()) return 0.0f;
    return row.knockbackDistance * row.multiplierFromOtherWeights[static_cast<std::size_t>(index)];
}

float WeightHandler::GetKnockbackTime(UnitWeights victim) const { return Row(victim).knockbackTime; }

float WeightHandler::EvaluateCurve(float progress, UnitWeights weightClass) const {
    return Row(weightClass).knockbackCurve.Evaluate(progress);
}
