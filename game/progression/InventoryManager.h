#pragma once
// Currencies and the round's reward pot; a stand-in until the economy lands.

#include <string>

#include "game/core/StandIn.h"
#include "game/progression/Level.h"

class InventoryManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void EndRound(const Level* level) { Record(level != nullptr ? "EndRound " + std::to_string(level->levelIndex) : "EndRound"); }
};
