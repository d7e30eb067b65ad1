// The army's four saved values as the device holds them, and what start-up does with saved values that
// a cloud restore or an import made unreadable in parts.
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "game/battle/ArmyManager.h"
#include "game/battle/ArmySaveData.h"
#include "tests/game/battle/ArmyFixture.h"

namespace {

using testing_support::Caveman;
using testing_support::Samurai;
using testing_support::Tank;
using testing_support::Totem;
using S = SavedValueName;

class ArmyStoredFormsTest : public testing_support::ArmyFixture {};

// Start-up alone must rewrite the saved army here: the text is compared right after StartWith,
// with no change made to the army in between.
TEST_F(ArmyStoredFormsTest, TheArmyKeepsItsTypeOrderAndRewritesTheCrafterViewFromTheCatalogue) {
    // The crafter view's copies are ignored when read: written again from the army id and the type's power.
    StartWith({{S::ArmyInventory, R"({"21":[{"unitRank":3,"armyID":0,"craftingPower":0,"ArmyId":7,"CraftingPower":9}],)"
                                  R"("20":[],"22":[{"unitRank":1,"armyID":4,"craftingPower":5},)"
                                  R"({"unitRank":10,"armyID":1,"craftingPower":0,"ArmyId":1,"CraftingPower":3}]})"}});

    // The saved view of the first unit said 7 and 9 and comes back as 0, its army id, and 2, the
    // power of type 21. A craftingPower other than 0 takes the place of the type's power: in type
    // 22 the unit with 5 shows 5, while the one with 0 shows 3.
    EXPECT_EQ(Stored(S::ArmyInventory),
              R"({"21":[{"unitRank":3,"armyID":0,"craftingPower":0,"ArmyId":0,"CraftingPower":2}],"20":[],)"
              R"("22":[{"unitRank":1,"armyID":4,"craftingPower":5,"ArmyId":4,"CraftingPower":5},)"
              R"({"unitRank":10,"armyID":1,"craftingPower":0,"ArmyId":1,"CraftingPower":3}]})");
    EXPECT_EQ(army->ArmySize(), 3);
    // An empty list still counts as unlocked, so the key "20" must survive loading and saving even
    // with no units under it.
    EXPECT_TRUE(army->AnimalUnlocked(Caveman));
    EXPECT_EQ(army->GetAmountOwned(Caveman), 0);
    // Ids 0, 4 and 1 are taken across the types, so the lowest free id is 2; it fills the gap
    // instead of following the highest id.
    EXPECT_EQ(army->GetNewID(), 2);
    // Tank appears once although it has two units, and the unlocked but empty Caveman does not
    // appear.
    EXPECT_EQ(army->GetAllAnimalIDsInArmy(), (std::vector<int>{Samurai, Tank}));
}

TEST_F(ArmyStoredFormsTest, TheFormationIsWrittenBackAsItWasRead) {
    // The second record is a totem. It has army id -1 and no unit in the inventory below, and must
    // still be accepted.
    const std::string formation =
        R"([{"unitID":21,"armyID":0,"unitRank":3,"anchorTile":{"x":1,"y":0},"pivotTile":{"x":2,"y":1},"GridType":0,)"
        R"("isBoss":false},{"unitID":23,"armyID":-1,"unitRank":1,"anchorTile":{"x":0,"y":0},)"
        R"("pivotTile":{"x":4,"y":0},"GridType":2,"isBoss":false}])";
    StartWith({{S::ArmyInventory, R"({"21":[{"unitRank":3,"armyID":0,"craftingPower":0}]})"},
               {S::CurrentFormation, formation}});

    // This compares the text itself, so the order of the keys and the lack of spaces are part of
    // the saved form.
    EXPECT_EQ(Stored(S::CurrentFormation), formation);
    ASSERT_EQ(army->CurrentFormation().size(), 2u);
    EXPECT_EQ(army->CurrentFormation()[1],
              UnitLoccationContainer(Totem, -1, 1, {0, 0}, {4, 0}, GridType::Totems, false));
}

TEST_F(ArmyStoredFormsTest, TheQueueIsIdsOldestFirstJoinedByCommas) {
    StartWith({{S::ArmyInventory, R"({"20":[{"unitRank":1,"armyID":3,"craftingPower":0}]})"},
               {S::NewAnimalQueue, "3,7,12"}});
    // Ids 7 and 12 belong to no unit in the saved army, yet they stay: the queue is not checked
    // against the inventory.
    EXPECT_EQ(army->GetNewAnimalQueue(), (std::vector<int>{3, 7, 12}));

    // The id is taken from the return value, so the check below does not depend on which free id
    // the army hands out.
    const int added = army->AddToArmy(Caveman, 1, true, false, false);
    save->Save();
    EXPECT_EQ(Stored(S::NewAnimalQueue), "3,7,12," + std::to_string(added));

    // From here the list in memory and the saved text differ: the list ends at 12, the text still
    // ends with the added id.
    army->RemoveLastFromNewAnimalQueue();  // the saved text is left as it was
    save->Save();
    EXPECT_EQ(army->GetNewAnimalQueue(), (std::vector<int>{3, 7, 12}));
    EXPECT_EQ(Stored(S::NewAnimalQueue), "3,7,12," + std::to_string(added));

    army->ClearNewAnimalQueue();
    save->Save();
    // Clearing does reach the saved text, unlike the removal above. Empty text reads back as an
    // empty queue without an error, as the first case of the next queue test shows.
    EXPECT_EQ(Stored(S::NewAnimalQueue), "");
}

TEST_F(ArmyStoredFormsTest, HighestRanksKeepTheirOrderAndGainNewTypesAtTheEnd) {
    StartWith({{S::ArmyInventory, R"({"20":[{"unitRank":2,"armyID":0,"craftingPower":0},)"
                                  R"({"unitRank":2,"armyID":1,"craftingPower":0}]})"},
               {S::LargestAnimalRankAchieved, R"({"22":2,"21":4})"}});
    // Two units of rank 2 merge into one of rank 3, the first rank recorded for type 20.
    army->MergeAnimals(Caveman, 0, 1, false);
    // Type 20 goes last although its number is the lowest, and 22 stays ahead of 21, so the keys
    // must not be sorted.
    EXPECT_EQ(Stored(S::LargestAnimalRankAchieved), R"({"22":2,"21":4,"20":3})");
}

// --- saved values that do not read in full ---

TEST_F(ArmyStoredFormsTest, AQueueTextWithPartsThatAreNotIdsKeepsTheOthers) {
    // One saved text, the ids that must be read from it, and the parts that must be reported, in
    // the order they stand in the text.
    struct Case {
        std::string text;
        std::vector<int> queue;
        std::vector<std::string> skipped;
    };
    // Wholly empty text is an empty queue and no error, but an empty part beside a comma is
    // reported. Parts are not trimmed: ",4, 5,-1,6" splits into "", "4", " 5", "-1" and "6", and "
    // 5" is refused for its space, "-1" for being negative.
    for (const Case& c : {Case{"", {}, {}}, Case{"3,,7", {3, 7}, {""}}, Case{"3,x", {3}, {"x"}},
                          Case{",4, 5,-1,6", {4, 6}, {"", " 5", "-1"}}}) {
        SCOPED_TRACE(c.text);
        // The army is started anew for each case, so the log is emptied first; otherwise the
        // errors of earlier cases would be counted again.
        logs.Sink().Clear();
        StartWith({{S::NewAnimalQueue, c.text}});
        EXPECT_EQ(army->GetNewAnimalQueue(), c.queue);
        std::vector<std::string> expected;
        for (const std::string& part : c.skipped) {
            expected.push_back("[ArmyManager] Left \"" + part + "\" out of the new-unit queue \"" + c.text +
                               "\": it is not an army id.");
        }
        // Comparing whole lists also proves that a case with nothing skipped logs no error.
        EXPECT_EQ(Errors(), expected);
    }
}

TEST_F(ArmyStoredFormsTest, SavedUnitsThatAreNotValidAreLeftOutAndTheRestIsKept) {
    // Loading runs in two passes, which the order of the errors below shows. Entries that cannot
    // be read as units or lists are reported first, with their raw text. Those that can be read
    // are then checked for type, rank and id, and are reported with the fields they lacked filled
    // in, such as craftingPower 0.
    StartWith({{S::ArmyInventory,
                R"({"20":[{"unitRank":0,"armyID":0},{"unitRank":2,"armyID":1}],"99":[{"unitRank":1,"armyID":2}],)"
                R"("x":[],"22":{"unitRank":1},"21":[{"unitRank":11,"armyID":3},{"unitRank":3,"armyID":1},)"
                R"({"unitRank":"3","armyID":4},{"unitRank":4,"armyID":-2},{"unitRank":5,"armyID":5},7]})"}});

    // The pairs are army id, then rank: unit 1 of rank 2 here, unit 5 of rank 5 below.
    EXPECT_EQ(Units(Caveman), (std::vector<std::pair<int, int>>{{1, 2}}));
    EXPECT_EQ(Units(Samurai), (std::vector<std::pair<int, int>>{{5, 5}}));
    EXPECT_FALSE(army->AnimalUnlocked(99));
    // A value that is not a list does not unlock its type, whereas an empty list does.
    EXPECT_FALSE(army->AnimalUnlocked(Tank));
    EXPECT_EQ(army->ArmySize(), 2);
    // Id 0 belonged to the unit refused for its rank. A refused unit does not hold its id, so 0 is
    // free again.
    EXPECT_EQ(army->GetNewID(), 0);
    // The refused entries are gone from the saved text as well, which leaves the log as the place
    // where their contents can still be found.
    EXPECT_EQ(Stored(S::ArmyInventory),
              R"({"20":[{"unitRank":2,"armyID":1,"craftingPower":0,"ArmyId":1,"CraftingPower":1}],)"
              R"("21":[{"unitRank":5,"armyID":5,"craftingPower":0,"ArmyId":5,"CraftingPower":2}]})");
    // Each unit left out is named with what it held, so nothing disappears without a trace.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            R"([ArmyManager] Left the saved units of "x" out: not a unit type id: [])",
                            R"([ArmyManager] Left the saved units of "22" out: not a list of units: {"unitRank":1})",
                            R"([ArmyManager] Left a saved unit of type 21 out: it is not a unit: {"unitRank":"3","armyID":4})",
                            R"([ArmyManager] Left a saved unit of type 21 out: it is not a unit: 7)",
                            R"([ArmyManager] Left a saved unit of unit type 20 out: its rank is not 1 to 10: )"
                            R"({"unitRank":0,"armyID":0,"craftingPower":0,"ArmyId":0,"CraftingPower":0})",
                            R"([ArmyManager] Left the saved units of unit type 99 out: the unit catalogue has no such )"
                            R"(type: [{"unitRank":1,"armyID":2,"craftingPower":0,"ArmyId":2,"CraftingPower":0}])",
                            R"([ArmyManager] Left a saved unit of unit type 21 out: its rank is not 1 to 10: )"
                            R"({"unitRank":11,"armyID":3,"craftingPower":0,"ArmyId":3,"CraftingPower":0})",
                            R"([ArmyManager] Left a saved unit of unit type 21 out: its army id is already in use: )"
                            R"({"unitRank":3,"armyID":1,"craftingPower":0,"ArmyId":1,"CraftingPower":0})",
                            R"([ArmyManager] Left a saved unit of unit type 21 out: its army id is negative: )"
                            R"({"unitRank":4,"armyID":-2,"craftingPower":0,"ArmyId":-2,"CraftingPower":0})",
                        }));
}

