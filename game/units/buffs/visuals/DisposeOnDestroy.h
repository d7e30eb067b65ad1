#pragma once
// Releases what is added to it when its object is destroyed: subscriptions that last as long as one
// scene object (a unit's mesh and the buff views attached to it).

#include "engine/core/Component.h"
#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/reactive/Disposable.h"

namespace engine {
class GameObject;
}

class DisposeOnDestroy final : public engine::Component {
public:
    DisposeOnDestroy() { SkipFrameCallbacks(); }

    void Add(engine::rx::Disposable disposable) { _disposables.Add(std::move(disposable)); }
    void OnDestroy() override { _disposables.Dispose(); }

    // The object's own, added on first use.
    [[nodiscard]] static DisposeOnDestroy& Of(engine::GameObject& object);

private:
    engine::rx::CompositeDisposable _disposables;
};
