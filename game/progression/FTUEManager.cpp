/*
 * Drives the first-run sequence as a small state machine whose state lives in cutsceneState, next
 * to a separate seen flag that decides whether the sequence applies at all. Initialise reads the
 * flag and enters Battle; a call from outside moves it on to Falling. From there the end of the
 * warp cutscene calls back into SetCutsceneState for BattleTransition, and EndFTUECutscene closes
 * the sequence and records it. The entry methods mostly direct other managers, and look them up
 * when needed and skip those that are absent.
 */
#include "game/progression/FTUEManager.h"

#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattlefieldCamera.h"
#include "game/battle/FightArea.h"
#include "game/battle/InputManager.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/ui/PanelManager.h"
#include "game/units/ProjectilePool.h"
#include "game/units/ToxicCloud.h"
#include "game/world/VortexController.h"
#include "game/world/VortexFirstRunAnimation.h"

FTUEManager::FTUEManager() : ftueToxicCloud(ToxicCloud::Template()) {}

// A store given through SetSaveManager wins. The choice is made on each call, so a store set later
// takes effect from the next access.
ISaveManager& FTUEManager::Save() const { return _save != nullptr ? *_save : MasterManager::SaveManager(); }

void FTUEManager::Initialise() {
    ISaveManager& save = Save();
    // The flag is read first because the level check may override it: a player at campaign level 3
    // without a stored flag is marked as seen, and the test below then skips the battle.
    _hasSeenFTUECutscene = save.GetBool(SavedValueName::HasSeenCutsceneFTUE);
    // Players with campaign progress never see the sequence.
    if (save.GetInt(SavedValueName::CurrentCampaignLevel) > 0) FTUECutsceneSeen();
    if (!_hasSeenFTUECutscene) SetCutsceneState(FtueCutsceneState::Battle);
}

void FTUEManager::FTUECutsceneSeen() {
    Save().SetBool(SavedValueName::HasSeenCutsceneFTUE, true);
    _hasSeenFTUECutscene = true;
}

// The state is set before the entry work, so code called from that work already sees the new
// state. There is no check for a repeated state: setting Falling twice runs its entry work twice.
void FTUEManager::SetCutsceneState(FtueCutsceneState newState) {
    cutsceneState = newState;
    switch (newState) {
        case FtueCutsceneState::Battle:
            if (::InputManager* input = MasterManager::InputManager()) {
                // The lock is meant to outlast this state; EndFTUECutscene is what releases it.
                input->inputLocked = true;
                input->adjustingCamera = false;
            }
            return;
        case FtueCutsceneState::Falling: EnterFalling(); return;
        case FtueCutsceneState::BattleTransition: EnterBattleTransition(); return;
        case FtueCutsceneState::None: return;
    }
}

void FTUEManager::EnterFalling() {
    engine::IAudioPlayer& audio = engine::Audio::Player();
    audio.Stop(battleStartSound);
    audio.Stop("MUSIC_MiniBoss");
    if (!fallingCutsceneSound.empty()) audio.Play(fallingCutsceneSound);
    // A null level makes EndRound credit the scripted battle's pot as a campaign level. It also
    // counts the battle as played.
    if (::InventoryManager* inventory = MasterManager::InventoryManager()) inventory->EndRound(nullptr);
    if (::BattleManager* battle = MasterManager::BattleManager()) battle->EraseArmies();
    if (::ArmyManager* army = MasterManager::ArmyManager()) army->ModifyAllAvailable();
    if (::AnimalPool* pool = AnimalPool::Instance()) pool->DisableAll();
    if (::ProjectilePool* projectiles = ProjectilePool::Instance()) projectiles->DisableAll();
    // The warp ends some time after this method returns. The callback therefore holds a handle
    // instead of a bare pointer and does nothing if the manager is gone by then.
    engine::Handle<FTUEManager> self = this;
    if (::AreaManager* areas = MasterManager::AreaManager()) {
        // The warp has no timed end in the first-run cutscene: its animation ends it.
        if (VortexController* vortex = areas->vortexController.Get()) {
            engine::GameObject& warp = vortex->GetGameObject();
            // Added only when absent, so a second fall does not put two of these animations on the
            // same object. It has to be there before PlayWarpCutscene starts the warp.
            if (warp.GetComponent<VortexFirstRunAnimation>() == nullptr) warp.AddComponent<VortexFirstRunAnimation>();
        }
        areas->PlayWarpCutscene(
            [self] {
                if (FTUEManager* live = self.Get()) live->SetCutsceneState(FtueCutsceneState::BattleTransition);
            },
            areas->GetCurrentArea(), Areas::Prehistoric);
    }
    // The year counter replaces the battle panels during the fall. EnterBattleTransition hides it
    // again, while the set-up and currency panels return only in EndFTUECutscene.
    PanelManager::DisablePanel(PanelID::BattlefieldSetUp, false, false);
    PanelManager::DisablePanel(PanelID::HUD, false, false);
    PanelManager::DisablePanel(PanelID::Currency, false, false);
    PanelManager::EnablePanel(PanelID::YearCounter, false, false);
    audio.Play("FTUE_Cinematic");
}

