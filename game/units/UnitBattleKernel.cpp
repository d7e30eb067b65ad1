/*
 * Passes a unit's battle events on to its handlers: a Fire call walks one of three lists and calls
 * each handler before it returns, so an empty list does nothing.
 */
#include "game/units/UnitBattleKernel.h"

#include <utility>

// The vectors come by value and are moved in, so the kernel co-owns its handlers while it lives.
UnitBattleKernel::UnitBattleKernel(std::vector<std::shared_ptr<IHandleUnitJoinedBattle>> battleJoinedHandlers,
                                   std::vector<std::shared_ptr<IHandleUnitLeftBattle>> battleLeftHandlers,
                                   std::vector<std::shared_ptr<IHandleUnitTickBattle>> battleTickHandlers)
    : _battleJoinedHandlers(std::move(battleJoinedHandlers)),
      _battleLeftHandlers(std::move(battleLeftHandlers)),
      _battleTickHandlers(std::move(battleTickHandlers)) {}

void UnitBattleKernel::FireUnitJoinedBattle() {
    for (const auto& handler : _battleJoinedHandlers) handler->OnJoinedBattle();
}

void UnitBattleKernel::FireUnitLeftBattle() {
    for (const auto& handler : _battleLeftHandlers) handler->OnLeftBattle();
}

void UnitBattleKernel::FireUnitTickBattle() {
    for (const auto& handler : _battleTickHandlers) handler->OnBattleTick();
}
