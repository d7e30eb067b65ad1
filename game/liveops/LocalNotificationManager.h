#pragma once
// Local reminders: when the player leaves the game at most two notices are scheduled with the phone's
// notification service (a ready chest, full energy, a boss ahead, a full idle chest, a generic call
// back); when the player returns, and at every start, shown and scheduled notices are removed. The
// main menu asks once, at campaign level index 6, whether reminders are welcome.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/DateTime.h"
#include "game/ui/LocIDs.h"

class LocalNotificationManager final : public engine::Component {
public:
    enum class NotificationTypes : int { Generic = 0, Chest = 1, Boss = 2, Animal = 3, Idle = 4, AnimalNow = 5, EnergyCharged = 6 };

    static constexpr const char* ChannelId = "local-channel";
    static constexpr int BossRange = 10;

    // What the schedule depends on, read from the game when the app goes to the background.
    struct Inputs {
        bool energyOn = false;
        int basicChestSeconds = 0;
        int epicChestSeconds = 0;
        // The full-recharge time, or nothing when energy is full.
        std::optional<engine::DateTime> energyFullTime;
        // Levels until the boss (0 = the current level) and the boss's name text, or nothing.
        std::optional<std::pair<int, std::string>> boss;
        bool idleChestFull = true;
        int idleSecondsUntilFull = 0;
    };

    // Filled by the energy owner: the time energy is full again, or nothing when it is full now.
    static inline std::function<std::optional<engine::DateTime>()> energyFullRechargeTime;

    void Awake() override;
    void OnApplicationPause(bool paused) override;

    static void ShowLocalNotificationsPopup();
    static void SetPushNotifications();
    // Schedules the notices for these inputs from `now` on (the rules of SetPushNotifications).
    static void ScheduleFor(const Inputs& inputs, engine::DateTime now);
    [[nodiscard]] static Inputs ReadInputs();
    static void ScheduleLocalNotification(engine::DateTime time, const std::string& body);
    static void QueueLocalNotification(engine::DateTime time, const std::string& title, const std::string& body);
    static void RegisterForLocalNotifications();
    static void SetupNotificationCenter();
    static void ClearReceivedLocalNotifications();
    static void CancelScheduledLocalNotifications();
    [[nodiscard]] static bool UserAcceptedLocalNotifications();
    static void SetUserAcceptedLocalNotifications(bool accepted);
    [[nodiscard]] static bool IsEligibleForLocalNotifications();
    [[nodiscard]] static LocIDs GetLocID(NotificationTypes type);
    static void DebugShowLocalNotification();
    // The text of an id, or its name where no localisation is loaded.
    [[nodiscard]] static std::string Text(LocIDs id);
};
