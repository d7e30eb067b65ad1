#pragma once
// A keyframed value curve: keys of (time, value, in tangent, out tangent), evaluated with cubic Hermite
// interpolation between neighbouring keys and held at the first and last key's values outside them.

#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"

namespace engine {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;   // slope arriving at the key
    float outTangent = 0.0f;  // slope leaving the key
};

class AnimationCurve final {
public:
    AnimationCurve() = default;
    // Keys in any order; they are kept sorted by time (keys of equal time keep their given order).
    explicit AnimationCurve(std::vector<Keyframe> keys);

    // One value from start to end (flat tangents).
    [[nodiscard]] static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    // A straight line between two keys.
    [[nodiscard]] static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 with no keys; the single key's value with one; clamped to the end keys' values outside them.
    [[nodiscard]] float Evaluate(float time) const;

    void AddKey(Keyframe key);
    [[nodiscard]] const std::vector<Keyframe>& Keys() const { return _keys; }
    [[nodiscard]] int Length() const { return static_cast<int>(_keys.size()); }

private:
    std::vector<Keyframe> _keys;
};

// JSON form: an array of keys, each {"time": t, "value": v, "inTangent": a, "outTangent": b}; the tangents
// may be left out (0). Nothing, after one error naming `what`, for a text of another form or a key whose
// numbers are missing or not finite.
[[nodiscard]] std::optional<AnimationCurve> AnimationCurveFromJson(const Json& json, std::string_view what);
[[nodiscard]] Json AnimationCurveToJson(const AnimationCurve& curve);

}  // namespace engine
