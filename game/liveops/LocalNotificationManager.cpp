/*
 * Turns the player's leaving and returning into reminders that are scheduled and withdrawn. On
 * pause, OnApplicationPause has ReadInputs gather the game state into a plain Inputs value, and
 * ScheduleFor turns that value into notices, which pass through QueueLocalNotification to the
 * notification service. On return and in Awake, shown and pending notices are removed. The saved
 * acceptance flag is the shared state: it gates clearing, cancelling and the scheduling on pause,
 * and queueing a notice writes it as true.
 */
#include "game/liveops/LocalNotificationManager.h"

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/TimeManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/RewardsManager.h"
#include "game/ui/LocManager.h"
#include "game/ui/PopupManager.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/notifications/ILocalNotificationService.h"

using services::notifications::LocalNotice;
using services::notifications::NotificationChannel;

namespace {

constexpr std::string_view Tag = "LocalNotificationManager";

ISaveManager& Store() { return MasterManager::SaveManager(); }

// The search resumes behind the inserted text, so a replacement that itself contains the pattern
// is not expanded again. The pattern must not be empty: an empty one matches at each position and
// the loop would not end.
std::string Replace(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

void LocalNotificationManager::Awake() {
    // Without saved acceptance these two calls just log, so the notification service is not
    // touched at start-up for a player who has not agreed.
    ClearReceivedLocalNotifications();
    CancelScheduledLocalNotifications();
    if (GetGameObject().Parent() == nullptr) GetWorld().DontDestroyOnLoad(&GetGameObject());
}

std::string LocalNotificationManager::Text(LocIDs id) {
    if (LocManager::HasInstance()) {
        std::string text;
        // A loaded manager that lacks the id also ends at the enum name below, so callers get some
        // text in either case.
        if (LocManager::Instance()->Get(id, text)) return text;
    }
    return std::string(engine::EnumName(id));
}

// Picks one of three wordings at random for the five varied types, so two calls with the same type
// can return different ids. The other two types have a single fixed wording.
LocIDs LocalNotificationManager::GetLocID(NotificationTypes type) {
    auto pick = [](LocIDs a, LocIDs b, LocIDs c) {
        const int i = engine::Random::Range(0, 3);
        return i == 0 ? a : (i == 1 ? b : c);
    };
    switch (type) {
        case NotificationTypes::Generic:
            return pick(LocIDs::Local_Notifications_Generic_0, LocIDs::Local_Notifications_Generic_1,
                        LocIDs::Local_Notifications_Generic_2);
        case NotificationTypes::Chest:
            return pick(LocIDs::Local_Notifications_Chests_0, LocIDs::Local_Notifications_Chests_1,
                        LocIDs::Local_Notifications_Chests_2);
        case NotificationTypes::Boss:
            return pick(LocIDs::Local_Notifications_Boss_0, LocIDs::Local_Notifications_Boss_1,
                        LocIDs::Local_Notifications_Boss_2);
        case NotificationTypes::Animal:
            return pick(LocIDs::Local_Notifications_Animal_0, LocIDs::Local_Notifications_Animal_1,
                        LocIDs::Local_Notifications_Animal_2);
        case NotificationTypes::Idle:
            return pick(LocIDs::Local_Notifications_Idle_0, LocIDs::Local_Notifications_Idle_1,
                        LocIDs::Local_Notifications_Idle_2);
        case NotificationTypes::AnimalNow: return LocIDs::Local_Notifications_Animal_3;
        case NotificationTypes::EnergyCharged: return LocIDs::Local_Notifications_EnergyRecharged;
    }
    // Reached just for a value outside the enum, such as a cast integer; it gets the first generic
    // text.
    return LocIDs::Local_Notifications_Generic_0;
}

bool LocalNotificationManager::UserAcceptedLocalNotifications() {
    return Store().GetBool(SavedValueName::PrefsAcceptedLocalNotifications);
}

void LocalNotificationManager::SetUserAcceptedLocalNotifications(bool accepted) {
    Store().SetBool(SavedValueName::PrefsAcceptedLocalNotifications, accepted);
}

bool LocalNotificationManager::IsEligibleForLocalNotifications() {
    Logger::DebugLog(Tag, fmt::format("LocalNotificationManager >> IsEligibleForLocalNotifications > "
                                      "IsProbablyFirstTimeUser() == {}, CheckLocalNotificationsPermitted() == True",
                                      UserAcceptedLocalNotifications() ? "True" : "False"));
    return true;
}

void LocalNotificationManager::ShowLocalNotificationsPopup() {
    (void)IsEligibleForLocalNotifications();
    PopupInfo info(PopupIDs::LocalNotifications, LocIDs::Push_Notifications, LocIDs::Push_Notifications_Description);
    info.buttonTexts = std::vector<LocIDs>{LocIDs::Sure, LocIDs::Confirm_No};
    // Callbacks stand in the same order as buttonTexts: the first belongs to Sure, the second to
    // Confirm_No. Reordering one list without the other would swap the meaning of the buttons.
    info.buttonCallbacks = std::vector<PopupInfo::Action>{
        [] {
            services::LiveServices::Recorder().Record(services::analytics::AnalyticsChannel::EventAnalytics,
                                                      "registerForPushNotifications",
                                                      engine::Json{{"platforms", "android,ios"}});
            SetupNotificationCenter();
            services::LiveServices::Notifications().RequestPermission();
            // Records the tap on the popup, not the outcome of the system's permission request,
            // whose result is not read here.
            AnalyticsManager::SendDDNAEvent("sawLocalNotificationPanel", engine::Json{{"acceptedLocalNotifs", true}},
                                            true);
        },
        [] {
            AnalyticsManager::SendDDNAEvent("sawLocalNotificationPanel", engine::Json{{"acceptedLocalNotifs", false}},
                                            true);
        }};
    PopupManager::ShowOrEnqueuePopup(std::move(info), true);
}

// Runs again for each queued notice and each return to the app, so the service has to accept
// repeated initialisation and registration. Both channels carry ChannelId, the id that
// QueueLocalNotification puts on its notices, so the three must stay equal.
void LocalNotificationManager::SetupNotificationCenter() {
    services::notifications::ILocalNotificationService& service = services::LiveServices::Notifications();
    NotificationChannel defaults;
    defaults.id = ChannelId;
    defaults.name = "Local channel";
    defaults.description = "Local notifications";
    service.Initialize(defaults);
    // A notification centre that fails to start is logged and the channel is still registered.
    // Exceptions from the other service calls pass on to the caller.
    try {
        service.InitializeNotificationCentre();
    } catch (const std::exception& e) {
        Logger::DebugLogError(Tag, std::string("Could not start the notification centre: ") + e.what());
    }
    NotificationChannel channel;
    channel.id = ChannelId;
    channel.name = "Default Channel";
    channel.description = "Generic notifications";
    service.RegisterChannel(channel);
}

void LocalNotificationManager::RegisterForLocalNotifications() {
    Logger::DebugLog(Tag, "Registering for local notifications");
    SetupNotificationCenter();
    SetUserAcceptedLocalNotifications(true);
}

void LocalNotificationManager::ScheduleLocalNotification(engine::DateTime time, const std::string& body) {
    QueueLocalNotification(time, Text(LocIDs::Push_Notifications_Title), body);
}

// Registers before scheduling, so the channel exists by the time a notice names it. A
// std::exception from either step is logged and swallowed here, which lets ScheduleFor go on to
// its next notice after one fails.
void LocalNotificationManager::QueueLocalNotification(engine::DateTime time, const std::string& title,
                                                      const std::string& body) {
    try {
        RegisterForLocalNotifications();
        Logger::DebugLog(Tag, "LocalNotificationManager >> scheduling local notification for " + time.ToString() +
                                  " with content : " + body);
        LocalNotice notice;
        notice.channelId = ChannelId;
        notice.title = title;
        notice.body = body;
        notice.fireTime = time;
        services::LiveServices::Notifications().Schedule(notice);
    } catch (const std::exception& e) {
        Logger::DebugLogError(Tag, std::string("Could not schedule a notification: ") + e.what());
    }
}

void LocalNotificationManager::ClearReceivedLocalNotifications() {
    Logger::DebugLog(Tag, "LocalNotificationManager >> Clearing local notifications.");
    if (UserAcceptedLocalNotifications()) services::LiveServices::Notifications().RemoveAllDisplayed();
}

void LocalNotificationManager::CancelScheduledLocalNotifications() {
    Logger::DebugLog(Tag, "LocalNotificationManager >> Cancelling scheduled notifications.");
    if (UserAcceptedLocalNotifications()) services::LiveServices::Notifications().CancelAllScheduled();
}

// Collects all game state in one place so that ScheduleFor works from plain values. Where a
// manager is absent the Inputs defaults remain: no chest times, no boss, and an idle chest counted
// as full, which suppresses the idle notice.
LocalNotificationManager::Inputs LocalNotificationManager::ReadInputs() {
    Inputs inputs;
    inputs.energyOn = AnalyticsManager::RemoteConfig().GetBool(RemoteParameter::EnergySystem_ToggleFeature);
    if (::RewardsManager* rewards = MasterManager::RewardsManager()) {
        // Negative remaining times become 0, which ScheduleFor reads as no chest to wait for.
        inputs.basicChestSeconds = std::max(0, rewards->GetTimeRemaining(ChestTypes::BasicChest));
        inputs.epicChestSeconds = std::max(0, rewards->GetTimeRemaining(ChestTypes::EpicChest));
        inputs.idleChestFull = rewards->IdleChestAtCapacity();
        inputs.idleSecondsUntilFull = std::max(0, rewards->GetIdleTimeRemaining());
    }
    // The hook may be unset, and calling an empty std::function throws, hence the test.
    if (energyFullRechargeTime) inputs.energyFullTime = energyFullRechargeTime();
    if (::LevelManager* levels = MasterManager::LevelManager()) {
        auto [found, offset, name] = levels->BossFightInRange(BossRange);
        if (found) inputs.boss = std::make_pair(offset, Text(name));
    }
    return inputs;
}

void LocalNotificationManager::SetPushNotifications() { ScheduleFor(ReadInputs(), TimeManager::Now()); }

// Works with a budget of two notices in fixed priority: chest, energy, boss, then idle and
// generic. The variable t is the base for later notices and moves with the chest, boss and idle
// times, but not with the energy time.
void LocalNotificationManager::ScheduleFor(const Inputs& inputs, engine::DateTime now) {
    const bool accepted = UserAcceptedLocalNotifications();
    Logger::DebugLog(Tag, fmt::format("Has user accepted local notifications? {}", accepted ? "True" : "False"));
    if (!accepted) return;
    engine::DateTime t = now;
    int budget = 2;
    const int b = inputs.basicChestSeconds;
    const int c = inputs.epicChestSeconds;
    if (b > 0 || c > 0) {
        // Takes the earlier of the positive times: 600 and 300 give 300, while 600 and 0 give 600
        // because 0 means nothing is pending.
        const int seconds = b > 0 && (c <= 0 || b < c) ? b : c;
        t = now.AddSeconds(seconds);
        ScheduleLocalNotification(t, Text(GetLocID(NotificationTypes::Chest)));
        budget = 1;
    }
    if (inputs.energyOn && inputs.energyFullTime) {
        ScheduleLocalNotification(*inputs.energyFullTime, Text(GetLocID(NotificationTypes::EnergyCharged)));
        // With a chest already scheduled the budget drops from 1 to 0 and planning ends; otherwise
        // one notice is left.
        if (--budget == 0) return;
    }
    if (inputs.boss) {
        std::string body = Text(GetLocID(NotificationTypes::Boss));
        // The level count goes in before the boss name, so a name that happens to contain "[1]" is
        // left intact.
        body = Replace(body, "[1]", std::to_string(inputs.boss->first));
        body = Replace(body, "[0]", inputs.boss->second);
        // As the second notice the boss comes 24 hours after t, as the first 12 hours. A chest
        // ready in one hour puts it 25 hours from now; after an energy notice alone it is 24 hours
        // from now, since t has not moved.
        t = t.AddHours(budget < 2 ? 24.0 : 12.0);
        ScheduleLocalNotification(t, body);
        if (--budget == 0) return;
    }
    if (budget > 0) {
        if (!inputs.idleChestFull) {
            // With nothing scheduled yet, the notice falls when the idle chest fills; as the
            // second notice it comes 24 hours after t.
            t = budget >= 2 ? t.AddSeconds(inputs.idleSecondsUntilFull) : t.AddHours(24.0);
            ScheduleLocalNotification(t, Text(GetLocID(NotificationTypes::Idle)));
            if (budget == 1) return;
        }
        // Follows the idle notice by a day when that was the first one. With a full idle chest it
        // takes the idle notice's place, and it is then the last notice even if the budget is
        // still 2.
        t = t.AddHours(24.0);
        ScheduleLocalNotification(t, Text(GetLocID(NotificationTypes::Generic)));
    }
}

void LocalNotificationManager::OnApplicationPause(bool paused) {
    // Pause events can come before the game is set up. This test must stay ahead of the acceptance
    // read, which goes through MasterManager's save manager.
    if (MasterManager::Instance() == nullptr || !MasterManager::Initialized()) return;
    const bool accepted = UserAcceptedLocalNotifications();
    Logger::DebugLog(Tag, fmt::format("Local notifications on application pause: {}", paused ? "True" : "False"));
    if (!accepted) return;
    if (paused) {
        SetPushNotifications();
        return;
    }
    try {
        // Registration comes first so that the service is initialised before it is asked to remove
        // or cancel anything.
        RegisterForLocalNotifications();
        ClearReceivedLocalNotifications();
        CancelScheduledLocalNotifications();
    } catch (const std::exception& e) {
        Logger::DebugLogException(*this, e, true);
    }
}

// Goes through the normal queue, so it also saves the acceptance flag as true.
void LocalNotificationManager::DebugShowLocalNotification() {
    QueueLocalNotification(TimeManager::Now().AddSeconds(5.0), "TEST", "This is a test notification");
}
