/*
 * Drives one battle from start to finish without input, as a step machine polled once a frame from
 * LateUpdate. Each call handles the current step and returns, so a step change takes effect on the
 * next frame at the earliest. The steps normally run straight through to Finished; the one way
 * back is from Fighting to WaitForSetUp, after a battle that belonged to the first-run sequence.
 * The code calls the same managers the game uses and learns of progress by asking them, not
 * through events.
 */
#include "game/battle/DevelopmentBattle.h"

#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/InputManager.h"
#include "game/battle/UnitContainer.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"

DevelopmentBattle* DevelopmentBattle::Create(engine::World& world, float setUpSeconds) {
    engine::GameObject* go = world.CreateGameObject("DevelopmentBattle");
    world.DontDestroyOnLoad(go);
    auto* starter = go->AddComponent<DevelopmentBattle>();
    // Read for the first time in the SetUp step, so setting it after the component is added is
    // early enough. Zero or less starts the battle on the first frame of that step.
    starter->setUpSeconds = setUpSeconds;
    return starter;
}

void DevelopmentBattle::LateUpdate() {
    if (_step == Step::Finished || !MasterManager::Initialized()) return;
    AreaManager* areas = MasterManager::AreaManager();
    FightArea* fightArea = FightArea::Instance();
    BattleManager* battle = MasterManager::BattleManager();
    // These can be absent for some frames while a scene loads. The step is left as it is, so the
    // same work is tried again on the next frame.
    if (areas == nullptr || fightArea == nullptr || battle == nullptr) return;
    switch (_step) {
        case Step::WaitForGame:
            // A development run fights the campaign: a new player's first-run sequence is marked seen, as
            // the developer fast-forward does, and the campaign's first level takes its place.
            if (FTUEManager* ftue = MasterManager::FTUEManager(); ftue != nullptr && ftue->IsInFTUECutscene()) {
                ftue->FTUECutsceneSeen();
                ftue->cutsceneState = FtueCutsceneState::None;
                if (LevelManager* levels = MasterManager::LevelManager()) levels->MoveToFirstLevelAfterCutscene();
                if (InputManager* input = MasterManager::InputManager()) input->inputLocked = false;
            }
            // Moving the step on here makes the journey a single request; arrival is then noticed
            // by polling the current menu area.
            _step = Step::WaitForSetUp;
            areas->GoToBattlefield();
            return;
        case Step::WaitForSetUp: {
            if (areas->currentMenuArea != MenuAreas::GameArea) return;  // the warp is still playing
            // A new player has an army but no formation yet: every owned unit takes the first gap.
            ArmyManager* army = MasterManager::ArmyManager();
            // Only an empty player side is filled, so a formation that is already on the grid
            // stays as it is.
            if (battle->PlayerArmySize() == 0 && army != nullptr) {
                for (int id : army->GetAllAnimalIDsInArmy()) {
                    // An id without units gives an empty vector and places nothing. The result of
                    // each placement is discarded, so the loop goes on to the next unit whatever
                    // it was.
                    for (const UnitContainer& unit : army->GetUnits(id).value_or(std::vector<UnitContainer>{})) {
                        (void)fightArea->PlaceAnimalOnPlayerGrid(id, unit.unitRank, unit.armyID, false);
                    }
                }
            }
            _step = Step::SetUp;
            _setUpStartedAt = engine::Time::TimeSinceStart();
            return;
        }
        case Step::SetUp:
            // With a wait of 2 seconds and a start at 10.0, frames before 12.0 return here and the
            // first one at or after 12.0 starts the battle.
            if (engine::Time::TimeSinceStart() - _setUpStartedAt < setUpSeconds) return;
            _step = Step::Fighting;
            battle->StartBattle();
            // Checked straight after the start because Fighting takes "no battle and no end of
            // round" to mean the battle is over. Without this check a battle that never began
            // would go on to EndRound.
            if (!battle->BattleInProgress()) {
                _step = Step::Finished;
                Logger::DebugLogWarning("DevelopmentBattle", "No battle started: the player has no units on the grid.");
                return;
            }
            Logger::DebugLog("DevelopmentBattle", "Battle started: " + std::to_string(battle->PlayerArmySize()) +
                                                      " player units against " +
                                                      std::to_string(battle->EnemyArmySize()) + " enemy units.");
            return;
        case Step::Fighting: {
            // This step is polled throughout the end-of-round wait, so the flag keeps the report
            // to one line. It only reports: control goes on to the check below, which does the
            // waiting.
            if (!_reportedWin && battle->EndOfRoundRunning() && battle->LastOutcome() && battle->LastOutcome()->playerWon) {
                // The win has been handed on and saved by now; a kill from here on must lose nothing.
                _reportedWin = true;
                const InventoryManager* inventory = MasterManager::InventoryManager();
                const LevelManager* levels = MasterManager::LevelManager();
                Logger::DebugLog("DevelopmentBattle",
                                 fmt::format("Battle won: the campaign is at level {}; the round pays {} coins and {} gems.",
                                             levels != nullptr ? levels->CurrentCampaignLevelIndex() : -1,
                                             inventory != nullptr ? inventory->GetRewardsThisRound(Currency::Coins) : 0,
                                             inventory != nullptr ? inventory->GetRewardsThisRound(Currency::Gems) : 0));
            }
            // Both must be false: the battle stops first, and the end-of-round wait may still be
            // running after it.
            if (battle->BattleInProgress() || battle->EndOfRoundRunning()) return;
            // The first-run battle ends in its fall and landing, not in a round: once it is over the campaign's
            // first level is set up, and that is the battle this run fights.
            if (const FTUEManager* ftue = MasterManager::FTUEManager(); ftue != nullptr && ftue->IsInFTUECutscene()) {
                _sawFirstRunBattle = true;
                return;
            }
            // Reached once the sequence has ended. The flag is cleared so that the next battle,
            // the campaign's, runs through to EndRound instead of looping back here again.
            if (_sawFirstRunBattle) {
                _sawFirstRunBattle = false;
                _step = Step::WaitForSetUp;
                return;
            }
            // The index is taken before EndRound, so the line below names the level that was
            // fought; -1 stands for no level.
            const Level* fought = fightArea->CurrentLevel();
            const int foughtIndex = fought != nullptr ? fought->levelIndex : -1;
            if (InventoryManager* inventory = MasterManager::InventoryManager()) inventory->EndRound(fought);
            _step = Step::Finished;
            const LevelManager* levels = MasterManager::LevelManager();
            Logger::DebugLog("DevelopmentBattle",
                             fmt::format("Round ended at level {}: the campaign is at level {}, coins {}.", foughtIndex,
                                         levels != nullptr ? levels->CurrentCampaignLevelIndex() : -1,
                                         MasterManager::SaveManager().GetInt(SavedValueName::Coins)));
            Logger::DebugLog("DevelopmentBattle", "The battle and its end of round are over.");
            return;
        }
        // The guard at the top already returns for this step; the case is here so that the switch
        // names each step.
        case Step::Finished: return;
    }
}
