/*
 * Gives tests real units on a small battlefield without loading shipped unit data. SetUp clears
 * shared static state, creates the managers on one game object, wires them into a single
 * UnitEnvironment and hands that to the UnitFactory. Spawn and SpawnSquad then take a UnitRecipe
 * through MakeUnitData into a stored entry, build a squad from it and deploy it to the battle.
 * From there a test calls the units directly or lets time pass with StepPhysics and RunSeconds.
 */
#pragma once
// A stepped world with a walkable battlefield, the stand-in managers the units call, an in-memory save
// store, a recording audio player and a small tuning table, plus helpers to build units of hand-made
// catalogue entries (not the roster) and to step physics one step per frame.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Preferences.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/audio/RecordingAudioPlayer.h"
#include "engine/core/di/Container.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/Navigation.h"
#include "engine/core/physics/Collider.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/SaveManager.h"
#include "game/core/Services.h"
#include "game/core/Variables.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "tests/support/TestRemoteSettings.h"
#include "game/menu/MenuDiorama.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardsManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/PanelManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/PooledEffects.h"
#include "game/units/ProjectilePool.h"
#include "game/units/Unit.h"
#include "game/units/UnitAnimations.h"
#include "game/units/UnitClasses.h"
#include "game/units/UnitData.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFactory.h"
#include "game/units/UnitMeshLibrary.h"
#include "game/units/WeightHandler.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

// The tuning values the units read, with no attack-speed variance so that timers are exact.
inline constexpr const char* UnitTuning =
    "StunTimes\t0.5,1,2\n"
    "AttackSpeedVariance\t0,0\n"
    "CoinRewardMultiplier\t1,1.5,2,2.5,3,4,5,6,7.5,9\n";

// Dynamic difficulty with factors a test sets; the results pushed to it are recorded.
class FixedDynamicDifficulty final : public IDynamicDifficultyManager {
public:
    // Both factors start at 1, which leaves health and damage as the recipe gives them.
    float hpModificator = 1.0f;
    float dpsModificator = 1.0f;
    std::vector<std::pair<DifficultyEventRecord, int>> pushed;  // record, campaign level index

    // The handler is dropped, so changing a factor notifies nobody. Code under test sees a new
    // value when it asks for it through the getters.
    int AddOnModificatorsChanged(ChangedHandler) override { return 0; }
    void RemoveOnModificatorsChanged(int) override {}
    [[nodiscard]] float HpModificator() const override { return hpModificator; }
    [[nodiscard]] float DpsModificator() const override { return dpsModificator; }
    void Initialize(std::shared_ptr<IDynamicDifficultySettings>) override {}
    // Level -1 marks a record pushed without a level, so a test can tell the two overloads apart.
    void PushRecord(DifficultyEventRecord record) override { pushed.emplace_back(record, -1); }
    void PushRecord(DifficultyEventRecord record, int campaignLevelIndex) override {
        pushed.emplace_back(record, campaignLevelIndex);
    }
};

// Tests fill this with designated initialisers such as {.id = 3, .type = UnitTypes::Ranged}. C++
// requires those in declaration order, so moving a field can break their compilation.
struct UnitRecipe {
    int id = 100;
    UnitTypes type = UnitTypes::Meelee;
    UnitWeights weight = UnitWeights::Middle;
    // Health and damage are the values at rank 1; MakeUnitData scales them up for higher ranks.
    float health = 100.0f;
    float damage = 10.0f;
    float attackSpeed = 1.0f;  // seconds between attacks
    float moveSpeed = 3.0f;
    float attackRange = 0.5f;
    float radius = 0.5f;
    int unitCount = 1;
    int coins = 0;
    // Independent of the type: a Ranged recipe without this flag gets no projectile set.
    bool shoots = false;
    std::optional<Animals> kind = std::nullopt;  // the unit kind, and so its class when the fixture uses the game's classes
};

