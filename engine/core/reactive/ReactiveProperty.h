#pragma once
// Reactive properties: a value that publishes its changes. By default a new subscriber gets the current value
// first, and setting a value equal to the current one publishes nothing.

#include <concepts>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/core/reactive/Observable.h"
#include "engine/core/reactive/detail/ObserverList.h"

namespace engine::rx {

struct ReactivePropertyOptions {
    // A new subscriber gets the current value first. Off: it gets only the values set after it subscribed.
    bool ReplayOnSubscribe = true;
    // Setting a value equal to the current one publishes nothing. Off: every value set is published.
    bool DistinctUntilChanged = true;
};

template <typename T>
class IReadOnlyReactiveProperty {
public:
    virtual ~IReadOnlyReactiveProperty() = default;

    // The current value; a default value while HasValue is false.
    [[nodiscard]] virtual const T& Value() const = 0;
    // False only for a property made from a stream without a first value, until that stream emits.
    [[nodiscard]] virtual bool HasValue() const = 0;
    // The property's stream, with or without the current value first as its options say.
    [[nodiscard]] virtual Observable<T> AsObservable() const = 0;
    // The values set from now on, never the current one.
    [[nodiscard]] virtual Observable<T> ObserveChanges() const = 0;

    [[nodiscard]] Disposable Subscribe(typename Observable<T>::OnNextFn onNext,
                                       typename Observable<T>::OnErrorFn onError = {},
                                       typename Observable<T>::OnCompletedFn onCompleted = {}) const {
        return AsObservable().Subscribe(std::move(onNext), std::move(onError), std::move(onCompleted));
    }
};

namespace detail {

template <typename T>
class PropertyCore final : public IObservable<T>, public std::enable_shared_from_this<PropertyCore<T>> {
public:
    explicit PropertyCore(ReactivePropertyOptions options) : _value(), _options(options) {}
    PropertyCore(T value, ReactivePropertyOptions options)
        : _value(std::move(value)), _hasValue(true), _options(options) {}

    [[nodiscard]] const T& Value() const { return _value; }
    [[nodiscard]] bool HasValue() const { return _hasValue; }
    [[nodiscard]] bool HasObservers() const { return !_observers.IsEmpty(); }

    Disposable Subscribe(ObserverPtr<T> observer) override {
        return SubscribeReplaying(std::move(observer), _options.ReplayOnSubscribe);
    }

    Disposable SubscribeReplaying(const ObserverPtr<T>& observer, bool replay) {
        if (_error) {
            observer->OnError(_error);
            return {};
        }
        if (_isCompleted) {
            if (replay && _hasValue) observer->OnNext(T(_value));
            observer->OnCompleted();
            return {};
        }
        // Subscribed before the replay, so that a value set by the replay's handler reaches it too.
        Disposable subscription = ObserverList<T>::Subscribe(
            std::shared_ptr<ObserverList<T>>(this->shared_from_this(), &_observers), observer);
        if (!replay || !_hasValue) return subscription;
        try {
            observer->OnNext(T(_value));
        } catch (...) {
            subscription.Dispose();
            throw;
        }
        return subscription;
    }

    void SetValue(T value, bool forceNotify) {
        if (!forceNotify && _hasValue && _options.DistinctUntilChanged && AreEqual(_value, value)) return;
        _value = std::move(value);
        _hasValue = true;
        // A copy, so that a handler that sets the value again does not change what later handlers of this
        // publish receive.
        const T published = _value;
        _observers.OnNext(published);
    }

    void OnError(std::exception_ptr error) {
        if (_isCompleted || _error) return;
        _error = error;
        _observers.OnError(error);
    }

    void OnCompleted() {
        if (_isCompleted || _error) return;
        _isCompleted = true;
        _observers.OnCompleted();
    }

private:
    static bool AreEqual(const T& a, const T& b) {
        if constexpr (std::equality_comparable<T>) {
            return a == b;
        } else {
            return false;
        }
    }

    T _value;
    bool _hasValue = false;
    ReactivePropertyOptions _options;
    bool _isCompleted = false;
    std::exception_ptr _error;
    ObserverList<T> _observers;
};

// What ReactiveProperty and ReadOnlyReactiveProperty share: the state lives in a core that the streams made
// from the property hold, so they stay valid when the property is moved.
template <typename T>
class PropertyBase : public IReadOnlyReactiveProperty<T> {
public:
    PropertyBase(const PropertyBase&) = delete;
    PropertyBase& operator=(const PropertyBase&) = delete;

