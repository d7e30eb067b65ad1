#pragma once
// Frame-rate independent smoothing and small vector maths. `smoothing` is the fraction of the remaining
// distance covered per second and `deltaTime` a frame's step in seconds, so the result after two frames
// of 0.5 s equals one frame of 1 s.

#include "engine/core/Math.h"

namespace TWUtils::Math {

float ExponentialDecayLerp(float a, float b, float deltaTime, float smoothing);
engine::Vector2 ExponentialDecayLerp(engine::Vector2 a, engine::Vector2 b, float deltaTime, float smoothing);
engine::Vector3 ExponentialDecayLerp(engine::Vector3 a, engine::Vector3 b, float deltaTime, float smoothing);
engine::Quaternion ExponentialDecayLerp(engine::Quaternion a, engine::Quaternion b, float deltaTime, float smoothing);
// Turns `a` toward `b` along the circle (unit vectors), the step not clamped.
engine::Vector2 ExponentialDecaySlerp(engine::Vector2 a, engine::Vector2 b, float deltaTime, float smoothing);
// Degrees; turns the shorter way round, and the result is not wrapped (350 toward 10 gives up to 370).
float ExponentialDecayLerpAngle(float a, float b, float deltaTime, float smoothing);

// Spherical interpolation between two unit vectors in the plane.
engine::Vector2 Slerp(engine::Vector2 start, engine::Vector2 end, float percent);

// The length of (vecX, vecY) along the direction (dirX, dirY).
float ScalarProjection(float vecX, float vecY, float dirX, float dirY, bool isDirNormalised);
float Vector2Dot(float vec1X, float vec1Y, float vec2X, float vec2Y);

// Strength at a distance: 1 at the source (or anywhere within the inner radius), falling with the
// square of the scaled distance and reaching 0 where 1 / x^2 equals `_falloff`.
float Attenuation_RadiusFalloff(float _radius, float _falloff, engine::Vector3 _fromPos, engine::Vector3 _toPos);
float Attenuation_InnerOuterRadiusFalloff(float _outerRadius, float _innerRadius, float _falloff,
                                          engine::Vector3 _fromPos, engine::Vector3 _toPos);

}  // namespace TWUtils::Math
