/*
 * Both readings are an anchor plus the real seconds elapsed since it was taken. They share one
 * start time, so the gap between local and UTC stays fixed until a new anchor is taken.
 */
#include "game/core/TimeManager.h"

#include "engine/core/SystemClock.h"
#include "engine/core/Time.h"

void TimeManager::Initialise() {
    startTimeSeconds = engine::Time::RealtimeSinceStartupPrecise();
    const engine::ISystemClock& clock = engine::SystemClock::Current();
    localStartTime = clock.LocalNow();
    utcStartTime = clock.UtcNow();
    _hasInitialised = true;
}

engine::DateTime TimeManager::Now() {
    if (!_hasInitialised) Initialise();
    return localStartTime.AddSeconds(engine::Time::RealtimeSinceStartupPrecise() - startTimeSeconds);
}

engine::DateTime TimeManager::UtcNow() {
    if (!_hasInitialised) Initialise();
    return utcStartTime.AddSeconds(engine::Time::RealtimeSinceStartupPrecise() - startTimeSeconds);
}
