#include "game/units/UnitInstallers.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/di/Container.h"
#include "game/units/DecorationRoot.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/Unit.h"
#include "game/units/UnitBattleKernel.h"
#include "game/units/UnitContext.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/UnitFacade.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/UnitStatsModifiers.h"

void UnitInstaller::InstallBindings(engine::di::Container& container) {
    engine::GameObject& root = GetGameObject();
    container.BindInterfacesTo<UnitBattleKernel>().AsSingle().NonLazy();
    container.Bind<UnitFacade>()
        .FromMethod([&root] {
            UnitFacade* facade = root.GetComponent<UnitFacade>();
            if (facade == nullptr) facade = root.AddComponent<UnitFacade>();
            return std::shared_ptr<UnitFacade>(std::shared_ptr<UnitFacade>(), facade);
        })
        .AsSingle()
        .NonLazy();
    if (Unit* unit = root.GetComponent<Unit>()) container.Bind<Unit>().FromReference(*unit);
    // The death root's own decoration root is made for it alone.
    container.Bind<IUnitDeathDecorationRoot, IUnitDeathOverrider>()
        .FromMethod([] { return std::make_shared<UnitDeathDecorationRootOverrider>(std::make_shared<DecorationRoot>()); })
        .AsSingle();
    if (UnitStatsModifiers* modifiers = _animalStatModifier.Get()) {
        container.Bind<UnitStatsModifiers>().FromReference(*modifiers);
    }
}

void UnitBuffsInstaller::InstallBindings(engine::di::Container& container) {
    container.Bind<IUnitBuffs>().To<NoUnitBuffs>().AsSingle();
}

void CharacterMeshInstaller::InstallBindings(engine::di::Container& container) {
    if (UnitMeshContainer* mesh = _meshContainer.Get()) container.Bind<UnitMeshContainer>().FromReference(*mesh);
}

void UnitAutoFetchInstaller::InstallBindings(engine::di::Container& container) {
    const UnitContext* context = _context.Get();
    for (engine::di::IInstaller* installer : GetGameObject().GetComponents<engine::di::IInstaller>()) {
        if (installer == this) continue;
        if (context != nullptr && context->Lists(*installer)) continue;
        installer->InstallBindings(container);
    }
}
