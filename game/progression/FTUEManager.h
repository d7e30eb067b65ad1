#pragma once
// The first-run battle: a new player opens with a scripted battle that ends in a fall through the time
// warp and lands on the campaign's first level. The manager decides whether the sequence runs, keeps its
// state, performs the state changes and remembers, at the sequence's end, that it has been seen.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/units/PooledEffects.h"

#define THORNVALE_FTUE_CUTSCENE_STATES(X) X(None, 0) X(Battle, 1) X(Falling, 2) X(BattleTransition, 3)
THORNVALE_ENUM(FtueCutsceneState, int, THORNVALE_FTUE_CUTSCENE_STATES)

class ISaveManager;

class FTUEManager final : public engine::Component {
public:
    FtueCutsceneState cutsceneState = FtueCutsceneState::None;
    // --- editor data ---
    // Music on the set-up screen before the scripted battle, the sound stopped when it starts and ends,
    // and the sound of the fall (empty: none).
    std::string sortieSound = "SFX_FTUE_Sortie";
    std::string battleStartSound = "SFX_FTUE_BattleStart";
    std::string fallingCutsceneSound = "SFX_FTUE_Falling";
    // The toxic-cloud template; without a build DropToxicCloud does nothing.
    engine::Prefab ftueToxicCloud;
    FXTypes ftueToxicCloudFX = FXTypes::ToxicCloudSmall;

    // The length of the camera's opening animation; its end brings the camera back to the fight view.
    float openingAnimationSeconds = 3.0f;

    FTUEManager();

    // The save store; the registry's when none is given.
    void SetSaveManager(ISaveManager* save) { _save = save; }

    void Initialise();
    [[nodiscard]] bool IsInFTUECutscene() const { return !_hasSeenFTUECutscene; }
    [[nodiscard]] FtueCutsceneState CutsceneState() const { return cutsceneState; }
    [[nodiscard]] bool HasSeenFTUECutscene() const { return _hasSeenFTUECutscene; }
    // Not stored: the flag reaches the save only through FTUECutsceneSeen.
    void SetHasSeenFTUECutscene(bool seen) { _hasSeenFTUECutscene = seen; }
    void SetInFTUECutscene(bool inCutscene) { _hasSeenFTUECutscene = !inCutscene; }
    [[nodiscard]] const std::string& AudioFtueSortie() const { return sortieSound; }
    [[nodiscard]] const std::string& AudioBattleStart() const { return battleStartSound; }
    [[nodiscard]] const std::string& AudioFallingCutscene() const { return fallingCutsceneSound; }

    void SetCutsceneState(FtueCutsceneState newState);
    // Stores the flag as seen (written by the next save).
    void FTUECutsceneSeen();
    void EndFTUECutscene();
    void DropToxicCloud(engine::Vector3 position);

    // In the sequence's battle stage.
    [[nodiscard]] bool InCutsceneBattle() const { return IsInFTUECutscene() && cutsceneState == FtueCutsceneState::Battle; }

private:
    [[nodiscard]] ISaveManager& Save() const;
    void EnterFalling();
    void EnterBattleTransition();
    static engine::Routine EndOpeningAnimation(FTUEManager* self, float seconds);

    ISaveManager* _save = nullptr;
    bool _hasSeenFTUECutscene = true;
};
