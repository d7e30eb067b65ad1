/*
 * Registers a single delayed-death dispatcher in the scene's container, passing it no battle
 * manager explicitly.
 */
#include "game/battle/BattleDispatchersInstaller.h"

#include "engine/core/di/Container.h"
#include "game/battle/BattleDelayedDeathDispatcher.h"

void BattleDispatchersInstaller::InstallBindings(engine::di::Container& container) {
    container.BindInterfacesTo<BattleDelayedDeathDispatcher>().AsSingle();
}
