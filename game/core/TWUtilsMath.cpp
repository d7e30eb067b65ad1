/*
 * Offers time-based smoothing, blending by angle, projection and distance falloff. The smoothing
 * functions turn the frame time into a blend factor through DecayFactor and hand it to an
 * interpolation. The falloff functions scale a distance so that 1 means full strength, then leave
 * the curve to Attenuation. Nothing is kept between calls.
 */
#include "game/core/TWUtilsMath.h"

#include <algorithm>
#include <cmath>

namespace TWUtils::Math {

namespace {
// Makes the blend independent of the frame rate: with smoothing 0.5, one step of time 2 gives
// 0.75, the same as two steps of time 1. Smoothing belongs in 0 to 1, as a negative base has no
// real fractional power.
float DecayFactor(float deltaTime, float smoothing) { return 1.0f - std::pow(1.0f - smoothing, deltaTime); }

// Gives 1 at x = 1 and reaches 0 where 1/(x * x) equals the falloff: with 0.25 that is x = 2. The
// falloff must not be 1.
float Attenuation(float x, float falloff) { return std::max(0.0f, (1.0f / (x * x) - falloff) / (1.0f - falloff)); }
}  // namespace

float ExponentialDecayLerp(float a, float b, float deltaTime, float smoothing) {
    return engine::mathf::Lerp(a, b, DecayFactor(deltaTime, smoothing));
}

engine::Vector2 ExponentialDecayLerp(engine::Vector2 a, engine::Vector2 b, float deltaTime, float smoothing) {
    return a + (b - a) * engine::mathf::Clamp01(DecayFactor(deltaTime, smoothing));
}

engine::Vector3 ExponentialDecayLerp(engine::Vector3 a, engine::Vector3 b, float deltaTime, float smoothing) {
    return engine::Vector3::Lerp(a, b, DecayFactor(deltaTime, smoothing));
}

engine::Quaternion ExponentialDecayLerp(engine::Quaternion a, engine::Quaternion b, float deltaTime, float smoothing) {
    return engine::Quaternion::Lerp(a, b, DecayFactor(deltaTime, smoothing));
}

engine::Vector2 ExponentialDecaySlerp(engine::Vector2 a, engine::Vector2 b, float deltaTime, float smoothing) {
    return Slerp(a, b, DecayFactor(deltaTime, smoothing));
}

float ExponentialDecayLerpAngle(float a, float b, float deltaTime, float smoothing) {
    // The result is not wrapped afterwards, so it can leave the range a and b were given in.
    return a + engine::mathf::DeltaAngle(a, b) * engine::mathf::Clamp01(DecayFactor(deltaTime, smoothing));
}

engine::Vector2 Slerp(engine::Vector2 start, engine::Vector2 end, float percent) {
    const float dot = engine::Vector2::Dot(start, end);
    // Rounding can put the dot of two nearly equal unit vectors just past 1, where acos has no value.
    const float angle = std::acos(std::clamp(dot, -1.0f, 1.0f));
    // Takes away the part of end along start, leaving the perpendicular part; this holds for unit
    // vectors. From (1, 0) to (0, 1) at 0.5 the result is about (0.707, 0.707).
    engine::Vector2 relative = end - start * dot;
    // Parallel vectors leave almost nothing here, and dividing by that length would give a
    // meaningless direction.
    relative = relative.Magnitude() <= 0.00001f ? engine::Vector2{} : relative / relative.Magnitude();
    return start * std::cos(angle * percent) + relative * std::sin(angle * percent);
}

float ScalarProjection(float vecX, float vecY, float dirX, float dirY, bool isDirNormalised) {
    // Vector (3, 4) on direction (2, 0) is measured along (1, 0) and gives 3. The direction must
    // have a length.
    if (!isDirNormalised) {
        const float length = std::sqrt(dirX * dirX + dirY * dirY);
        dirX /= length;
        dirY /= length;
    }
    return vecX * dirX + vecY * dirY;
}

float Vector2Dot(float vec1X, float vec1Y, float vec2X, float vec2Y) { return vec1X * vec2X + vec1Y * vec2Y; }

float Attenuation_RadiusFalloff(float _radius, float _falloff, engine::Vector3 _fromPos, engine::Vector3 _toPos) {
    const float distance = engine::Vector3::Distance(_fromPos, _toPos);
    // Adding 1 puts full strength at distance 0 and x = 2 at the radius.
    return Attenuation(distance / _radius + 1.0f, _falloff);
}

float Attenuation_InnerOuterRadiusFalloff(float _outerRadius, float _innerRadius, float _falloff,
                                          engine::Vector3 _fromPos, engine::Vector3 _toPos) {
    const float distance = engine::Vector3::Distance(_fromPos, _toPos);
    // Within the inner radius the strength stays at its full value: without the floor, x would shrink
    // below 1 there and the strength would grow past 1 and without bound as x neared 0.
    const float beyondInner = std::max(0.0f, distance - _innerRadius);
    // With radii 10 and 2, a distance of 6 gives 4 / 8 + 1 = 1.5. The radii must differ.
    return Attenuation(beyondInner / (_outerRadius - _innerRadius) + 1.0f, _falloff);
}

}  // namespace TWUtils::Math
