/*
 * Maps a unit kind to the function that adds its component to a game object; the shared registry
 * is filled once and then read only.
 */
#include "game/units/UnitClasses.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "game/units/Unit.h"

void UnitClassRegistry::Add(Animals kind, Maker maker) { _makers[kind] = std::move(maker); }

Unit* UnitClassRegistry::Make(Animals kind, engine::GameObject& go) const {
    auto found = _makers.find(kind);
    return found == _makers.end() ? nullptr : found->second(go);
}

const UnitClassRegistry& UnitClassRegistry::Game() {
    // Built on first use, once even when threads race; if two groups name one kind, the later call
    // below wins.
    static const UnitClassRegistry registry = [] {
        UnitClassRegistry made;
        RegisterMeleeAttackPerkUnits(made);
        RegisterRangedShotPerkUnits(made);
        RegisterDamagePerkUnits(made);
        RegisterTimedPerkUnits(made);
        RegisterChargeUnits(made);
        RegisterBurrowingUnits(made);
        RegisterDeathPerkUnits(made);
        return made;
    }();
    return registry;
}
