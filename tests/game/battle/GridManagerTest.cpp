/*
 * Checks how squads take, share and leave the tiles of a grid, on a real battlefield with its
 * army, battle and pool. A squad is dropped on a tile, the pivot; the grid looks for an anchor,
 * the offset of the pivot inside the footprint, that keeps the footprint on free tiles. The
 * outcome is read back as an occupancy text, with row 0 first, rows parted by bars, dots for free
 * tiles and army ids for covered ones. A real drop on the player grid also changes the army's
 * formation and the battle's live army, while a preview changes neither tile occupancy nor the
 * squad's record.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using testing_support::BattlefieldFixture;

// Positions come out of float arithmetic through transforms, so they are compared with a small
// tolerance. Each component is checked on its own, and a failure names the axis.
void ExpectNear(engine::Vector3 actual, engine::Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class GridManagerTest : public BattlefieldFixture {
protected:
    // The base set-up runs first because it provides the grid and the levels used here. Level
    // index 2 is the lowest at which merge partners are lit, so tests that need a lower one set it
    // themselves.
    void SetUp() override {
        BattlefieldFixture::SetUp();
        PlayerGrid().GenerateGrid({5, 4}, 1.0f);
        levels->SetCurrentCampaignLevelIndex(2);
    }
    // Dereferences the lookup unchecked, so the coordinates must lie on the grid as it is
    // generated now.
    GridElement& TileAt(int x, int y) { return *PlayerGrid().Tile({x, y}); }
};

TEST_F(GridManagerTest, GeneratedTilesLieRowMajorCentredOnTheGridWithRowZeroInFront) {
    GridManager& grid = PlayerGrid();
    grid.GenerateGrid({3, 2}, 1.0f);
    ASSERT_EQ(grid.gridSerialized.size(), 6u);
    // The row offset is the number of columns: tile (x, y) sits at index y * 3 + x, so (2, 1) is
    // at index 5.
    EXPECT_EQ(grid.rowOffset, 3);
    EXPECT_EQ(grid.GridSize(), (GridManager::Size{3, 2}));
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(grid.gridSerialized[static_cast<std::size_t>(i)]->coord, (GridTile{i % 3, i / 3}));
    }
    // With tiles of size 1, three columns centred on the grid lie at x = -1, 0 and 1, and two rows
    // at z = 0.5 and -0.5. Row 0 has the larger z, which is the front.
    ExpectNear(grid.Tile({0, 0})->GetTransform().localPosition, {-1.0f, 0.01f, 0.5f});
    ExpectNear(grid.Tile({2, 1})->GetTransform().localPosition, {1.0f, 0.01f, -0.5f});

    // North leads towards row 0 and south to higher rows. The corner (0, 0) therefore has nothing
    // to its north or west, and its south-east neighbour is (1, 1).
    const GridElement& corner = *grid.Tile({0, 0});
    EXPECT_EQ(corner.neighbours[engine::ToUnderlying(GridDirection::North)].Get(), nullptr);
    EXPECT_EQ(corner.neighbours[engine::ToUnderlying(GridDirection::West)].Get(), nullptr);
    EXPECT_EQ(corner.neighbours[engine::ToUnderlying(GridDirection::East)].Get(), grid.Tile({1, 0}));
    EXPECT_EQ(corner.neighbours[engine::ToUnderlying(GridDirection::SouthEast)].Get(), grid.Tile({1, 1}));
    EXPECT_EQ(corner.owner.Get(), &grid);

    // The old tiles go at the end of the frame; a size with a zero part makes no tiles.
    const engine::Handle<GridElement> old = grid.Tile({0, 0});
    // One zero part is enough to make the whole size zero: the three rows asked for are reported
    // as 0 x 0. Lookups and placements on such a grid answer false.
    grid.GenerateGrid({0, 3}, 1.0f);
    Step();
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(grid.GridSize(), (GridManager::Size{0, 0}));
    EXPECT_FALSE(grid.OnGrid({0, 0}));
    EXPECT_FALSE(grid.PlaceAnimalInGap(PlayerSquad(Caveman)));
}

// The footprint starts at pivot minus anchor, and the anchors are tried as (0, 0), (1, 0), (0, 1),
// (1, 1). At pivot (4, 0) the first would need column 5, so (1, 0) is taken and columns 3 and 4
// are covered. At pivot (0, 3) the first needs row 4 and the second column -1, so (0, 1) is taken
// and rows 2 and 3 are covered.
TEST_F(GridManagerTest, ADropTakesTheFirstAnchorThatFitsShiftingLeftThenForward) {
    struct Case { GridTile pivot; GridTile anchor; std::string occupancy; };
    for (const Case& c : {Case{{4, 0}, {1, 0}, "...00|...00|.....|....."},
                          Case{{0, 3}, {0, 1}, ".....|.....|00...|00..."},
                          Case{{2, 1}, {0, 0}, ".....|..00.|..00.|....."}}) {
        SCOPED_TRACE(c.occupancy);
        UnitPrefabContainer& squad = PlayerSquad(Mammoth, 0);
        ASSERT_TRUE(TileAt(c.pivot.x, c.pivot.y).PlaceAnimal(squad, false));
        EXPECT_EQ(squad.AnchorTile(), c.anchor);
        EXPECT_EQ(squad.PivotTile(), c.pivot);
        EXPECT_EQ(Occupancy(PlayerGrid()), c.occupancy);
        // Empties the grid for the next case, and after the last one for the anchor query below,
        // which expects all four anchors to be free.
        PlayerGrid().RemoveAllAnimals();
    }
    // Listed from the footprint's last row to its first, last column first.
    std::vector<GridTile> covered;
    for (const GridElement* tile : PlayerGrid().GetTiles({2, 2}, {0, 0}, {1, 1})) covered.push_back(tile->coord);
    EXPECT_EQ(covered, (std::vector<GridTile>{{2, 2}, {1, 2}, {2, 1}, {1, 1}}));
    // At pivot (1, 1) all four anchors of a 2 x 2 footprint fit, from (0, 0), which reaches to (2,
    // 2), to (1, 1), which reaches back to (0, 0). They come in the order a drop tries them, so
    // the first in the list is the one a drop would use.
    EXPECT_EQ(PlayerGrid().GetValidAnchorNodes({2, 2}, {1, 1}),
              (std::vector<GridTile>{{0, 0}, {1, 0}, {0, 1}, {1, 1}}));
}

TEST_F(GridManagerTest, ACoveredTileRefusesADropAndAFootprintNeverCoversAnotherSquad) {
    UnitPrefabContainer& first = PlayerSquad(Mammoth, 0);
    ASSERT_TRUE(TileAt(0, 0).PlaceAnimal(first, false));
    // The first squad was dropped on (0, 0) but covers (1, 1) as well, and a covered tile refuses
    // a squad just as the pivot does.
    EXPECT_FALSE(TileAt(1, 1).PlaceAnimal(PlayerSquad(Caveman, 1), false));
    // From (2, 1) a 2 x 2 footprint cannot shift left onto the first squad: it goes right.
    UnitPrefabContainer& second = PlayerSquad(Mammoth, 2);
    // Anchor (0, 0) covers columns 2 and 3 and rows 1 and 2, all free, so it is taken before any
    // shift is tried.
    ASSERT_TRUE(TileAt(2, 1).PlaceAnimal(second, false));
    EXPECT_EQ(Occupancy(PlayerGrid()), "00...|0022.|..22.|.....");
}

TEST_F(GridManagerTest, APlacedSquadStandsAtTheMiddleOfItsTilesAndAPreviewOnlyHovers) {
    UnitPrefabContainer& mammoth = PlayerSquad(Mammoth, 0);
    ASSERT_TRUE(TileAt(4, 0).PlaceAnimal(mammoth, true));
    // At pivot (4, 0) the footprint shifts to columns 3 and 4, at x = 1 and 2, and rows 0 and 1,
    // at z = 1.5 and 0.5. The middle is (1.5, 1.0). The preview adds its height to the tile's
    // 0.01.
    ExpectNear(mammoth.GetTransform().Position(), {1.5f, 0.01f + PlayerGrid().previewHeight, 1.0f});
    EXPECT_EQ(Occupancy(PlayerGrid()), ".....|.....|.....|.....");
    // A squad has no location record until a real drop, so code that reads the record has to allow
    // for null while a squad is merely previewed.
    EXPECT_EQ(mammoth.UnitLoccationContainer(), nullptr);

    ASSERT_TRUE(TileAt(4, 0).PlaceAnimal(mammoth, false));
    ExpectNear(mammoth.GetTransform().Position(), {1.5f, 0.01f, 1.0f});
    ExpectNear(mammoth.GetAnimalScript()->Position(), {1.5f, 0.01f, 1.0f});
    ASSERT_NE(mammoth.UnitLoccationContainer(), nullptr);
    // The record keeps both the pivot and the anchor. The pivot alone would not tell which way the
    // footprint was shifted.
    EXPECT_EQ(*mammoth.UnitLoccationContainer(), Record(Mammoth, 0, {4, 0}, GridType::Player, {1, 0}));
}

TEST_F(GridManagerTest, ASquadOfSeveralUnitsTurnsWithTheGridItStandsOn) {
    // The fixture generates just the player grid, so the enemy grid needs its tiles before a squad
    // can stand on it.
    EnemyGrid().GenerateGrid({5, 4}, 1.0f);
    for (GridManager* grid : {&PlayerGrid(), &EnemyGrid()}) {
        SCOPED_TRACE(std::string(engine::EnumName(grid->gridType)));
        UnitPrefabContainer& raiders = PlayerSquad(Raiders, 0);
        ASSERT_TRUE(grid->PlaceAnimalInGap(raiders));
        const engine::Vector3 centre = raiders.GetTransform().Position();
        const std::vector<Unit*> units = raiders.GetAnimals();
        ASSERT_EQ(units.size(), 3u);
        // The first unit stands to the squad's left, which is the world's right on the turned enemy grid.
        const float side = grid->gridType == GridType::Enemy ? 1.0f : -1.0f;
        // Of the three units, the middle one stands at the centre whichever way the squad faces.
        // It is the first unit, one spacing to the side, that shows the turn.
        EXPECT_NEAR(units[0]->Position().x - centre.x, side * UnitFactory::UnitSpacing, 1e-4f);
        EXPECT_NEAR(units[1]->Position().x - centre.x, 0.0f, 1e-4f);
        EXPECT_NEAR(units[0]->Position().z, centre.z, 1e-4f);
    }
}

TEST_F(GridManagerTest, TheGapSearchFillsTheFrontRowFirstAndReportsAFullGrid) {
    UnitPrefabContainer& a = PlayerSquad(Caveman, 0);
    UnitPrefabContainer& b = PlayerSquad(Caveman, 1);
    ASSERT_TRUE(PlayerGrid().PlaceAnimalInGap(a));
    ASSERT_TRUE(PlayerGrid().PlaceAnimalInGap(b));
    EXPECT_EQ(a.PivotTile(), (GridTile{0, 0}));
    EXPECT_EQ(b.PivotTile(), (GridTile{1, 0}));
    // Eighteen more squads after the first two fill all 5 x 4 = 20 tiles, so the next has nowhere
    // to go.
    for (int i = 2; i < 20; ++i) ASSERT_TRUE(PlayerGrid().PlaceAnimalInGap(PlayerSquad(Caveman, i)));
    UnitPrefabContainer& extra = PlayerSquad(Caveman, 20);
    EXPECT_FALSE(PlayerGrid().PlaceAnimalInGap(extra));
    EXPECT_TRUE(Logged("[GridManager] No room on grid for " + extra.GetGameObject().Name()));
}

TEST_F(GridManagerTest, AFreeSpotIsTheFirstFreeTileAndNoOtherIsTried) {
    for (int x = 0; x < 4; ++x) ASSERT_TRUE(TileAt(x, 0).PlaceAnimal(PlayerSquad(Caveman, x), false));
    // (4, 0) is the first free tile; a 2 x 2 footprint fits there in no way, though rows 1 to 3 are free.
    EXPECT_FALSE(PlayerGrid().PlaceAnimalInFreeSpot(PlayerSquad(Mammoth, 9)));
    UnitPrefabContainer& single = PlayerSquad(Caveman, 8);
    EXPECT_TRUE(PlayerGrid().PlaceAnimalInFreeSpot(single));
    EXPECT_EQ(single.PivotTile(), (GridTile{4, 0}));
}

TEST_F(GridManagerTest, PreviewsLightTheFootprintOrTheMergePartnerAndRestoreWhatTheyLit) {
    auto selected = std::make_shared<engine::Material>("selected");
    auto merging = std::make_shared<engine::Material>("merging");
    auto plain = std::make_shared<engine::Material>("plain");
    GridElement& partnerTile = TileAt(0, 0);
    partnerTile.mesh = partnerTile.GetGameObject().AddComponent<engine::Renderer>();
    partnerTile.selectedMaterial = selected;
    partnerTile.mergingMaterial = merging;
    partnerTile.defaultMaterial = plain;

    // Partner and dragged squad have the same unit id and rank but different army ids, which is
    // what makes them a merge.
    ASSERT_TRUE(partnerTile.PlaceAnimal(PlayerSquad(Caveman, 1), false));
    UnitPrefabContainer& dragged = PlayerSquad(Caveman, 2);
    // An occupied tile accepts this preview because the squad on it can merge with the dragged
    // one; the answer is true even though no free footprint exists there.
    ASSERT_TRUE(partnerTile.PreviewAnimal(dragged));
    EXPECT_EQ(partnerTile.currentState, TileState::Merging);
    EXPECT_EQ(partnerTile.mesh->SharedMaterial(), merging);

    ASSERT_TRUE(TileAt(2, 0).PreviewAnimal(dragged));
    // A partner tile falls back to Previewing, the state that merge highlights use, and not to
    // Empty. An ordinary tile such as (2, 0) does end up Empty.
    EXPECT_EQ(partnerTile.currentState, TileState::Previewing);  // back to the merge partner's light
    EXPECT_EQ(partnerTile.mesh->SharedMaterial(), selected);
    EXPECT_EQ(TileAt(2, 0).currentState, TileState::Previewing);

    TileAt(2, 0).StopPreviewing();
    EXPECT_EQ(TileAt(2, 0).currentState, TileState::Empty);
    // The grid's list of previewed tiles is emptied together with their states, so the two must be
    // kept in step.
    EXPECT_TRUE(PlayerGrid().currentlyPreviewingTiles.empty());

    // A point where the footprint fits nowhere clears the preview and answers false.
    UnitPrefabContainer& big = PlayerSquad(Mammoth, 3);
    ASSERT_TRUE(TileAt(1, 1).PreviewAnimal(big));
    // Any footprint with its pivot at (0, 0) includes that tile, which the partner holds, so no
    // anchor can help. The failed preview still puts out the earlier one at (1, 1).
    EXPECT_FALSE(TileAt(0, 0).PreviewAnimal(big));  // the partner is no merge for another unit id
    EXPECT_EQ(TileAt(1, 1).currentState, TileState::Empty);
}

TEST_F(GridManagerTest, MergePartnersAreLitFromTheThirdLevelOnAndNeverForTheTopRank) {
    // The four squads differ from a partner in one respect each, save the second: the first has
    // the dragged army id, the third another rank, the fourth another unit id. Just tile (1, 0)
    // may light up.
    ASSERT_TRUE(TileAt(0, 0).PlaceAnimal(PlayerSquad(Caveman, 1, 2), false));  // the dragged unit itself
    ASSERT_TRUE(TileAt(1, 0).PlaceAnimal(PlayerSquad(Caveman, 2, 2), false));  // a partner
    ASSERT_TRUE(TileAt(2, 0).PlaceAnimal(PlayerSquad(Caveman, 3, 3), false));  // another rank
    ASSERT_TRUE(TileAt(3, 0).PlaceAnimal(PlayerSquad(Tiger, 4, 2), false));    // another unit
    struct Case { int levelIndex; int rank; std::string lit; };
    for (const Case& c : {Case{0, 2, "...."}, Case{1, 2, "...."}, Case{2, 2, ".P.."}, Case{2, 10, "...."}}) {
        SCOPED_TRACE(c.levelIndex);
        levels->SetCurrentCampaignLevelIndex(c.levelIndex);
        // Highlights stay on until they are removed, so those of an earlier case must go before
        // the next is read.
        PlayerGrid().RemoveMergeHighlights();
        PlayerGrid().HighlightMerges(Caveman, 1, c.rank);
        std::string lit;
        for (int x = 0; x < 4; ++x) lit += TileAt(x, 0).currentState == TileState::Previewing ? 'P' : '.';
        EXPECT_EQ(lit, c.lit);
    }
    // The single rank 3 caveman counts as its own match, since this query is given no army id to
    // leave out. The tiger on the grid has rank 2, so rank 1 finds nothing.
    EXPECT_TRUE(PlayerGrid().AnimalHasMerges(Caveman, 3));  // army ids are not compared
    EXPECT_FALSE(PlayerGrid().AnimalHasMerges(Tiger, 1));
}

TEST_F(GridManagerTest, ClearingKeepsTheFirstSquadInRowMajorOrderAndTakesTheOthersOffEverything) {
    StartArmy({{Caveman, 1}, {Caveman, 2}, {Caveman, 3}});
    // The squads are placed in the reverse of row-major order. Squad 1 comes last but stands at
    // index 4, ahead of indices 5 and 8, so its survival shows that the tile decides and not the
    // time of placing.
    ASSERT_TRUE(TileAt(3, 1).PlaceAnimal(PlayerSquad(Caveman, 3), false));
    ASSERT_TRUE(TileAt(0, 1).PlaceAnimal(PlayerSquad(Caveman, 2), false));
    ASSERT_TRUE(TileAt(4, 0).PlaceAnimal(PlayerSquad(Caveman, 1), false));
    // The three drops have already entered the live army and the formation and used up the
    // barracks; the clearing below has to undo all of that for two of them.
    ASSERT_EQ(battle->PlayerArmySize(), 3);
    ASSERT_EQ(army->CurrentFormation().size(), 3u);
    ASSERT_EQ(army->GetAmountAvailable(Caveman), 0);

    PlayerGrid().RemoveAllButOneAnimalsFromGrid(false);
    EXPECT_EQ(Occupancy(PlayerGrid()), "....1|.....|.....|.....");
    EXPECT_EQ(battle->PlayerArmySize(), 1);
    ASSERT_EQ(army->CurrentFormation().size(), 1u);
    EXPECT_EQ(army->CurrentFormation().front().armyID, 1);
    // The squads taken off go back to the barracks and the pool.
    EXPECT_EQ(army->GetAmountAvailable(Caveman), 2);
    EXPECT_EQ(army->GetUnitState(1), UnitInArmyState::OnField);
    // One squad is still in use, the one left on the grid; the other two are free to be handed out
    // again.
    EXPECT_EQ(pool->FreeCount(Caveman), pool->PooledCount(Caveman) - 1);

    PlayerGrid().RemoveAllButOneAnimalsFromGrid(false);  // one squad: nothing changes
    EXPECT_EQ(Occupancy(PlayerGrid()), "....1|.....|.....|.....");
    EXPECT_EQ(battle->PlayerArmySize(), 1);

    // The totem grid is cleared whole, and every totem goes back to the resources.
    TotemsGrid().GenerateGrid({5, 1}, 1.0f);
    ASSERT_TRUE(TotemsGrid().PlaceAnimalInGap(PlayerSquad(Totem)));
    ASSERT_TRUE(TotemsGrid().PlaceAnimalInGap(PlayerSquad(Totem)));
    TotemsGrid().RemoveAllButOneAnimalsFromGrid(true);
    EXPECT_EQ(Occupancy(TotemsGrid()), ".....");
    EXPECT_EQ(returnedTotems, (std::vector<int>{Totem, Totem}));
}

TEST_F(GridManagerTest, FormationRecordsThatLeaveTheGridOrOverlapAnEarlierOneAreLeftOut) {
    // The records are handled in order and an earlier one wins its tiles. One that is left out
    // claims none: record 4 fails at pivot (4, 3), needing column 5 and row 4, and record 5 then
    // takes that very tile.
    const std::vector<UnitLoccationContainer> records{
        Record(Mammoth, 1, {0, 0}),                  // laid out
        Record(Mammoth, 2, {1, 1}),                  // overlaps the first at (1, 1)
        Record(Caveman, 3, {5, 0}),                  // off the grid
        Record(Mammoth, 4, {4, 3}, GridType::Player, {0, 0}),  // its footprint leaves the grid
        Record(Totem, -1, {0, 0}, GridType::Totems),  // another grid's record
        Record(Caveman, 5, {4, 3}),                  // laid out
    };
    StartArmy({{Mammoth, 1}, {Mammoth, 2}, {Caveman, 3}, {Mammoth, 4}, {Caveman, 5}});
    std::vector<UnitLoccationContainer> dropped;
    const std::vector<UnitPrefabContainer*> placed = PlayerGrid().PlaceFormationOnGrid(records, false, &dropped);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0]->ArmyID(), 1);
    EXPECT_EQ(placed[1]->ArmyID(), 5);
    // The dropped list keeps the order of the records. The totem's record is not in it: it belongs
    // to another grid and is passed over, so a caller that deletes dropped records does not lose
    // it.
    EXPECT_EQ(dropped, (std::vector<UnitLoccationContainer>{records[1], records[2], records[3]}));
    EXPECT_TRUE(Logged("[GridManager] Left out unit 3 (army id 2, rank 1) at pivot (1, 1) with anchor (0, 0): it "
                       "overlaps an earlier squad on the Player grid."));
    EXPECT_TRUE(Logged("[GridManager] Left out unit 2 (army id 3, rank 1) at pivot (5, 0) with anchor (0, 0): it "
                       "does not fit the Player grid."));
    EXPECT_EQ(Occupancy(PlayerGrid()), "11...|11...|.....|....5");
    // Laid out squads are marked on the field, those left out are not; the laid out ones join the live army
    // and the formation with the set-up, not here.
    EXPECT_EQ(army->GetUnitState(1), UnitInArmyState::OnField);
    EXPECT_EQ(army->GetUnitState(5), UnitInArmyState::OnField);
    // Three mammoths are owned and one is laid out, which leaves two; of the two cavemen one is
    // left.
    EXPECT_EQ(army->GetAmountAvailable(Mammoth), 2);
    EXPECT_EQ(army->GetAmountAvailable(Caveman), 1);
    EXPECT_EQ(battle->PlayerArmySize(), 0);
    EXPECT_TRUE(army->CurrentFormation().empty());
    // The squads of the records left out stay free in the pool.
    EXPECT_EQ(pool->FreeCount(Mammoth), pool->PooledCount(Mammoth) - 1);

    // Taking the first squad off frees its tiles and no others.
    placed[0]->RemoveFromGrid(true, false);
    EXPECT_EQ(Occupancy(PlayerGrid()), ".....|.....|.....|....5");
}

}  // namespace
