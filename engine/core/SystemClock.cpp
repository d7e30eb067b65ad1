/*
 * Keeps the process-wide choice of clock in one shared slot, written by SetCurrent and by the
 * scoped override; reads fall back to a real clock while the slot is null.
 */
#include "engine/core/SystemClock.h"

#include <chrono>

namespace engine {

namespace {

std::shared_ptr<const ISystemClock>& CurrentSlot() {
    static std::shared_ptr<const ISystemClock> slot;
    return slot;
}

const RealSystemClock& RealClock() {
    static const RealSystemClock clock;
    return clock;
}

}  // namespace

DateTime RealSystemClock::UtcNow() const {
    using namespace std::chrono;
    // system_clock counts from 1970 in UTC; one tick is 100 ns.
    const auto since1970 = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(
        system_clock::now().time_since_epoch());
    return DateTime(DateTime::UnixEpochTicks + since1970.count(), DateTimeKind::Utc);
}

DateTime RealSystemClock::LocalNow() const { return UtcNow().ToLocalTime(); }

const ISystemClock& SystemClock::Current() {
    // The returned reference holds no ownership, so do not keep it across a change of clock.
    const std::shared_ptr<const ISystemClock>& clock = CurrentSlot();
    if (clock) return *clock;
    return RealClock();
}

void SystemClock::SetCurrent(std::shared_ptr<const ISystemClock> clock) { CurrentSlot() = std::move(clock); }

// The slot is copied before the body replaces it, which also keeps the earlier clock alive; nested
// scopes must end in reverse order.
ScopedSystemClock::ScopedSystemClock(std::shared_ptr<const ISystemClock> clock) : _previous(CurrentSlot()) {
    CurrentSlot() = std::move(clock);
}

ScopedSystemClock::~ScopedSystemClock() { CurrentSlot() = std::move(_previous); }

}  // namespace engine
