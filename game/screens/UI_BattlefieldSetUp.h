#pragma once
// The army set-up screen; a stand-in until the battle screens land. It records the calls made on it.

#include <string>

#include "game/core/StandIn.h"

class UI_BattlefieldSetUp final : public StandInManager {
public:
    void UpdateUnitNumbers() { Record("UpdateUnitNumbers"); }
    void UpdateBarracksCount() { Record("UpdateBarracksCount"); }

    // --- added for battlefield input ---
    bool ftueActive = false;  // the buying tutorial's overlay shows (input also asks the saved seen flag)
    void CheckForMergeableCards(int unitID, int rank) {
        Record("CheckForMergeableCards " + std::to_string(unitID) + " " + std::to_string(rank));
    }
    void DismissFTUE() { Record("DismissFTUE"); }
};
