// The battle manager's start of a battle, its enemy-damage nerf, its questions about the armies and its
// set-up screen calls.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/support/TestRemoteSettings.h"
#include "engine/core/Random.h"
#include "engine/core/content/Resources.h"
#include "game/battle/GridElement.h"
#include "game/battle/GridManager.h"
#include "game/core/MasterManager.h"
#include "tests/game/battle/BattleFlowFixture.h"

namespace {

using testing_support::BattleFlowFixture;
using Calls = std::vector<std::string>;

// Checks the battle manager's work around a fight: starting it, nerfing enemy damage, loading its
// settings, answering questions about the armies and serving the set-up screen. The fixture leaves
// a campaign level on the field but no units and no running battle, so each test spawns what it
// needs and calls StartBattle only where a running battle matters. Nerf and display state also
// lives in the save, which a repeated Initialise or a second manager reads again; loops therefore
// reset it for each case.
class BattleManagerTest : public BattleFlowFixture {};

// ---------------------------------------------------------------- start

TEST_F(BattleManagerTest, StartingWithoutPlayerUnitsDoesNothing) {
    // An enemy alone is not enough for a start. The unit also shows that nothing was half done: it
    // must stay inactive, with no screen or input change.
    Unit& enemy = Spawn({.id = 2}, false, {0, 0, 10});
    battle->StartBattle();
    EXPECT_FALSE(battle->BattleInProgress());
    EXPECT_FALSE(enemy.active);
    EXPECT_TRUE(PanelManager::Calls().empty());
    EXPECT_EQ(input->Calls(), Calls{});
}

TEST_F(BattleManagerTest, StartingActivatesBothArmiesAndSwitchesToTheBattleScreen) {
    Unit& player = Spawn({.id = 1, .health = 80.0f}, true, {0, 0, -10});
    Unit& enemy = Spawn({.id = 2, .health = 120.0f}, false, {0, 0, 10});
    // The grids do not exist until the fight area is initialised, so this has to come before the
    // pointers are taken.
    fightArea->Initialise();
    const std::vector<GridManager*> grids{fightArea->playerGrid.Get(), fightArea->totemsGrid.Get(),
                                          fightArea->enemyGrid.Get()};
    // The grids must be on before the start, or finding them off afterwards would prove nothing.
    for (const GridManager* grid : grids) ASSERT_TRUE(grid->GetGameObject().ActiveSelf());
    std::vector<bool> flags;
    battle->BattleInProgressChangedEvent.Add([&flags](bool value) { flags.push_back(value); });
    battle->StartBattle();
    // The list shows both the value and the count: one change, to true.
    EXPECT_EQ(flags, std::vector<bool>{true});
    EXPECT_TRUE(player.active);
    EXPECT_TRUE(enemy.active);
    for (const GridManager* grid : grids) {
        EXPECT_FALSE(grid->GetGameObject().ActiveSelf()) << grid->GetGameObject().Name();
    }
    EXPECT_EQ(input->Calls(), Calls{"ChangeState BattlefieldCombat"});
    EXPECT_EQ(PanelManager::Calls(), Calls{"SwitchToScreen BattlefieldSetUp HUD"});
    EXPECT_EQ(flyouts->CallCount("ClearAllFlyouts"), 1);
    EXPECT_EQ(flyouts->CallCount("ToggleAllFlyouts on"), 1);
}

// The campaign level decides between plain and boss sounds, and the first-run battle overrides
// both with its own shorter list.
TEST_F(BattleManagerTest, TheStartMusicFollowsTheCampaignLevelAndTheFirstRun) {
    struct Case {
        const char* name;
        bool boss;
        bool firstRunBattle;
        Calls played;
        Calls stopped;
    };
    // The third row also has a boss but leaves out SFX_BossStart and stops the first-run sounds
    // instead of the boss splash ones, so the first-run check has to win over the boss check.
    for (const Case& c : {Case{"plain level", false, false, {"SFX_BattleStart", "MUSIC_Battle"}, {}},
                          Case{"boss level", true, false, {"SFX_BossStart", "MUSIC_MiniBoss"},
                               {"SFX_BossSplash", "MUSIC_SortieBoss"}},
                          Case{"first-run battle", true, true, {"MUSIC_MiniBoss"},
                               {ftue->battleStartSound, ftue->sortieSound}}}) {
        SCOPED_TRACE(c.name);
        // Only the campaign's own level is changed. The copy on the field is not refreshed, so the
        // music has to be chosen from the campaign.
        level->hasBoss = c.boss;
        ftue->SetInFTUECutscene(c.firstRunBattle);
        ftue->cutsceneState = c.firstRunBattle ? FtueCutsceneState::Battle : FtueCutsceneState::None;
        battle->EraseArmies();
        Spawn({.id = 1}, true, {0, 0, -10});
        // Cleared after the spawn and just before the start, so the lists hold the sounds of this
        // start alone.
        audio->Clear();
        battle->StartBattle();
        Calls stopped;
        for (const engine::AudioCall& call : audio->Calls()) {
            if (call.kind == engine::AudioCallKind::Stop) stopped.push_back(call.name);
        }
        EXPECT_EQ(audio->Played(), c.played);
        EXPECT_EQ(stopped, c.stopped);
    }
}

// A change to an army refreshes the unit numbers on the screens, unless the caller asks for no
// refresh.
TEST_F(BattleManagerTest, UnitCountsReachTheScreensOnEveryChange) {
    Unit& unit = Spawn({.id = 1}, true, {0, 0, -10});
    // Created after the spawn, so this screen sees only the later calls, while the HUD has counted
    // the spawn already.
    auto* setUp = world.CreateGameObject("SetUp")->AddComponent<UI_BattlefieldSetUp>();
    ui->battleFieldSetup = setUp;
    battle->RemoveFromCurrentAnimals(&unit, true, false);  // no refresh asked for
    battle->AddToCurrentAnimals(std::vector<Unit*>{&unit}, true);
    EXPECT_EQ(hud->CallCount("UpdateUnitNumbers"), 2);  // the spawn and the list
    EXPECT_EQ(setUp->Calls(), (Calls{"UpdateUnitNumbers", "UpdateBarracksCount"}));
}

// ---------------------------------------------------------------- nerf

TEST_F(BattleManagerTest, LossesLowerEnemyDamageToTheFloor) {
    struct Case {
        int losses;
        float nerf;
        float multiplier;
    };
    // Each loss takes 10 and the floor is 30, so a fourth loss stays at -30 instead of -40. The
    // multiplier is 1 plus the nerf over 100: -30 gives 0.7.
    for (const Case& c : {Case{1, -10.0f, 0.9f}, Case{3, -30.0f, 0.7f}, Case{4, -30.0f, 0.7f}}) {
        SCOPED_TRACE(c.losses);
        // The nerf adds up over calls, so without a reset the second case would start at -10.
        battle->ResetNerfs();
        for (int i = 0; i < c.losses; ++i) battle->AddToNerf(DamageNerfType::Loss);
        EXPECT_FLOAT_EQ(battle->CurrentNerf(), c.nerf);
        EXPECT_FLOAT_EQ(battle->CurrentNerfMultiplier(), c.multiplier);
        EXPECT_EQ(save->GetInt(SavedValueName::CurrentDamageNerf), static_cast<int>(c.nerf));
    }
    // Switching the feature off makes the multiplier 1 although losses have been collected.
    testing_support::TestABValues::Set("NerfEnemyDamageWhenLose", false);
    EXPECT_FLOAT_EQ(battle->CurrentNerfMultiplier(), 1.0f);
}

TEST_F(BattleManagerTest, TheMovingNerfIsTakenOnceAndReachesTheEnemiesOnTheFieldAtOnce) {
    Unit& enemy = Spawn({.id = 2, .damage = 10.0f}, false, {0, 0, 10});
    // The damage before any nerf. Every nerf is worked out from this value, so repeated changes do
    // not multiply up and a reset gets back to it exactly.
    const float unedited = enemy.uneditedDamage;
    battle->AddToNerf(DamageNerfType::Moving);
    // Ignored because the claim flag is set; counted twice, the nerf would be -10.
    battle->AddToNerf(DamageNerfType::Moving);
    EXPECT_FLOAT_EQ(battle->CurrentNerf(), -5.0f);
    // The unit was spawned before the nerf, so its damage must be updated in place: 1 - 5/100 =
    // 0.95 of the unedited value.
    EXPECT_FLOAT_EQ(enemy.damage, unedited * 0.95f);
    EXPECT_TRUE(save->GetBool(SavedValueName::MovingNerfClaimed));
    battle->ResetNerfs();
    EXPECT_FLOAT_EQ(enemy.damage, unedited);
    EXPECT_FALSE(save->GetBool(SavedValueName::MovingNerfClaimed));
    battle->AddToNerf(DamageNerfType::Moving);  // claimable again after a reset
    EXPECT_FLOAT_EQ(battle->CurrentNerf(), -5.0f);
}

TEST_F(BattleManagerTest, AFractionalNerfIsSavedAndReadBackAsItsWholePart) {
    // A step with a fraction, to show what the whole-number save does to it: -2.5 in memory is cut
    // towards zero and stored as -2.
    battle->damageNerfForLosing = 2.5f;
    battle->AddToNerf(DamageNerfType::Loss);
    EXPECT_FLOAT_EQ(battle->CurrentNerf(), -2.5f);
    EXPECT_EQ(save->GetInt(SavedValueName::CurrentDamageNerf), -2);
    // A second manager on the same environment reads the same save, as after a restart. It comes
    // back with -2, so the half point is lost.
    auto* restarted = world.CreateGameObject("Restarted")->AddComponent<BattleManager>();
    restarted->environment = environment;
    restarted->Initialise();
    EXPECT_FLOAT_EQ(restarted->CurrentNerf(), -2.0f);
}

// ---------------------------------------------------------------- start-up

TEST_F(BattleManagerTest, RemoteSwitchesTurnOnTheDisplaysTheHudCannotOffer) {
    struct Case {
        bool all;
        bool damage;
        bool levels;
        bool damageToggleOn;
        bool levelToggleOn;
    };
    // With the main switch on, a display whose own switch is off is forced on, and one whose own
    // switch is on is left as the player saved it. With the main switch off, neither is touched.
    for (const Case& c : {Case{false, false, false, false, false}, Case{true, false, false, true, true},
                          Case{true, true, false, false, true}, Case{true, true, true, false, false}}) {
        SCOPED_TRACE(testing::Message() << c.all << c.damage << c.levels);
        // Initialise writes the toggles into the save, so a value forced on by one case would
        // still be there in the next.
        save->SetBool(SavedValueName::DamageToggleOn, false);
        save->SetBool(SavedValueName::LevelToggleOn, false);
        using testing_support::FallbackRemote;
        FallbackRemote::Set(RemoteParameter::DamageAndUnitLevels, c.all ? 1 : 0);
        FallbackRemote::Set(RemoteParameter::DamageAndUnitLevels_Damage, c.damage ? 1 : 0);
        FallbackRemote::Set(RemoteParameter::DamageAndUnitLevels_Levels, c.levels ? 1 : 0);
        battle->Initialise();
        EXPECT_EQ(save->GetBool(SavedValueName::DamageToggleOn), c.damageToggleOn);
        EXPECT_EQ(save->GetBool(SavedValueName::LevelToggleOn), c.levelToggleOn);
    }
}

// The pause goes through the registry to the battle manager, which passes it on to the units only
// while a battle is running.
TEST_F(BattleManagerTest, TheRegistrysPauseReachesTheUnitsOnlyDuringABattle) {
    Unit& player = Spawn({.id = 1}, true, {0, 0, -10});
    MasterManager::SetPaused(false);  // a resume outside a battle must not wake the set-up units
    EXPECT_FALSE(player.active);
    battle->StartBattle();
    MasterManager::SetPaused(true);
    EXPECT_FALSE(player.active);
    MasterManager::SetPaused(false);
    EXPECT_TRUE(player.active);
}

TEST_F(BattleManagerTest, SceneValuesComeFromTheirFileAndABadValueKeepsTheBuiltInOne) {
    // Registered before the component is added, because the manager reads its file while it is
    // being created.
    engine::Resources::Register("Battle/BattleManager", R"({"eorDelay": 4.5, "maximumDamageNerf": -3,
        "bossDropCurve": [{"time": 0, "value": 2}]})");
    auto* loaded = world.CreateGameObject("Loaded")->AddComponent<BattleManager>();
    // The override has done its work once the component exists. Removing it at once keeps it from
    // any manager created later.
    engine::Resources::ClearOverrides();
    EXPECT_FLOAT_EQ(loaded->eorDelay, 4.5f);
    // The bad entry is refused on its own: the fixture of valid values around it, such as
    // eorDelay, is still taken.
    EXPECT_FLOAT_EQ(loaded->maximumDamageNerf, 30.0f);
    // A curve with a single key has the same value everywhere, so 0.5 gives 2 as well.
    EXPECT_FLOAT_EQ(loaded->BossDropCurve().Evaluate(0.5f), 2.0f);
    EXPECT_TRUE(logs.Sink().Contains("[BattleManager] Battle/BattleManager: \"maximumDamageNerf\" must be a number of at "
                                     "least 0; the built-in value stays."));
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), BattleManager::PhysicsStepSeconds);
}

