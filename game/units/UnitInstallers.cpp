/*
 * Fills a unit's dependency container from installer components that sit on its objects.
 * UnitAutoFetchInstaller is the way in: it calls InstallBindings on its sibling installers, and
 * each of those adds its own group of bindings to the container it is handed. Most factories run
 * later, when the container makes the binding, and look up what they need then. The facade and the
 * buff visualiser are components, so the container gets pointers to them that own nothing.
 */
#include "game/units/UnitInstallers.h"

#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/di/Container.h"
#include "game/units/DecorationRoot.h"
#include "game/units/Unit.h"
#include "game/units/UnitBattleKernel.h"
#include "game/units/UnitContext.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/UnitFacade.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/UnitStatsModifiers.h"
#include "game/units/buffs/BuffDamageEffectHandler.h"
#include "game/units/buffs/BuffHealingEffectHandler.h"
#include "game/units/buffs/BuffStatsEffectHandler.h"
#include "game/units/buffs/BuffStatusEffectHandler.h"
#include "game/units/buffs/UnitBuffs.h"
#include "game/units/buffs/UnitBuffsCleanUpOnBattle.h"
#include "game/units/buffs/visuals/CommonBuffsVisualizer.h"
#include "game/units/status/UnitStatusEffectsList.h"

namespace {

// A handler made by the container and given its unit through its injection method.
template <typename Handler>
void BindEffectsHandler(engine::di::Container& container) {
    // Each handler type is bound under the same interface, so its users need not know the concrete
    // classes.
    container.Bind<IBuffEffectsHandler>()
        .FromMethod([](engine::di::Container& owner) {
            std::shared_ptr<Handler> handler = owner.Instantiate<Handler>();
            // UnitInstaller binds a Unit only when the object has one, hence TryResolve. The
            // handler gets a raw pointer and so no share in the unit's lifetime.
            handler->InstallDependencies(owner.TryResolve<Unit>().get());
            return handler;
        })
        .AsSingle();
}

}  // namespace

void UnitInstaller::InstallBindings(engine::di::Container& container) {
    engine::GameObject& root = GetGameObject();
    container.BindInterfacesTo<UnitBattleKernel>().AsSingle().NonLazy();
    container.Bind<UnitFacade>()
        .FromMethod([&root] {
            // A facade already on the object is reused; one is added only when there is none.
            UnitFacade* facade = root.GetComponent<UnitFacade>();
            if (facade == nullptr) facade = root.AddComponent<UnitFacade>();
            // An aliasing pointer with an empty owner: it points at the component but never
            // deletes it, because the component belongs to its object. It is good only as long as
            // that object lives.
            return std::shared_ptr<UnitFacade>(std::shared_ptr<UnitFacade>(), facade);
        })
        .AsSingle()
        .NonLazy();
    if (Unit* unit = root.GetComponent<Unit>()) container.Bind<Unit>().FromReference(*unit);
    // The death root's own decoration root is made for it alone.
    container.Bind<IUnitDeathDecorationRoot, IUnitDeathOverrider>()
        .FromMethod([] { return std::make_shared<UnitDeathDecorationRootOverrider>(std::make_shared<DecorationRoot>()); })
        .AsSingle();
    // Without a modifiers component nothing is bound, so whoever asks for it must cope with its
    // absence.
    if (UnitStatsModifiers* modifiers = _animalStatModifier.Get()) {
        container.Bind<UnitStatsModifiers>().FromReference(*modifiers);
    }
    container.BindInterfacesTo<UnitStatusEffectsList>().AsSingle();
}

void UnitBuffsInstaller::InstallBindings(engine::di::Container& container) {
    container.BindInterfacesAndSelfTo<UnitBuffs>().AsSingle();
    container.BindInterfacesAndSelfTo<UnitBuffsCleanUpOnBattle>().AsSingle().NonLazy();
    // The order the handlers hear each buff in.
    BindEffectsHandler<BuffDamageEffectHandler>(container);
    BindEffectsHandler<BuffHealingEffectHandler>(container);
    BindEffectsHandler<BuffStatsEffectHandler>(container);
    BindEffectsHandler<BuffStatusEffectHandler>(container);
    // --- added for totems, abilities and buff visuals ---
    // The visualiser is a component of the root object, given its services by the container before its
    // Initialize; a unit object without one shows no buffs.
    if (GetGameObject().GetComponent<CommonBuffsVisualizer>() != nullptr) {
        engine::Handle<engine::GameObject> root(&GetGameObject());
        container.Bind<CommonBuffsVisualizer>()
            .FromMethod([root](engine::di::Container& owner) {
                CommonBuffsVisualizer* visualizer = root->GetComponent<CommonBuffsVisualizer>();
                // The buff list is required, so it goes through Resolve; the unit and the view
                // model factory are optional and go through TryResolve.
                visualizer->InstallDependencies(owner.Resolve<IUnitBuffs>(), owner.TryResolve<Unit>().get(),
                                                owner.TryResolve<ActiveBuffViewModel::Factory>(),
                                                owner.shared_from_this());
                return std::shared_ptr<CommonBuffsVisualizer>(std::shared_ptr<CommonBuffsVisualizer>(), visualizer);
            })
            .AsSingle();
    }
}

void CharacterMeshInstaller::InstallBindings(engine::di::Container& container) {
    if (UnitMeshContainer* mesh = _meshContainer.Get()) container.Bind<UnitMeshContainer>().FromReference(*mesh);
}

void UnitAutoFetchInstaller::InstallBindings(engine::di::Container& container) {
    const UnitContext* context = _context.Get();
    for (engine::di::IInstaller* installer : GetGameObject().GetComponents<engine::di::IInstaller>()) {
        // This installer is among the components found, so without the skip it would call itself
        // without end.
        if (installer == this) continue;
        // Installers in the context's list are left to the context, as running them here too would
        // bind everything twice. With no context set, no installer counts as listed and all the
        // others run.
        if (context != nullptr && context->Lists(*installer)) continue;
        installer->InstallBindings(container);
    }
}
