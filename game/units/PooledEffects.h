#pragma once
// Pooled particle effects as units play them: an effect kind is emitted at a point (following or
// parented to a transform) and handed back when done. FXMasterEffects (game/fx/FXMaster.h) hands the
// calls to the scene's effect pool; RecordingPooledEffects stands in for tests with small object pools
// and a list of the calls.

#include <map>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
class Transform;
class World;
}  // namespace engine

#define THORNVALE_FX_TYPES(X)                                                                                      \
    X(None, 0) X(SmokePuff, 1) X(AnimalDeathSmall, 2) X(AnimalDropSmall, 3) X(AnimalTrailSmall, 4)               \
    X(AnimalAttackSmall, 5) X(AnimalMergeCommon, 6) X(AnimalDeathMedium, 7) X(AnimalDropMedium, 8)                \
    X(AnimalTrailMedium, 9) X(AnimalAttackMedium, 10) X(AnimalMergeEpic, 11) X(AnimalDeathLarge, 12)              \
    X(AnimalDropLarge, 13) X(AnimalTrailLarge, 14) X(AnimalAttackLarge, 15) X(AnimalMergeLegendary, 16)           \
    X(ToxicCloudSmall, 17) X(BarrelBurstMedium, 18) X(EnemyDeathSmall, 19) X(EnemyDeathMedium, 20)                \
    X(EnemyDeathLarge, 21) X(NutImpactSmall, 22) X(HankeyImpactSmall, 23) X(MenuCoinDeath, 24) X(StunBurst, 25)   \
    X(BambooImpactSmall, 26) X(SpitImpactSmall, 27) X(BossCoinDrop, 28) X(PoisonPoolSmall, 29)                    \
    X(PoisonImpactSmall, 30) X(FoodHealBurst, 31) X(AnimalFoodHeal, 32) X(WaterImpactSmall, 33) X(StunSmall, 34)  \
    X(StunMedium, 35) X(StunLarge, 36) X(TauntMedium, 37) X(CharmMedium, 38) X(PoisonMedium, 39) X(BorkSmall, 40) \
    X(BorkMedium, 41) X(BorkLarge, 42) X(SlowSmall, 43) X(SlowMedium, 44) X(SlowLarge, 45)                        \
    X(HelicopterTarget, 46) X(ArrowCommand, 47) X(DeathKnell, 48) X(AncientStench, 49) X(Shout, 50)               \
    X(Barrage, 51) X(FtueExplosion, 52) X(FtueExplosionSmall, 53)
THORNVALE_ENUM(FXTypes, int, THORNVALE_FX_TYPES)

// Recycle: a fixed ring reused in turn; Expand: free objects handed out, the pool grows when none is free.
#define THORNVALE_POOL_BEHAVIOUR_TYPES(X) X(Recycle, 0) X(Expand, 1)
THORNVALE_ENUM(PoolBehaviourType, int, THORNVALE_POOL_BEHAVIOUR_TYPES)

class IPooledEffects {
public:
    virtual ~IPooledEffects() = default;
    // The activated effect object, or null when the kind has no pool.
    virtual engine::GameObject* EmitFX(FXTypes fxType, engine::Vector3 position, engine::Transform* followTarget = nullptr,
                                       bool attachToTransform = false) = 0;
    // Hands an object back (it stays active until chosen again); an object already free stays listed once.
    virtual void FreeFXInstance(FXTypes fxType, engine::GameObject* instance) = 0;
    // Recycle for a kind without a pool.
    [[nodiscard]] virtual PoolBehaviourType GetPoolBehaviourType(FXTypes fxType) const = 0;
};

class RecordingPooledEffects final : public IPooledEffects {
public:
    struct Call {
        std::string kind;  // "Emit" or "Free"
        FXTypes type = FXTypes::None;
        engine::Vector3 position{};
    };

    explicit RecordingPooledEffects(engine::World& world) : _world(&world) {}

    engine::GameObject* EmitFX(FXTypes fxType, engine::Vector3 position, engine::Transform* followTarget = nullptr,
                               bool attachToTransform = false) override;
    void FreeFXInstance(FXTypes fxType, engine::GameObject* instance) override;
    [[nodiscard]] PoolBehaviourType GetPoolBehaviourType(FXTypes fxType) const override;

    // Kinds without a behaviour set recycle a ring of this many objects.
    static constexpr int RingSize = 4;
    void SetPoolBehaviourType(FXTypes fxType, PoolBehaviourType behaviour) { _behaviours[fxType] = behaviour; }
    [[nodiscard]] const std::vector<Call>& Calls() const { return _calls; }
    [[nodiscard]] int EmitCount(FXTypes fxType) const;
    // Objects made so far for the kind.
    [[nodiscard]] int ObjectCount(FXTypes fxType) const;

private:
    struct Pool {
        std::vector<engine::Handle<engine::GameObject>> objects;
        std::vector<engine::Handle<engine::GameObject>> available;
        int next = 0;
    };

    engine::GameObject* MakeObject(FXTypes fxType, Pool& pool);

    engine::World* _world;
    std::map<FXTypes, PoolBehaviourType> _behaviours;
    std::map<FXTypes, Pool> _pools;
    std::vector<Call> _calls;
};
