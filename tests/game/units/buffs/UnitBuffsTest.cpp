/*
 * Checks the list of active buffs, first alone and then on a real unit. UnitBuffsTest drives the
 * list by hand, with a stepped clock and two handlers that write each call to a shared log, so
 * tests can compare exact call orders. UnitBuffsCleanUpTest goes through the dispatcher and the
 * unit's own frames, which shows that joining and leaving empty the list and that the container
 * ticks it when something can expire. Throughout, an id has at most one entry, and a reapply
 * touches only its timer.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/UnitStatsModifiers.h"
#include "game/units/buffs/BuffInfoScriptableObject.h"
#include "game/units/buffs/IActiveBuffInfo.h"
#include "game/units/buffs/UnitBuffs.h"
#include "game/units/status/IUnitStatusEffectsList.h"
#include "tests/game/units/buffs/BuffFixture.h"
#include "tests/support/WorldFixture.h"

namespace {

using Log = std::vector<std::string>;

// Puts its name before each call, so the log shows the order among handlers as well as among
// buffs. It keeps a plain pointer to the log, which therefore has to outlive it.
class RecordingHandler final : public IBuffEffectsHandler {
public:
    RecordingHandler(Log& log, std::string name) : _log(&log), _name(std::move(name)) {}
    void ApplyEffects(const IBuffData& buff) override { _log->push_back(_name + " apply " + buff.Id()); }
    void RemoveEffects(const IBuffData& buff) override { _log->push_back(_name + " remove " + buff.Id()); }

private:
    Log* _log;
    std::string _name;
};

// Each call builds a new object, so two results with the same id are different pointers. The
// definitions have no effects; the recording handlers only need the id.
std::shared_ptr<const IBuffData> MakeBuff(const std::string& id) {
    return std::make_shared<BuffInfoScriptableObject>("", id);
}

// A buff list with two recording handlers, on a stepped clock.
class UnitBuffsTest : public testing_support::WorldFixture {
protected:
    // Declared before buffs so that it is built first and destroyed last, as the handlers in the
    // list point to it.
    Log log;
    UnitBuffs buffs{
        {std::make_shared<RecordingHandler>(log, "first"), std::make_shared<RecordingHandler>(log, "second")}};
    std::shared_ptr<const IBuffData> a = MakeBuff("a");
    std::shared_ptr<const IBuffData> b = MakeBuff("b");
    std::shared_ptr<const IBuffData> c = MakeBuff("c");

    void SetUp() override { buffs.Initialize(); }

    // One frame of the given length, then the list's own tick, as the unit's container runs it.
    void Frame(float seconds = 0.3f) {
        // The clock moves first, so the tick compares end times with the new time. Ticking before
        // the step would let each buff live one frame longer.
        Step(seconds);
        buffs.Tick();
    }
    bool Has(const std::string& id) const {
        for (const auto& entry : buffs.ActiveBuffs()) {
            if (entry->Data()->Id() == id) return true;
        }
        return false;
    }
};

TEST_F(UnitBuffsTest, ATimedReapplyRestartsTheTimerOfTheOneEntryWithoutApplyingItsEffectsAgain) {
    buffs.AddBuff(a, 10.0f);
    Frame();  // 0.3 s
    std::vector<float> published;
    // Subscribed after the first AddBuff. The single value expected below also shows that
    // subscribing does not replay the current end of 10 s.
    auto subscription = buffs.ActiveBuffs()[0]->DurationTimer().ObserveChanges().Subscribe(
        [&published](const TimerInfo& timer) { published.push_back(timer.EndTime); });
    // The new end counts from the reapply, 0.3 + 2 = 2.3 s, and replaces the later end of 10 s: a
    // timed reapply can shorten a buff.
    const std::shared_ptr<IActiveBuffInfo> entry = buffs.AddBuff(a, 2.0f);

    EXPECT_EQ(entry, buffs.ActiveBuffs()[0]);
    EXPECT_EQ(buffs.ActiveBuffs().Count(), 1);
    // Written as the same float addition the timer makes, because the comparison is exact.
    EXPECT_EQ(published, (std::vector<float>{0.3f + 2.0f}));
    EXPECT_EQ(log, (Log{"first apply a", "second apply a"}));
    for (int frame = 2; frame <= 7; ++frame) {  // up to 2.1 s
        Frame();
        ASSERT_TRUE(Has("a")) << "frame " << frame;
    }
    Frame();  // 2.4 s: past 2.3 s
    EXPECT_FALSE(Has("a"));
    EXPECT_EQ(log, (Log{"first apply a", "second apply a", "first remove a", "second remove a"}));
    // The callback writes to a vector local to this test, so the subscription ends before that
    // vector goes.
    subscription.Dispose();
}

TEST_F(UnitBuffsTest, AnUnlimitedReapplyKeepsTheTimedEndAndATimedOneLimitsAnUnlimitedEntry) {
    buffs.AddBuff(a, 1.0f);
    // Leaves the end at 1 s; an unlimited reapply does not lift a limit. For b the order is
    // reversed, and its open end becomes 0.5 s.
    buffs.AddBuff(a);
    buffs.AddBuff(b);
    buffs.AddBuff(b, 0.5f);
    EXPECT_EQ(buffs.ActiveBuffs().Count(), 2);
    EXPECT_FALSE(buffs.ActiveBuffs()[1]->DurationTimer().Value().IsInfinite());

    Frame();  // 0.3 s
    EXPECT_TRUE(Has("a"));
    EXPECT_TRUE(Has("b"));
    Frame();  // 0.6 s
    EXPECT_TRUE(Has("a"));
    EXPECT_FALSE(Has("b"));
    Frame();  // 0.9 s
    EXPECT_TRUE(Has("a"));
    Frame();  // 1.2 s
    EXPECT_FALSE(Has("a"));
    // b goes first although it was added second: entries leave when their own time is up, not in
    // the order they came. The two reapplies left no trace in the log.
    EXPECT_EQ(log, (Log{"first apply a", "second apply a", "first apply b", "second apply b", "first remove b",
                        "second remove b", "first remove a", "second remove a"}));
}

TEST_F(UnitBuffsTest, EntriesWhoseEndTimeIsNowAllGoInThatFrame) {
    // Quarter-second frames hit the end time exactly.
    buffs.AddBuff(a, 1.0f);
    // The unlimited c stands between two entries that end together, so a pass that lost its place
    // after removing a would miss b.
    buffs.AddBuff(c);
    buffs.AddBuff(b, 1.0f);
    // 0.25 has an exact float form, so four frames make exactly 1.0. Steps of 0.3 would jump over
    // the end and leave the case of equal times untested.
    for (int frame = 1; frame <= 3; ++frame) Frame(0.25f);
    EXPECT_EQ(buffs.ActiveBuffs().Count(), 3);
    Frame(0.25f);
    ASSERT_EQ(engine::Time::TimeSinceStart(), 1.0f);
    ASSERT_EQ(buffs.ActiveBuffs().Count(), 1);
    EXPECT_TRUE(Has("c"));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_TRUE(Has("c"));  // no limit
}

TEST_F(UnitBuffsTest, RemoveAllTakesOneEntryAtATimeFrontFirstAndEveryHandlerHearsEach) {
    buffs.AddBuff(a);
    buffs.AddBuff(b, 5.0f);
    buffs.AddBuff(c);
    // Drops the apply lines so that the comparison below covers removals alone.
    log.clear();
    buffs.RemoveAllBuffs();
    // Both handlers hear about one buff before the next is touched.
    EXPECT_EQ(log, (Log{"first remove a", "second remove a", "first remove b", "second remove b", "first remove c",
                        "second remove c"}));
    EXPECT_EQ(buffs.ActiveBuffs().Count(), 0);
}

TEST_F(UnitBuffsTest, RemovalGoesByIdAndAnAbsentBuffChangesNothing) {
    buffs.AddBuff(a);
    log.clear();
    EXPECT_FALSE(buffs.RemoveBuff(*b));
    EXPECT_TRUE(log.empty());
    // Another definition with the same id names the same entry.
    EXPECT_TRUE(buffs.RemoveBuff(*MakeBuff("a")));
    // The entry is already gone, so the second removal returns false and the log below still has
    // just one pair of lines.
    EXPECT_FALSE(buffs.RemoveBuff(*a));
    EXPECT_EQ(log, (Log{"first remove a", "second remove a"}));
}

TEST_F(UnitBuffsTest, ANaNDurationRunsOutAtOnceInsteadOfNeverEnding) {
    // Comparisons with NaN are false, so a timer ending at NaN would never count as ended, and the
    // buff would stay on the unit unless removed by hand.
    buffs.AddBuff(a, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"[UnitBuffs] Buff a was given no valid duration; it runs out at once"}));
    Frame();
    EXPECT_FALSE(Has("a"));
}

// ---------------------------------------------------------------- on a unit

using testing_support::BuffFixture;

class UnitBuffsCleanUpTest : public BuffFixture {};

TEST_F(UnitBuffsCleanUpTest, BuffsFromTheSetUpAreDroppedOnJoiningAndAllAreDroppedOnLeaving) {
    // Spawned but not yet activated, which is why JoinedUnit is not used here. Buffs already work
    // at this stage, as the raised attack below shows.
    Unit& unit = Spawn({.id = 150}, false, {0.0f, 0.0f, 0.0f});
    const float baseAttack = unit.GetModifiedAttackDamage();
    dispatcher.ApplyBuff(unit, "attack_a");
    dispatcher.ApplyBuff(unit, "ghost_a", 30.0f);
    ASSERT_EQ(unit.GetModifiedAttackDamage(), baseAttack + 5.0f);

    // Joining has to undo the effects along with the entries; emptying the list alone would leave
    // the 5 attack and the Ghost status behind for good.
    unit.Activate();
    EXPECT_EQ(BuffsOf(unit).ActiveBuffs().Count(), 0);
    EXPECT_EQ(unit.GetModifiedAttackDamage(), baseAttack);
    const auto statuses = unit.DiContainer()->Resolve<IUnitStatusEffectsList>();
    EXPECT_EQ(statuses->ActiveStatuses().Count(), 0);

    // The same ids are added again to show that the drop on joining leaves the list usable.
    dispatcher.ApplyBuff(unit, "attack_a");
    dispatcher.ApplyBuff(unit, "attack_b");
    dispatcher.ApplyBuff(unit, "ghost_a");
    ASSERT_EQ(unit.GetModifiedAttackDamage(), baseAttack + 10.0f);
    unit.Deactivate();
    EXPECT_EQ(BuffsOf(unit).ActiveBuffs().Count(), 0);
    EXPECT_EQ(unit.GetModifiedAttackDamage(), baseAttack);
    EXPECT_EQ(statuses->ActiveStatuses().Count(), 0);
}

TEST_F(UnitBuffsCleanUpTest, TimedBuffsExpireOnTheUnitsOwnFrames) {
    Unit& unit = JoinedUnit();
    dispatcher.ApplyBuff(unit, "attack_a", 1.0f);
    // No tick is called by hand here: Frames runs the world, and the unit's container has to reach
    // the list.
    Frames(3);  // 0.9 s
    EXPECT_TRUE(dispatcher.HasBuff(unit, "attack_a"));
    Frames(1);  // 1.2 s
    EXPECT_FALSE(dispatcher.HasBuff(unit, "attack_a"));
    EXPECT_EQ(unit.StatModifier()->ApplyModifiers(ModifiableAnimalStats::Attack, 0.0f), 0.0f);
}

// An empty list is not ticked by the unit's container; every addition must bring the ticks back.
TEST_F(UnitBuffsCleanUpTest, AListThatRanEmptyStillExpiresEachLaterTimedBuff) {
    Unit& unit = JoinedUnit();
    // Lets frames pass with nothing in the list, so that its ticks have stopped by the time the
    // first buff arrives.
    Frames(5);
    dispatcher.ApplyBuff(unit, "attack_a", 0.5f);
    Frames(1);  // 0.3 s
    EXPECT_TRUE(dispatcher.HasBuff(unit, "attack_a"));
    Frames(1);  // 0.6 s
    EXPECT_FALSE(dispatcher.HasBuff(unit, "attack_a"));
    // An unlimited entry alone has nothing to expire either; a timed one beside it still runs out.
    dispatcher.ApplyBuff(unit, "attack_a");
    // With only the unlimited attack_a present the ticks may rest again, and adding attack_b has
    // to wake them: its 0.5 s are over within two frames, 0.6 s.
    Frames(3);
    dispatcher.ApplyBuff(unit, "attack_b", 0.5f);
    Frames(2);
    EXPECT_FALSE(dispatcher.HasBuff(unit, "attack_b"));
    EXPECT_TRUE(dispatcher.HasBuff(unit, "attack_a"));
    // So does an unlimited entry that a timed reapply limits.
    dispatcher.ApplyBuff(unit, "attack_a", 0.5f);
    Frames(2);
    EXPECT_FALSE(dispatcher.HasBuff(unit, "attack_a"));
    EXPECT_EQ(unit.StatModifier()->ApplyModifiers(ModifiableAnimalStats::Attack, 0.0f), 0.0f);
}

}  // namespace
