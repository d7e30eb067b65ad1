/*
 * A Subject is a handle on a shared core that is both ends of the stream: values enter it as an
 * observer and subscriptions are made on it as an observable. The core passes values to its
 * ObserverList until a failure or completion is recorded; from then on Subscribe answers from that
 * record and adds nobody. Values published earlier are not replayed.
 */
#pragma once
// Subject<T>: a stream fed by its owner. Every publish goes to the subscribers present when it began. After a
// failure or a completion it publishes nothing more, and a new subscriber receives that end at once.

#include <exception>
#include <memory>
#include <utility>

#include "engine/core/reactive/Observable.h"
#include "engine/core/reactive/detail/ObserverList.h"

namespace engine::rx {

namespace detail {

template <typename T>
class SubjectCore final : public IObservable<T>,
                          public IObserver<T>,
                          public std::enable_shared_from_this<SubjectCore<T>> {
public:
    Disposable Subscribe(ObserverPtr<T> observer) override {
        if (_error) {
            observer->OnError(_error);
            return {};
        }
        if (_isCompleted) {
            observer->OnCompleted();
            return {};
        }
        // This pointer aims at `_observers` but shares ownership of the whole core, so the weak
        // pointer a subscription keeps expires with the core.
        return ObserverList<T>::Subscribe(std::shared_ptr<ObserverList<T>>(this->shared_from_this(), &_observers),
                                          std::move(observer));
    }

    void OnNext(const T& value) override {
        if (!IsStopped()) _observers.OnNext(value);
    }

    void OnError(std::exception_ptr error) override {
        if (IsStopped()) return;
        // Recorded before the observers are told, so a handler that publishes again is ignored and
        // one that subscribes gets the error at once.
        _error = error;
        _observers.OnError(error);
    }

    void OnCompleted() override {
        if (IsStopped()) return;
        _isCompleted = true;
        _observers.OnCompleted();
    }

    [[nodiscard]] bool HasObservers() const { return !_observers.IsEmpty(); }
    [[nodiscard]] bool IsStopped() const { return _isCompleted || _error != nullptr; }

private:
    ObserverList<T> _observers;
    bool _isCompleted = false;
    std::exception_ptr _error;
};

}  // namespace detail

template <typename T>
class Subject final {
public:
    Subject() : _core(std::make_shared<detail::SubjectCore<T>>()) {}
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;
    // Moving hands over the core with its subscribers and leaves the source with a null core, so
    // the source may only be assigned or destroyed.
    Subject(Subject&&) noexcept = default;
    Subject& operator=(Subject&&) noexcept = default;

    void OnNext(const T& value) { _core->OnNext(value); }
    void OnError(std::exception_ptr error) { _core->OnError(std::move(error)); }
    void OnCompleted() { _core->OnCompleted(); }

    [[nodiscard]] bool HasObservers() const { return _core->HasObservers(); }
    [[nodiscard]] Observable<T> AsObservable() const { return Observable<T>(_core); }
    // The subject as an observer, to feed it from another stream.
    [[nodiscard]] ObserverPtr<T> AsObserver() const { return _core; }

    [[nodiscard]] Disposable Subscribe(typename Observable<T>::OnNextFn onNext,
                                       typename Observable<T>::OnErrorFn onError = {},
                                       typename Observable<T>::OnCompletedFn onCompleted = {}) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }

private:
    // Whoever holds the pointer from AsObserver keeps the core alive and can still publish after
    // the Subject is gone.
    std::shared_ptr<detail::SubjectCore<T>> _core;
};

}  // namespace engine::rx
