/*
 * Defines what the game hands to the platform's notifications, as two plain value types and an
 * interface, plus a recorder that keeps the calls in public members. A notice refers to its
 * channel by channelId alone, and the recorder does not check that such a channel was registered.
 */
#pragma once
// The operating system's local notifications: a channel, permission, and notices scheduled for a time.
// The stand-in records every notice, so a test can read the schedule.

#include <string>
#include <vector>

#include "engine/core/DateTime.h"

namespace services::notifications {

struct NotificationChannel {
    std::string id;
    std::string name;
    std::string description;
    bool importanceHigh = true;
    bool canBypassDnd = false;
    bool canShowBadge = true;
    bool enableLights = true;
    bool enableVibration = true;
    std::string lockScreenVisibility = "Private";
};

struct LocalNotice {
    std::string channelId;
    std::string title;
    std::string body;
    engine::DateTime fireTime;
    bool showInForeground = true;
    float colour[4] = {1.0f, 0.84f, 0.0f, 1.0f};
    std::string largeIcon = "app_icon";
    int style = 1;
};

class ILocalNotificationService {
public:
    virtual ~ILocalNotificationService() = default;
    virtual void Initialize(const NotificationChannel& defaults) = 0;
    // May throw where the platform's notification centre cannot start.
    virtual void InitializeNotificationCentre() = 0;
    virtual void RegisterChannel(const NotificationChannel& channel) = 0;
    virtual void RequestPermission() = 0;
    virtual void Schedule(const LocalNotice& notice) = 0;
    virtual void CancelAllScheduled() = 0;
    virtual void RemoveAllDisplayed() = 0;
};

class RecordingNotificationService final : public ILocalNotificationService {
public:
    std::vector<LocalNotice> scheduled;
    std::vector<NotificationChannel> channels;
    int permissionRequests = 0;
    int cancelCount = 0;
    int removeCount = 0;
    // When set, InitializeNotificationCentre throws; the other calls go on recording as usual.
    bool centreFails = false;

    // Keeps only the latest defaults and does not add them to channels.
    void Initialize(const NotificationChannel& defaults) override { initialisedWith = defaults; }
    void InitializeNotificationCentre() override;
    void RegisterChannel(const NotificationChannel& channel) override { channels.push_back(channel); }
    void RequestPermission() override { ++permissionRequests; }
    void Schedule(const LocalNotice& notice) override { scheduled.push_back(notice); }
    void CancelAllScheduled() override {
        ++cancelCount;
        // Leaves in scheduled only the notices added since the last cancel, while cancelCount also
        // counts cancels that found nothing.
        scheduled.clear();
    }
    // Only counted: displayed notices are not modelled, and scheduled is left alone.
    void RemoveAllDisplayed() override { ++removeCount; }

    NotificationChannel initialisedWith;
};

}  // namespace services::notifications
