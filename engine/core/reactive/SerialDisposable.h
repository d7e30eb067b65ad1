#pragma once
// Holders of one disposable at a time. SerialDisposable releases the one it replaces;
// SingleAssignmentDisposable accepts exactly one. After their own release both release what is set at once.

#include "engine/core/reactive/Disposable.h"

namespace engine::rx {

class SerialDisposable final : public IDisposable {
public:
    SerialDisposable() = default;
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;

    // Holds `next` and releases the previous one.
    void Set(Disposable next);
    [[nodiscard]] const Disposable& Get() const { return _current; }
    void Dispose() override;
    [[nodiscard]] bool IsDisposed() const { return _isDisposed; }

private:
    Disposable _current;
    bool _isDisposed = false;
};

class SingleAssignmentDisposable final : public IDisposable {
public:
    SingleAssignmentDisposable() = default;
    SingleAssignmentDisposable(const SingleAssignmentDisposable&) = delete;
    SingleAssignmentDisposable& operator=(const SingleAssignmentDisposable&) = delete;

    // Throws std::logic_error when a disposable was set before (and this one was not released).
    void Set(Disposable value);
    [[nodiscard]] const Disposable& Get() const { return _current; }
    void Dispose() override;
    [[nodiscard]] bool IsDisposed() const { return _isDisposed; }

private:
    Disposable _current;
    bool _isAssigned = false;
    bool _isDisposed = false;
};

}  // namespace engine::rx
