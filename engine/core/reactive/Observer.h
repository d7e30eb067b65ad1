#pragma once
// Observers: what a stream delivers its values, its failure and its completion to. After a failure or a
// completion a stream delivers nothing more.

#include <exception>
#include <memory>
#include <utility>

namespace engine::rx {

template <typename T>
class IObserver {
public:
    virtual ~IObserver() = default;
    virtual void OnNext(const T& value) = 0;
    virtual void OnError(std::exception_ptr error) = 0;
    virtual void OnCompleted() = 0;
};

template <typename T>
using ObserverPtr = std::shared_ptr<IObserver<T>>;

namespace detail {

// An observer made of three callables; the building block of the operators.
template <typename T, typename OnNextF, typename OnErrorF, typename OnCompletedF>
class LambdaObserver final : public IObserver<T> {
public:
    LambdaObserver(OnNextF onNext, OnErrorF onError, OnCompletedF onCompleted)
        : _onNext(std::move(onNext)), _onError(std::move(onError)), _onCompleted(std::move(onCompleted)) {}

    void OnNext(const T& value) override { _onNext(value); }
    void OnError(std::exception_ptr error) override { _onError(std::move(error)); }
    void OnCompleted() override { _onCompleted(); }

private:
    OnNextF _onNext;
    OnErrorF _onError;
    OnCompletedF _onCompleted;
};

template <typename T, typename OnNextF, typename OnErrorF, typename OnCompletedF>
ObserverPtr<T> MakeObserver(OnNextF onNext, OnErrorF onError, OnCompletedF onCompleted) {
    return std::make_shared<LambdaObserver<T, OnNextF, OnErrorF, OnCompletedF>>(
        std::move(onNext), std::move(onError), std::move(onCompleted));
}

// An observer of T whose failure and completion pass straight on to `downstream`.
template <typename T, typename U, typename OnNextF>
ObserverPtr<T> MakeForwardingObserver(const ObserverPtr<U>& downstream, OnNextF onNext) {
    return MakeObserver<T>(
        std::move(onNext), [downstream](std::exception_ptr error) { downstream->OnError(std::move(error)); },
        [downstream] { downstream->OnCompleted(); });
}

}  // namespace detail

}  // namespace engine::rx
