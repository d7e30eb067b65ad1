/*
 * Binds the ghost look into the unit's container: configuration, effect, then the visualizer,
 * which NonLazy creates without waiting for something to ask for it.
 */
#include "game/units/status/UnitGhostEffectInstaller.h"

#include "engine/core/di/Container.h"
#include "game/units/Unit.h"
#include "game/units/status/GhostStatusEffectVisualizer.h"
#include "game/units/status/UnitGhostEffect.h"
#include "game/units/status/UnitGhostEffectConfigScriptableObject.h"

void UnitGhostEffectInstaller::InstallBindings(engine::di::Container& container) {
    // A configuration set beforehand is kept; the load is only the fallback.
    if (!_ghostEffectConfig) _ghostEffectConfig = UnitGhostEffectConfigScriptableObject::Load();
    container.Bind<IUnitGhostEffectConfig>().FromInstance(_ghostEffectConfig);
    container.Bind<IUnitGhostEffect>().To<UnitGhostEffect>().AsSingle();
    container.Bind<GhostStatusEffectVisualizer>().AsSingle().NonLazy();
}
