#pragma once
// The device clock: local and UTC now. Code that reads the clock asks SystemClock::Current(), so tests
// can put a settable fake in its place for a scope.

#include <memory>

#include "engine/core/DateTime.h"

namespace engine {

class ISystemClock {
public:
    virtual ~ISystemClock() = default;
    [[nodiscard]] virtual DateTime LocalNow() const = 0;  // kind Local
    [[nodiscard]] virtual DateTime UtcNow() const = 0;    // kind Utc
};

// The operating system's clock and zone.
class RealSystemClock final : public ISystemClock {
public:
    [[nodiscard]] DateTime LocalNow() const override;
    [[nodiscard]] DateTime UtcNow() const override;
};

// A clock that stands still until it is set or advanced; local time is UTC plus a fixed offset.
class FakeSystemClock final : public ISystemClock {
public:
    explicit FakeSystemClock(DateTime utcNow, TimeSpan localOffset = TimeSpan())
        : _utcNow(utcNow.SpecifyKind(DateTimeKind::Utc)), _localOffset(localOffset) {}

    [[nodiscard]] DateTime LocalNow() const override {
        return (_utcNow + _localOffset).SpecifyKind(DateTimeKind::Local);
    }
    [[nodiscard]] DateTime UtcNow() const override { return _utcNow; }

    void SetUtcNow(DateTime utcNow) { _utcNow = utcNow.SpecifyKind(DateTimeKind::Utc); }
    void SetLocalOffset(TimeSpan offset) { _localOffset = offset; }
    void Advance(TimeSpan span) { _utcNow = _utcNow + span; }
    [[nodiscard]] TimeSpan LocalOffset() const { return _localOffset; }

private:
    DateTime _utcNow;
    TimeSpan _localOffset;
};

class SystemClock final {
public:
    // The clock in use: the real one unless another was set.
    static const ISystemClock& Current();
    // Null puts the real clock back.
    static void SetCurrent(std::shared_ptr<const ISystemClock> clock);
};

// Puts a clock in place for the life of the scope, then restores the one before.
class ScopedSystemClock final {
public:
    explicit ScopedSystemClock(std::shared_ptr<const ISystemClock> clock);
    ~ScopedSystemClock();
    ScopedSystemClock(const ScopedSystemClock&) = delete;
    ScopedSystemClock& operator=(const ScopedSystemClock&) = delete;

private:
    std::shared_ptr<const ISystemClock> _previous;
};

}  // namespace engine
