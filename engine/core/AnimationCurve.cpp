/*
 * Keeps a curve's keys sorted by time and works out values between them. Every way of making a
 * curve ends in the sorting constructor, and adding a key inserts it at its sorted place, which
 * the binary search in Evaluate relies on. The JSON reader checks each key before it builds a
 * curve, so a bad key yields no curve at all rather than part of one.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"

namespace engine {

namespace {

bool ByTime(const Keyframe& a, const Keyframe& b) { return a.time < b.time; }

// Blends the two end values and slopes over s, which runs from 0 at a to 1 at b. The tangents are
// slopes per unit of time, so they are scaled by the span. From (0, 0) to (2, 10) with both slopes
// 5, time 1 gives s = 0.5 and 1.25 + 5 - 1.25 = 5, on the straight line.
float Hermite(const Keyframe& a, const Keyframe& b, float time) {
    const float span = b.time - a.time;
    if (span <= 0.0f) return b.value;
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    return h00 * a.value + h10 * span * a.outTangent + h01 * b.value + h11 * span * b.inTangent;
}

// A missing field is 0 when it is optional and nothing when it is required. A field that is
// present but not a number gives nothing either way. The finite check follows the conversion to
// float, so it judges the value the curve would really hold.
std::optional<float> FiniteNumber(const Json& key, const char* name, bool required) {
    auto it = key.find(name);
    if (it == key.end()) return required ? std::nullopt : std::optional<float>(0.0f);
    if (!it->is_number()) return std::nullopt;
    const float value = it->get<float>();
    if (!std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
    // The sort must be stable: the order of keys at equal times decides which value each side of a
    // step gets.
    std::stable_sort(_keys.begin(), _keys.end(), ByTime);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return AnimationCurve({{timeStart, value, 0.0f, 0.0f}, {timeEnd, value, 0.0f, 0.0f}});
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    const float span = timeEnd - timeStart;
    // Two keys at the same time have no slope, and 0 avoids the division by zero.
    const float slope = span != 0.0f ? (valueEnd - valueStart) / span : 0.0f;
    return AnimationCurve({{timeStart, valueStart, slope, slope}, {timeEnd, valueEnd, slope, slope}});
}

void AnimationCurve::AddKey(Keyframe key) {
    // After every key of the same time, so a key added later wins the right side of a step.
    auto at = std::upper_bound(_keys.begin(), _keys.end(), key, ByTime);
    _keys.insert(at, key);
}

float AnimationCurve::Evaluate(float time) const {
    if (_keys.empty()) return 0.0f;
    // This check and the next leave only times strictly inside the curve, so the search below
    // finds neither the first key nor the end, and next - 1 is valid. With keys at 1, 2, 2 and 3,
    // time 2 starts from the second key at 2.
    if (time <= _keys.front().time) return _keys.front().value;
    if (time >= _keys.back().time) return _keys.back().value;
    // The first key later than the time; the one before it starts the segment.
    auto next = std::upper_bound(_keys.begin(), _keys.end(), Keyframe{time, 0.0f, 0.0f, 0.0f}, ByTime);
    return Hermite(*(next - 1), *next, time);
}

std::optional<AnimationCurve> AnimationCurveFromJson(const Json& json, std::string_view what) {
    if (!json.is_array()) {
        EngineLog::Error(fmt::format("{}: a curve is an array of keys", what));
        return std::nullopt;
    }
    std::vector<Keyframe> keys;
    keys.reserve(json.size());
    for (std::size_t i = 0; i < json.size(); ++i) {
        const Json& key = json[i];
        std::optional<float> time, value, in, out;
        if (key.is_object()) {
            time = FiniteNumber(key, "time", true);
            value = FiniteNumber(key, "value", true);
            in = FiniteNumber(key, "inTangent", false);
            out = FiniteNumber(key, "outTangent", false);
        }
        // A key that is not an object leaves all four empty, so this one check covers it too.
        if (!time || !value || !in || !out) {
            EngineLog::Error(
                fmt::format("{}: curve key {} needs a finite time and value (and finite tangents)", what, i));
            return std::nullopt;
        }
        keys.push_back({*time, *value, *in, *out});
    }
    return AnimationCurve(std::move(keys));
}

Json AnimationCurveToJson(const AnimationCurve& curve) {
    Json keys = Json::array();
    for (const Keyframe& key : curve.Keys()) {
        keys.push_back(Json{
            {"time", key.time}, {"value", key.value}, {"inTangent", key.inTangent}, {"outTangent", key.outTangent}});
    }
    return keys;
}

}  // namespace engine