TEST_F(ArmyStoredFormsTest, SavedFormationRecordsThatAreNotValidAreLeftOut) {
    // Doubled braces are how fmt writes a plain brace. The text matches the saved form exactly, so
    // the same helper serves for the input, the expected saved value and the logged errors.
    auto record = [](int unitId, int armyId, int rank, int grid) {
        return fmt::format(R"({{"unitID":{},"armyID":{},"unitRank":{},"anchorTile":{{"x":0,"y":0}},)"
                           R"("pivotTile":{{"x":0,"y":0}},"GridType":{},"isBoss":false}})",
                           unitId, armyId, rank, grid);
    };
    // Of the seven records the first and the last are valid. The last uses army id 1, as three
    // refused complete records before it do, so it proves that a refused record does not claim its
    // id.
    StartWith({{S::ArmyInventory, R"({"20":[{"unitRank":1,"armyID":0},{"unitRank":2,"armyID":1}]})"},
               {S::CurrentFormation, "[" + record(20, 0, 1, 0) + "," + record(20, 1, 0, 0) + "," + record(99, 1, 2, 0) +
                                         "," + record(20, 1, 2, 7) + "," + record(20, 0, 1, 0) + "," +
                                         R"({"unitID":20,"armyID":1},)" + record(20, 1, 2, 0) + "]"}});

    EXPECT_EQ(army->CurrentFormation(),
              (std::vector<UnitLoccationContainer>{{20, 0, 1, {0, 0}, {0, 0}, GridType::Player, false},
                                                   {20, 1, 2, {0, 0}, {0, 0}, GridType::Player, false}}));
    EXPECT_EQ(Stored(S::CurrentFormation), "[" + record(20, 0, 1, 0) + "," + record(20, 1, 2, 0) + "]");
    const std::vector<std::string> errors = Errors();
    // Must be an ASSERT: the lines below index the list and would read past its end if it were
    // shorter.
    ASSERT_EQ(errors.size(), 5u);
    // This record stands sixth in the text but is reported first, because the whole list is read
    // before the records are checked one by one.
    EXPECT_EQ(errors[0], R"([UnitLoccationContainer] Left a saved formation record out: it is not a record: )"
                         R"({"unitID":20,"armyID":1})");
    EXPECT_EQ(errors[1], "[ArmyManager] Left a saved formation record out: its rank is not 1 to 10: " + record(20, 1, 0, 0));
    EXPECT_EQ(errors[2], "[ArmyManager] Left a saved formation record out: the unit catalogue has no such unit type: " +
                             record(99, 1, 2, 0));
    // Grid 7 is a number that fits, so the record is read and fails at the later check; a number
    // too large to fit is refused while reading, as in the next test.
    EXPECT_EQ(errors[3], "[ArmyManager] Left a saved formation record out: it names no grid: " + record(20, 1, 2, 7));
    EXPECT_EQ(errors[4], "[ArmyManager] Left a saved formation record out: its army id is placed already: " +
                             record(20, 0, 1, 0));
}

