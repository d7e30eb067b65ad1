// Energy: spending, adding, the recharge countdown, the offline recharge at start-up and the saved form.
#include "game/progression/EnergyManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Preferences.h"
#include "game/core/SaveManager.h"
#include "game/liveops/RemoteConfig.h"
#include "tests/support/TestRemoteConfig.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::DateTime;
using engine::TimeSpan;

// Runs an EnergyManager over a save store, remote values and a clock that the test controls. Start
// builds the manager, and CloseFor writes the store, drops the manager and reopens the store with
// the clock moved on, so the next Start sees the closed time.
class EnergyManagerTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    // Members initialise in declaration order, so disk has to stay above this line because Open()
    // reads it.
    std::unique_ptr<SaveManager> save = Open();
    testing_support::TestRemoteConfig remote;
    DateTime now = DateTime(2026, 5, 1, 12, 0, 0, engine::DateTimeKind::Local);
    std::unique_ptr<EnergyManager> energy;
    int events = 0;

    void SetUp() override { remote.Set(RemoteParameter::EnergySystem_ToggleFeature, 1); }

    std::unique_ptr<SaveManager> Open() {
        return std::make_unique<SaveManager>(std::make_shared<engine::InMemoryPreferences>(disk));
    }
    // A new app process: the store read again, a new manager initialised with fresh settings.
    void Start() {
        // The clock lambda reads now at the moment of the call, so changing the member moves the
        // manager's time.
        energy = std::make_unique<EnergyManager>(*save, [this] { return now; });
        // Subscribed before Initialize, because the event raised during start-up is counted too.
        energy->AddOnEnergyChanged([this] { ++events; });
        energy->Initialize(std::make_shared<EnergySettings>(remote), &Host());
    }
    void CloseFor(TimeSpan span) {
        save->Save();
        // The manager was given *save by reference, so it goes before the store is replaced. The
        // clock moves last, when no manager is running to notice the jump.
        energy.reset();
        save = Open();
        now = now + span;
    }
};

TEST_F(EnergyManagerTest, FeatureOffLetsEveryBattleStartAndSavesNothing) {
    remote.Set(RemoteParameter::EnergySystem_ToggleFeature, 0);
    Start();
    EXPECT_TRUE(energy->CanStartBattle());
    EXPECT_FALSE(energy->SpentEnergyForBattle());
    energy->AddEnergy(5);
    // With the feature off the energy reads -1 and both saved values stay at their defaults, so
    // the later start with the feature on counts as a first run and fills to 50.
    EXPECT_EQ(energy->CurrentEnergy(), -1);
    EXPECT_TRUE(save->IsDefault(SavedValueName::CurrentEnergy));
    EXPECT_TRUE(save->IsDefault(SavedValueName::LastEnergyChange));
    EXPECT_EQ(events, 0);
    // The first run with the feature on still starts full.
    remote.Set(RemoteParameter::EnergySystem_ToggleFeature, 1);
    CloseFor(TimeSpan(1, 0, 0));
    Start();
    EXPECT_EQ(energy->CurrentEnergy(), 50);
}

TEST_F(EnergyManagerTest, FirstStartIsFullAndSpendingStartsOnePeriod) {
    Start();
    EXPECT_EQ(energy->CurrentEnergy(), 50);
    EXPECT_EQ(energy->RemainingTimeToRecharge(), TimeSpan::Zero());
    EXPECT_EQ(energy->TimeWhenFullRecharge(), now);
    EXPECT_EQ(events, 1);

    EXPECT_TRUE(energy->SpentEnergyForBattle());
    EXPECT_EQ(energy->CurrentEnergy(), 49);
    // One point is missing, so the next recharge and the full recharge are the same 360 seconds
    // away.
    EXPECT_EQ(energy->RemainingTimeToRecharge(), TimeSpan(0, 0, 360));
    EXPECT_EQ(energy->TimeWhenFullRecharge(), now + TimeSpan(0, 0, 360));
    EXPECT_EQ(save->GetInt(SavedValueName::CurrentEnergy), 49);
    EXPECT_EQ(save->GetString(SavedValueName::LastEnergyChange), std::to_string(now.ToBinary()));

    // A second spend leaves the running period alone.
    StepFrames(105, 0.1f);  // 10.5 s: ten whole seconds counted
    EXPECT_TRUE(energy->SpentEnergyForBattle());
    // 360 - 10 = 350. A spend that restarted the period would show 360 again.
    EXPECT_EQ(energy->RemainingTimeToRecharge(), TimeSpan(0, 0, 350));
}

