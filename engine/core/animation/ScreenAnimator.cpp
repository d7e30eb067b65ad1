/*
 * Builds the controller as JSON text with the clip length filled in, parses it through
 * AnimatorController::FromJson and keeps the result in a static map for later calls.
 */
#include "engine/core/animation/ScreenAnimator.h"

#include <map>
#include <string>

#include <fmt/format.h>

namespace engine {

std::shared_ptr<const AnimatorController> ScreenAnimatorController(float clipSeconds) {
    static std::map<float, std::shared_ptr<const AnimatorController>> made;
    // A new length inserts a null slot, filled below; map references stay valid, so one lookup
    // serves both. The key is the exact float, so 0.25 and 0.3 get separate controllers.
    auto& slot = made[clipSeconds];
    if (slot) return slot;
    // Doubled braces are fmt's escape for literal ones. {0} sets both the On and Off lengths,
    // while the idle clips keep length 1.
    const std::string text = fmt::format(R"({{
        "parameters": [{{"name": "On", "type": "trigger"}}, {{"name": "Off", "type": "trigger"}}],
        "clips": [{{"name": "On", "length": {0}}}, {{"name": "Off", "length": {0}}},
                  {{"name": "OnIdle", "length": 1, "loop": true}}, {{"name": "OffIdle", "length": 1, "loop": true}}],
        "defaultState": "OffIdle",
        "states": [{{"name": "OffIdle", "clip": "OffIdle"}}, {{"name": "On", "clip": "On"}},
                   {{"name": "OnIdle", "clip": "OnIdle"}}, {{"name": "Off", "clip": "Off"}}],
        "transitions": [
            {{"from": "On", "to": "OnIdle", "hasExitTime": true, "exitTime": 1}},
            {{"from": "Off", "to": "OffIdle", "hasExitTime": true, "exitTime": 1}},
            {{"from": "AnyState", "to": "On", "conditions": [{{"parameter": "On", "mode": "if"}}]}},
            {{"from": "AnyState", "to": "Off", "conditions": [{{"parameter": "Off", "mode": "if"}}]}}]
    }})",
                                         clipSeconds);
    slot = AnimatorController::FromJson(text, "Screen");
    return slot;
}

}  // namespace engine
