#pragma once
// A unit's particle effects: one slot per effect kind of the unit, each emitted through the pooled
// effects at one of the unit's pivots and remembered while it plays, so that toggling it again
// restarts or stops the same instance.

#include <map>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Object.h"
#include "game/units/PooledEffects.h"
#include "game/units/UnitEnums.h"

namespace engine {
class GameObject;
}

#define THORNVALE_ANIMAL_PFX(X)                                                                                     \
    X(None, 0) X(Attack, 1) X(Merge, 2) X(Death, 3) X(Walk, 4) X(Place, 5) X(Stunned, 6) X(Charm, 7) X(Taunt, 8) \
    X(Poison, 9) X(Ability, 10) X(Bork, 11) X(Slow, 12) X(Upgrade_1, 13)
THORNVALE_ENUM(AnimalPFX, int, THORNVALE_ANIMAL_PFX)

#define THORNVALE_PFX_PIVOTS(X) \
    X(Base, 0) X(Head, 1) X(Attack, 2) X(Walk, 3) X(Ability, 4) X(Material, 5) X(Death, 6) X(Buff, 7)
THORNVALE_ENUM(PfxPivots, int, THORNVALE_PFX_PIVOTS)

// One effect slot.
struct PFXContainer {
    PfxPivots pivot = PfxPivots::Base;
    FXTypes pfx = FXTypes::None;  // None: the slot plays nothing
    bool attachToTransform = true;
    bool useScaling = false;  // the instance takes the controller's pfxScale
};

class UnitFXController final : public engine::Component {
public:
    UnitFXController() { SkipFrameCallbacks(); }

    std::vector<AnimalPFX> buffModifiers;
    std::vector<AnimalPFX> debuffModifiers;
    std::vector<engine::Handle<engine::GameObject>> pivots;  // by PfxPivots
    std::vector<PFXContainer> pfxContainers;                 // by AnimalPFX
    float pfxScale = 1.0f;
    // Where effects are emitted; without it nothing plays.
    std::shared_ptr<IPooledEffects> effects;

    void ToggleFX(AnimalPFX type, bool on);
    // Deactivates every remembered instance.
    void ResetFX();
    // Hands every remembered instance back to the pool and forgets it.
    void FreeLocalInstances();
    [[nodiscard]] FXTypes GetFXType(AnimalPFX type) const;
    // The Merge slot plays the rarity's merge effect.
    void SetRarity(AnimalRarity rarity);
    void ToggleModifierFX(int index, bool on, bool buff);
    // The pivot's object, or null when the controller has none at that index.
    [[nodiscard]] engine::GameObject* Pivot(PfxPivots pivot) const;
    [[nodiscard]] bool HasInstance(AnimalPFX type) const;

private:
    std::map<AnimalPFX, engine::Handle<engine::GameObject>> localInstances;
};
