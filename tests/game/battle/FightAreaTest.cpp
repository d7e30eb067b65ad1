#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using testing_support::BattlefieldFixture;

class FightAreaTest : public BattlefieldFixture {
protected:
    void SetUp() override {
        BattlefieldFixture::SetUp();
        fixtures = LevelLayouts::Load(LevelLayouts::FixtureLevelsPath);
        ASSERT_EQ(fixtures.size(), 2u);
        levels->SetLevels(fixtures);
        levels->SetCurrentCampaignLevelIndex(0);
    }

    std::vector<Level> fixtures;  // a campaign level of 5 x 4 with a boss, a challenge level of 4 x 3

    // Two cavemen (army ids 0 and 6), raiders of rank 2 (1) and a tiger of rank 3 (5).
    static std::vector<OwnedUnit> Owned() { return {{Caveman, 0}, {Caveman, 6}, {Raiders, 1, 2}, {Tiger, 5, 3}}; }
};

TEST_F(FightAreaTest, SetUpLaysOutTheFormationTheNewUnitsAndTheEnemiesWithTheBoss) {
    // The raiders' record is of an older rank, and a record names a unit the army no longer owns: the army
    // brings the formation in line with the owned units before anything is laid out.
    StartArmy(Owned(),
              {Record(Caveman, 0, {0, 0}), Record(Raiders, 1, {1, 0}), Record(Caveman, 7, {3, 0}),
               Record(Totem, -1, {0, 0}, GridType::Totems)},
              {5});
    fightArea->SetUpFightArea();

    ASSERT_NE(fightArea->CurrentLevel(), nullptr);
    EXPECT_TRUE(fightArea->CurrentLevel()->hasBoss);
    EXPECT_EQ(Occupancy(PlayerGrid()), "015..|.....|.....|.....");
    EXPECT_EQ(Occupancy(TotemsGrid()), "50....");
    EXPECT_EQ(Occupancy(EnemyGrid()), "2...2|..1..|.....|..0..");
    EXPECT_EQ(PlayerGrid().Tile({1, 0})->CurrentAnimal()->Rank(), 2);
    EXPECT_EQ(EnemyGrid().Tile({4, 0})->CurrentAnimal()->Rank(), 2);

    // The boss covers its tile on the enemy grid but stands in front of the player grid.
    const UnitPrefabContainer* boss = EnemyGrid().Tile({2, 3})->CurrentAnimal();
    ASSERT_TRUE(boss->IsBoss());
    const engine::Vector3 at = boss->GetTransform().Position();
    const engine::Vector3 expected = fightArea->GetBossPosition();
    EXPECT_FLOAT_EQ(at.z, expected.z);
    EXPECT_FLOAT_EQ(expected.z, 1.5f + fightArea->bossDistanceFromPlayerGrid);

    EXPECT_EQ(battle->PlayerArmySize(), 6);  // caveman, three raiders, the queued tiger, the totem
    EXPECT_EQ(battle->EnemyArmySize(), 6);
    EXPECT_TRUE(Logged("[FightArea] Adding armyID 5 from new animal queue"));
    EXPECT_EQ(PlayCount("UI_PlaceAnimal"), 1);
    EXPECT_TRUE(army->GetNewAnimalQueue().empty());
    EXPECT_EQ(save->GetString(SavedValueName::NewAnimalQueue), "");
    EXPECT_TRUE(PlayerGrid().Tile({2, 0})->CurrentAnimal()->Sheening());
    // The placed units are on the field; the other caveman stays in the barracks.
    EXPECT_EQ(army->GetAmountAvailable(Caveman), 1);
    EXPECT_EQ(army->GetUnitState(5), UnitInArmyState::OnField);
    std::vector<int> placed;
    for (const UnitLoccationContainer& record : army->CurrentFormation()) placed.push_back(record.armyID);
    EXPECT_EQ(placed, (std::vector<int>{0, 1, -1, 5}));  // the queued tiger joined the formation

    EXPECT_TRUE(PlayerGrid().GetGameObject().ActiveSelf());
    EXPECT_FALSE(EnemyGrid().GetGameObject().ActiveSelf());
    EXPECT_FALSE(TotemsGrid().GetGameObject().ActiveSelf());

    fightArea->StartFight();
    EXPECT_FALSE(PlayerGrid().GetGameObject().ActiveSelf());
}

TEST_F(FightAreaTest, AChallengeKeepsTheCampaignSizeForThePlayerAndItsOwnGapAndShowsTheEnemies) {
    fightArea->SetUpFightArea(fixtures[1]);
    EXPECT_TRUE(fightArea->IsChallengeLevel());
    EXPECT_EQ(PlayerGrid().GridSize(), (GridManager::Size{5, 4}));
    EXPECT_EQ(EnemyGrid().GridSize(), (GridManager::Size{4, 3}));
    EXPECT_EQ(TotemsGrid().GridSize(), (GridManager::Size{5, 1}));
    EXPECT_TRUE(EnemyGrid().GetGameObject().ActiveSelf());
    // Front edges 9 apart: player half depth 2, enemy half depth 1.5; the totem grid lies against the
    // player grid's front edge.
    EXPECT_FLOAT_EQ(EnemyGrid().GetTransform().Position().z, 2.0f + 1.5f + 9.0f);
    EXPECT_FLOAT_EQ(TotemsGrid().GetTransform().Position().z, 2.0f + 0.5f);
    EXPECT_EQ(Occupancy(EnemyGrid()), ".2..|....|..1.");

    fightArea->SetUpFightArea(fixtures[0]);
    EXPECT_FALSE(fightArea->IsChallengeLevel());
    EXPECT_FLOAT_EQ(EnemyGrid().GetTransform().Position().z, 2.0f + 2.0f + fightArea->distanceBetweenGrids);
}