// ---------------------------------------------------------------- queries

TEST_F(BattleManagerTest, GeometryOfTheEnemyArmy) {
    // Two enemies and one player unit, each side with its own x and z. The flag in the calls below
    // names the asking side: true asks for the player's enemies, false for the player's own army.
    Spawn({.id = 2}, false, {-4, 0, 10});
    Spawn({.id = 2}, false, {2, 0, 14});
    Spawn({.id = 1}, true, {1, 0, -6});
    const auto [lowest, highest] = battle->GetEnemyArmyXBounds(true);
    EXPECT_FLOAT_EQ(lowest, -4.0f);
    EXPECT_FLOAT_EQ(highest, 2.0f);
    // The mean of the positions: (-4 + 2) / 2 = -1 and (10 + 14) / 2 = 12.
    EXPECT_EQ(battle->GetMidPointOfEnemyArmy(true), (engine::Vector3{-1, 0, 12}));
    EXPECT_EQ(battle->GetMidPointOfEnemyArmy(false), (engine::Vector3{1, 0, -6}));
    const float extent = battle->GetEnemies(true).front()->AnimalExtents().z;
    // Starts at the middle in x, takes the furthest unit at z = 14, and adds the unit's half depth
    // and the requested 3.
    EXPECT_EQ(battle->GetPointBehindEnemyArmy(true, 3.0f), (engine::Vector3{-1, 0, 14 + extent + 3}));
    // The player army is behind 0; the edge starts from 0.
    EXPECT_EQ(battle->GetPointBehindEnemyArmy(false, 2.0f), (engine::Vector3{1, 0, -6 - extent - 2}));
}

