#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "game/battle/InputManager.h"
#include "game/screens/UI_AnimalTileManager.h"
#include "game/screens/UI_BattlefieldSetUp.h"
#include "game/ui/PopupManager.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using testing_support::BattlefieldFixture;

// Touches are scripted at screen x positions; each position casts onto the object registered for it.
class InputManagerTest : public BattlefieldFixture {
protected:
    InputManager* input = nullptr;
    UI_AnimalTileManager* tiles = nullptr;
    UI_BattlefieldSetUp* setUp = nullptr;
    std::map<int, engine::GameObject*> targets;

    void SetUp() override {
        BattlefieldFixture::SetUp();
        PopupManager::ClearStaticValues();
        fixtures = LevelLayouts::Load(LevelLayouts::FixtureLevelsPath);
        levels->SetLevels(fixtures);
        levels->SetCurrentCampaignLevelIndex(2);
        engine::GameObject* screens = world.CreateGameObject("Screens");
        tiles = screens->AddComponent<UI_AnimalTileManager>();
        setUp = screens->AddComponent<UI_BattlefieldSetUp>();
        input = world.CreateGameObject("InputManager")->AddComponent<InputManager>();
        input->environment = environment;
        input->animalTiles = tiles;
        input->setUpScreen = setUp;
        input->inputRaycastInterval = 0.0f;
        input->pointerCast = [this](engine::Vector2 screen, std::uint32_t) -> engine::GameObject* {
            auto found = targets.find(static_cast<int>(screen.x));
            return found == targets.end() ? nullptr : found->second;
        };
        input->ChangeState(InputStates::BattlefieldSetUp);
    }
    void TearDown() override {
        PopupManager::ClearStaticValues();
        BattlefieldFixture::TearDown();
    }

    std::vector<Level> fixtures;

    // Registers the squad on the tile as a pick target at x and returns x.
    int SquadAt(GridManager& grid, GridTile at, int x) {
        UnitPrefabContainer* squad = grid.Tile(at)->CurrentAnimal();
        EXPECT_NE(squad, nullptr);
        squad->GetGameObject().SetTag("Animal");
        targets[x] = &squad->GetGameObject();
        return x;
    }
    int TileAt(GridManager& grid, GridTile at, int x) {
        engine::GameObject& tile = grid.Tile(at)->GetGameObject();
        tile.SetTag("Tile");
        targets[x] = &tile;
        return x;
    }
    void Touch(engine::TouchPhase phase, int x) {
        engine::InputSystem& system = world.Input();
        const engine::Vector2 at{static_cast<float>(x), 0.0f};
        if (phase == engine::TouchPhase::Began) system.InjectTouchBegan(0, at);
        if (phase == engine::TouchPhase::Moved) system.InjectTouchMoved(0, at);
        if (phase == engine::TouchPhase::Ended) system.InjectTouchEnded(0, at);
        Step();
    }
    // Finger down on from, a move onto to, and (unless the test holds) finger up.
    void Drag(int from, int to, bool lift = true) {
        Touch(engine::TouchPhase::Began, from);
        Touch(engine::TouchPhase::Moved, to);
        if (lift) Touch(engine::TouchPhase::Ended, to);
    }
    std::vector<int> FormationIds() const {
        std::vector<int> ids;
        for (const UnitLoccationContainer& record : army->CurrentFormation()) ids.push_back(record.armyID);
        return ids;
    }
    void StartTwoCavemenAndTiger() {
        StartArmy({{Caveman, 0}, {Caveman, 1}, {Tiger, 2}},
                  {Record(Caveman, 0, {0, 0}), Record(Caveman, 1, {2, 0}), Record(Tiger, 2, {4, 0})});
        fightArea->SetUpFightArea();
        ASSERT_EQ(Occupancy(PlayerGrid()), "0.1.2|.....|.....|.....");
    }
};

TEST_F(InputManagerTest, AMoveFromTileToTileSavesTheFormationAndClaimsTheMovingNerf) {
    StartTwoCavemenAndTiger();
    Drag(SquadAt(PlayerGrid(), {0, 0}, 10), TileAt(PlayerGrid(), {1, 2}, 20));

    EXPECT_EQ(Occupancy(PlayerGrid()), "..1.2|.....|.0...|.....");
    EXPECT_FALSE(input->HasAnimal());
    EXPECT_EQ(input->CallCount("Analytics animalMoved"), 1);
    EXPECT_TRUE(save->GetBool(SavedValueName::MovingNerfClaimed));
    ASSERT_EQ(FormationIds().size(), 3u);
    EXPECT_FALSE(tiles->sellZoneShown);
}

