#include "game/battle/DevelopmentBattle.h"

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/UnitContainer.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"

DevelopmentBattle* DevelopmentBattle::Create(engine::World& world, float setUpSeconds) {
    engine::GameObject* go = world.CreateGameObject("DevelopmentBattle");
    world.DontDestroyOnLoad(go);
    auto* starter = go->AddComponent<DevelopmentBattle>();
    starter->setUpSeconds = setUpSeconds;
    return starter;
}

void DevelopmentBattle::LateUpdate() {
    if (_step == Step::Finished || !MasterManager::Initialized()) return;
    AreaManager* areas = MasterManager::AreaManager();
    FightArea* fightArea = FightArea::Instance();
    BattleManager* battle = MasterManager::BattleManager();
    if (areas == nullptr || fightArea == nullptr || battle == nullptr) return;
    switch (_step) {
        case Step::WaitForGame:
            _step = Step::WaitForSetUp;
            areas->GoToBattlefield();
            return;
        case Step::WaitForSetUp: {
            if (areas->currentMenuArea != MenuAreas::GameArea) return;  // the warp is still playing
            // A new player has an army but no formation yet: every owned unit takes the first gap.
            ArmyManager* army = MasterManager::ArmyManager();
            if (battle->PlayerArmySize() == 0 && army != nullptr) {
                for (int id : army->GetAllAnimalIDsInArmy()) {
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
            if (engine::Time::TimeSinceStart() - _setUpStartedAt < setUpSeconds) return;
            _step = Step::Fighting;
            battle->StartBattle();
            if (!battle->BattleInProgress()) {
                _step = Step::Finished;
                Logger::DebugLogWarning("DevelopmentBattle", "No battle started: the player has no units on the grid.");
                return;
            }
            Logger::DebugLog("DevelopmentBattle", "Battle started: " + std::to_string(battle->PlayerArmySize()) +
                                                      " player units against " +
                                                      std::to_string(battle->EnemyArmySize()) + " enemy units.");
            return;
        case Step::Fighting:
            // The flag drops when the end-of-round wait is over, which then hands on to the end-of-round panel.
            if (battle->BattleInProgress() || battle->EndOfRoundRunning()) return;
            _step = Step::Finished;
            Logger::DebugLog("DevelopmentBattle", "The battle and its end of round are over.");
            return;
        case Step::Finished: return;
    }
}
