#pragma once
// Daily missions; a stand-in until progression lands. Progress is recorded per call; the current
// kill-specific target is plain settable state.

#include <optional>
#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/StandIn.h"
#include "game/units/UnitEnums.h"

// The mission kinds the battle counts (the full list comes with the missions).
#define THORNVALE_MISSIONS(X) \
    X(KillAnimals, 1) X(LevelUpAnimals, 2) X(KillSpecificAnimals, 3) X(BattleVictories, 5) X(TriggerPerks, 6) \
    X(GetNewAnimals, 7)
THORNVALE_ENUM(Missions, int, THORNVALE_MISSIONS)

class MissionManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void Save() { Record("Save"); }

    void AddToMissionProgress(Missions mission, int amount, bool saveImmediately) {
        Record("AddToMissionProgress " + std::string(engine::EnumName(mission)) + " " + std::to_string(amount) +
               (saveImmediately ? " saved" : ""));
    }

    // The target kind of the current kill-specific mission; none when there is no such mission.
    [[nodiscard]] std::optional<Animals> CurrentTarget() const { return _currentTarget; }
    void SetCurrentTarget(std::optional<Animals> target) { _currentTarget = target; }

private:
    std::optional<Animals> _currentTarget;
};