// With no units there is nothing to average, and the geometry must not divide by zero. Only the
// bounds are infinite, and inverted, with the lowest above the highest, so a caller has to check
// them before use.
TEST_F(BattleManagerTest, AnEmptyArmyHasNoBoundsAndItsPointsStayFinite) {
    const auto [lowest, highest] = battle->GetEnemyArmyXBounds(true);
    EXPECT_EQ(lowest, std::numeric_limits<float>::infinity());
    EXPECT_EQ(highest, -std::numeric_limits<float>::infinity());
    EXPECT_EQ(battle->GetMidPointOfEnemyArmy(true), engine::Vector3::Zero());
    EXPECT_EQ(battle->GetPointBehindEnemyArmy(true, 3.0f), (engine::Vector3{0, 0, 3}));
    // Filled with other numbers first, so the zeros below must have been written by the call.
    engine::Vector2 bounds{9, 9};
    engine::GameObject* cameraObject = world.CreateGameObject("Camera");
    EXPECT_EQ(battle->GetCenterPointAndBoundsOfBothArmies(bounds, cameraObject->GetTransform()), engine::Vector3::Zero());
    EXPECT_EQ(bounds, (engine::Vector2{0, 0}));
}

TEST_F(BattleManagerTest, TheCentreOfBothArmiesAndTheirWidestAnglesFromTheCamera) {
    // The camera sits at the origin, so units at x = 10 and x = -10, both at z = 10, are seen 45
    // degrees to either side. All stand at its height, which makes the vertical angle 0.
    Spawn({.id = 2}, false, {10, 0, 10});
    Spawn({.id = 1}, true, {-10, 0, 10});
    engine::GameObject* cameraObject = world.CreateGameObject("Camera");
    engine::Vector2 bounds;
    const engine::Vector3 centre = battle->GetCenterPointAndBoundsOfBothArmies(bounds, cameraObject->GetTransform());
    EXPECT_EQ(centre, (engine::Vector3{0, 0, 10}));
    EXPECT_NEAR(bounds.y, 45.0f, 1e-3f);  // each 45 degrees to a side, folded
    EXPECT_NEAR(bounds.x, 0.0f, 1e-3f);
}

