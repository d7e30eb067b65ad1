/*
 * Reads knockback rows from JSON, checks them and answers lookups by weight class. Load passes its
 * text to FromText, which parses it for FromJson, and that checks each row through ReadRow before
 * storing it. Errors are logged and never stop the load: the result has a usable row for every
 * class, with fallback values wherever the data fell short. The getters all go through Row, which
 * relies on each row sitting at the index of its weight class.
 */
#include "game/units/WeightHandler.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "WeightHandler";
constexpr int kCurveSamples = 64;

// Rows and multiplier columns share this index, so the enum's values have to run from 0 without
// gaps.
std::size_t IndexOf(UnitWeights weight) { return static_cast<std::size_t>(engine::ToUnderlying(weight)); }

bool IsKnownWeight(UnitWeights weight) { return engine::IsDefinedEnumValue(weight); }

// The lowest value of the curve over [0, 1]: the keys inside it and a fine sampling between them.
float LowestOverProgress(const engine::AnimationCurve& curve) {
    float lowest = curve.Evaluate(0.0f);
    // Together with the value at 0 this makes 65 points in steps of 1/64, the last at exactly 1.
    for (int i = 1; i <= kCurveSamples; ++i) {
        lowest = std::min(lowest, curve.Evaluate(static_cast<float>(i) / kCurveSamples));
    }
    // A low key can lie between two samples: one at 0.505 falls between 32/64 (0.5) and 33/64
    // (about 0.516), so its own value is compared too. Keys at 0 and 1 are left to the sampling
    // above, and keys outside that range are not looked at.
    for (const engine::Keyframe& key : curve.Keys()) {
        if (key.time > 0.0f && key.time < 1.0f) lowest = std::min(lowest, key.value);
    }
    return lowest;
}

// Positive infinity would pass either comparison, hence the separate finite check. For a number,
// out is written even when the answer is false, so it must not be used then.
bool IsFiniteAtLeast(const engine::Json& json, float minimum, bool inclusive, float& out) {
    if (!json.is_number()) return false;
    out = json.get<float>();
    return std::isfinite(out) && (inclusive ? out >= minimum : out > minimum);
}

// The reason the row is unusable, or the empty text with the row filled in.
std::string ReadRow(const engine::Json& json, std::string_view what, WeightInfo& row) {
    // The row is filled field by field while it is checked, so after a failure it may be half
    // written and the caller has to drop it.
    if (!json.is_object()) return "a row is an object";
    auto member = [&](const char* name) -> const engine::Json* {
        auto it = json.find(name);
        return it == json.end() ? nullptr : &*it;
    };
    const engine::Json* distance = member("knockbackDistance");
    if (distance == nullptr || !IsFiniteAtLeast(*distance, 0.0f, true, row.knockbackDistance)) {
        return "knockbackDistance must be a number of at least 0";
    }
    const engine::Json* time = member("knockbackTime");
    if (time == nullptr || !IsFiniteAtLeast(*time, 0.0f, false, row.knockbackTime)) {
        return "knockbackTime must be a number above 0";
    }
    const engine::Json* multipliers = member("multiplierFromOtherWeights");
    // The size is compared before the loop indexes the array: with three weight classes, a list of
    // two is refused instead of being read past its end.
    if (multipliers == nullptr || !multipliers->is_array() ||
        multipliers->size() != row.multiplierFromOtherWeights.size()) {
        return fmt::format("multiplierFromOtherWeights must hold {} numbers", row.multiplierFromOtherWeights.size());
    }
    for (std::size_t i = 0; i < row.multiplierFromOtherWeights.size(); ++i) {
        if (!IsFiniteAtLeast((*multipliers)[i], 0.0f, true, row.multiplierFromOtherWeights[i])) {
            return "multiplierFromOtherWeights must be numbers of at least 0";
        }
    }
    const engine::Json* curveJson = member("knockbackCurve");
    if (curveJson == nullptr) return "knockbackCurve is missing";
    std::optional<engine::AnimationCurve> curve = engine::AnimationCurveFromJson(*curveJson, what);
    if (!curve || curve->Length() == 0) return "knockbackCurve must hold at least one key";
    // A curve that only touches 0 is refused as well, since the movement would have no speed at
    // that progress and could not get beyond it.
    if (LowestOverProgress(*curve) <= 0.0f) return "knockbackCurve must stay above 0 over the progress 0..1";
    row.knockbackCurve = std::move(*curve);
    return {};
}

}  // namespace

// The order must agree with IndexOf, because rows are found by position and not by searching for
// their weight field.
WeightHandler::WeightHandler()
    : _weightInfos{FallbackRow(UnitWeights::Light), FallbackRow(UnitWeights::Middle), FallbackRow(UnitWeights::Heavy)} {
}

