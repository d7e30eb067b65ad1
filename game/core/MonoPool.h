#pragma once
// List pools of scene components: handing an item out switches its object on, taking it back
// switches it off, and a reset with destruction destroys the objects.

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/ObjectPool.h"
#include "game/core/OrvelUtils_Scene.h"

namespace TarnWick {

template <typename U>
using MonoPool = ObjectPool<engine::Handle<U>>;

// A pool with the given creator and the scene-object handlers.
template <typename U>
std::unique_ptr<MonoPool<U>> CreateMonoPool(typename MonoPool<U>::Creator _onCreate, int _poolLimit = -1) {
    using H = engine::Handle<U>;
    return std::make_unique<MonoPool<U>>(
        std::move(_onCreate),
        [](const H& item) {
            if (U* u = item.Get()) u->GetGameObject().SetActive(true);
        },
        [](const H& item) {
            if (U* u = item.Get()) u->GetGameObject().SetActive(false);
        },
        [](const H& item) {
            if (U* u = item.Get()) engine::World::Destroy(&u->GetGameObject());
        },
        _poolLimit);
}

// A pool whose items are copies of the template, made as children of `_parent` with their
// placement reset.
template <typename U>
std::unique_ptr<MonoPool<U>> CreateMonoPool(engine::Prefab _template, engine::GameObject* _parent,
                                            int _poolLimit = -1) {
    engine::Handle<engine::GameObject> parent(_parent);
    return CreateMonoPool<U>(
        [templ = std::move(_template), parent]() -> engine::Handle<U> {
            engine::World* world = engine::World::Current();
            if (world == nullptr) return {};
            engine::GameObject* copy = world->Instantiate(templ, parent.Get());
            U* component = copy != nullptr ? copy->GetComponent<U>() : nullptr;
            if (component != nullptr) OrvelUtils::Reset(component->GetTransform());
            return component;
        },
        _poolLimit);
}

}  // namespace TarnWick
