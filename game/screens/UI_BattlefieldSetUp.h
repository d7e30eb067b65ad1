#pragma once
// The army set-up screen; a stand-in until the battle screens land. It records the calls made on it.

#include "game/core/StandIn.h"

class UI_BattlefieldSetUp final : public StandInManager {
public:
    void UpdateUnitNumbers() { Record("UpdateUnitNumbers"); }
    void UpdateBarracksCount() { Record("UpdateBarracksCount"); }
};