WeightInfo WeightHandler::FallbackRow(UnitWeights weight) {
    WeightInfo row;
    row.weight = weight;
    row.knockbackDistance = 1.0f;
    row.knockbackTime = 0.3f;
    row.knockbackCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
    row.multiplierFromOtherWeights.fill(1.0f);
    return row;
}

WeightHandler WeightHandler::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag,
                              fmt::format("Could not load the knockback table \"{}\"; using the fallback table", path));
        return WeightHandler();
    }
    return FromText(asset->text, path);
}

WeightHandler WeightHandler::FromText(std::string_view text, std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    if (!json) {
        Logger::DebugLogError(kTag,
                              fmt::format("The knockback table \"{}\" is not JSON; using the fallback table", what));
        return WeightHandler();
    }
    return FromJson(*json, what);
}

WeightHandler WeightHandler::FromJson(const engine::Json& json, std::string_view what) {
    // Starts with every row a fallback, so a row that is skipped or refused below just leaves the
    // default in place.
    WeightHandler table;
    auto rows = json.is_object() ? json.find("weightInfos") : json.end();
    if (!json.is_object() || rows == json.end() || !rows->is_array()) {
        Logger::DebugLogError(
            kTag, fmt::format("The knockback table \"{}\" has no weightInfos array; using the fallback table", what));
        return table;
    }
    std::array<bool, engine::EnumCount<UnitWeights>()> named{};  // some row named the class
    for (std::size_t i = 0; i < rows->size(); ++i) {
        const engine::Json& rowJson = (*rows)[i];
        std::optional<UnitWeights> weight;
        if (rowJson.is_object() && rowJson.contains("weight") && rowJson["weight"].is_string()) {
            weight = engine::EnumFromName<UnitWeights>(rowJson["weight"].get<std::string>());
        }
        if (!weight) {
            Logger::DebugLogError(
                kTag, fmt::format("Skipped knockback row {} of \"{}\": weight must name a weight class", i, what));
            continue;
        }
        const std::string_view name = engine::EnumName(*weight);
        if (named[IndexOf(*weight)]) {
            Logger::DebugLogError(
                kTag, fmt::format("Skipped knockback row {} of \"{}\": a second row for {}", i, what, name));
            continue;
        }
        // Marked before the row is read, so even a malformed row claims its class. If a bad Heavy
        // row is followed by a good one, the second is skipped as a duplicate and Heavy keeps the
        // fallback. The mark also stops the last loop from reporting that class as missing.
        named[IndexOf(*weight)] = true;
        WeightInfo row;
        row.weight = *weight;
        if (std::string reason = ReadRow(rowJson, what, row); !reason.empty()) {
            Logger::DebugLogError(
                kTag, fmt::format("Knockback row {} of \"{}\" is malformed ({}); using the fallback row", name, what,
                                  reason));
            continue;
        }
        table._weightInfos[IndexOf(*weight)] = std::move(row);
    }
    for (const auto& entry : engine::EnumEntries<UnitWeights>()) {
        if (named[IndexOf(entry.value)]) continue;
        Logger::DebugLogError(kTag, fmt::format("The knockback table \"{}\" has no row for {}; using the fallback row",
                                                what, entry.name));
    }
    return table;
}

// Gives a valid row for any value, so the getters need no check of their own. An unknown class
// logs an error on each lookup.
const WeightInfo& WeightHandler::Row(UnitWeights weight) const {
    if (IsKnownWeight(weight)) return _weightInfos[IndexOf(weight)];
    Logger::DebugLogError(kTag,
                          fmt::format("Unknown weight class {}; using the Light row", engine::ToUnderlying(weight)));
    return _weightInfos[IndexOf(UnitWeights::Light)];
}

// A Light victim with distance 3.0 and multipliers 0.6, 1.0, 1.5 is knocked back 1.8 units by a
// Light attacker and 4.5 by a Heavy one. The column comes from the weight stored in the attacker's
// row and not from the argument, so an unknown attacker counts as Light instead of indexing out of
// range. This needs each row's weight field to match its position.
float WeightHandler::GetKnockbackDistance(UnitWeights attacker, UnitWeights victim) const {
    const WeightInfo& row = Row(victim);
    return row.knockbackDistance * row.multiplierFromOtherWeights[IndexOf(Row(attacker).weight)];
}

float WeightHandler::GetKnockbackTime(UnitWeights victim) const { return Row(victim).knockbackTime; }

// The progress is passed on unclamped, while the check at load time covers the curve only from 0
// to 1.
float WeightHandler::EvaluateCurve(float progress, UnitWeights weightClass) const {
    return Row(weightClass).knockbackCurve.Evaluate(progress);
}