TEST_F(EnergyManagerTest, SpendingAndAddingClampOrRefuse) {
    remote.Set(RemoteParameter::EnergySystem_EnergyCostPerLevel, 30);
    Start();
    EXPECT_TRUE(energy->SpentEnergyForBattle());
    EXPECT_FALSE(energy->CanStartBattle());
    EXPECT_FALSE(energy->SpentEnergyForBattle());  // 20 left: refused, unchanged
    EXPECT_EQ(energy->CurrentEnergy(), 20);

    events = 0;
    energy->AddEnergy(100);
    // 20 + 100 is cut to the maximum of 50, which also ends the countdown.
    EXPECT_EQ(energy->CurrentEnergy(), 50);
    EXPECT_EQ(energy->RemainingTimeToRecharge(), TimeSpan::Zero());
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(energy->SetEnergy(50, false, false));  // the same value: no event
    EXPECT_EQ(events, 1);
    // The third argument raises the event even though the value is unchanged.
    EXPECT_TRUE(energy->SetEnergy(50, false, true));
    EXPECT_EQ(events, 2);
    EXPECT_FALSE(energy->SetEnergy(-1, false, false));
    // The second argument decides what happens to a value out of range: false refuses -1, true
    // clamps it to 0.
    EXPECT_TRUE(energy->SetEnergy(-1, true, false));
    EXPECT_EQ(energy->CurrentEnergy(), 0);
}

TEST_F(EnergyManagerTest, CountdownAddsOnePointPerPeriodOfGameTime) {
    // Set before Start, which builds the EnergySettings from the remote values.
    remote.Set(RemoteParameter::EnergySystem_RechargePeriod, 3);
    Start();
    energy->SetEnergy(48, false, false);
    StepFrames(29, 0.1f);
    EXPECT_EQ(energy->CurrentEnergy(), 48);
    // 29 frames make 2.9 s, just short of the period; these two reach 3.1 s and give one point.
    // The clock in now does not move here, so the countdown runs on frame time alone.
    StepFrames(2, 0.1f);
    EXPECT_EQ(energy->CurrentEnergy(), 49);
    EXPECT_EQ(energy->RemainingTimeToRecharge(), TimeSpan(0, 0, 3));
    StepFrames(35, 0.1f);
    EXPECT_EQ(energy->CurrentEnergy(), 50);
    EXPECT_EQ(energy->RemainingTimeToRecharge(), TimeSpan::Zero());
    StepFrames(50, 0.1f);
    EXPECT_EQ(energy->CurrentEnergy(), 50);
}

TEST_F(EnergyManagerTest, StartUpCreditsWholePeriodsOfClosedTime) {
    struct Case {
        int saved;
        TimeSpan closed;
        int expected;
    };
    // 25 minutes are 1500 s, or four whole periods of 360 s, so 40 becomes 44. Five days would
    // give 1200 points and stop at 50, 5:59 is one second short of a point, and a clock set back
    // takes nothing away.
    for (const Case& c : {Case{40, TimeSpan(0, 25, 0), 44}, Case{40, TimeSpan(5, 0, 0, 0), 50},
                          Case{40, TimeSpan(0, 5, 59), 40}, Case{40, -TimeSpan(2, 0, 0), 40}}) {
        SCOPED_TRACE(c.closed.ToString());
        save = Open();
        // Clears the energy left by the previous case, so the start below is a first run again.
        save->SetDefault(SavedValueName::CurrentEnergy);
        Start();
        energy->SetEnergy(c.saved, false, false);
        CloseFor(c.closed);
        events = 0;
        Start();
        EXPECT_EQ(energy->CurrentEnergy(), c.expected);
        EXPECT_EQ(events, 1);  // always raised at start-up
        if (c.expected < 50) {
            // The remainder is dropped: after 25 minutes 60 s are left over, yet the countdown
            // begins at a full period.
            EXPECT_EQ(energy->RemainingTimeToRecharge(), TimeSpan(0, 0, 360));
        }
    }
}

TEST_F(EnergyManagerTest, RemoteValuesThatMakeNoSenseKeepTheBuiltInOnes) {
    struct Case {
        double period;
        int expectedSeconds;
    };
    for (const Case& c : {Case{0, 360}, Case{-5, 360}, Case{90, 90}}) {
        remote.Set(RemoteParameter::EnergySystem_RechargePeriod, c.period);
        EXPECT_EQ(EnergySettings(remote).RechargePeriod(), TimeSpan(0, 0, c.expectedSeconds));
    }
    remote.Set(RemoteParameter::EnergySystem_MaxEnergy, -3);
    remote.Set(RemoteParameter::EnergySystem_EnergyCostPerLevel, -1);
    const EnergySettings settings(remote);
    EXPECT_EQ(settings.MaxEnergy(), 50);
    EXPECT_EQ(settings.EnergyCostPerLevel(), 1);
    // A zero period saved from an earlier run cannot divide by zero at start-up.
    remote.Set(RemoteParameter::EnergySystem_RechargePeriod, 0);
    Start();
    energy->SetEnergy(10, false, false);
    CloseFor(TimeSpan(1, 0, 0));
    Start();
    // The zero period falls back to 360 s, so one hour gives 10 points on top of the 10 saved.
    EXPECT_EQ(energy->CurrentEnergy(), 20);
}

TEST_F(EnergyManagerTest, UnreadableLastChangeCreditsNothing) {
    Start();
    energy->SetEnergy(12, false, false);
    // Written after SetEnergy, which stores a last change of its own. A readable time would have
    // credited 30 points for the three hours.
    save->SetString(SavedValueName::LastEnergyChange, "yesterday");
    CloseFor(TimeSpan(3, 0, 0));
    Start();
    EXPECT_EQ(energy->CurrentEnergy(), 12);
}

}  // namespace
