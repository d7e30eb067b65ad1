#pragma once
// Disposables: what ends a subscription or releases a resource. A release runs once; later calls do nothing.

#include <concepts>
#include <functional>
#include <memory>

namespace engine::rx {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    virtual void Dispose() = 0;
};

// A shared handle to a disposable. Copies refer to the same release, and dropping a handle releases
// nothing: call Dispose, or hand the handle to an owner (a CompositeDisposable, a DisposableObject).
// A dropped subscription goes on for as long as its source lives. A default-made handle is empty and its
// Dispose does nothing.
class Disposable final {
public:
    Disposable() = default;
    template <std::derived_from<IDisposable> D>
    Disposable(std::shared_ptr<D> target) : _target(std::move(target)) {}  // NOLINT: every disposable converts

    // A disposable that runs `release` on its first Dispose and then lets go of it.
    [[nodiscard]] static Disposable Create(std::function<void()> release);
    [[nodiscard]] static Disposable Empty() { return {}; }

    void Dispose() const;
    [[nodiscard]] bool IsEmpty() const { return _target == nullptr; }

    // Handles are equal when they refer to the same release.
    friend bool operator==(const Disposable& a, const Disposable& b) { return a._target == b._target; }

private:
    std::shared_ptr<IDisposable> _target;
};

}  // namespace engine::rx
