// Objects that live for a unit's battle, and deaths scheduled for later in the battle.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/reactive/Disposable.h"
#include "game/battle/BattleDelayedDeathDispatcher.h"
#include "game/battle/BattleLifetimeObject.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;

// Counts the subscriptions it makes per battle and their releases.
class CountingLifetime final : public BattleLifetimeObject {
public:
    int made = 0;
    int released = 0;

protected:
    void OnJoined(engine::rx::CompositeDisposable& disposables) override {
        ++made;
        disposables.Add(engine::rx::Disposable::Create([this] { ++released; }));
    }
};

TEST(BattleLifetimeObject, EachBattleGetsItsOwnSubscriptionsUntilTheUnitLeaves) {
    CountingLifetime object;
    object.OnLeftBattle();  // before any battle: nothing to end
    object.OnJoinedBattle();
    EXPECT_EQ(object.made, 1);
    EXPECT_EQ(object.released, 0);
    object.OnJoinedBattle();  // joined again without leaving: the first set ends first
    EXPECT_EQ(object.made, 2);
    EXPECT_EQ(object.released, 1);
    object.OnLeftBattle();
    EXPECT_EQ(object.released, 2);
    object.OnLeftBattle();
    EXPECT_EQ(object.released, 2) << "a set ends once";
    object.OnJoinedBattle();  // usable for the next battle
    object.Dispose();         // disposing the object ends the battle's set too
    EXPECT_EQ(object.released, 3);
    object.OnJoinedBattle();  // a disposed object subscribes to nothing more
    EXPECT_EQ(object.made, 3);
    EXPECT_EQ(object.released, 3);
}

class DelayedDeathTest : public UnitFixture {
protected:
    std::unique_ptr<BattleDelayedDeathDispatcher> deaths;
    Unit* player = nullptr;

    void SetUp() override {
        UnitFixture::SetUp();
        player = &Spawn({.id = 1, .moveSpeed = 0.0f}, true, {0, 0, -15});
        Spawn({.id = 2, .moveSpeed = 0.0f}, false, {0, 0, 15});
        deaths = std::make_unique<BattleDelayedDeathDispatcher>(battle);
        deaths->Initialize();
    }
    void TearDown() override {
        deaths.reset();
        engine::Time::SetTimeScale(1.0f);
        UnitFixture::TearDown();
    }
    // Frames of an exact binary length, each followed by the container's tick.
    void TickFrames(int frames) {
        for (int i = 0; i < frames; ++i) {
            Step(1.0f / 64.0f);
            deaths->Tick();
        }
    }
};

TEST_F(DelayedDeathTest, OutsideABattleNothingIsScheduled) {
    EXPECT_FALSE(deaths->Add(*player, Duration(1.0f)));
    EXPECT_EQ(deaths->PendingCount(), 0);
}

TEST_F(DelayedDeathTest, AUnitDiesOnceItsGameTimeIsPast) {
    struct Case {
        float seconds;
        float timeScale;
        int framesUntilDue;  // of 1/64 s of real time
    };
    for (const Case& c : {Case{1.0f, 1.0f, 64}, Case{1.0f, 2.0f, 32}, Case{0.5f, 4.0f, 8}}) {
        SCOPED_TRACE(c.timeScale);
        battle->EraseArmies();
        Unit& unit = Spawn({.id = 1, .moveSpeed = 0.0f}, true, {0, 0, -15});
        Spawn({.id = 2, .moveSpeed = 0.0f}, false, {0, 0, 15});
        battle->StartBattle();
        engine::Time::SetTimeScale(c.timeScale);
        ASSERT_TRUE(deaths->Add(unit, Duration(c.seconds)));
        EXPECT_FALSE(deaths->Add(unit, Duration(0.01f))) << "one pending death per unit; the first end time stands";
        TickFrames(c.framesUntilDue);  // at the end time: not yet later than it
        EXPECT_FALSE(unit.Dead);
        TickFrames(1);
        EXPECT_TRUE(unit.Dead);
        EXPECT_TRUE(logs.Sink().Contains("[BattleDelayedDeathDispatcher] Unit " + unit.GetGameObject().Name() +
                                         " died from delayed death"));
        EXPECT_EQ(deaths->PendingCount(), 0);
        engine::Time::SetTimeScale(1.0f);
        RunSeconds(battle->eorDelay + 0.1f);  // the survivor ends the battle
    }
}

TEST_F(DelayedDeathTest, DeathsByOtherMeansAndInfiniteOnesNeverFire) {
    battle->StartBattle();
    Unit& second = Spawn({.id = 1, .moveSpeed = 0.0f}, true, {4, 0, -15});
    ASSERT_TRUE(deaths->Add(*player, Duration(0.1f)));
    ASSERT_TRUE(deaths->Add(second, Duration::Infinite()));
    player->DieImmedietly();
    logs.Sink().Clear();
    TickFrames(1);
    EXPECT_EQ(deaths->PendingCount(), 1);  // the dead unit's entry went without a line
    EXPECT_TRUE(logs.Sink().Lines().empty());
    TickFrames(640);
    EXPECT_FALSE(second.Dead);
}

TEST_F(DelayedDeathTest, TheEndOfTheBattleDropsEveryPendingDeath) {
    battle->StartBattle();
    ASSERT_TRUE(deaths->Add(*player, Duration(battle->eorDelay + 1.0f)));
    battle->EndBattle(false, InstantWinType::PLAYER_WIN);
    RunSeconds(battle->eorDelay + 0.1f);  // the flag drops when the end-of-round wait is over
    EXPECT_FALSE(battle->BattleInProgress());
    EXPECT_EQ(deaths->PendingCount(), 0);
    TickFrames(128);
    EXPECT_FALSE(player->Dead);
    battle->StartBattle();  // the next battle starts with nothing pending
    EXPECT_EQ(deaths->PendingCount(), 0);
}

}  // namespace
