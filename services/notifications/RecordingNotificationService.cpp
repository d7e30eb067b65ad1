/*
 * Throws std::runtime_error when centreFails is set and otherwise does nothing, recording no call.
 */
#include "services/notifications/ILocalNotificationService.h"

#include <stdexcept>

namespace services::notifications {

void RecordingNotificationService::InitializeNotificationCentre() {
    if (centreFails) throw std::runtime_error("notification centre unavailable");
}

}  // namespace services::notifications
