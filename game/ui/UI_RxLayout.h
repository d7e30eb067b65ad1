#pragma once
// A layout container that mirrors a reactive collection of view models into views under its root: one
// view per item, made by the caller's producer (which may make none for an item), kept in the items'
// order and handed to the caller's disposer when its item leaves, on a reset and when the binding ends.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/reactive/Disposable.h"
#include "engine/core/reactive/ReactiveCollection.h"
#include "game/core/RxCollectionsOneWayBindingExtensions.h"

class UI_RxLayout final : public engine::Component {
public:
    UI_RxLayout() { SkipFrameCallbacks(); }

    // Where the views go: this object when unset.
    engine::Handle<engine::GameObject> _root;

    [[nodiscard]] engine::Transform& Root() const {
        engine::GameObject* root = _root.Get();
        return root != nullptr ? root->GetTransform() : GetTransform();
    }

    // Releasing the returned subscription ends the binding and disposes every view left.
    template <typename TViewModel, typename TView>
    [[nodiscard]] engine::rx::Disposable BindTo(const engine::rx::IReadOnlyReactiveCollection<TViewModel>& source,
                                                std::function<TView*(const TViewModel&, engine::Transform&)> produceItem,
                                                std::function<void(TView*)> disposeItem) {
        // Kept by the binding and by the layout, so the views' list outlives whichever goes last.
        auto views = std::make_shared<std::vector<engine::Handle<TView>>>();
        _bindingState = views;
        engine::Handle<UI_RxLayout> self(this);
        engine::rx::Disposable binding = RxCollectionsOneWayBindingExtensions::BindAddAndRemoveToRxCollection(
            *views, source,
            [self, produceItem](const TViewModel& item) -> engine::Handle<TView> {
                UI_RxLayout* layout = self.Get();
                return layout != nullptr ? produceItem(item, layout->Root()) : nullptr;
            },
            [disposeItem](const engine::Handle<TView>& view) {
                if (TView* v = view.Get()) disposeItem(v);
            });
        return engine::rx::Disposable::Create([views, binding] { binding.Dispose(); });
    }

    [[nodiscard]] int ViewCount() const;

private:
    std::shared_ptr<void> _bindingState;
};
