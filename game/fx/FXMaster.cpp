/*
 * Builds a set of inactive effect objects per type on Awake, then serves static play requests from
 * them. A request goes through the registered instance and the static type-to-index table to a
 * pool, picks an object by the pool's behaviour, places it and switches it on. Expand objects
 * leave the free list when chosen and come back through HandBack, so a caller that never frees
 * them makes the pool grow; Recycle objects are reused in turn whether freed or not. With no
 * registered instance, requests yield null.
 */
#include "game/fx/FXMaster.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/core/render/ParticleSystem.h"
#include "game/core/Logger.h"
#include "game/fx/FxTransformFollow.h"
#include "game/ui/PFXLink.h"

engine::Transform* FXPoolObject::Trans() const {
    engine::GameObject* object = gameObj.Get();
    return object != nullptr ? &object->GetTransform() : nullptr;
}

// ---------------------------------------------------------------- scene start

void FXMaster::Awake() {
    const bool registered = _instance.Get() == nullptr;
    if (registered) {
        _instance = this;
        _fxDict.clear();
    } else {
        Logger::DebugLogError(*this, "Singleton instance already exists!");
    }
    for (std::size_t index = 0; index < pools.size(); ++index) {
        FXPool& pool = pools[index];
        const std::string type(engine::EnumName(pool.fXType));
        if (!pool.prefab) {
            Logger::DebugLogError(*this, fmt::format("The effect pool of {} has no template; it is left out.", type));
            continue;
        }
        // Only the registered pool answers play requests, so only its pools go in the lookup.
        if (registered && _fxDict.count(pool.fXType) > 0) {
            Logger::DebugLogError(*this, fmt::format("A second effect pool of {} is left out.", type));
            continue;
        }
        pool.objects.clear();
        pool.objectsDict.clear();
        pool.availableObjects.clear();
        pool.currentIndex = 0;
        for (int i = 0; i < pool.poolSize; ++i) MakeObject(pool);
        if (registered) _fxDict[pool.fXType] = static_cast<int>(index);
    }
}

void FXMaster::OnDestroy() {
    // Only the registered instance clears the shared state; the end of a duplicate must leave the
    // first one's table working.
    if (_instance.Get() != this) return;
    _instance.Reset();
    _fxDict.clear();
}

// Enters the new object in all three collections, even when the caller is about to use it at once.
// Returns null, with the pool unchanged, when nothing could be instantiated.
std::shared_ptr<FXPoolObject> FXMaster::MakeObject(FXPool& pool) {
    const engine::Prefab& source = *pool.prefab;
    // Built inactive, so it neither plays nor wakes until it is emitted.
    const engine::Prefab inactive{source.name, [&source](engine::GameObject& root) {
                                      if (source.build) source.build(root);
                                      root.SetActive(false);
                                  }};
    engine::GameObject* made = GetWorld().Instantiate(inactive, &GetGameObject());
    if (made == nullptr) return nullptr;
    made->SetActive(false);
    auto object = std::make_shared<FXPoolObject>();
    object->gameObj = made;
    object->pfx = made->GetComponent<engine::ParticleSystem>();
    object->isPFX = object->pfx.Get() != nullptr;
    object->pfxLink = made->GetComponent<PFXLink>();
    // The follower is added here, so templates need not carry one.
    object->fxTransformFollow = made->AddComponent<FxTransformFollow>();
    pool.objects.push_back(object);
    pool.objectsDict[made] = object;
    pool.availableObjects.push_back(object);
    return object;
}

// ---------------------------------------------------------------- playing

FXPool* FXMaster::RegisteredPool(FXTypes fxType) {
    FXMaster* master = _instance.Get();
    if (master == nullptr) return nullptr;
    auto it = _fxDict.find(fxType);
    // The table is static while `pools` is a public member that can change after Awake, so the
    // index is checked against the present size.
    if (it == _fxDict.end() || it->second < 0 || it->second >= static_cast<int>(master->pools.size())) return nullptr;
    return &master->pools[static_cast<std::size_t>(it->second)];
}

// Takes free objects from the front, so the one freed longest ago goes first, and drops entries
// whose object is gone. With a poolSize of 2 and both objects out, a third request makes a new one
// and the pool then owns three.
std::shared_ptr<FXPoolObject> FXMaster::ChooseExpand(FXMaster& master, FXPool& pool) {
    while (!pool.availableObjects.empty()) {
        std::shared_ptr<FXPoolObject> front = pool.availableObjects.front();
        pool.availableObjects.erase(pool.availableObjects.begin());
        if (front->gameObj.Get() != nullptr) return front;
    }
    std::shared_ptr<FXPoolObject> made = master.MakeObject(pool);
    // MakeObject has just listed it as free; left there, it would be handed out again while this
    // caller still uses it.
    if (made) pool.availableObjects.erase(std::find(pool.availableObjects.begin(), pool.availableObjects.end(), made));
    return made;
}

