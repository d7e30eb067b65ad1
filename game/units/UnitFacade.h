#pragma once
// The component on a unit's root object through which code that holds the unit's collider (or object)
// reaches the unit, its buffs, its stat modifiers and any other service of its sub-container.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/di/Container.h"

class IUnitBuffs;
class Unit;
class UnitStatsModifiers;

class UnitFacade final : public engine::Component {
public:
    UnitFacade() { SkipFrameCallbacks(); }

    // The injection method; the unit's context calls it once its sub-container is installed.
    void InstallDependencies(std::shared_ptr<engine::di::Container> container, ::Unit* unit,
                             std::shared_ptr<IUnitBuffs> unitBuffs, UnitStatsModifiers* statsModifiers);

    [[nodiscard]] ::Unit* Unit() const;
    void SetUnit(::Unit* unit);
    [[nodiscard]] const std::shared_ptr<IUnitBuffs>& UnitBuffs() const { return _unitBuffs; }
    void SetUnitBuffs(std::shared_ptr<IUnitBuffs> unitBuffs) { _unitBuffs = std::move(unitBuffs); }
    [[nodiscard]] UnitStatsModifiers* StatsModifiers() const;
    void SetStatsModifiers(UnitStatsModifiers* statsModifiers);

    // A service of the unit's sub-container (or its parents); throws ResolveError when none is bound.
    template <typename T>
    [[nodiscard]] std::shared_ptr<T> Get() const {
        return _container->Resolve<T>();
    }
    [[nodiscard]] const std::shared_ptr<engine::di::Container>& Container() const { return _container; }

private:
    engine::Handle<::Unit> _unit;
    std::shared_ptr<IUnitBuffs> _unitBuffs;
    engine::Handle<UnitStatsModifiers> _statsModifiers;
    std::shared_ptr<engine::di::Container> _container;
};