// Turns a recipe into a full entry. Members not set here keep the defaults of UnitData.
inline UnitData MakeUnitData(const UnitRecipe& recipe) {
    UnitData data;
    data.id = recipe.id;
    // Without an explicit kind the id picks one: id 2 gives value 2 and the default id 100 gives
    // 0. Ids that are 50 apart share a kind.
    data.animalEnum = recipe.kind.value_or(static_cast<Animals>(recipe.id % 50));
    data.animalType = recipe.type;
    data.weight = recipe.weight;
    data.rankPerkUnlockedAt = 3;
    data.bossSizeMultiplier = 2.0f;
    UnitTemplate& t = data.animal.unit;
    t.meshContainerNameBase = "Fixture" + std::to_string(recipe.id);
    for (int i = 0; i < Global::maxRank; ++i) {
        const auto r = static_cast<std::size_t>(i);
        // Health and damage grow in a straight line with rank: index 2 is rank 3, so 100 becomes
        // 300 and 10 becomes 30. Attack interval and move speed stay the same at all ranks.
        t.baseHealths[r] = recipe.health * static_cast<float>(i + 1);
        t.baseDamages[r] = recipe.damage * static_cast<float>(i + 1);
        t.baseAttackSpeeds[r] = recipe.attackSpeed;
        t.baseMoveSpeeds[r] = recipe.moveSpeed;
    }
    t.baseAttackRange = recipe.attackRange;
    t.agentRadius = recipe.radius;
    t.attackAngle = 180.0f;
    t.lookSpeed = 720.0f;
    t.inAngleLookSpeed = 720.0f;
    t.baseCurrencyReward = recipe.coins;
    t.knockbackImmunityLength = 0.0f;
    t.stunImmunityLength = 0.0f;
    if (recipe.shoots) {
        t.projectileType = ProjectileType::Arrow;
        t.projectileSpeed = 20.0f;
    }
    data.animal.unitCount = recipe.unitCount;
    return data;
}

class UnitFixture : public WorldFixture {
protected:
    static constexpr float StepSeconds = BattleManager::PhysicsStepSeconds;

    std::shared_ptr<engine::RecordingAudioPlayer> audio = std::make_shared<engine::RecordingAudioPlayer>();
    // Built from audio, so it has to be declared after it: members are initialised in declaration
    // order.
    engine::ScopedAudioPlayer audioScope{audio};
    std::unique_ptr<SaveManager> save = std::make_unique<SaveManager>(std::make_shared<engine::InMemoryPreferences>());
    FixedDynamicDifficulty difficulty;
    std::shared_ptr<UnitEnvironment> environment = std::make_shared<UnitEnvironment>();
    std::unique_ptr<UnitFactory> factory;
    // Held by pointer so that the entries stay in place when the vector grows; BuildSquad receives
    // a reference to the stored entry.
    std::vector<std::unique_ptr<UnitData>> entries;  // the entries the units were built from
    BattleEventLog eventLog;
    UnitClassRegistry noUnitClasses;

    // Borrowed pointers to components on the Managers object. They are null until SetUp has run.
    BattleManager* battle = nullptr;
    InventoryManager* inventory = nullptr;
    MissionManager* missions = nullptr;
    LevelManager* levels = nullptr;
    FTUEManager* ftue = nullptr;
    FlyoutManager* flyouts = nullptr;
    ProjectilePool* projectiles = nullptr;
    RewardsManager* rewards = nullptr;
    ArmyManager* army = nullptr;
    FightArea* fightArea = nullptr;