std::shared_ptr<FXPoolObject> FXMaster::ChooseRecycle(FXMaster& master, FXPool& pool) {
    if (pool.objects.empty()) return master.MakeObject(pool);
    // The index moves before the pick, so a fresh pool of three gives objects 1, 2, 0, 1 and so
    // on.
    pool.currentIndex = pool.currentIndex + 1 >= static_cast<int>(pool.objects.size()) ? 0 : pool.currentIndex + 1;
    const auto at = pool.objects.begin() + pool.currentIndex;
    if ((*at)->gameObj.Get() != nullptr) return *at;
    // The handle is dead and can no longer supply the key, so the entry is found by its value.
    // Both this and the next removal read through `at`, so they must come before the erase that
    // invalidates it.
    std::erase_if(pool.objectsDict, [&](const auto& entry) { return entry.second == *at; });
    std::erase(pool.availableObjects, *at);
    pool.objects.erase(at);
    return master.MakeObject(pool);
}

engine::GameObject* FXMaster::EmitFX(FXTypes fxType, engine::Vector3 position, engine::Transform* followTarget,
                                     std::optional<engine::Quaternion> rotation,
                                     std::shared_ptr<engine::Material> overrideMaterial, bool attachToTransform) {
    FXPool* pool = RegisteredPool(fxType);
    FXMaster* master = _instance.Get();
    if (pool == nullptr || master == nullptr) return nullptr;

    std::shared_ptr<FXPoolObject> chosen;
    switch (pool->behaviourType) {
        case PoolBehaviourType::Expand: chosen = ChooseExpand(*master, *pool); break;
        case PoolBehaviourType::Recycle: chosen = ChooseRecycle(*master, *pool); break;
        default: return nullptr;
    }
    engine::GameObject* object = chosen ? chosen->gameObj.Get() : nullptr;
    if (object == nullptr) return nullptr;

    // A recycled or freed object may still be active; switching it off here and on at the end
    // restarts it after it has been placed.
    object->SetActive(false);
    engine::Transform& transform = object->GetTransform();
    transform.SetPosition(position);
    if (rotation) transform.SetRotation(*rotation);

    engine::Transform* follow = followTarget;
    if (attachToTransform && followTarget != nullptr) {
        transform.SetParent(followTarget);
        // A child already moves with its parent. The null also clears a target left in the
        // follower by an earlier use.
        follow = nullptr;
    } else {
        transform.SetParent(&master->GetTransform());
    }
    if (FxTransformFollow* follower = chosen->fxTransformFollow.Get()) {
        follower->SetTarget(follow);
        // Takes the target's pose before the object is shown, replacing the position and rotation
        // set above; without a target those stand.
        follower->Follow();
    }
    if (overrideMaterial) {
        if (PFXLink* link = chosen->pfxLink.Get()) link->SetMaterial(std::move(overrideMaterial));
    }
    object->SetActive(true);
    return object;
}

void FXMaster::HandBack(FXTypes fxType, engine::GameObject* instance, bool reparent) {
    FXPool* pool = RegisteredPool(fxType);
    if (pool == nullptr || instance == nullptr) return;
    if (reparent) instance->GetTransform().SetParent(&_instance->GetTransform());
    auto it = pool->objectsDict.find(instance);
    // The key is a bare address that can outlast its object, so the entry counts only if its
    // handle still leads to this instance.
    if (it == pool->objectsDict.end() || it->second->gameObj.Get() != instance) return;
    // Listed once only: a second free of the same object would hand it to two callers later.
    if (std::find(pool->availableObjects.begin(), pool->availableObjects.end(), it->second) !=
        pool->availableObjects.end()) {
        return;
    }
    // Being chosen does not take a Recycle object off this list, so for those pools the check
    // above returns first.
    pool->availableObjects.push_back(it->second);
}

void FXMaster::FreeFXInstance(FXTypes fxType, engine::GameObject* instance) { HandBack(fxType, instance, true); }

void FXMaster::ToggleFXInstance(FXTypes fxType, engine::GameObject* instance) { HandBack(fxType, instance, false); }

PoolBehaviourType FXMaster::GetPoolBehaviourType(FXTypes fxType) {
    const FXPool* pool = RegisteredPool(fxType);
    return pool != nullptr ? pool->behaviourType : PoolBehaviourType::Recycle;
}

// Searches this instance's own list rather than the shared table, so it also finds pools that
// Awake left out, such as one without a template.
const FXPool* FXMaster::PoolOf(FXTypes fxType) const {
    for (const FXPool& pool : pools) {
        if (pool.fXType == fxType) return &pool;
    }
    return nullptr;
}
