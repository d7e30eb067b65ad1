#pragma once
// Roles a service can take in the life of its container. The owning context drives them: Initialize once
// after installing, Tick and LateTick every frame, Dispose when the container is torn down.

namespace engine::di {

class IInitializable {
public:
    virtual ~IInitializable() = default;
    virtual void Initialize() = 0;
};

class ITickable {
public:
    virtual ~ITickable() = default;
    virtual void Tick() = 0;

    // An idle tickable is skipped by its container. A tickable goes idle only while its Tick would do
    // nothing, and wakes the moment it has something to do, so the ticks that run keep their order.
    [[nodiscard]] bool IsTickIdle() const { return _isTickIdle; }

protected:
    void SetTickIdle(bool idle) { _isTickIdle = idle; }

private:
    bool _isTickIdle = false;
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
