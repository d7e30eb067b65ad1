/*
 * Builds each operator on Observable::Create, directly or through another operator, so nothing
 * runs until someone subscribes; the lambda given to Create then subscribes to the source on
 * behalf of the downstream observer. Values, failures and completion pass down as plain nested
 * calls inside the publisher's own call, while the returned Disposable carries the release back
 * up. Operators that can end early or join several streams keep a shared state with a stop flag,
 * set before they release anything or signal the end. A source may emit or end inside Subscribe,
 * before its handle is stored, so that state must be ready before subscribing. The state is plain,
 * unlocked data, so the signals of one subscription must not arrive from two threads at once.
 */
#pragma once
// The operators of Observable<T>. Each keeps its per-subscription state in the observer it subscribes with,
// so one operator chain can be subscribed any number of times.

#include <cstddef>
#include <optional>
#include <stdexcept>

#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Observable.h"

namespace engine::rx {

namespace detail {

// The upstream of an operator that can end early (Take, First); held by the operator's own observer.
struct EarlyEndState {
    // Values still to be let through; the one that brings it to 0 is the last.
    int Remaining = 0;
    bool IsDone = false;
    // May be disposed before it is set, when the source delivers the last value inside Subscribe;
    // the handle is then released as soon as it is set.
    SingleAssignmentDisposable Upstream;
};

// Shared body of Take and First. With failWhenEmpty the count must be 1: only then does a
// completion that finds IsDone unset prove that no value came.
template <typename T>
Observable<T> TakeOrFirst(const Observable<T>& source, int count, bool failWhenEmpty) {
    return Observable<T>::Create([source, count, failWhenEmpty](const ObserverPtr<T>& downstream) -> Disposable {
        // The source is not subscribed at all here, so its side effects do not happen either.
        if (count <= 0) {
            downstream->OnCompleted();
            return {};
        }
        auto state = std::make_shared<EarlyEndState>();
        state->Remaining = count;
        state->Upstream.Set(source.Subscribe(MakeObserver<T>(
            [downstream, state](const T& value) {
                if (state->IsDone) return;
                // Kept in a local because downstream may cause another value to be published from
                // inside OnNext. With a count of 2, a second value nested in the handling of the
                // first is the last one and completes the stream; the outer call still sees false
                // and returns without completing again.
                const bool isLast = --state->Remaining == 0;
                // Set before the value is passed on, so that a value published from inside that
                // OnNext is dropped instead of exceeding the count.
                if (isLast) state->IsDone = true;
                downstream->OnNext(value);
                if (!isLast) return;
                downstream->OnCompleted();
                state->Upstream.Dispose();
            },
            [downstream, state](std::exception_ptr error) {
                if (state->IsDone) return;
                state->IsDone = true;
                downstream->OnError(std::move(error));
            },
            [downstream, state, failWhenEmpty] {
                // Reached with IsDone unset when the source ends short: Take(3) over two values
                // passes both and completes here.
                if (state->IsDone) return;
                state->IsDone = true;
                if (failWhenEmpty) {
                    downstream->OnError(std::make_exception_ptr(std::runtime_error("Sequence contains no elements")));
                    return;
                }
                downstream->OnCompleted();
            })));
        // The aliasing pointer points at Upstream but owns the whole state, so the handle keeps
        // the state alive without a separate allocation.
        return Disposable(std::shared_ptr<SingleAssignmentDisposable>(state, &state->Upstream));
    });
}

}  // namespace detail

template <typename T>
Observable<T> Observable<T>::Merge(std::vector<Observable> sources) {
    return Create([sources = std::move(sources)](const ObserverPtr<T>& downstream) -> Disposable {
        if (sources.empty()) {
            downstream->OnCompleted();
            return {};
        }
        struct State {
            std::size_t Running = 0;
            bool IsStopped = false;
            CompositeDisposable Subscriptions;
        };
        auto state = std::make_shared<State>();
        // Counts every source before the first is subscribed. Three sources that complete inside
        // Subscribe take it 3, 2, 1, 0 and end the merge once; counting up in the loop would end
        // it after the first.
        state->Running = sources.size();
        for (const Observable& source : sources) {
            // A source that failed inside Subscribe has already stopped the merge, so the
            // remaining ones are never subscribed.
            if (state->IsStopped) break;
            state->Subscriptions.Add(source.Subscribe(detail::MakeObserver<T>(
                [downstream, state](const T& value) {
                    if (!state->IsStopped) downstream->OnNext(value);
                },
                [downstream, state](std::exception_ptr error) {
                    if (state->IsStopped) return;
                    state->IsStopped = true;
                    // If this runs while the failing source is still inside Subscribe, its handle
                    // is not in the set yet; the later Add finds the set disposed and releases it
                    // at once.
                    state->Subscriptions.Dispose();
                    downstream->OnError(std::move(error));
                },
                [downstream, state] {
                    // Nothing is released on this path, since reaching 0 means that every source
                    // has completed by itself.
                    if (state->IsStopped || --state->Running > 0) return;
                    state->IsStopped = true;
                    downstream->OnCompleted();
                })));
        }
        return Disposable(std::shared_ptr<CompositeDisposable>(state, &state->Subscriptions));
    });
}

template <typename T>
template <typename Predicate>
Observable<T> Observable<T>::Where(Predicate predicate) const {
    // Each subscription works on its own copy of the predicate, so state the predicate holds by
    // value is not shared between subscribers.
    return Create([source = *this, predicate = std::move(predicate)](const ObserverPtr<T>& downstream) {
        return source.Subscribe(detail::MakeForwardingObserver<T>(
            downstream, [downstream, predicate](const T& value) mutable {
                if (predicate(value)) downstream->OnNext(value);
            }));
    });
}

template <typename T>
template <typename Selector>
Observable<detail::SelectResult<Selector, T>> Observable<T>::Select(Selector selector) const {
    using R = detail::SelectResult<Selector, T>;
    // The mapped value may be a temporary that lives only for the OnNext call, so a handler must
    // copy what it wants to keep.
    return Observable<R>::Create([source = *this, selector = std::move(selector)](const ObserverPtr<R>& downstream) {
        return source.Subscribe(detail::MakeForwardingObserver<T>(
            downstream, [downstream, selector](const T& value) mutable { downstream->OnNext(selector(value)); }));
    });
}

template <typename T>
Observable<T> Observable<T>::DistinctUntilChanged() const {
    return Create([source = *this](const ObserverPtr<T>& downstream) {
        return source.Subscribe(detail::MakeForwardingObserver<T>(
            downstream, [downstream, last = std::optional<T>()](const T& value) mutable {
                // Compares with the last value passed on, not with all earlier ones: 1, 1, 2, 1
                // gives 1, 2, 1. A floating-point NaN is never equal to itself, so repeated NaNs
                // all pass.
                if (last.has_value() && *last == value) return;
                // Stored before publishing, so that a value published from inside the handler is
                // compared with this one.
                last = value;
                downstream->OnNext(value);
            }));
    });
}

template <typename T>
Observable<T> Observable<T>::Skip(int count) const {
    return Create([source = *this, count](const ObserverPtr<T>& downstream) {
        return source.Subscribe(detail::MakeForwardingObserver<T>(
            downstream, [downstream, remaining = count](const T& value) mutable {
                // The count starts afresh for each subscription: Skip(2) over 5, 6, 7 passes only
                // 7. A count of 0 or less skips nothing.
                if (remaining > 0) {
                    --remaining;
                    return;
                }
                downstream->OnNext(value);
            }));
    });
}

template <typename T>
Observable<T> Observable<T>::Take(int count) const {
    return detail::TakeOrFirst(*this, count, false);
}

template <typename T>
Observable<T> Observable<T>::First() const {
    return detail::TakeOrFirst(*this, 1, true);
}

template <typename T>
Observable<T> Observable<T>::StartWith(T value) const {
    return Create([source = *this, value = std::move(value)](const ObserverPtr<T>& downstream) {
        // Sent before the source is subscribed, so it precedes even values the source emits inside
        // Subscribe, and it arrives when the source never emits.
        downstream->OnNext(value);
        return source.Subscribe(downstream);
    });
}

template <typename T>
Observable<Pair<T>> Observable<T>::Pairwise() const {
    return Observable<Pair<T>>::Create([source = *this](const ObserverPtr<Pair<T>>& downstream) {
        return source.Subscribe(detail::MakeForwardingObserver<T>(
            downstream, [downstream, previous = std::optional<T>()](const T& value) mutable {
                if (!previous.has_value()) {
                    previous = value;
                    return;
                }
                // 1, 2, 3 gives (1, 2) and (2, 3). The old value is moved out, which leaves the
                // optional engaged but its content unspecified, so it must be refilled before
                // downstream can publish again.
                Pair<T> pair{std::move(*previous), value};
                previous = value;
                downstream->OnNext(pair);
            }));
    });
}

template <typename T>
Observable<T> Observable<T>::Merge(Observable other) const {
    // This stream is subscribed first, so what it emits inside Subscribe comes before anything
    // from the other.
    return Merge(std::vector<Observable>{*this, std::move(other)});
}

template <typename T>
template <typename U, typename Selector>
Observable<detail::CombineResult<Selector, T, U>> Observable<T>::CombineLatest(Observable<U> other,
                                                                              Selector selector) const {
    using R = detail::CombineResult<Selector, T, U>;
    return Observable<R>::Create([left = *this, right = std::move(other),
                                  selector = std::move(selector)](const ObserverPtr<R>& downstream) -> Disposable {
        struct State {
            std::optional<T> Left;
            std::optional<U> Right;
            bool IsLeftDone = false;
            bool IsRightDone = false;
            bool IsStopped = false;
            CompositeDisposable Subscriptions;
        };
        auto state = std::make_shared<State>();
        // Copied into both value handlers, so each side calls its own copy of the selector, while
        // the latest values are shared through the state. Left 1, right 10, left 2 publishes
        // selector(1, 10) and then selector(2, 10).
        auto publish = [downstream, state, selector]() mutable {
            if (!state->IsStopped && state->Left.has_value() && state->Right.has_value())
                downstream->OnNext(selector(*state->Left, *state->Right));
        };
        auto fail = [downstream, state](std::exception_ptr error) {
            if (state->IsStopped) return;
            state->IsStopped = true;
            // Both sources are released before downstream hears of the failure.
            state->Subscriptions.Dispose();
            downstream->OnError(std::move(error));
        };
        // Completes when nothing more can be published: both done, or one done without a value.
        auto complete = [downstream, state] {
            if (state->IsStopped) return;
            // A side that ends after emitting does not end the stream: its last value goes on
            // being combined with new ones from the other side. One that ends empty can never form
            // a pair, so the other side is released.
            const bool leftEnds = state->IsLeftDone && !state->Left.has_value();
            const bool rightEnds = state->IsRightDone && !state->Right.has_value();
            if (!(state->IsLeftDone && state->IsRightDone) && !leftEnds && !rightEnds) return;
            state->IsStopped = true;
            state->Subscriptions.Dispose();
            downstream->OnCompleted();
        };
        state->Subscriptions.Add(left.Subscribe(detail::MakeObserver<T>(
            [state, publish](const T& value) mutable {
                state->Left = value;
                publish();
            },
            fail,
            [state, complete] {
                state->IsLeftDone = true;
                complete();
            })));
        // Subscribed even when the left side has already stopped the stream inside its own
        // Subscribe; Add then releases the handle at once, and IsStopped holds back whatever was
        // emitted meanwhile.
        state->Subscriptions.Add(right.Subscribe(detail::MakeObserver<U>(
            [state, publish](const U& value) mutable {
                state->Right = value;
                publish();
            },
            fail,
            [state, complete] {
                state->IsRightDone = true;
                complete();
            })));
        return Disposable(std::shared_ptr<CompositeDisposable>(state, &state->Subscriptions));
    });
}

template <typename T>
Observable<T> Observable<T>::AsObservable() const {
    return Create([source = *this](const ObserverPtr<T>& downstream) { return source.Subscribe(downstream); });
}

template <typename T>
Observable<Unit> Observable<T>::AsUnitObservable() const {
    return Select([](const T&) { return Unit{}; });
}

template <typename T>
template <typename Action>
Observable<T> Observable<T>::DoOnNext(Action action) const {
    // The action runs before downstream sees the value; if it throws, the exception goes to the
    // publisher and that value is not passed on.
    return Create([source = *this, action = std::move(action)](const ObserverPtr<T>& downstream) {
        return source.Subscribe(
            detail::MakeForwardingObserver<T>(downstream, [downstream, action](const T& value) mutable {
                action(value);
                downstream->OnNext(value);
            }));
    });
}

template <typename T>
Observable<T> Observable<T>::Finally(std::function<void()> action) const {
    return Create([source = *this, action = std::move(action)](const ObserverPtr<T>& downstream) {
        // One release shared by the three ways a subscription can end, so the action runs once.
        const Disposable finalAction = Disposable::Create(action);
        const Disposable upstream = source.Subscribe(detail::MakeObserver<T>(
            [downstream](const T& value) { downstream->OnNext(value); },
            [downstream, finalAction](std::exception_ptr error) {
                // Downstream may throw, for example a subscriber without a failure handler
                // rethrows the error. The action must still run, after downstream and before the
                // exception travels on to the publisher.
                try {
                    downstream->OnError(std::move(error));
                } catch (...) {
                    finalAction.Dispose();
                    throw;
                }
                finalAction.Dispose();
            },
            [downstream, finalAction] {
                try {
                    downstream->OnCompleted();
                } catch (...) {
                    finalAction.Dispose();
                    throw;
                }
                // Does nothing when downstream has already released the subscription from inside
                // OnCompleted, since that release ran the action.
                finalAction.Dispose();
            }));
        // Released in this order, so the source is let go before the action runs. After a
        // completion or failure the action has already run, and disposing it again has no effect.
        return std::make_shared<CompositeDisposable>(std::initializer_list<Disposable>{upstream, finalAction});
    });
}

}  // namespace engine::rx
