#pragma once
// The army fixture with the reward economy wired to it: the rewards and missions managers over the
// fixture's save store (reopenable like a new run), its catalogue, army, inventory and campaign, and a
// device clock that stands still until a test moves it.

#include <memory>
#include <string>

#include "tests/support/TestRemoteSettings.h"
#include "engine/core/SystemClock.h"
#include "engine/core/content/Resources.h"
#include "game/core/TimeManager.h"
#include "game/core/Variables.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AdManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardsManager.h"
#include "game/progression/StoreInfo.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopupManager.h"
#include "tests/game/battle/ArmyFixture.h"

namespace testing_support {

inline constexpr const char* RewardsTuning =
    "WaitTimeForBasicChest\t3\n"
    "WaitTimeForEpicChest\t8\n"
    "StunTimes\t0.5,1,2\n"
    "AttackSpeedVariance\t0,0\n"
    "CoinRewardMultiplier\t1,1.5,2,2.5,3,4,5,6,7.5,9\n";

// A missions table with a row per type: goals 2, 4, 6; coins 10, 20, 30; gems 1, 2, 3; tickets 1, 2, 3.
inline std::string MissionsTable() {
    std::string table = "MissionID\tGoals\tCoinReward\tGemReward\tTicketReward\tDescription\n";
    for (const auto& entry : engine::EnumEntries<Missions>()) {
        table += std::string(entry.name) + "\t2,4,6\t10,20,30\t1,2,3\t1,2,3\tMission_BattleVictories\n";
    }
    return table;
}

class RewardsFixture : public ArmyFixture {
protected:
    // 10:00:30 local time (UTC+1).
    std::shared_ptr<engine::FakeSystemClock> clock = std::make_shared<engine::FakeSystemClock>(
        engine::DateTime(2026, 3, 2, 9, 0, 30, engine::DateTimeKind::Utc), engine::TimeSpan::FromHours(1));
    engine::ScopedSystemClock scopedClock{clock};
    std::shared_ptr<StoreInfo> store = std::make_shared<StoreInfo>();

    void SetUp() override {
        ArmyFixture::SetUp();
        TimeManager::SetHasInitialised(false);
        Variables::ReadFromString(RewardsTuning);
        testing_support::TestABValues::Reset();
        AdManager::RewardedRequests().clear();
        PanelManager::ClearCalls();
        PopupManager::ClearStaticValues();
        engine::Resources::Register(std::string(MissionsStats::Path), MissionsTable());
        rewards->environment = environment;
        rewards->storeInfo = store;
        missions->environment = environment;
        // The catalogue's unlocked-unit draws ask the fixture's army and campaign, not the registry's.
        catalogue->armyManager = army;
        catalogue->levelManager = levels;
        army->Initialise();
    }

    void TearDown() override {
        engine::Resources::ClearOverrides();
        testing_support::TestABValues::Reset();
        TimeManager::SetHasInitialised(false);
        ArmyFixture::TearDown();
    }

    // Moves the device clock; the game clock takes it up as a new run would.
    void Advance(engine::TimeSpan span) {
        clock->Advance(span);
        TimeManager::SetHasInitialised(false);
    }
    [[nodiscard]] static engine::DateTime Now() { return TimeManager::Now(); }

    // A new run of the rewards: the store reads the disk again and the manager starts over it (the army
    // keeps what the test unlocked in memory).
    void Restart() {
        OpenStore();
        rewards->Initialise();
    }
    void MakeVipHolder() {
        save->SetSerializedObject(SavedValueName::AccountPurchases, R"({"Purchased":[13],"SubscriptionsInfo":{}})");
    }
    [[nodiscard]] int Balance(Currency currency) const {
        return inventory->GetAmountOfCurrency(currency);
    }
};

}  // namespace testing_support
