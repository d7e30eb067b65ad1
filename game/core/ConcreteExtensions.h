#pragma once
// An observable of the battle-in-progress flag.

#include "engine/core/reactive/Observable.h"

class BattleManager;

namespace ConcreteExtensions {

// Follows the registry's current battle manager. With `includeInitialValue` it starts with
// `manager`'s flag as it was at this call; releasing it after the registry is gone does nothing.
[[nodiscard]] engine::rx::Observable<bool> ObserveInBattle(const BattleManager& manager, bool includeInitialValue);

}  // namespace ConcreteExtensions