void FTUEManager::EnterBattleTransition() {
    engine::IAudioPlayer& audio = engine::Audio::Player();
    audio.Play("MUSIC_Sortie");
    if (!fallingCutsceneSound.empty()) audio.Stop(fallingCutsceneSound);
    ::LevelManager* levels = MasterManager::LevelManager();
    // The move to the first level comes before SetupArea below, which reads CurrentCampaignLevel;
    // in the other order the area would be set up for the level held before the move.
    if (levels != nullptr) levels->MoveToFirstLevelAfterCutscene();
    if (::AreaManager* areas = MasterManager::AreaManager()) {
        areas->SwitchArea(MenuAreas::Cutscene_Vortex, MenuAreas::GameArea);
        // Without a level manager the area is set up with a null level.
        areas->SetupArea(levels != nullptr ? levels->CurrentCampaignLevel() : nullptr, PanelID::BattlefieldSetUp, false,
                         false);
    }
    if (::InputManager* input = MasterManager::InputManager()) input->ChangeState(InputStates::BattlefieldSetUp);
    if (::FightArea* fight = FightArea::Instance()) fight->SetUpFightArea();
    // The camera's return is timed only when there is a camera to move; the rest of the transition
    // does not depend on it.
    if (::BattlefieldCamera* camera = BattlefieldCamera::Instance()) {
        camera->StopAutoTracking();
        camera->TransitionToOpeningCutscene();
        (void)StartRoutine(EndOpeningAnimation(this, openingAnimationSeconds));
    }
    PanelManager::DisablePanel(PanelID::YearCounter, false, false);
}

// Stands for the opening animation's end event.
engine::Routine FTUEManager::EndOpeningAnimation(FTUEManager* self, float seconds) {
    co_await engine::WaitForSeconds(seconds);
    // The sequence may have been ended or moved on during the wait. EndFTUECutscene sets None, for
    // example, and this late step must then leave the camera alone.
    if (self->cutsceneState != FtueCutsceneState::BattleTransition) co_return;
    if (::BattlefieldCamera* camera = BattlefieldCamera::Instance()) camera->TransitionFromOpeningCutscene();
}

// Leaving BattleTransition here also cancels the effect of an opening-animation wait that is still
// running. The seen flag is only put in the store; this method does not trigger a save itself.
void FTUEManager::EndFTUECutscene() {
    FTUECutsceneSeen();
    cutsceneState = FtueCutsceneState::None;
    PanelManager::EnablePanel(PanelID::BattlefieldSetUp, false, false);
    PanelManager::EnablePanel(PanelID::Currency, false, false);
    if (::InputManager* input = MasterManager::InputManager()) input->inputLocked = false;
}

void FTUEManager::DropToxicCloud(engine::Vector3 position) {
    if (!ftueToxicCloud.build) return;
    engine::GameObject* go = GetWorld().Instantiate(ftueToxicCloud);
    ToxicCloud* cloud = go->GetComponent<ToxicCloud>();
    // An object without the cloud component could not be started below, so it is removed instead
    // of being left in the world.
    if (cloud == nullptr) {
        Logger::DebugLogError(*this, "The toxic cloud template makes no cloud");
        engine::World::Destroy(go);
        return;
    }
    // The position is set before Initialise, so whatever that call starts finds the object already
    // in its place.
    go->GetTransform().SetPosition(position);
    cloud->Initialise(10000.0f, 0.5f, 2.0f, ftueToxicCloudFX, false, true);
    engine::Audio::Player().Play("SFX_FTUE_Poof");
}
