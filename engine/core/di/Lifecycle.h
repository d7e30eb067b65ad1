#pragma once
// Roles a service can take in the life of its container. The owning context drives them: Initialize once
// after installing, Tick and LateTick every frame, Dispose when the container is torn down.

#include <cassert>
#include <cmath>
#include <limits>
#include <memory>

namespace engine::di {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    ITickable() = default;
    virtual ~ITickable() = default;
    // A copy is walked by no container yet: it takes the state, not the container's count.
    ITickable(const ITickable& other)
        : _isTickIdle(other._isTickIdle),
          _isTickAsleep(other._isTickAsleep),
          _wakeAt(other._wakeAt),
          _hasIdleSpan(other._hasIdleSpan),
          _idleSpanPeriod(other._idleSpanPeriod),
          _idleSpan(other._idleSpan) {}
    ITickable& operator=(const ITickable& other) {
        if (this != &other) {
            SetTickState(other._isTickIdle, other._isTickAsleep, other._wakeAt);
            _hasIdleSpan = other._hasIdleSpan;
            _idleSpanPeriod = other._idleSpanPeriod;
            _idleSpan = other._idleSpan;
        }
        return *this;
    }
    virtual void Tick() = 0;

    // An idle tickable is skipped by its container. A tickable goes idle only while its Tick would do
    // nothing, and wakes the moment it has something to do, so the ticks that run keep their order.
    [[nodiscard]] bool IsTickIdle() const { return _isTickIdle; }

protected:
    // A tickable whose Tick, even with nothing else to do, adds the frame's time to a running span and
    // starts the span over from zero once it is past the period (a timer that settles about once a
    // second) keeps that span here. While the tickable is idle, its container does exactly that in its
    // place, with the same float operations, so the span reads the same as if every Tick had run.
    explicit ITickable(float idleSpanPeriod) : _hasIdleSpan(true), _idleSpanPeriod(idleSpanPeriod) {}
    [[nodiscard]] float& IdleSpan() { return _idleSpan; }
    [[nodiscard]] float IdleSpan() const { return _idleSpan; }

    void SetTickIdle(bool idle) { SetTickState(idle, false, 0.0f); }
    // Not idle, but with nothing to do before the given game time: the container skips the Tick while
    // Time::TimeSinceStart() < gameTime, the test such a Tick begins with (returning at once when it
    // holds), and ticks it from the first walk at or after that time. For tickables without an idle span.
    void SetTickIdleUntil(float gameTime) {
        assert(!_hasIdleSpan);
        SetTickState(false, true, gameTime);
    }

private:
    friend class Container;

    // What a container that counts this tickable shares with it: how many of its tickables are awake
    // (neither idle nor idle until a time), and a game time no later than the earliest at which one of
    // those idle until a time is due (NaN when one is due at NaN, which is never skipped).
    struct TickCounts {
        int awake = 0;
        float wakeAt = std::numeric_limits<float>::infinity();
        void Sleeps(float until) {
            if (std::isnan(until) || until < wakeAt) wakeAt = until;  // NaN stays
        }
    };

    void SetTickState(bool idle, bool asleep, float wakeAt) {
        const bool wasAwake = !_isTickIdle && !_isTickAsleep;
        _isTickIdle = idle;
        _isTickAsleep = asleep;
        _wakeAt = wakeAt;
        if (!_awakeCount) return;
        const bool awake = !idle && !asleep;
        if (awake != wasAwake) _awakeCount->awake += awake ? 1 : -1;
        if (asleep) _awakeCount->Sleeps(wakeAt);
    }
    // Whether a walk now would skip this awake-but-waiting tickable's Tick.
    [[nodiscard]] bool AsleepAt(float now) const { return _isTickAsleep && now < _wakeAt; }

    // What an idle tickable's Tick would have done with its span.
    void AdvanceIdleSpan(float deltaTime) {
        _idleSpan += deltaTime;
        if (!(_idleSpan <= _idleSpanPeriod)) _idleSpan = 0.0f;
    }

    bool _isTickIdle = false;
    bool _isTickAsleep = false;  // idle until _wakeAt
    float _wakeAt = 0.0f;
    bool _hasIdleSpan = false;
    float _idleSpanPeriod = 0.0f;
    float _idleSpan = 0.0f;
    // The awake tickables of the container that first walked this one (shared, so that either may go first).
    std::shared_ptr<TickCounts> _awakeCount;
};

class ILateTickable {
public:
    virtual ~ILateTickable() = default;
    virtual void LateTick() = 0;
};

// Released by the container that created the service, in reverse creation order.
class IDisposableService {
public:
    virtual ~IDisposableService() = default;
    virtual void Dispose() = 0;
};

}  // namespace engine::di
