#pragma once
// Single-touch queries on the frame's touches.

#include "engine/core/Math.h"

namespace TWUtils::Input {

// Exactly one touch, and it began this frame.
[[nodiscard]] bool JustTouchedDown();
// Exactly one touch.
[[nodiscard]] bool IsTouching();
// No touch at all: true in every frame without one, not only when a touch ended.
[[nodiscard]] bool JustTouchedUp();
// With exactly one touch: its position as (x, y, 0), also kept as the last position, and true;
// otherwise the last single-touch position and false.
bool GetTouchPosition(engine::Vector3& _outPosition);
[[nodiscard]] int GetTouchCount();
[[nodiscard]] engine::Vector3 LastTouchPos();

}  // namespace TWUtils::Input