TEST_F(BattleManagerTest, AnEmptyPositionKeepsClearOfEveryUnitsRadius) {
    Spawn({.id = 1, .radius = 1.0f}, true, {0, 0, 0});
    // The position is picked at random. Fixed seeds give several different picks that are the same
    // on every run.
    for (int seed = 1; seed <= 5; ++seed) {
        engine::Random::InitState(seed);
        const engine::Vector3 p = battle->GetEmptyPositionNearPoint({0, 0, 0}, 0.5f, 4.0f);
        // The unit's radius of 1 and the requested 0.5 make the least distance 1.5. The search
        // starts at the unit's own centre, so handing back that point would fail.
        EXPECT_GE(engine::Vector3::Distance(p, {0, 0, 0}), 1.5f) << seed;
    }
}

TEST_F(BattleManagerTest, TheSquadOfAnArmyIdIsFoundAmongThePlayersUnits) {
    UnitPrefabContainer& squad = SpawnSquad({.id = 1}, true, {0, 0, 0});
    // The third argument, 7, is the army id the lookup goes by; the unit's own id is 1.
    squad.Reset(true, 1, 7, UnitBehaviour::Default);
    EXPECT_EQ(battle->GetFromCurrent(7), &squad);
    // An id no squad carries gives null, so a caller has to check the result.
    EXPECT_EQ(battle->GetFromCurrent(8), nullptr);
}

