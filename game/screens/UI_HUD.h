#pragma once
// The battle screen; a stand-in until the battle screens land. It records the calls made on it.

#include "game/core/StandIn.h"

class UI_HUD final : public StandInManager {
public:
    void UpdateUnitNumbers() { Record("UpdateUnitNumbers"); }
    // --- added for inventory ---
    // Shows the pot's coins.
    void UpdateCoins() { Record("UpdateCoins"); }
};
