#pragma once
// Observable<T>, a cheap value that names a stream: subscribe to it, or chain operators on it.
//
// Rules every stream of this library keeps:
// - Operators are cold: they subscribe to their source when they are subscribed themselves, and releasing
//   the outer subscription releases every inner one.
// - A publish goes to the subscribers present when it began: one subscribed by a handler does not get that
//   value. A subscription made with callables stops at once when released, even in the middle of a publish: a
//   handler released before its turn does not run. Releasing inside a handler (its own or another one) is safe.
// - A subscription belongs to its source; the returned handle only ends it. A dropped handle ends nothing,
//   and a subscription whose source is gone is freed even while its handle is kept.
// - When a stream fails or completes, the subscription's handler runs and the subscription is then released.
// - Nothing catches: an exception thrown by a handler, predicate or selector propagates to the code that
//   published the value. A failure with no failure handler is rethrown to the publisher.

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/reactive/Disposable.h"
#include "engine/core/reactive/Observer.h"
#include "engine/core/reactive/SerialDisposable.h"
#include "engine/core/reactive/Unit.h"

namespace engine::rx {

template <typename T>
class IObservable {
public:
    virtual ~IObservable() = default;
    [[nodiscard]] virtual Disposable Subscribe(ObserverPtr<T> observer) = 0;
};

namespace detail {
template <typename F, typename T>
using SelectResult = std::decay_t<std::invoke_result_t<F&, const T&>>;
template <typename F, typename T, typename U>
using CombineResult = std::decay_t<std::invoke_result_t<F&, const T&, const U&>>;
}  // namespace detail

template <typename T>
class Observable final {
public:
    using ValueType = T;
    using OnNextFn = std::function<void(const T&)>;
    using OnErrorFn = std::function<void(std::exception_ptr)>;
    using OnCompletedFn = std::function<void()>;

    // A stream that never emits, fails or completes.
    Observable() = default;
    explicit Observable(std::shared_ptr<IObservable<T>> source) : _source(std::move(source)) {}

    // A stream whose subscription runs `subscribe`(observer) and returns what it returns.
    template <typename F>
    [[nodiscard]] static Observable Create(F subscribe);
    [[nodiscard]] static Observable Empty();
    [[nodiscard]] static Observable Never() { return {}; }
    [[nodiscard]] static Observable Return(T value);
    [[nodiscard]] static Observable Throw(std::exception_ptr error);
    // Every value of every source; completes when all have completed, fails with the first failure.
    [[nodiscard]] static Observable Merge(std::vector<Observable> sources);

    [[nodiscard]] Disposable Subscribe(ObserverPtr<T> observer) const;
    [[nodiscard]] Disposable Subscribe(OnNextFn onNext, OnErrorFn onError = {}, OnCompletedFn onCompleted = {}) const;

    template <typename Predicate>
    [[nodiscard]] Observable Where(Predicate predicate) const;
    template <typename Selector>
    [[nodiscard]] Observable<detail::SelectResult<Selector, T>> Select(Selector selector) const;
    // Drops a value equal to the one before it; the first value always passes.
    [[nodiscard]] Observable DistinctUntilChanged() const;
    [[nodiscard]] Observable Skip(int count) const;
    // The first `count` values, then completion (at once for a count of 0 or less).
    [[nodiscard]] Observable Take(int count) const;
    // The first value, then completion; fails with std::runtime_error when the source completes empty.
    [[nodiscard]] Observable First() const;
    [[nodiscard]] Observable StartWith(T value) const;
    // From the second value on, each value with the one before it.
    [[nodiscard]] Observable<Pair<T>> Pairwise() const;
    [[nodiscard]] Observable Merge(Observable other) const;
    // selector(latest of this, latest of other) each time either emits, once both have emitted. Completes when
    // both have completed, or when one completes without having emitted.
    template <typename U, typename Selector>
    [[nodiscard]] Observable<detail::CombineResult<Selector, T, U>> CombineLatest(Observable<U> other,
                                                                                  Selector selector) const;
    // The same stream behind a new front, so that the source (a subject) cannot be reached from it.
    [[nodiscard]] Observable AsObservable() const;
    [[nodiscard]] Observable<Unit> AsUnitObservable() const;
    template <typename Action>
    [[nodiscard]] Observable DoOnNext(Action action) const;
    // Runs `action` once when a subscription ends, by completion, failure or release.
    [[nodiscard]] Observable Finally(std::function<void()> action) const;

private:
    std::shared_ptr<IObservable<T>> _source;
};

namespace detail {

template <typename T, typename F>
class AnonymousObservable final : public IObservable<T> {
public:
    explicit AnonymousObservable(F subscribe) : _subscribe(std::move(subscribe)) {}
    Disposable Subscribe(ObserverPtr<T> observer) override { return Disposable(_subscribe(std::move(observer))); }

private:
    F _subscribe;
};

// The end of a subscription made with callables. Its handlers are held behind a shared pointer and copied
// for each call, so that a handler that releases its own subscription is not destroyed while it runs.
// Releasing lets go of the handlers at once, and with them everything they capture.
template <typename T>
class SubscriberSink final : public IObserver<T>, public IDisposable {
public:
    SubscriberSink(typename Observable<T>::OnNextFn onNext, typename Observable<T>::OnErrorFn onError,
                   typename Observable<T>::OnCompletedFn onCompleted)
        : _handlers(std::make_shared<Handlers>(
              Handlers{std::move(onNext), std::move(onError), std::move(onCompleted)})) {}

