/*
 * Serves effect objects from one pool per kind and logs the calls for later counting. A recycling
 * kind walks round a ring of at most RingSize objects, while an expanding kind draws on the free
 * list that FreeFXInstance refills. Freeing an object of a recycling kind therefore does not
 * change which object EmitFX picks next.
 */
#include "game/units/PooledEffects.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"

engine::GameObject* RecordingPooledEffects::EmitFX(FXTypes fxType, engine::Vector3 position,
                                                   engine::Transform* followTarget, bool attachToTransform) {
    if (fxType == FXTypes::None) return nullptr;
    _calls.push_back({"Emit", fxType, position});
    Pool& pool = _pools[fxType];
    engine::GameObject* chosen = nullptr;
    if (GetPoolBehaviourType(fxType) == PoolBehaviourType::Expand) {
        // Entries whose object no longer exists are dropped until a live one turns up.
        while (chosen == nullptr && !pool.available.empty()) {
            chosen = pool.available.front().Get();
            pool.available.erase(pool.available.begin());
        }
        if (chosen == nullptr) chosen = MakeObject(fxType, pool);
    } else if (static_cast<int>(pool.objects.size()) < RingSize) {
        chosen = MakeObject(fxType, pool);
    } else {
        // MakeObject left next on the newest object, so stepping first reaches the oldest: after
        // four emits next is 3, and the fifth takes (3 + 1) % 4 = 0.
        pool.next = (pool.next + 1) % RingSize;
        chosen = pool.objects[static_cast<std::size_t>(pool.next)].Get();
        // A lost object is replaced in its own slot; MakeObject would append and push the ring
        // past RingSize.
        if (chosen == nullptr) {
            chosen = _world->CreateGameObject(std::string("FX ") + std::string(engine::EnumName(fxType)));
            pool.objects[static_cast<std::size_t>(pool.next)] = chosen;
        }
    }
    // Switched off and on again below, so that an object still playing its last effect gets a
    // fresh activation.
    chosen->SetActive(false);
    if (attachToTransform && followTarget != nullptr) {
        chosen->GetTransform().SetParent(followTarget, false);
        chosen->GetTransform().localPosition = engine::Vector3::Zero();
    } else {
        chosen->GetTransform().SetParent(nullptr);
    }
    // Set after the parenting, so the requested point replaces the local zero. A followTarget
    // without attachToTransform has no influence here.
    chosen->GetTransform().SetPosition(position);
    chosen->SetActive(true);
    return chosen;
}

void RecordingPooledEffects::FreeFXInstance(FXTypes fxType, engine::GameObject* instance) {
    // Logged before the null check, so freeing nothing still leaves a "Free" call.
    _calls.push_back({"Free", fxType, {}});
    if (instance == nullptr) return;
    instance->GetTransform().SetParent(nullptr);
    // Listed once: freeing an object already free must not let two callers get it later.
    std::vector<engine::Handle<engine::GameObject>>& available = _pools[fxType].available;
    if (std::find(available.begin(), available.end(), engine::Handle<engine::GameObject>(instance)) != available.end()) {
        return;
    }
    available.emplace_back(instance);
}

PoolBehaviourType RecordingPooledEffects::GetPoolBehaviourType(FXTypes fxType) const {
    auto it = _behaviours.find(fxType);
    return it != _behaviours.end() ? it->second : PoolBehaviourType::Recycle;
}

int RecordingPooledEffects::EmitCount(FXTypes fxType) const {
    return static_cast<int>(
        std::count_if(_calls.begin(), _calls.end(), [&](const Call& c) { return c.kind == "Emit" && c.type == fxType; }));
}

int RecordingPooledEffects::ObjectCount(FXTypes fxType) const {
    auto it = _pools.find(fxType);
    return it != _pools.end() ? static_cast<int>(it->second.objects.size()) : 0;
}

engine::GameObject* RecordingPooledEffects::MakeObject(FXTypes fxType, Pool& pool) {
    engine::GameObject* made = _world->CreateGameObject(std::string("FX ") + std::string(engine::EnumName(fxType)));
    pool.objects.emplace_back(made);
    if (GetPoolBehaviourType(fxType) == PoolBehaviourType::Recycle) pool.next = static_cast<int>(pool.objects.size()) - 1;
    return made;
}
