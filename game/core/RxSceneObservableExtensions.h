#pragma once
// Mappings between scene objects and their components in observable streams, and a disposable that
// destroys a scene object when released.

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/core/reactive/Disposable.h"
#include "engine/core/reactive/Observable.h"

namespace RxSceneObservableExtensions {

// Each component to the scene object it is on (null for a destroyed component).
template <typename T>
[[nodiscard]] engine::rx::Observable<engine::Handle<engine::GameObject>> SelectSceneObject(
    const engine::rx::Observable<engine::Handle<T>>& source) {
    return source.Select([](const engine::Handle<T>& component) -> engine::Handle<engine::GameObject> {
        T* c = component.Get();
        return c != nullptr ? &c->GetGameObject() : nullptr;
    });
}

// Each scene object to its component of the type (null when it has none).
template <typename TComponent>
[[nodiscard]] engine::rx::Observable<engine::Handle<TComponent>> SelectComponent(
    const engine::rx::Observable<engine::Handle<engine::GameObject>>& source) {
    return source.Select([](const engine::Handle<engine::GameObject>& object) -> engine::Handle<TComponent> {
        engine::GameObject* o = object.Get();
        return o != nullptr ? o->GetComponent<TComponent>() : nullptr;
    });
}

// Each scene object to the first component of the type on it or below it.
template <typename TResult>
[[nodiscard]] engine::rx::Observable<engine::Handle<TResult>> SelectComponentInChildren(
    const engine::rx::Observable<engine::Handle<engine::GameObject>>& source, bool includeInactive) {
    return source.Select([includeInactive](const engine::Handle<engine::GameObject>& object) -> engine::Handle<TResult> {
        engine::GameObject* o = object.Get();
        return o != nullptr ? o->GetComponentInChildren<TResult>(includeInactive) : nullptr;
    });
}

}  // namespace RxSceneObservableExtensions

namespace RxDisposableObjectExtensions {

// Releasing it destroys the object when it still exists.
[[nodiscard]] inline engine::rx::Disposable CreateDestroyDisposable(engine::GameObject* object) {
    engine::Handle<engine::GameObject> handle(object);
    return engine::rx::Disposable::Create([handle] {
        if (engine::GameObject* o = handle.Get(); o != nullptr && !o->IsPendingDestroy()) engine::World::Destroy(o);
    });
}

}  // namespace RxDisposableObjectExtensions
