/*
 * Stores the links from a unit's root object to its services. The unit and its modifiers are held
 * by handle, the buffs and container by shared ownership.
 */
#include "game/units/UnitFacade.h"

#include <utility>

#include "game/units/IUnitBuffs.h"
#include "game/units/Unit.h"
#include "game/units/UnitStatsModifiers.h"

// Get() dereferences the container unchecked, so this must run with a non-null container before
// any service is asked for.
void UnitFacade::InstallDependencies(std::shared_ptr<engine::di::Container> container, ::Unit* unit,
                                     std::shared_ptr<IUnitBuffs> unitBuffs, UnitStatsModifiers* statsModifiers) {
    _container = std::move(container);
    _unit = unit;
    _unitBuffs = std::move(unitBuffs);
    _statsModifiers = statsModifiers;
}

::Unit* UnitFacade::Unit() const { return _unit.Get(); }
void UnitFacade::SetUnit(::Unit* unit) { _unit = unit; }
UnitStatsModifiers* UnitFacade::StatsModifiers() const { return _statsModifiers.Get(); }
void UnitFacade::SetStatsModifiers(UnitStatsModifiers* statsModifiers) { _statsModifiers = statsModifiers; }