TEST_F(FightAreaTest, GridsAreRegeneratedOnlyWhenTheirSizeChanges) {
    fightArea->totemsGridSize = {0, 2};
    fightArea->SetUpFightArea(fixtures[0]);
    EXPECT_EQ(TotemsGrid().GridSize(), (GridManager::Size{5, 2}));
    const engine::Handle<GridElement> playerTile = PlayerGrid().Tile({0, 0});
    const engine::Handle<GridElement> enemyTile = EnemyGrid().Tile({0, 0});
    fightArea->SetUpFightArea(fixtures[0]);
    Step();
    EXPECT_EQ(PlayerGrid().Tile({0, 0}), playerTile.Get());
    EXPECT_EQ(EnemyGrid().Tile({0, 0}), enemyTile.Get());
    fightArea->SetUpFightArea(fixtures[1]);
    Step();
    EXPECT_EQ(PlayerGrid().Tile({0, 0}), playerTile.Get());
    EXPECT_EQ(enemyTile.Get(), nullptr);
}

TEST_F(FightAreaTest, TheNewUnitQueueSkipsUnknownIdsPlaysOnceAndEmpties) {
    PlayerGrid().GenerateGrid({5, 4}, 1.0f);
    StartArmy(Owned(), {}, {5, 42, 6});
    fightArea->PlaceNewAnimalQueueOnGrid();
    EXPECT_EQ(Occupancy(PlayerGrid()), "56...|.....|.....|.....");
    EXPECT_EQ(PlayerGrid().Tile({0, 0})->CurrentAnimal()->Rank(), 3);
    EXPECT_TRUE(Logged("[FightArea] Attempted to add animal that doesn't exist from new animal queue, ID is 42."));
    EXPECT_EQ(PlayCount("UI_PlaceAnimal"), 1);
    EXPECT_TRUE(army->GetNewAnimalQueue().empty());
    EXPECT_EQ(save->GetString(SavedValueName::NewAnimalQueue), "");

    fightArea->PlaceNewAnimalQueueOnGrid();  // an empty queue: nothing plays
    EXPECT_EQ(PlayCount("UI_PlaceAnimal"), 1);
}

TEST_F(FightAreaTest, ATotemTakesTheTotemGridThenThePlayerGridThenNothing) {
    PlayerGrid().GenerateGrid({2, 1}, 1.0f);
    TotemsGrid().GenerateGrid({1, 1}, 1.0f);
    EXPECT_TRUE(fightArea->PlaceTotemOnTotemOrPlayerGrid(Totem));
    EXPECT_TRUE(fightArea->PlaceTotemOnTotemOrPlayerGrid(Totem));
    EXPECT_TRUE(fightArea->PlaceAnimalOnPlayerGrid(Caveman, 1, 6, false));
    EXPECT_EQ(Occupancy(TotemsGrid()), "50");
    EXPECT_EQ(Occupancy(PlayerGrid()), "506");
    EXPECT_FALSE(fightArea->PlaceTotemOnTotemOrPlayerGrid(Totem));
    EXPECT_FALSE(fightArea->PlaceAnimalOnPlayerGrid(Caveman, 1, 0, false));
    EXPECT_EQ(pool->FreeCount(Totem), pool->PooledCount(Totem) - 2);  // the one that found no room is free
}

TEST_F(FightAreaTest, TheCutsceneBattleMarksTheTwelfthSquadOrElseTheFirst) {
    StartArmy(Owned());
    ftue->SetInFTUECutscene(true);
    ftue->cutsceneState = FtueCutsceneState::Battle;
    for (int count : {12, 11}) {
        SCOPED_TRACE(count);
        Level cutscene;
        for (int i = 0; i < count; ++i) cutscene.levelUnits.push_back(Record(Caveman, i, {i % 5, i / 5}));
        levels->ftueCutsceneArmies = {cutscene};
        fightArea->SetUpFightArea(fixtures[0]);
        const GridTile marked = count == 12 ? GridTile{1, 2} : GridTile{0, 0};
        for (int i = 0; i < count; ++i) {
            const GridTile tile{i % 5, i / 5};
            const Unit* unit = PlayerGrid().Tile(tile)->CurrentAnimal()->GetAnimalScript();
            EXPECT_EQ(unit->finalFtueCutsceneUnit, tile == marked) << i;
        }
        // The cutscene's records name army ids 0 and 6 of owned cavemen, but mark no owned unit.
        EXPECT_EQ(army->GetAmountAvailable(Caveman), 2);
        EXPECT_TRUE(army->CurrentFormation().empty());
        PlayerGrid().RemoveAllAnimals();
        EnemyGrid().RemoveAllAnimals();
        battle->EraseArmies();
        // The cutscene runs once in a game; run again here, it finds its marked unit back in the pool.
        for (const auto& handle : pool->pool.at(Caveman)) handle->GetAnimalScript()->finalFtueCutsceneUnit = false;
    }
}

