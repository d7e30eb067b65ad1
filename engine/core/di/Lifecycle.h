#pragma once
// Roles a service can take in the life of its container. The owning context drives them: Initialize once
// after installing, Tick and LateTick every frame, Dispose when the container is torn down.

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
          _hasIdleSpan(other._hasIdleSpan),
          _idleSpanPeriod(other._idleSpanPeriod),
          _idleSpan(other._idleSpan) {}
    ITickable& operator=(const ITickable& other) {
        if (this != &other) {
            SetTickIdle(other._isTickIdle);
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

    void SetTickIdle(bool idle) {
        if (idle == _isTickIdle) return;
        _isTickIdle = idle;
        if (_awakeCount) *_awakeCount += idle ? -1 : 1;
    }

private:
    friend class Container;

    // What an idle tickable's Tick would have done with its span.
    void AdvanceIdleSpan(float deltaTime) {
        _idleSpan += deltaTime;
        if (!(_idleSpan <= _idleSpanPeriod)) _idleSpan = 0.0f;
    }

    bool _isTickIdle = false;
    bool _hasIdleSpan = false;
    float _idleSpanPeriod = 0.0f;
    float _idleSpan = 0.0f;
    // The awake tickables of the container that first walked this one (shared, so that either may go first).
    std::shared_ptr<int> _awakeCount;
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