// ---------------------------------------------------------------- set-up screen

TEST_F(BattleManagerTest, MergeAllTakesOffTheFieldTheSquadsMergedAway) {
    UnitPrefabContainer& kept = SpawnSquad({.id = 1}, true, {0, 0, 0});
    UnitPrefabContainer& merged = SpawnSquad({.id = 1}, true, {3, 0, 0});
    army->SetAnimalUnlocked(1);
    // The army holds one entry, and its id goes to the squad that stays. The other squad gets the
    // next id, which the army does not know, and that marks it as merged away.
    const int keptId = army->AddToArmy(1, 3, false, false, false);  // the other one was merged into it
    kept.Reset(true, 2, keptId, UnitBehaviour::Default);
    merged.Reset(true, 2, keptId + 1, UnitBehaviour::Default);
    battle->MergerAllAnimals();
    EXPECT_TRUE(kept.GetAnimalScript()->GetGameObject().ActiveSelf());
    // Only the squad without an army entry is switched off.
    EXPECT_FALSE(merged.GetAnimalScript()->GetGameObject().ActiveSelf());
}

TEST_F(BattleManagerTest, RankLabelsFollowTheSavedSwitch) {
    Spawn({.id = 1}, true, {0, 0, 0});
    Spawn({.id = 1}, true, {3, 0, 0});
    // The switch is read from the save when the call comes, so it has to be written first.
    save->SetBool(SavedValueName::LevelToggleOn, true);
    battle->OnAnimalRankToggled();
    EXPECT_EQ(flyouts->CallCount("GetNewAnimalRankFlyout"), 2);
    EXPECT_EQ(flyouts->GetGameObject().GetComponentsInChildren<UI_AnimalRankFlyout>().size(), 2u);
    save->SetBool(SavedValueName::LevelToggleOn, false);
    battle->OnAnimalRankToggled();
    // The labels leave the hierarchy only when a frame has passed; a count taken right after the
    // call could still find them.
    Step();
    EXPECT_TRUE(flyouts->GetGameObject().GetComponentsInChildren<UI_AnimalRankFlyout>().empty());
}

TEST_F(BattleManagerTest, ErasingTheArmiesTakesEverySquadOffTheGrid) {
    fightArea->Initialise();
    GridManager& playerGrid = *fightArea->playerGrid;
    GridManager& enemyGrid = *fightArea->enemyGrid;
    // A small grid of two tiles by one is enough. The player's squad goes on the second tile, so
    // the check does not rest on the first one alone.
    playerGrid.GenerateGrid({2, 1}, 1.0f);
    enemyGrid.GenerateGrid({2, 1}, 1.0f);
    UnitPrefabContainer& player = SpawnSquad({.id = 1}, true, {0, 0, 0});
    UnitPrefabContainer& enemy = SpawnSquad({.id = 2}, false, {0, 0, 9});
    playerGrid.PlaceAnimal(player, {0, 0}, {1, 0});
    enemyGrid.PlaceAnimal(enemy, {0, 0}, {0, 0});
    // The placement itself must have worked, or the empty tiles after the erase would mean
    // nothing.
    ASSERT_EQ(playerGrid.Tile({1, 0})->CurrentAnimal(), &player);
    ASSERT_EQ(enemyGrid.Tile({0, 0})->CurrentAnimal(), &enemy);

    battle->EraseArmies();
    EXPECT_EQ(battle->PlayerArmySize() + battle->EnemyArmySize(), 0);
    EXPECT_EQ(playerGrid.Tile({1, 0})->CurrentAnimal(), nullptr);
    EXPECT_EQ(enemyGrid.Tile({0, 0})->CurrentAnimal(), nullptr);
    for (UnitPrefabContainer* squad : {&player, &enemy}) {
        // The link runs both ways: the tile names its squad and the squad lists its tiles. Both
        // ends must be cut, or a later placement would meet a squad that is gone.
        EXPECT_TRUE(squad->FilledTiles().empty());
        // Erased squads are switched off and can still be read here, right after the call.
        EXPECT_FALSE(squad->GetGameObject().ActiveSelf());
        EXPECT_FALSE(squad->GetAnimalScript()->GetGameObject().ActiveSelf());
    }
}

}  // namespace
