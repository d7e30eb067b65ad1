/*
 * Adds a finite length to the current time: 5 seconds from 12 ends at 17.
 */
#include "game/units/buffs/Duration.h"

#include "game/units/buffs/TimerInfo.h"

TimerInfo Duration::ToTimerInfo(float currentTime) const {
    if (IsInfinite) return TimerInfo::Infinite();
    return {*this, currentTime + Seconds};
}