    void SetUp() override {
        // The walkable square reaches 20 from the origin on both axes, so spawn points and paths
        // should stay inside it.
        engine::Navigation::Of(world).SetWalkableArea({engine::NavRect{-20.0f, -20.0f, 20.0f, 20.0f}});
        Variables::ReadFromString(UnitTuning);
        testing_support::TestABValues::Reset();
        testing_support::TestRemoteSettings::Reset();
        PanelManager::ClearPanelRequests();  // no screen shown, so menu units stay silent
        // This container is static and outlives a test, so it is emptied before and after each
        // one.
        Unit::enemyMaterialInstances.clear();

        engine::GameObject* managers = world.CreateGameObject("Managers");
        battle = managers->AddComponent<BattleManager>();
        inventory = managers->AddComponent<InventoryManager>();
        missions = managers->AddComponent<MissionManager>();
        levels = managers->AddComponent<LevelManager>();
        ftue = managers->AddComponent<FTUEManager>();
        flyouts = managers->AddComponent<FlyoutManager>();
        projectiles = managers->AddComponent<ProjectilePool>();
        rewards = managers->AddComponent<RewardsManager>();
        army = managers->AddComponent<ArmyManager>();
        fightArea = managers->AddComponent<FightArea>();
        // Battle and units share one environment object, so a test that replaces a manager in it
        // changes it for both.
        battle->environment = environment;
        battle->eventLog = &eventLog;
        eventLog.KeepEvents(true);

        environment->fallBackToRegistry = false;
        environment->battleManager = battle;
        environment->inventoryManager = inventory;
        environment->missionManager = missions;
        environment->levelManager = levels;
        environment->ftueManager = ftue;
        environment->flyoutManager = flyouts;
        environment->projectilePool = projectiles;
        environment->rewardsManager = rewards;
        environment->armyManager = army;
        environment->fightArea = fightArea;
        environment->saveManager = save.get();
        // The save store is set before Initialise runs, so anything the inventory loads or writes
        // there goes to the in-memory preferences.
        inventory->SetSaveManager(save.get());
        levels->SetSaveManager(save.get());
        inventory->Initialise();
        // Points at the fixture's own member, so a factor assigned in the middle of a test shows
        // in the next read.
        environment->dynamicDifficulty = &difficulty;
        environment->weightHandler = std::make_shared<WeightHandler>();
        environment->meshLibrary = std::make_shared<UnitMeshLibrary>();
        environment->animations = std::make_shared<UnitAnimations>();
        levels->SetCurrentCampaignLevelIndex(10);  // past the first levels' protection of a lone player unit
        factory = std::make_unique<UnitFactory>(environment);
        // The registry is empty, so a recipe's kind alone does not bring in a special unit class;
        // a test has to point this at another registry for that.
        factory->unitClasses = &noUnitClasses;  // plain units unless a test asks for the game's classes
    }

    // Clears the static test values again, so that a following test with another fixture does not
    // inherit them.
    void TearDown() override {
        testing_support::TestABValues::Reset();
        testing_support::TestRemoteSettings::Reset();
        Unit::enemyMaterialInstances.clear();
    }

    // A squad of that unit kind at the position, reset for the side and rank and added to its live army.
    UnitPrefabContainer& SpawnSquad(const UnitRecipe& recipe, bool isPlayer, engine::Vector3 at, int rank = 1,
                                    bool boss = false) {
        // Stored before the squad is built, because the build must refer to the entry that stays
        // and not to a temporary.
        entries.push_back(std::make_unique<UnitData>(MakeUnitData(recipe)));
        UnitPrefabContainer& squad = factory->BuildSquad(world, *entries.back(), at, boss);
        UnitFactory::Deploy(squad, isPlayer, rank, *battle);
        return squad;
    }
    // Shortcut for squads of one, the recipe default. With a larger unitCount, SpawnSquad gives
    // access to the whole squad.
    Unit& Spawn(const UnitRecipe& recipe, bool isPlayer, engine::Vector3 at, int rank = 1, bool boss = false) {
        return *SpawnSquad(recipe, isPlayer, at, rank, boss).GetAnimalScript();
    }

    // One frame of one physics step.
    void StepPhysics(int steps = 1) { StepFrames(steps, StepSeconds); }
    // Adding 0.5 before the cut rounds to the nearest step. With a step of 0.02 s, for example,
    // 0.5 s stays 25 steps even if the division comes out as 24.99999.
    void RunSeconds(float seconds) { StepPhysics(static_cast<int>(seconds / StepSeconds + 0.5f)); }

    int PlayCount(const std::string& sound) const { return audio->PlayCount(sound); }
    int CallCount(const StandInManager& manager, const std::string& call) const { return manager.CallCount(call); }
};

}  // namespace testing_support
