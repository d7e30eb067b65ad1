/*
 * Checks which reminders are scheduled, when they fire, and how the player's consent affects them.
 * A recording service stands in for the platform's notifications, and ScheduleFor is given its
 * inputs and the current time directly, so no game state or clock is involved. The popup tests
 * press buttons and look at the consent flag, permission requests and channels.
 */
#include "game/liveops/LocalNotificationManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/MasterManager.h"
#include "game/ui/PopupManager.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/notifications/ILocalNotificationService.h"
#include "tests/support/WorldFixture.h"

namespace {

using Manager = LocalNotificationManager;
using services::notifications::RecordingNotificationService;

class LocalNotificationManagerTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<RecordingNotificationService> service = std::make_shared<RecordingNotificationService>();
    // A fixed moment makes the hour offsets repeatable whenever the tests run.
    const engine::DateTime now{2026, 5, 4, 18, 0, 0};

    void SetUp() override {
        MasterManager::ResetProcessState();
        engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
        PopupManager::ClearStaticValues();
        services::LiveServices::SetNotifications(service);
    }
    void TearDown() override {
        PopupManager::ClearStaticValues();
        services::LiveServices::Reset();
        MasterManager::ResetProcessState();
    }
    // Each notice as its offset from now in hours and the family of its text id.
    std::vector<std::pair<double, std::string>> Schedule() const {
        std::vector<std::pair<double, std::string>> out;
        for (const auto& notice : service->scheduled) {
            // Cuts the text id at its last underscore, so Local_Notifications_Boss_1 would give
            // Local_Notifications_Boss. This lets the tests ignore which text of a family was
            // picked. An id without an underscore stays whole.
            std::string family = notice.body.substr(0, notice.body.rfind('_'));
            out.emplace_back((notice.fireTime - now).TotalHours(), family);
        }
        return out;
    }
};

TEST_F(LocalNotificationManagerTest, AtMostTwoNoticesInTheOrderOfTheRules) {
    using S = std::vector<std::pair<double, std::string>>;
    struct Case { std::string name; Manager::Inputs inputs; S expected; };
    Manager::Inputs chest;
    // 3600 seconds put the chest notice at 1.0 hours. The idle notice follows 24 hours after it,
    // at 25.0, and the 100 seconds set below do not decide its time.
    chest.basicChestSeconds = 3600;
    chest.idleChestFull = false;
    chest.idleSecondsUntilFull = 100;
    Manager::Inputs energyAndBoss;
    energyAndBoss.energyOn = true;
    // Energy fires when it is full, at 5.0 hours. The boss notice is counted from now and not from
    // the energy notice, so it comes at 24.0 and not 29.0.
    energyAndBoss.energyFullTime = now.AddHours(5.0);
    energyAndBoss.boss = std::make_pair(3, std::string("Mammoth"));
    energyAndBoss.idleChestFull = false;
    Manager::Inputs idle;
    idle.idleChestFull = false;
    // 7200 seconds give 2.0 hours, and the generic notice follows a day later at 26.0.
    idle.idleSecondsUntilFull = 7200;
    // Left at its defaults, this yields a single generic notice after 24 hours.
    Manager::Inputs nothing;
    Manager::Inputs bothChests;
    bothChests.basicChestSeconds = 600;
    bothChests.epicChestSeconds = 600;
    for (const Case& c : {
             Case{"chest then idle a day later", chest, {{1.0, "Local_Notifications_Chests"}, {25.0, "Local_Notifications_Idle"}}},
             Case{"energy then boss", energyAndBoss, {{5.0, "Local_Notifications"}, {24.0, "Local_Notifications_Boss"}}},
             Case{"idle then generic", idle, {{2.0, "Local_Notifications_Idle"}, {26.0, "Local_Notifications_Generic"}}},
             Case{"generic only", nothing, {{24.0, "Local_Notifications_Generic"}}},
             Case{"a tie takes the epic chest", bothChests,
                  {{600.0 / 3600.0, "Local_Notifications_Chests"}, {24.0 + 600.0 / 3600.0, "Local_Notifications_Generic"}}},
         }) {
        SCOPED_TRACE(c.name);
        // The service keeps adding to its list, so notices from the previous case would otherwise
        // be counted again.
        service->scheduled.clear();
        Manager::ScheduleFor(c.inputs, now);
        const S got = Schedule();
        // Stops before the loop below indexes both lists, which is only valid when their sizes
        // agree.
        ASSERT_EQ(got.size(), c.expected.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            // Offsets such as 600/3600 have no exact binary form, so they are compared within a
            // small tolerance.
            EXPECT_NEAR(got[i].first, c.expected[i].first, 1e-6);
            EXPECT_EQ(got[i].second, c.expected[i].second);
        }
    }
    for (const auto& notice : service->scheduled) {
        EXPECT_EQ(notice.channelId, "local-channel");
        EXPECT_EQ(notice.title, "Push_Notifications_Title");
    }
}

TEST_F(LocalNotificationManagerTest, DecliningThePopupKeepsRemindersOnAndSurePreparesTheChannel) {
    Manager::ShowLocalNotificationsPopup();
    ASSERT_NE(PopupManager::ActivePopup(), nullptr);
    EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::LocalNotifications);
    // Button 1 declines. The stored consent stays true, so reminders are still scheduled, and the
    // popup can be shown again.
    PopupManager::PressButton(1);
    EXPECT_TRUE(Manager::UserAcceptedLocalNotifications());
    Manager::ShowLocalNotificationsPopup();
    PopupManager::PressButton(0);
    // A total of one after both presses shows that declining asked for no permission; only button
    // 0 does.
    EXPECT_EQ(service->permissionRequests, 1);
    ASSERT_EQ(service->channels.size(), 1u);
    EXPECT_EQ(service->channels[0].id, "local-channel");
    // The registered channel and the settings given to the notification centre carry different
    // names, so they are checked separately.
    EXPECT_EQ(service->channels[0].name, "Default Channel");
    EXPECT_EQ(service->initialisedWith.name, "Local channel");

    // A notification centre that cannot start is logged and the channel is still registered.
    service->centreFails = true;
    Manager::SetupNotificationCenter();
    // The first channel came from pressing button 0 and the second from this call, made while the
    // centre fails.
    EXPECT_EQ(service->channels.size(), 2u);
}

TEST_F(LocalNotificationManagerTest, NothingIsScheduledWhenRemindersAreRefused) {
    Manager::SetUserAcceptedLocalNotifications(false);
    // These default inputs give one generic notice when reminders are allowed, so the empty
    // schedule is due to the refusal alone.
    Manager::ScheduleFor(Manager::Inputs{}, now);
    EXPECT_TRUE(service->scheduled.empty());
    EXPECT_TRUE(logs.Sink().Contains("[LocalNotificationManager] Has user accepted local notifications? False"));
}

}  // namespace
