#pragma once
// Shared vector and rotation constants, so hot code does not build them again each frame.

#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace TWUtils::Consts {

inline constexpr engine::Vector3 Vec3Zero{0.0f, 0.0f, 0.0f};
inline constexpr engine::Vector3 Vec3One{1.0f, 1.0f, 1.0f};
inline constexpr engine::Vector3 Vec3Up{0.0f, 1.0f, 0.0f};
inline constexpr engine::Vector3 Vec3Down{0.0f, -1.0f, 0.0f};
inline constexpr engine::Vector3 Vec3Forwards{0.0f, 0.0f, 1.0f};
inline constexpr engine::Vector3 Vec3Backwards{0.0f, 0.0f, -1.0f};
inline constexpr engine::Vector3 Vec3Right{1.0f, 0.0f, 0.0f};

inline constexpr engine::Vector2 Vec2Zero{0.0f, 0.0f};
inline constexpr engine::Vector2 Vec2Right{1.0f, 0.0f};
inline constexpr engine::Vector2 Vec2Left{-1.0f, 0.0f};
inline constexpr engine::Vector2 Vec2Up{0.0f, 1.0f};
inline constexpr engine::Vector2 Vec2Down{0.0f, -1.0f};

inline constexpr engine::Quaternion identity = engine::Quaternion::Identity();
// Looking along Vec3Backwards with the up axis up: half a turn about the up axis.
inline constexpr engine::Quaternion backwardsRot{0.0f, 1.0f, 0.0f, 0.0f};

// Shared routine waits of game time.
inline const engine::WaitForSeconds oneSecond{1.0f};
inline const engine::WaitForSeconds fiveSeconds{5.0f};

// How many full garbage collections a memory clean-up runs in a row.
inline constexpr int magicGCCallsAmount = 8;

}  // namespace TWUtils::Consts
