/*
 * Answers the calls of a compensation feature that is switched off: the three actions only write a
 * log line, and the date check reads the clock without changing anything.
 */
#include "game/core/ErrorCompensationManager.h"

#include "engine/core/SystemClock.h"
#include "game/core/Logger.h"

namespace {
constexpr std::string_view kTag = "ErrorCompensationManager";
}  // namespace

bool ErrorCompensationManager::IsPeriodEligible() const {
    // Date() drops the time of day, so the difference counts calendar days: 14 days after the
    // start still passes, 15 does not.
    const engine::DateTime today = engine::SystemClock::Current().LocalNow().Date();
    const engine::DateTime start(2023, 8, 30);
    return (today - start).Days() < 15;
}

void ErrorCompensationManager::ApplyErrorCompensation() {
    (void)_compensatedThisSession;
    Logger::DebugLog(kTag, "Error compensation has been disabled.");
}

void ErrorCompensationManager::InvalidateAwaitingErrorHandling() {
    Logger::DebugLogWarning(
        kTag, "InvalidateAwaitingErrorHandling should not be called when AwaitingIapErrorHandling is already false.");
}

void ErrorCompensationManager::QueueErrorCompensation(bool ignoreVersion) {
    (void)ignoreVersion;
    Logger::DebugLogError(kTag, "QueueErrorCompensation is not currently supported.");
}
