#pragma once
// Casts an ability at a ground point: every unit of the targeted sides within the radius takes the
// ability's instant damage and healing and gets its buff for the ability's time, and the cast sound plays.

#include <array>
#include <tuple>
#include <vector>

#include "engine/core/Math.h"
#include "game/core/DisposableObject.h"
#include "game/units/abilities/ArealAbilityInfo.h"
#include "game/units/buffs/IBuffsDataRegistry.h"

namespace engine {
class Collider;
}
class Unit;
class UnitFacade;

class ArealAbilityCaster final : public DisposableObject {
public:
    using Interfaces = std::tuple<>;
    using Dependencies = std::tuple<IBuffsDataRegistry>;

    // At most this many colliders count in one cast.
    static constexpr int SphereCastBufferSize = 100;

    explicit ArealAbilityCaster(std::shared_ptr<const IBuffsDataRegistry> buffsRegistry)
        : _buffsRegistry(std::move(buffsRegistry)) {}

    void Cast(const ArealAbilityInfo& ability, engine::Vector3 position);

private:
    void ApplyTo(const ArealAbilityInfo& ability, Unit& unit, UnitFacade& facade) const;

    // Shared by every caster; a cast runs to its end before another starts.
    static std::array<engine::Collider*, SphereCastBufferSize> CollidersBuffer;
    static std::vector<const Unit*> UnitsHit;  // reused: a unit is hit once whatever its colliders

    std::shared_ptr<const IBuffsDataRegistry> _buffsRegistry;
};
