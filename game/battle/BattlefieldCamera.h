#pragma once
// The battlefield camera rig; a stand-in until the battlefield camera lands. It records the calls made on it.

#include <fmt/format.h>

#include "game/core/StandIn.h"

class BattlefieldCamera final : public StandInManager {
public:
    // Moves toward the army opposing `isPlayer` over `length` seconds at the end of a round.
    void SetEorPosition(bool isPlayer, float length) {
        Record(fmt::format("SetEorPosition {} {}", isPlayer ? "player" : "enemy", length));
    }
};
