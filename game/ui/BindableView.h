#pragma once
// Base of a screen element bound to one view model: each BindTo ends the previous binding's
// subscriptions and lets the element subscribe afresh; the last binding ends with the element.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Disposable.h"
#include "engine/core/reactive/Observable.h"
#include "engine/core/reactive/ReactiveProperty.h"

namespace UI::Core {

template <typename T>
class BindableView : public engine::Component {
public:
    BindableView() : _disposables(std::make_shared<engine::rx::CompositeDisposable>()) { SkipFrameCallbacks(); }

    [[nodiscard]] const std::shared_ptr<T>& ViewModel() const { return _viewModel.Value(); }

    // Ends the previous binding, sets the view model (observers hear it only when it changed) and lets
    // OnBind subscribe into the new set, which is returned: disposing it ends the binding early.
    std::shared_ptr<engine::rx::CompositeDisposable> BindTo(std::shared_ptr<T> viewModel) {
        _disposables->Dispose();
        _disposables = std::make_shared<engine::rx::CompositeDisposable>();
        _viewModel.SetValue(std::move(viewModel));
        OnBind(*_disposables);
        return _disposables;
    }

    // The view models as they are bound; with includeCurrent the current one first.
    [[nodiscard]] engine::rx::Observable<std::shared_ptr<T>> ObserveViewModel(bool includeCurrent) const {
        return includeCurrent ? _viewModel.AsObservable() : _viewModel.ObserveChanges();
    }

    void OnDestroy() override { _disposables->Dispose(); }

protected:
    virtual void OnBind(engine::rx::CompositeDisposable& disposables) = 0;

private:
    std::shared_ptr<engine::rx::CompositeDisposable> _disposables;
    engine::rx::ReactiveProperty<std::shared_ptr<T>> _viewModel{std::shared_ptr<T>{}};
};

}  // namespace UI::Core
