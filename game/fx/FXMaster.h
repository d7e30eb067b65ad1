#pragma once
// The scene's particle effects, played from pools made at scene start so that playing one creates
// nothing: one pool per effect type, either a fixed ring reused in turn (Recycle, cutting short its
// oldest effect) or a list of free objects that grows by one when none is free (Expand). Effects are
// asked for by type through the static calls; FXMasterEffects hands the same calls to code that takes
// an IPooledEffects.
//
// The pools come from the scene (set `pools` before the object wakes) or from the JSON text asset
// "ScriptableObjects/FX Pools":
//
//   {"pools": [{"Name": "Smoke puff", "fXType": "SmokePuff", "prefab": "FX_SmokePuff", "poolSize": 10,
//               "behaviourType": "Recycle", "followsTarget": false, "duration": 1.0, "loop": false}, ...]}
//
// where each template is an effect object named `prefab` with a particle system of that duration.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/render/Material.h"
#include "game/units/PooledEffects.h"

namespace engine {
class ParticleSystem;
}

class FxTransformFollow;
class PFXLink;

struct FXPoolObject {
    engine::Handle<engine::GameObject> gameObj;
    bool isPFX = false;
    engine::Handle<engine::ParticleSystem> pfx;
    engine::Handle<PFXLink> pfxLink;
    engine::Handle<FxTransformFollow> fxTransformFollow;

    // trans: the object's transform; null once the object is gone.
    [[nodiscard]] engine::Transform* Trans() const;
};

struct FXPool {
    std::string Name;
    FXTypes fXType = FXTypes::None;
    std::optional<engine::Prefab> prefab;  // none: the pool is skipped
    int poolSize = 10;
    PoolBehaviourType behaviourType = PoolBehaviourType::Recycle;
    int currentIndex = 0;
    std::vector<std::shared_ptr<FXPoolObject>> objects;  // creation order
    std::unordered_map<const engine::GameObject*, std::shared_ptr<FXPoolObject>> objectsDict;
    std::vector<std::shared_ptr<FXPoolObject>> availableObjects;  // free objects of an Expand pool
    bool followsTarget = false;  // not consulted by the pool
};

class FXMaster final : public engine::Component {
public:
    static constexpr std::string_view PoolsPath = "ScriptableObjects/FX Pools";

    FXMaster() { SkipFrameCallbacks(); }

    std::vector<FXPool> pools;

    [[nodiscard]] static FXMaster* Instance() { return _instance.Get(); }

    // The activated effect object, placed at the position (or on the target): none when the type has
    // no pool or there is no effect pool. With attachToTransform and a target the object becomes the
    // target's child; otherwise it stays under the pool and follows the target (when given).
    static engine::GameObject* EmitFX(FXTypes fxType, engine::Vector3 position,
                                      engine::Transform* followTarget = nullptr,
                                      std::optional<engine::Quaternion> rotation = std::nullopt,
                                      std::shared_ptr<engine::Material> overrideMaterial = nullptr,
                                      bool attachToTransform = false);
    // Hands an object back: under the pool again and free to be chosen. It stays active until chosen.
    // Freeing an object that is already free changes nothing.
    static void FreeFXInstance(FXTypes fxType, engine::GameObject* instance);
    // The same without moving the object back under the pool.
    static void ToggleFXInstance(FXTypes fxType, engine::GameObject* instance);
    // Recycle for a type without a pool, or without an effect pool.
    [[nodiscard]] static PoolBehaviourType GetPoolBehaviourType(FXTypes fxType);

    // The pools of the text asset; none after an error line.
    [[nodiscard]] static std::optional<std::vector<FXPool>> LoadPools(std::string_view path = PoolsPath);
    // The pool of the type in this effect pool, or null.
    [[nodiscard]] const FXPool* PoolOf(FXTypes fxType) const;

    void Awake() override;
    void OnDestroy() override;

private:
    static FXPool* RegisteredPool(FXTypes fxType);
    static void HandBack(FXTypes fxType, engine::GameObject* instance, bool reparent);
    std::shared_ptr<FXPoolObject> MakeObject(FXPool& pool);
    static std::shared_ptr<FXPoolObject> ChooseExpand(FXMaster& master, FXPool& pool);
    static std::shared_ptr<FXPoolObject> ChooseRecycle(FXMaster& master, FXPool& pool);

    static inline engine::Handle<FXMaster> _instance;
    static inline std::unordered_map<FXTypes, int> _fxDict;  // type to pool index of the registered instance
};

// The effect pool as an IPooledEffects, for units and others that are handed one.
class FXMasterEffects final : public IPooledEffects {
public:
    engine::GameObject* EmitFX(FXTypes fxType, engine::Vector3 position, engine::Transform* followTarget = nullptr,
                               bool attachToTransform = false) override {
        return FXMaster::EmitFX(fxType, position, followTarget, std::nullopt, nullptr, attachToTransform);
    }
    void FreeFXInstance(FXTypes fxType, engine::GameObject* instance) override {
        FXMaster::FreeFXInstance(fxType, instance);
    }
    [[nodiscard]] PoolBehaviourType GetPoolBehaviourType(FXTypes fxType) const override {
        return FXMaster::GetPoolBehaviourType(fxType);
    }
};
