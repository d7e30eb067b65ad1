/*
 * Binds the buff dispatcher, the buff registry and the factory of the active buff view model into
 * a container.
 */
#include "game/units/buffs/BuffInstaller.h"

#include "engine/core/di/Container.h"
#include "game/screens/ActiveBuffViewModel.h"
#include "game/units/buffs/BuffsDispatcher.h"
#include "game/units/buffs/BuffsRegistryScriptableObject.h"

BuffInstaller::BuffInstaller(std::shared_ptr<BuffsRegistryScriptableObject> buffsRegistry)
    : _buffsRegistry(std::move(buffsRegistry)) {}

void BuffInstaller::InstallBindings(engine::di::Container& container) {
    // Loads the default registry only when the constructor was given none, and keeps it for later
    // calls.
    if (!_buffsRegistry) _buffsRegistry = BuffsRegistryScriptableObject::Load();
    container.BindInterfacesTo<BuffsDispatcher>().AsSingle();
    // One instance serves both interfaces and the concrete type, so users of each read the same
    // definitions.
    container.Bind<IBuffsDataRegistry, IBuffsVisualsDataRegistry, BuffsRegistryScriptableObject>().FromInstance(
        _buffsRegistry);
    // --- added for buff visuals ---
    container.BindFactory<ActiveBuffViewModel::Factory>().To<ActiveBuffViewModel>();
}
