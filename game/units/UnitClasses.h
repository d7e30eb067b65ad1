#pragma once
// Which unit class a kind's template puts on its unit object. Every unit type with a perk of its own
// registers a maker for its kinds; a kind without one gets the plain unit, or the ranged base when its
// template fires projectiles.

#include <functional>
#include <map>

#include "engine/core/GameObject.h"
#include "game/units/UnitEnums.h"

class Unit;

class UnitClassRegistry {
public:
    using Maker = std::function<Unit*(engine::GameObject&)>;

    // A later registration of the same kind replaces the earlier one.
    void Add(Animals kind, Maker maker);
    template <typename T>
    void Add(Animals kind) {
        Add(kind, [](engine::GameObject& go) -> Unit* { return go.AddComponent<T>(); });
    }
    // The kind's class added to the object, or null when the kind registered none.
    Unit* Make(Animals kind, engine::GameObject& go) const;
    [[nodiscard]] bool Has(Animals kind) const { return _makers.contains(kind); }

    // The game's registry, with every unit type's class.
    static const UnitClassRegistry& Game();

private:
    std::map<Animals, Maker> _makers;
};

// Each group of unit types adds its classes (one source file per group under game/units/perks/).
void RegisterMeleeAttackPerkUnits(UnitClassRegistry& registry);
void RegisterRangedShotPerkUnits(UnitClassRegistry& registry);
void RegisterDamagePerkUnits(UnitClassRegistry& registry);
void RegisterTimedPerkUnits(UnitClassRegistry& registry);
void RegisterChargeUnits(UnitClassRegistry& registry);
void RegisterBurrowingUnits(UnitClassRegistry& registry);
void RegisterDeathPerkUnits(UnitClassRegistry& registry);
