// Crafting slots: speed and its cap, time to finish, the state machine, and the saved record with the
// offline progress it gives at the next start.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "tests/game/forge/ForgeFixture.h"

namespace {

using engine::TimeSpan;
using forge_testing::ForgeFixture;

// Holds one slot and the states it reports. Both helpers tick once with zero time because a slot
// reads its saved record during Tick, and only when the army is initialized; until then it shows
// Locked.
class CraftingSlotTest : public ForgeFixture {
protected:
    std::shared_ptr<CraftingSlot> slot;
    std::vector<CraftingSlotState> states;

    // A slot at index 0 loaded (its army is there) and unlocked.
    void FreeSlot() {
        slot = MakeSlot(0);
        slot->AddOnStateChanged([this](CraftingSlotState s) { states.push_back(s); });
        slot->Tick(0.0);
        slot->Unlock();
        // Drops the changes made by loading and unlocking, so a test's list begins with its own
        // first change.
        states.clear();
    }
    // A slot read again after a restart, loaded once the army is there.
    void Reload() {
        slot = MakeSlot(0);
        states.clear();
        // Subscribing before the tick lets the list catch the changes that loading itself reports.
        slot->AddOnStateChanged([this](CraftingSlotState s) { states.push_back(s); });
        slot->Tick(0.0);
    }
};

TEST_F(CraftingSlotTest, SpeedSumsPowersAndIsCappedByTheMinimumTime) {
    FreeSlot();
    slot->StartCrafting(Resource(3), Unit(1, 1));  // cost 600, minimum 300 s: cap 2 a second
    EXPECT_EQ(slot->TimeToFinish(), TimeSpan(0, 0, 600));
    slot->AssignCrafter(Unit(2, 1));
    slot->AssignCrafter(Unit(3, 1));
    // Three crafters of power 1 would make 3 a second, but 600 units in no less than 300 s allows
    // 2, so the whole job takes 300 s.
    EXPECT_FLOAT_EQ(slot->CraftingUnitsPerPeriod(), 2.0f);
    EXPECT_EQ(slot->TimeToFinish(), TimeSpan(0, 0, 300));

    // A minimum of 0 means no cap. MakeSlot passes on the settings held at the time of the call,
    // so they are replaced before the slot is made.
    settings = std::make_shared<CraftingSettings>(remote, 0, std::vector<int>{1, 2, 4}, 900, 60);
    slot = MakeSlot(1);
    slot->Tick(0.0);
    slot->Unlock();
    slot->StartCrafting(Resource(3), Unit(4, 1));
    slot->AssignCrafter(Unit(5, 1));
    slot->AssignCrafter(Unit(6, 3));
    EXPECT_FLOAT_EQ(slot->CraftingUnitsPerPeriod(), 6.0f);  // 1 x 2 + 4 x 1, no cap
}

TEST_F(CraftingSlotTest, TimeToFinishCountsWholeUnitsLeft) {
    settings = std::make_shared<CraftingSettings>(remote, 0, std::vector<int>{1, 2, 4}, 900, 60);  // no cap
    FreeSlot();
    slot->StartCrafting(Resource(7), Unit(1, 2));  // cost 100 at 2 a second
    slot->AddCraftingUnits(99.7f);
    // A tick without time adds no units but brings the time to finish up to date. The missing 0.3
    // counts as one whole unit, and 1 unit at 2 a second is 500 ms.
    slot->Tick(0.0);
    EXPECT_EQ(slot->TimeToFinish(), TimeSpan::FromMilliseconds(500));
    // 0.1 s adds 0.2 and gives 99.9, still short of 100; the 0.25 s below adds 0.5 and passes the
    // cost.
    slot->Tick(0.1);
    EXPECT_EQ(slot->State(), CraftingSlotState::Crafting);
    slot->Tick(0.25);
    EXPECT_EQ(slot->State(), CraftingSlotState::Completed);
    EXPECT_EQ(states, (std::vector<CraftingSlotState>{CraftingSlotState::Crafting, CraftingSlotState::Completed}));
}

TEST_F(CraftingSlotTest, AssigningTwiceCountsOnceAndReleasingTheLastCancelsOnce) {
    FreeSlot();
    auto unit = Unit(1, 1);
    slot->StartCrafting(Resource(7), unit);
    // The unit that started the job is already assigned, so naming it again leaves one entry.
    slot->AssignCrafter(unit);
    EXPECT_EQ(slot->AssignedCrafterUnits().size(), 1u);
    slot->AddCraftingUnits(40.0f);
    // Losing its only crafter ends the job, but the resource stays chosen. With no speed left, the
    // time to finish is the largest TimeSpan.
    slot->ReleaseCrafter(*unit);
    EXPECT_EQ(slot->State(), CraftingSlotState::Free);
    EXPECT_EQ(slot->CraftingResource(), Resource(7));
    EXPECT_EQ(slot->TimeToFinish(), TimeSpan(std::numeric_limits<std::int64_t>::max()));
    EXPECT_EQ(states, (std::vector<CraftingSlotState>{CraftingSlotState::Crafting, CraftingSlotState::Free}));

    // An explicit cancel releases every crafter and changes state once.
    states.clear();
    auto a = Unit(2, 1);
    auto b = Unit(3, 1);
    slot->StartCrafting(Resource(7), a);
    slot->AssignCrafter(b);
    slot->CancelCrafting();
    EXPECT_EQ(states, (std::vector<CraftingSlotState>{CraftingSlotState::Crafting, CraftingSlotState::Free}));
    EXPECT_EQ(a->released, 1);
    EXPECT_EQ(b->released, 1);
    EXPECT_FLOAT_EQ(slot->CurrentCraftingUnits(), 0.0f);
}

TEST_F(CraftingSlotTest, RefusedOperationsLogAndChangeNothing) {
    FreeSlot();
    // One refused call and the log line it must leave, without the [CraftingSlot] prefix that is
    // added at the check.
    struct Case {
        std::function<void()> call;
        std::string line;
    };
    // All five calls meet a Free slot. The last one asks for resource 11, whose crafting cost is
    // 0.
    for (const Case& c : {Case{[&] { slot->CancelCrafting(); }, "Unable cancel not started crafting. CurrentState: Free, Index: 0"},
                          Case{[&] { slot->FinishCrafting(); }, "Unable finish not started crafting. CurrentState: Free, Index: 0"},
                          Case{[&] { slot->CollectCraftingResult(); },
                               "Unable collect result from not completed crafting. CurrentState: Free, Index: 0"},
                          Case{[&] { slot->Unlock(); }, "Unable unlock not locked crafting slot. CurrentState: Free, Index: 0"},
                          Case{[&] { slot->StartCrafting(Resource(11), Unit(1, 1)); },
                               "Invalid try to start crafting. CurrentState: Free, Index: 0"}}) {
        // Clearing first ties the matched line to this call and not to an earlier one.
        logs.Sink().Clear();
        c.call();
        EXPECT_TRUE(logs.Sink().Contains("[CraftingSlot] " + c.line)) << c.line;
        EXPECT_EQ(slot->State(), CraftingSlotState::Free);
    }
    EXPECT_TRUE(states.empty());
}

TEST_F(CraftingSlotTest, CollectingAddsOneItemAndFreesTheCrafters) {
    FreeSlot();
    auto unit = Unit(1, 1);
    slot->StartCrafting(Resource(9), unit);
    slot->FinishCrafting();
    EXPECT_EQ(unit->released, 0);  // busy until collected
    slot->CollectCraftingResult();
    EXPECT_EQ(inventory->GetCount(*Resource(9)), 1);
    EXPECT_EQ(unit->released, 1);
    // Collecting clears the resource, whereas a job ended by releasing its last crafter keeps it.
    EXPECT_EQ(slot->CraftingResource(), nullptr);
    EXPECT_EQ(slot->State(), CraftingSlotState::Free);
}

TEST_F(CraftingSlotTest, ASavedSlotResumesWithTheTimeTheGameWasClosed) {
    struct Case {
        // A negative span is a clock that was set back between the two runs.
        TimeSpan closed;
        float expectedUnits;
        CraftingSlotState expectedState;
    };
    // 2 a second (power 2), cost 600, 100 units made: 250 s left.
    for (const Case& c : {Case{TimeSpan(0, 10, 0), 100.0f, CraftingSlotState::Completed},
                          Case{TimeSpan::FromSeconds(100), 300.0f, CraftingSlotState::Crafting},
                          Case{TimeSpan::FromSeconds(100.9), 300.0f, CraftingSlotState::Crafting},
                          Case{-TimeSpan::FromSeconds(20), 60.0f, CraftingSlotState::Crafting}}) {
        SCOPED_TRACE(c.closed.ToString());
        save = Open();
        // The disk still holds the record of the previous case, so the slot list is reset before a
        // new job starts.
        save->SetDefault(SavedValueName::ForgeSlots);
        FreeSlot();
        slot->StartCrafting(Resource(3), Unit(1, 2));
        slot->AddCraftingUnits(100.0f);
        Restart();
        // The clock moves after the save and before the load, so the slot finds this span between
        // its saved time and now.
        now = now + c.closed;
        Reload();
        EXPECT_EQ(slot->State(), c.expectedState);
        // Only whole seconds count: 100 s adds 200 to the saved 100, 100.9 s adds the same 200,
        // and -20 s takes 40 away and leaves 60. Ten minutes exceed the 250 s left, so that slot
        // completes while its units stay at 100.
        EXPECT_FLOAT_EQ(slot->CurrentCraftingUnits(), c.expectedUnits);
        EXPECT_EQ(slot->AssignedCrafterUnits().size(), 1u);
    }
}

TEST_F(CraftingSlotTest, LoadingWaitsForTheArmyAndSkipsUnitsThatAreGone) {
    // State 2 loads as Crafting. The saved time equals the clock, so no offline progress is mixed
    // into the units checked below.
    save->SetSerializedObject(SavedValueName::ForgeSlots,
                              R"([{"CurrentState":2,"CraftingResourceId":9,"CraftingPercent":0.555,)"
                              R"("AssignedCrafterUnitsArmyIds":[1,5],"LastSavedTime":")" +
                                  now.ToString(CraftingSlotTimeFormat) + R"("}])");
    // Only unit 1 is in the army; the saved id 5 finds nobody and is dropped without stopping the
    // load.
    Unit(1, 1);
    army->loaded = false;
    Reload();
    EXPECT_FALSE(slot->IsLoaded());
    // While the army is missing, the slot shows Locked and not its saved state, so callers must
    // ask IsLoaded before they trust Locked.
    EXPECT_EQ(slot->State(), CraftingSlotState::Locked);
    army->loaded = true;
    slot->Tick(0.0);
    EXPECT_EQ(states, (std::vector<CraftingSlotState>{CraftingSlotState::Crafting}));
    EXPECT_FLOAT_EQ(slot->CurrentCraftingUnits(), 5.0f);  // 0.555 of 10: the fraction is dropped
    EXPECT_EQ(slot->AssignedCrafterUnits().size(), 1u);
}

