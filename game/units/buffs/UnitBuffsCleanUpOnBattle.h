#pragma once
// Drops every active buff of its unit when the unit joins a battle and when it leaves one, so nothing
// applied in set-up or in the menu is carried into a battle and nothing outlasts it.

#include <memory>
#include <tuple>

#include "game/core/DisposableObject.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/UnitBattleKernel.h"

class UnitBuffsCleanUpOnBattle final : public DisposableObject,
                                       public IHandleUnitJoinedBattle,
                                       public IHandleUnitLeftBattle {
public:
    using Interfaces = std::tuple<IHandleUnitJoinedBattle, IHandleUnitLeftBattle>;
    using Dependencies = std::tuple<IUnitBuffs>;

    explicit UnitBuffsCleanUpOnBattle(std::shared_ptr<IUnitBuffs> unitBuffs) : _unitBuffs(std::move(unitBuffs)) {}

    void OnJoinedBattle() override { _unitBuffs->RemoveAllBuffs(); }
    void OnLeftBattle() override { _unitBuffs->RemoveAllBuffs(); }

private:
    std::shared_ptr<IUnitBuffs> _unitBuffs;
};
