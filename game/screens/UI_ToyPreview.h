#pragma once
// The toy-preview screen; a stand-in until the menu screens land. It adds up the
// pointer deltas its toy was twisted by.

#include "engine/core/Math.h"
#include "game/core/StandIn.h"

class UI_ToyPreview final : public StandInManager {
public:
    // Spins the shown toy by the pointer's delta x in pixels.
    void TwistToyPreview(engine::Vector3 delta) {
        ++twists;
        twisted = twisted + delta;
    }

    int twists = 0;
    engine::Vector3 twisted{};
};