TEST_F(CraftingSlotTest, MissingResourceFreesTheSlotAndAShortListStaysLocked) {
    // State 3 loads as Completed, but the catalogue has no resource 404.
    save->SetSerializedObject(SavedValueName::ForgeSlots,
                              R"([{"CurrentState":3,"CraftingResourceId":404,"CraftingPercent":0,)"
                              R"("AssignedCrafterUnitsArmyIds":[],"LastSavedTime":""}])");
    Reload();
    // Loading reports the saved state first and then falls back to Free, so listeners see both
    // changes.
    EXPECT_EQ(states, (std::vector<CraftingSlotState>{CraftingSlotState::Completed, CraftingSlotState::Free}));

    Restart();
    save->SetDefault(SavedValueName::ForgeSlots);
    std::vector<std::shared_ptr<CraftingSlot>> six;
    for (int i = 0; i < 6; ++i) six.push_back(MakeSlot(i));
    const std::string text = save->GetSerializedObject(SavedValueName::ForgeSlots);
    // Once the six slots are made, the stored list has a record for each of them.
    EXPECT_EQ(engine::Json::parse(text).size(), 6u);
    // Both searches stop at the same place only if the first record's id is -1, the value stored
    // for a slot without a resource.
    EXPECT_EQ(text.find("\"CraftingResourceId\":-1"), text.find("\"CraftingResourceId\""));
}

}  // namespace