TEST_F(FightAreaTest, FormationRecordsThatNoLongerFitLeaveTheFormationFreeTheirUnitsAndReturnTheirTotems) {
    const UnitLoccationContainer kept = Record(Caveman, 0, {0, 0});
    StartArmy({{Caveman, 0}, {Mammoth, 1}, {Caveman, 6}},
              {
                  kept,
                  Record(Mammoth, 1, {4, 0}),                   // a 2 x 2 footprint no longer fits at the right edge
                  Record(Caveman, 6, {0, 0}),                   // covers the first record's tile
                  Record(Totem, -1, {5, 0}, GridType::Totems),  // the totem grid is narrower than it was
              });
    // The record form takes what it is given: the first record again, for a unit already placed.
    army->AddToFormation(kept, 4);
    // As the unit-state service finds them at start-up: every unit of the formation on the field.
    states->states = {{0, UnitInArmyState::OnField}, {1, UnitInArmyState::OnField}, {6, UnitInArmyState::OnField}};
    fightArea->SetUpFightArea(fixtures[0]);

    EXPECT_EQ(army->CurrentFormation(), std::vector<UnitLoccationContainer>{kept});
    EXPECT_EQ(returnedTotems, (std::vector<int>{Totem}));
    EXPECT_EQ(Occupancy(PlayerGrid()), "0....|.....|.....|.....");
    EXPECT_EQ(Occupancy(TotemsGrid()), ".....");
    EXPECT_EQ(army->GetUnitState(1), UnitInArmyState::Free);
    EXPECT_EQ(army->GetUnitState(6), UnitInArmyState::Free);
    // Dropping the repeated record freed unit 0 before the layout marked it again: its squad is on the field.
    EXPECT_EQ(army->GetUnitState(0), UnitInArmyState::OnField);
    EXPECT_EQ(battle->PlayerArmySize(), 1);

    // Taking the squad off frees the tile for good: no later record still stands there.
    PlayerGrid().Tile({0, 0})->RemoveAnimal();
    EXPECT_EQ(Occupancy(PlayerGrid()), ".....|.....|.....|.....");
}

TEST_F(FightAreaTest, WithoutACampaignLevelTheDefaultLevelIsSetUp) {
    levels->SetCurrentCampaignLevelIndex(40);
    fightArea->SetUpFightArea();
    ASSERT_NE(fightArea->CurrentLevel(), nullptr);
    EXPECT_EQ(PlayerGrid().GridSize(), (GridManager::Size{5, 4}));
    EXPECT_EQ(battle->EnemyArmySize(), 3);
}

TEST_F(FightAreaTest, ASecondFightAreaDestroysItself) {
    engine::GameObject* go = world.CreateGameObject("Second");
    const engine::Handle<engine::GameObject> second = go;
    go->AddComponent<FightArea>()->Initialise();
    Step();
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_TRUE(Logged("[FightArea] Two fight areas are present in scene. Destroying new instance."));
    EXPECT_EQ(FightArea::Instance(), fightArea);
}

TEST(LevelLayouts, BadLevelsAreSkippedWithOneLineEach) {
    engine::ScopedLogCapture logs;
    constexpr const char* kSizeFault = "levelGridSize must be two whole numbers of at least 0 (columns, rows)";
    struct Case { const char* level; const char* fault; };
    for (const Case& c :
         {Case{R"({"levelGridSize": [5, -1]})", kSizeFault}, Case{R"({"levelGridSize": [5]})", kSizeFault},
          Case{R"({"challengeLevel": 7})", "challengeLevel names no challenge"},
          Case{R"({"levelUnits": {}})", "levelUnits is not a list"},
          Case{R"({"hasBoss": "yes"})", "has a member of the wrong kind"}, Case{"[]", "is not an object"}}) {
        SCOPED_TRACE(c.level);
        logs.Sink().Clear();
        const std::string text = std::string(R"({"levels": [{"levelIndex": 3}, )") + c.level + "]}";
        const std::vector<Level> levels = LevelLayouts::FromText(text, "Levels/Test");
        ASSERT_EQ(levels.size(), 1u);
        EXPECT_EQ(levels[0].levelIndex, 3);
        EXPECT_EQ(logs.Sink().Lines(), (std::vector<std::string>{std::string("[LevelLayouts] Skipped level 1 of "
                                                                              "Levels/Test: ") +
                                                                  c.fault + "."}));
    }
    logs.Sink().Clear();
    EXPECT_TRUE(LevelLayouts::FromText(R"({"level": []})", "Levels/Test").empty());
    EXPECT_EQ(logs.Sink().Lines(), (std::vector<std::string>{"[LevelLayouts] Levels/Test holds no list of levels."}));
}

}  // namespace
