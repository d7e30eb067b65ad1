#pragma once
// Base of view models, tutorial objects and battle helpers: owns a set of subscriptions that are released
// together when the object is disposed or destroyed.

#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Disposable.h"

namespace detail {

// DisposableObject::IAdd. Declared outside because a class cannot derive from a class nested in itself.
class IDisposableObjectAdd {
public:
    virtual ~IDisposableObjectAdd() = default;
    virtual void Add(engine::rx::Disposable disposable) = 0;
};

}  // namespace detail

class DisposableObject : public engine::rx::IDisposable, public detail::IDisposableObjectAdd {
public:
    // An owner that releases what is added to it when it is disposed.
    using IAdd = detail::IDisposableObjectAdd;

    DisposableObject() = default;
    // Releases the subscriptions too, so nothing outlives the object. Runs this class's Dispose only: a
    // subclass that releases more in its override does so in its own destructor as well.
    ~DisposableObject() override;
    DisposableObject(const DisposableObject&) = delete;
    DisposableObject& operator=(const DisposableObject&) = delete;

    // Nothing when already disposed; else marks the object disposed and releases every subscription.
    void Dispose() override;
    // Keeps `disposable` until the object is disposed; releases it at once when it already was.
    void Add(engine::rx::Disposable disposable) override;

    [[nodiscard]] bool IsDisposed() const { return _isDisposed; }

private:
    bool _isDisposed = false;
    engine::rx::CompositeDisposable _disposables;
};
