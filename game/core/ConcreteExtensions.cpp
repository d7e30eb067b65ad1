#include "game/core/ConcreteExtensions.h"

#include "engine/core/Object.h"
#include "game/battle/BattleManager.h"
#include "game/core/MasterManager.h"

namespace ConcreteExtensions {

engine::rx::Observable<bool> ObserveInBattle(const BattleManager& manager, bool includeInitialValue) {
    auto changes = engine::rx::Observable<bool>::Create([](const engine::rx::ObserverPtr<bool>& observer) {
        ::BattleManager* current = MasterManager::BattleManager();
        if (current == nullptr) return engine::rx::Disposable::Empty();
        const int id = current->BattleInProgressChangedEvent.Add([observer](bool value) { observer->OnNext(value); });
        return engine::rx::Disposable::Create([id] {
            if (MasterManager::Instance() == nullptr) return;
            if (::BattleManager* live = MasterManager::BattleManager()) live->BattleInProgressChangedEvent.Remove(id);
        });
    });
    if (!includeInitialValue) return changes;
    return changes.StartWith(manager.BattleInProgress());
}

}  // namespace ConcreteExtensions