    [[nodiscard]] const T& Value() const override { return _core->Value(); }
    [[nodiscard]] bool HasValue() const override { return _core->HasValue(); }
    [[nodiscard]] bool HasObservers() const { return _core->HasObservers(); }
    [[nodiscard]] Observable<T> AsObservable() const override { return Observable<T>(_core); }
    [[nodiscard]] Observable<T> ObserveChanges() const override {
        return Observable<T>::Create(
            [core = _core](const ObserverPtr<T>& observer) { return core->SubscribeReplaying(observer, false); });
    }

protected:
    explicit PropertyBase(std::shared_ptr<PropertyCore<T>> core) : _core(std::move(core)) {}
    PropertyBase(PropertyBase&&) noexcept = default;
    PropertyBase& operator=(PropertyBase&&) noexcept = default;
    ~PropertyBase() override = default;

    std::shared_ptr<PropertyCore<T>> _core;
};

}  // namespace detail

// A property its owner sets. Moving it keeps its subscribers; a moved-from property may only be destroyed or
// assigned.
template <typename T>
class ReactiveProperty final : public detail::PropertyBase<T> {
public:
    ReactiveProperty()
        requires std::default_initializable<T>
        : ReactiveProperty(T()) {}
    explicit ReactiveProperty(T initialValue, ReactivePropertyOptions options = {})
        : detail::PropertyBase<T>(std::make_shared<detail::PropertyCore<T>>(std::move(initialValue), options)) {}
    ReactiveProperty(ReactiveProperty&&) noexcept = default;
    ReactiveProperty& operator=(ReactiveProperty&&) noexcept = default;

    void SetValue(T value) { this->_core->SetValue(std::move(value), false); }
    // Publishes `value` even when it equals the current one.
    void SetValueAndForceNotify(T value) { this->_core->SetValue(std::move(value), true); }
};

// A property that follows a stream: subscribed to it from construction to destruction, it takes every value
// the stream emits and passes the stream's failure or completion on to its own subscribers.
template <typename T>
class ReadOnlyReactiveProperty final : public detail::PropertyBase<T> {
public:
    // No value until `source` emits one.
    explicit ReadOnlyReactiveProperty(const Observable<T>& source, ReactivePropertyOptions options = {})
        requires std::default_initializable<T>
        : detail::PropertyBase<T>(std::make_shared<detail::PropertyCore<T>>(options)) {
        Follow(source);
    }
    ReadOnlyReactiveProperty(const Observable<T>& source, T initialValue, ReactivePropertyOptions options = {})
        : detail::PropertyBase<T>(std::make_shared<detail::PropertyCore<T>>(std::move(initialValue), options)) {
        Follow(source);
    }
    ReadOnlyReactiveProperty(ReadOnlyReactiveProperty&& other) noexcept
        : detail::PropertyBase<T>(std::move(other)), _source(std::exchange(other._source, {})) {}
    ReadOnlyReactiveProperty& operator=(ReadOnlyReactiveProperty&& other) noexcept {
        if (this == &other) return *this;
        _source.Dispose();
        detail::PropertyBase<T>::operator=(std::move(other));
        _source = std::exchange(other._source, {});
        return *this;
    }
    ~ReadOnlyReactiveProperty() override { _source.Dispose(); }

private:
    void Follow(const Observable<T>& source) {
        _source = source.Subscribe(detail::MakeObserver<T>(
            [core = this->_core](const T& value) { core->SetValue(value, false); },
            [core = this->_core](std::exception_ptr error) { core->OnError(std::move(error)); },
            [core = this->_core] { core->OnCompleted(); }));
    }

    Disposable _source;
};

template <typename T>
[[nodiscard]] ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty(const Observable<T>& source,
                                                                     ReactivePropertyOptions options = {}) {
    return ReadOnlyReactiveProperty<T>(source, options);
}

template <typename T>
[[nodiscard]] ReadOnlyReactiveProperty<T> ToReadOnlyReactiveProperty(const Observable<T>& source,
                                                                     std::type_identity_t<T> initialValue,
                                                                     ReactivePropertyOptions options = {}) {
    return ReadOnlyReactiveProperty<T>(source, std::move(initialValue), options);
}

}  // namespace engine::rx