// Coordinates near the ends of the int range, or numbers past it, would overflow the grid's arithmetic or
// wrap into other values: such records are left out like any other record that is not valid.
TEST_F(ArmyStoredFormsTest, SavedFormationRecordsWithNumbersBeyondTheirRangeAreLeftOut) {
    const std::string good =
        R"({"unitID":20,"armyID":0,"unitRank":1,"anchorTile":{"x":0,"y":0},"pivotTile":{"x":0,"y":0},"GridType":0,"isBoss":false})";
    // Each record has one number out of range. The coordinate -2000000000 fits an int and is still
    // refused, so the limit is narrower than the type. The two large ids would pass unnoticed if
    // cut to 32 bits: 4294967316 would become 20 and 4294967297 would become 1, both ids in use
    // here.
    const std::vector<std::string> bad = {
        R"({"unitID":20,"armyID":1,"unitRank":2,"anchorTile":{"x":0,"y":0},"pivotTile":{"x":2147483647,"y":0},"GridType":0,"isBoss":false})",
        R"({"unitID":20,"armyID":1,"unitRank":2,"anchorTile":{"x":-2147483648,"y":0},"pivotTile":{"x":0,"y":0},"GridType":0,"isBoss":false})",
        R"({"unitID":20,"armyID":1,"unitRank":2,"anchorTile":{"x":0,"y":0},"pivotTile":{"x":0,"y":-2000000000},"GridType":0,"isBoss":false})",
        R"({"unitID":4294967316,"armyID":1,"unitRank":2,"anchorTile":{"x":0,"y":0},"pivotTile":{"x":0,"y":0},"GridType":0,"isBoss":false})",
        R"({"unitID":20,"armyID":4294967297,"unitRank":2,"anchorTile":{"x":0,"y":0},"pivotTile":{"x":0,"y":0},"GridType":0,"isBoss":false})",
        R"({"unitID":20,"armyID":1,"unitRank":2,"anchorTile":{"x":0,"y":0},"pivotTile":{"x":0,"y":0},"GridType":1e117,"isBoss":false})",
    };
    std::string formation = "[" + good;
    for (const std::string& record : bad) formation += "," + record;
    // The army does hold unit 1 with rank 2, so the bad records differ from a valid one just by
    // their oversized number.
    StartWith({{S::ArmyInventory, R"({"20":[{"unitRank":1,"armyID":0},{"unitRank":2,"armyID":1}]})"},
               {S::CurrentFormation, formation + "]"}});

    EXPECT_EQ(army->CurrentFormation(),
              (std::vector<UnitLoccationContainer>{{20, 0, 1, {0, 0}, {0, 0}, GridType::Player, false}}));
    std::vector<std::string> expected;
    for (const std::string& record : bad) {
        // The error shows the record as printed after parsing, which may spell a number such as
        // 1e117 differently, so the expected text takes the same route.
        expected.push_back("[UnitLoccationContainer] Left a saved formation record out: it is not a record: " +
                           engine::ToJsonText(engine::Json::parse(record)));
    }
    EXPECT_EQ(Errors(), expected);
}

}  // namespace
