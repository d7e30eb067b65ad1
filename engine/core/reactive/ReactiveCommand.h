#pragma once
// ReactiveCommand<T>: an action a view executes and its view model subscribes to, with a reactive flag that
// says whether it can be executed now.

#include <concepts>
#include <utility>

#include "engine/core/reactive/Observable.h"
#include "engine/core/reactive/ReactiveProperty.h"
#include "engine/core/reactive/Subject.h"
#include "engine/core/reactive/Unit.h"

namespace engine::rx {

template <typename T = Unit>
class ReactiveCommand final {
public:
    // Always executable.
    ReactiveCommand() : ReactiveCommand(Observable<bool>::Never(), true) {}
    // Executable while the latest value of `canExecuteSource` (before the first one, `initialCanExecute`) is true.
    explicit ReactiveCommand(const Observable<bool>& canExecuteSource, bool initialCanExecute = true)
        : _canExecute(canExecuteSource, initialCanExecute) {}

    // Publishes `parameter` to the subscribers; false, and nothing published, when the command cannot execute.
    bool Execute(const T& parameter) {
        if (!_canExecute.Value()) return false;
        _executed.OnNext(parameter);
        return true;
    }
    bool Execute()
        requires std::same_as<T, Unit>
    {
        return Execute(Unit{});
    }

    [[nodiscard]] const IReadOnlyReactiveProperty<bool>& CanExecute() const { return _canExecute; }
    [[nodiscard]] Observable<T> AsObservable() const { return _executed.AsObservable(); }
    [[nodiscard]] Disposable Subscribe(typename Observable<T>::OnNextFn onNext) const {
        return _executed.Subscribe(std::move(onNext));
    }

private:
    ReadOnlyReactiveProperty<bool> _canExecute;
    Subject<T> _executed;
};

}  // namespace engine::rx
