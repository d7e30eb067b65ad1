/*
 * Builds a unit's container in a fixed order: pick the parent, run the installers, inject the
 * units and the facade, then initialise. After that Update ticks the container and OnDestroy
 * disposes it. InstallMesh does the same on a smaller scale for a body, in a further container
 * under the unit's.
 */
#include "game/units/UnitContext.h"

#include "engine/core/GameObject.h"
#include "engine/core/di/Container.h"
#include "game/core/GlobalSceneContext.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/Unit.h"
#include "game/units/UnitBattleKernel.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/UnitFacade.h"
#include "game/units/UnitStatsModifiers.h"

void UnitContext::Install() {
    // Awake after a builder's own Install ends here, so nothing is bound twice.
    if (_container) return;
    std::shared_ptr<engine::di::Container> parent = parentContainer;
    if (!parent) parent = GlobalSceneContext::SceneContainer();
    // Set before the installers run, so IsInstalled is already true while they bind.
    _container = parent ? parent->CreateSubContainer() : engine::di::Container::Create();
    for (const auto& handle : installers) {
        if (auto* installer = engine::detail::ComponentCast<engine::di::IInstaller>(handle.Get())) {
            installer->InstallBindings(*_container);
        }
    }

    // Looked up after the last installer, so the order of the list does not matter here; the units
    // on the object share both results.
    const auto kernel = _container->TryResolve<IUnitBattleKernel>();
    const auto overrider = _container->TryResolve<IUnitDeathOverrider>();
    for (Unit* unit : GetGameObject().GetComponents<Unit>()) unit->Construct(_container, kernel, overrider);
    if (_container->HasBinding<UnitFacade>()) {
        _container->Resolve<UnitFacade>()->InstallDependencies(_container, GetGameObject().GetComponent<Unit>(),
                                                              _container->TryResolve<IUnitBuffs>(),
                                                              GetGameObject().GetComponent<UnitStatsModifiers>());
    }
    // Comes last, so a service that starts here meets units and a facade already injected.
    _container->InitializeAll();
}

bool UnitContext::Lists(const engine::di::IInstaller& installer) const {
    for (const auto& handle : installers) {
        // Compares addresses: it asks for this very installer, not for one of the same type.
        if (engine::detail::ComponentCast<engine::di::IInstaller>(handle.Get()) == &installer) return true;
    }
    return false;
}

std::shared_ptr<engine::di::Container> UnitContext::InstallMesh(engine::di::Container& unitContainer,
                                                                engine::GameObject& body) {
    const std::vector<engine::di::IInstaller*> bodyInstallers = body.GetComponents<engine::di::IInstaller>();
    if (bodyInstallers.empty()) return nullptr;
    std::shared_ptr<engine::di::Container> container = unitContainer.CreateSubContainer();
    for (engine::di::IInstaller* installer : bodyInstallers) installer->InstallBindings(*container);
    container->InitializeAll();
    return container;
}

void UnitContext::Update() {
    if (_container && !_container->IsDisposed()) _container->TickAll();
}

void UnitContext::OnDestroy() {
    if (_container) _container->DisposeAll();
}
