#pragma once
// Battle flow; a stand-in until the battle manager lands: it keeps the battle-in-progress flag and
// raises the event when it changes.

#include <functional>
#include <string>

#include "game/core/HandlerList.h"
#include "game/core/StandIn.h"
#include "game/progression/Level.h"

class BattleManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void GiveRewardsForLevel(const Level* level, bool showRewards) {
        Record("GiveRewardsForLevel " + (level != nullptr ? std::to_string(level->levelIndex) : std::string("none")) +
               (showRewards ? " shown" : ""));
    }

    [[nodiscard]] bool BattleInProgress() const { return _battleInProgress; }
    void SetBattleInProgress(bool inProgress) {
        _battleInProgress = inProgress;
        BattleInProgressChangedEvent.Run(inProgress);
    }

    // Raised with true when a battle starts and with false when its end-of-round wait is over.
    HandlerList<bool> BattleInProgressChangedEvent;

private:
    bool _battleInProgress = false;
};