    void SetUpstream(Disposable upstream) { _upstream.Set(std::move(upstream)); }

    void OnNext(const T& value) override {
        const std::shared_ptr<Handlers> handlers = _handlers;
        if (handlers && handlers->OnNext) handlers->OnNext(value);
    }

    void OnError(std::exception_ptr error) override {
        const std::shared_ptr<Handlers> handlers = std::exchange(_handlers, nullptr);
        if (!handlers) return;
        try {
            if (!handlers->OnError) std::rethrow_exception(error);
            handlers->OnError(std::move(error));
        } catch (...) {
            _upstream.Dispose();
            throw;
        }
        _upstream.Dispose();
    }

    void OnCompleted() override {
        const std::shared_ptr<Handlers> handlers = std::exchange(_handlers, nullptr);
        if (!handlers) return;
        try {
            if (handlers->OnCompleted) handlers->OnCompleted();
        } catch (...) {
            _upstream.Dispose();
            throw;
        }
        _upstream.Dispose();
    }

    void Dispose() override {
        _handlers.reset();
        _upstream.Dispose();
    }

    // What Subscribe hands out: it reaches the sink weakly. The sink belongs to the source that calls it, so a
    // handler may capture its own subscription without making a cycle, and a sink its source has dropped
    // (because that source is gone) is freed even while a handle to it is still kept.
    class Handle final : public IDisposable {
    public:
        explicit Handle(const std::shared_ptr<SubscriberSink>& sink) : _sink(sink) {}
        void Dispose() override {
            if (const std::shared_ptr<SubscriberSink> sink = std::exchange(_sink, {}).lock()) sink->Dispose();
        }

    private:
        std::weak_ptr<SubscriberSink> _sink;
    };

private:
    struct Handlers {
        typename Observable<T>::OnNextFn OnNext;
        typename Observable<T>::OnErrorFn OnError;
        typename Observable<T>::OnCompletedFn OnCompleted;
    };
    std::shared_ptr<Handlers> _handlers;
    SingleAssignmentDisposable _upstream;
};

}  // namespace detail

template <typename T>
template <typename F>
Observable<T> Observable<T>::Create(F subscribe) {
    return Observable(std::make_shared<detail::AnonymousObservable<T, F>>(std::move(subscribe)));
}

template <typename T>
Observable<T> Observable<T>::Empty() {
    return Create([](const ObserverPtr<T>& observer) {
        observer->OnCompleted();
        return Disposable();
    });
}

template <typename T>
Observable<T> Observable<T>::Return(T value) {
    return Create([value = std::move(value)](const ObserverPtr<T>& observer) {
        observer->OnNext(value);
        observer->OnCompleted();
        return Disposable();
    });
}

template <typename T>
Observable<T> Observable<T>::Throw(std::exception_ptr error) {
    return Create([error = std::move(error)](const ObserverPtr<T>& observer) {
        observer->OnError(error);
        return Disposable();
    });
}

template <typename T>
Disposable Observable<T>::Subscribe(ObserverPtr<T> observer) const {
    if (!_source) return {};
    return _source->Subscribe(std::move(observer));
}

template <typename T>
Disposable Observable<T>::Subscribe(OnNextFn onNext, OnErrorFn onError, OnCompletedFn onCompleted) const {
    auto sink = std::make_shared<detail::SubscriberSink<T>>(std::move(onNext), std::move(onError),
                                                            std::move(onCompleted));
    // A source may complete inside this call; the sink then releases the upstream as soon as it is set.
    sink->SetUpstream(Subscribe(ObserverPtr<T>(sink)));
    return Disposable(std::make_shared<typename detail::SubscriberSink<T>::Handle>(sink));
}

}  // namespace engine::rx

// The operators' definitions, so that every user of Observable gets them.
#include "engine/core/reactive/ObservableOperators.h"
