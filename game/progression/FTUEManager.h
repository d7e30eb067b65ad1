#pragma once
// The first-run cutscene; a stand-in until progression lands. Whether the cutscene runs and its stage
// are plain settable state.

#include <string>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "game/core/StandIn.h"

#define THORNVALE_FTUE_CUTSCENE_STATES(X) X(None, 0) X(Battle, 1) X(Falling, 2) X(BattleTransition, 3)
THORNVALE_ENUM(FtueCutsceneState, int, THORNVALE_FTUE_CUTSCENE_STATES)

class FTUEManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
    void FTUECutsceneSeen() { Record("FTUECutsceneSeen"); }

    // True while the player has not yet seen the first-run cutscene.
    [[nodiscard]] bool IsInFTUECutscene() const { return _inCutscene; }
    void SetInFTUECutscene(bool inCutscene) { _inCutscene = inCutscene; }
    FtueCutsceneState cutsceneState = FtueCutsceneState::None;

    void DropToxicCloud(engine::Vector3 position) {
        Record(fmt::format("DropToxicCloud {:.2f} {:.2f} {:.2f}", position.x, position.y, position.z));
    }

    // In the cutscene's battle stage.
    [[nodiscard]] bool InCutsceneBattle() const { return _inCutscene && cutsceneState == FtueCutsceneState::Battle; }

private:
    bool _inCutscene = false;

    // --- added for battle flow ---
public:
    // The cutscene's battle-start and sortie sounds, stopped when its battle starts.
    std::string battleStartSound = "SFX_FTUE_BattleStart";
    std::string sortieSound = "SFX_FTUE_Sortie";
    void SetCutsceneState(FtueCutsceneState newState) {
        Record("SetCutsceneState " + std::string(engine::EnumName(newState)));
        cutsceneState = newState;
    }

    // --- added for battlefield camera ---
public:
    // The camera is back in the fight view after the opening cutscene.
    void EndFTUECutscene() { Record("EndFTUECutscene"); }
};
