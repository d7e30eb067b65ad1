#pragma once
// The animator controller every screen and popup plays: "OffIdle" first, "On" -> "OnIdle" and
// "Off" -> "OffIdle" when their clips end, and the triggers "On" and "Off" that start those states
// from any other state.

#include <memory>

#include "engine/core/animation/AnimatorController.h"

namespace engine {

// One controller per clip length, shared.
[[nodiscard]] std::shared_ptr<const AnimatorController> ScreenAnimatorController(float clipSeconds = 0.25f);

}  // namespace engine