TEST_F(InputManagerTest, DroppingOnAnEqualSquadMergesFromLevelIndexTwoOn) {
    StartTwoCavemenAndTiger();
    Drag(SquadAt(PlayerGrid(), {0, 0}, 10), TileAt(PlayerGrid(), {2, 0}, 20));
    EXPECT_EQ(Occupancy(PlayerGrid()), "..1.2|.....|.....|.....");
    EXPECT_EQ(PlayerGrid().Tile({2, 0})->CurrentAnimal()->Rank(), 2);
    EXPECT_EQ(FormationIds(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(save->GetBool(SavedValueName::MovingNerfClaimed));
}

TEST_F(InputManagerTest, AtLevelIndexOneAnEqualSquadDoesNotMergeAndTheHeldOneGoesBack) {
    StartTwoCavemenAndTiger();
    levels->SetCurrentCampaignLevelIndex(1);
    Drag(SquadAt(PlayerGrid(), {0, 0}, 10), TileAt(PlayerGrid(), {2, 0}, 20));
    EXPECT_EQ(Occupancy(PlayerGrid()), "0.1.2|.....|.....|.....");
    EXPECT_EQ(PlayerGrid().Tile({2, 0})->CurrentAnimal()->Rank(), 1);
    EXPECT_EQ(input->CallCount("Haptic Failure"), 1);
}

TEST_F(InputManagerTest, FromTheGridToTheBarracksTheUnitGetsACardAndLeavesTheFormation) {
    StartTwoCavemenAndTiger();
    const int squad = SquadAt(PlayerGrid(), {4, 0}, 10);
    Touch(engine::TouchPhase::Began, squad);
    input->cursorOverBarracks = true;
    Touch(engine::TouchPhase::Ended, 99);

    EXPECT_EQ(Occupancy(PlayerGrid()), "0.1..|.....|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0, 1}));
    ASSERT_EQ(tiles->tiles.size(), 1u);
    EXPECT_EQ(tiles->tiles[0].armyID, 2);
    EXPECT_EQ(input->CallCount("Analytics animalReturned"), 1);
}

TEST_F(InputManagerTest, FromTheBarracksToATileTheCardLeavesAndTheUnitJoinsTheFormation) {
    StartArmy({{Caveman, 0}, {Tiger, 2}}, {Record(Caveman, 0, {0, 0})});
    fightArea->SetUpFightArea();
    tiles->AddToAnimalTiles(Tiger, 2, 1);
    tiles->tileToDisableIndex = 0;
    input->AttachToCursorBarracks(Tiger, 1, 2, "Barracks");
    ASSERT_TRUE(input->HasAnimal());
    Touch(engine::TouchPhase::Began, 0);  // over the barracks card: nothing to pick up there
    Touch(engine::TouchPhase::Moved, TileAt(PlayerGrid(), {3, 1}, 20));
    Touch(engine::TouchPhase::Ended, 20);

    EXPECT_EQ(Occupancy(PlayerGrid()), "0....|...2.|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(tiles->tiles.empty());
    EXPECT_EQ(input->CallCount("Analytics animalPlaced"), 1);
}

class InputManagerSellTest : public InputManagerTest {
protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        UnitData tiger = Entry(Tiger, 1, {1, 1});
        tiger.sellRewards = {{50, Currency::Coins}};
        catalogue->SetCatalogue({tiger, Entry(Raiders, 3, {1, 1}), Entry(Caveman, 1, {1, 1}), Entry(Mammoth, 1, {2, 2}),
                                 Entry(Totem, 1, {1, 1}, UnitTypes::Totem)},
                                {});
        catalogue->Initialise();
    }
    // Drags the tiger off the grid onto the sell drop zone and answers the confirmation with the button.
    void DropOnSellZoneAndAnswer(int button) {
        StartTwoCavemenAndTiger();
        Touch(engine::TouchPhase::Began, SquadAt(PlayerGrid(), {4, 0}, 10));
        EXPECT_TRUE(tiles->sellZoneShown);
        input->cursorOverBarracks = true;
        input->cursorOverSell = true;
        Touch(engine::TouchPhase::Ended, 99);
        ASSERT_TRUE(PopupManager::PopupActive());
        EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::SellConfirmation);
        EXPECT_TRUE(input->HasAnimal());  // held until the popup answers
        PopupManager::PressButton(button);
        EXPECT_FALSE(input->HasAnimal());
    }
};

TEST_F(InputManagerSellTest, CancelPutsTheSquadBackOnItsTiles) {
    DropOnSellZoneAndAnswer(1);
    EXPECT_EQ(Occupancy(PlayerGrid()), "0.1.2|.....|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0, 1, 2}));
}

TEST_F(InputManagerSellTest, ConfirmSellsTheUnit) {
    DropOnSellZoneAndAnswer(0);
    EXPECT_EQ(Occupancy(PlayerGrid()), "0.1..|.....|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0, 1}));
    const auto saved = save->GetJson<ArmyDictionary>(SavedValueName::ArmyInventory);
    ASSERT_NE(saved, nullptr);
    EXPECT_TRUE(!saved->units.contains(Tiger) || saved->units.at(Tiger).empty());
}

}  // namespace
