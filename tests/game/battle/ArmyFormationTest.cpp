// The saved formation: joining and leaving it, the end-of-battle totem sweep, the set-up checks against
// the army and against the grids.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "tests/game/battle/ArmyFixture.h"

namespace {

using testing_support::Caveman;
using testing_support::Samurai;
using testing_support::Tank;
using testing_support::Totem;
using Formation = std::vector<UnitLoccationContainer>;
using S = SavedValueName;

// Builds a location record for a test. The pivot comes before the anchor here, the reverse of the
// order in the record itself, so that the anchor can be left out for a squad whose pivot is its
// first tile.
UnitLoccationContainer Record(int unitId, int armyId, int rank, GridTile pivot, GridTile anchor = {0, 0},
                              GridType grid = GridType::Player) {
    return {unitId, armyId, rank, anchor, pivot, grid, false};
}

class ArmyFormationTest : public testing_support::ArmyFixture {
protected:
    void SetUp() override {
        ArmyFixture::SetUp();
        // The tests rely on these four owned units: Cavemen with army ids 0 and 2 at rank 1, and
        // Samurai with army ids 1 at rank 3 and 3 at rank 1. Army ids are unique across types, so
        // an id alone names a unit.
        StartWith({{S::ArmyInventory, R"({"20":[{"unitRank":1,"armyID":0},{"unitRank":1,"armyID":2}],)"
                                      R"("21":[{"unitRank":3,"armyID":1},{"unitRank":1,"armyID":3}]})"}});
    }
    // A squad that carries a location record, as a placed squad does.
    UnitPrefabContainer& Squad(const UnitLoccationContainer& record) {
        auto* squad = world.CreateGameObject("Squad")->AddComponent<UnitPrefabContainer>();
        // The squad gets its own copy of the record, so the caller's value and the squad's do not
        // change together.
        squad->locationRecord = std::make_shared<UnitLoccationContainer>(record);
        return *squad;
    }
    // The formation as the device holds it.
    Formation Saved() { return engine::Json::parse(Stored(S::CurrentFormation)).get<Formation>(); }
};

TEST_F(ArmyFormationTest, SquadsJoinOncePerArmyIdAndLeaveByTheirRecord) {
    UnitPrefabContainer& caveman = Squad(Record(Caveman, 0, 1, {0, 0}));
    UnitPrefabContainer& totem = Squad(Record(Totem, -1, 1, {1, 0}, {0, 0}, GridType::Totems));
    army->AddToFormation(caveman);
    // Army id 0 is already in the formation, so this second call adds nothing.
    army->AddToFormation(caveman);
    army->AddToFormation(totem);
    army->AddToFormation(totem);  // totems carry no army id: each placement is a record
    army->AddToFormation(Record(Samurai, 1, 3, {1, 1}), 0);
    EXPECT_EQ(Saved(), (Formation{Record(Caveman, 0, 1, {0, 0}), Record(Totem, -1, 1, {1, 0}, {0, 0}, GridType::Totems),
                                  Record(Totem, -1, 1, {1, 0}, {0, 0}, GridType::Totems), Record(Samurai, 1, 3, {1, 1})}));

    // The record is found by army id alone. Army id 1 is the Samurai, whose saved rank goes from 3
    // to 4 while its tile stays the same.
    army->UpdateInFormation(1, 4);
    // Two equal totem records exist at this point and one call takes out just one of them, so each
    // placed totem has to be removed separately.
    army->RemoveFromFormation(totem);
    army->RemoveFromFormation(caveman);
    EXPECT_EQ(Saved(), (Formation{Record(Totem, -1, 1, {1, 0}, {0, 0}, GridType::Totems), Record(Samurai, 1, 4, {1, 1})}));
    army->RemoveFromFormation(1);
    // No record has army id 7, and asking for it leaves the formation as it was.
    army->RemoveFromFormation(7);
    EXPECT_EQ(Saved(), (Formation{Record(Totem, -1, 1, {1, 0}, {0, 0}, GridType::Totems)}));

    // A squad with no record yet is refused with a line.
    auto* bare = world.CreateGameObject("Bare")->AddComponent<UnitPrefabContainer>();
    // The squad was never given a unit, so the line names unit 0 and army id -1. The formation
    // keeps its one totem record.
    army->AddToFormation(*bare);
    EXPECT_EQ(army->CurrentFormation().size(), 1u);
    EXPECT_TRUE(
        logs.Sink().Contains("[ArmyManager] AddToFormation: the squad of unit 0 with army id -1 has no location record."));
}

TEST_F(ArmyFormationTest, TheEndOfABattleSweepsEveryTotemRecord) {
    army->AddToFormation(Record(Totem, -1, 1, {0, 0}, {0, 0}, GridType::Totems), 0);
    army->AddToFormation(Record(Caveman, 0, 1, {0, 0}), 0);
    // Totems stand on both sides of the Caveman, so a sweep that stopped at the first totem would
    // leave this one behind.
    army->AddToFormation(Record(Totem, -1, 1, {1, 0}, {0, 0}, GridType::Totems), 0);
    army->RemoveFromFormationAllTotems();
    EXPECT_EQ(Saved(), (Formation{Record(Caveman, 0, 1, {0, 0})}));
    EXPECT_EQ(army->GetAnimalsNeededInFormation().at(Caveman), 1);
}

TEST_F(ArmyFormationTest, ValidatingKeepsTotemsAndOwnedUnitsAtTheirOwnedRankInMemoryOnly) {
    // The owned army decides for each record: army id 0 is held at rank 1, so rank 5 is lowered to
    // it. The record with army id 7 and the Tank claiming the Samurai's id are dropped, while the
    // totem stays although the army holds no such unit.
    const Formation placed{Record(Caveman, 0, 5, {0, 0}),  // owned at rank 1
                           Record(Totem, -1, 1, {0, 0}, {0, 0}, GridType::Totems),
                           Record(Caveman, 7, 1, {1, 0}),   // no such unit
                           Record(Tank, 1, 3, {2, 0}),      // army id 1 is a Samurai
                           Record(Samurai, 1, 3, {0, 1})};
    for (const UnitLoccationContainer& record : placed) army->AddToFormation(record, 0);
    // Adding records writes them to the device, so the text is taken after the last addition and
    // must be unchanged once the formation has been validated.
    const std::string before = Stored(S::CurrentFormation);

    army->ValidateArmy();
    EXPECT_EQ(army->CurrentFormation(),
              (Formation{Record(Caveman, 0, 1, {0, 0}), Record(Totem, -1, 1, {0, 0}, {0, 0}, GridType::Totems),
                         Record(Samurai, 1, 3, {0, 1})}));
    EXPECT_EQ(Stored(S::CurrentFormation), before);
}

TEST_F(ArmyFormationTest, RecordsOffTheGridOrOnAnEarlierSquadAreDroppedAndTheirUnitsFreed) {
    // A 3 x 2 player grid. The Samurai's footprint is 2 x 1.
    const Formation placed{
        Record(Caveman, 0, 1, {0, 0}),
        Record(Samurai, 1, 3, {2, 0}),                                 // covers (2, 0) and (3, 0): leaves the grid
        Record(Caveman, 2, 1, {0, 0}),                                 // on the first Caveman
        Record(Samurai, 3, 1, {2, 1}, {1, 0}),                         // covers (1, 1) and (2, 1)
        Record(Totem, -1, 1, {5, 5}, {0, 0}, GridType::Totems),        // another grid: not checked
    };
    for (const UnitLoccationContainer& record : placed) {
        army->AddToFormation(record, 0);
        // Marks the owned units as on the field, since otherwise the units of dropped records
        // would be free from the start and freeing them would not show.
        army->ModifyAvailable(record.unitID, record.armyID, true);
    }

    const Formation dropped = army->RemoveUnplaceableFromFormation(GridType::Player, 3, 2);
    // The dropped records come back in formation order, and the survivors keep their order too.
    // The saved text has already been updated when the call returns.
    EXPECT_EQ(dropped, (Formation{placed[1], placed[2]}));
    EXPECT_EQ(Saved(), (Formation{placed[0], placed[3], placed[4]}));
    EXPECT_EQ(states->GetUnitState(1), UnitInArmyState::Free);
    EXPECT_EQ(states->GetUnitState(2), UnitInArmyState::Free);
    EXPECT_EQ(states->GetUnitState(3), UnitInArmyState::OnField);
    // Units 1 and 2 are back in the barracks, while 0 and 3 are still on the field.
    EXPECT_EQ(army->AmountInBarracks(), 2);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[ArmyManager] Dropped the formation record of unit 21 with army id 1 at tile (2, 0) of the "
                            "Player grid of 3 x 2 tiles: it leaves the grid.",
                            "[ArmyManager] Dropped the formation record of unit 20 with army id 2 at tile (0, 0) of the "
                            "Player grid of 3 x 2 tiles: it covers a tile of an earlier squad.",
                        }));

    // What fits stays; a grid with no tiles drops nothing.
    logs.Sink().Clear();
    // A second run over the cleaned formation finds nothing more to drop, so repeating the check
    // does no harm.
    EXPECT_TRUE(army->RemoveUnplaceableFromFormation(GridType::Player, 3, 2).empty());
    EXPECT_TRUE(Errors().empty());
    // The totem record at (5, 5) would lie outside such a grid, but a width of 0 means there are
    // no tiles to check against, and the record is kept.
    EXPECT_TRUE(army->RemoveUnplaceableFromFormation(GridType::Totems, 0, 4).empty());
    EXPECT_EQ(army->CurrentFormation().size(), 3u);
}

}  // namespace
