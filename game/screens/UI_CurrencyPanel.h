#pragma once
// The currency panel; a stand-in until the screens land.

#include "game/core/StandIn.h"

class UI_CurrencyPanel final : public StandInManager {
public:
    void UpdateCurrencyOnScreen() { Record("UpdateCurrencyOnScreen"); }
};
