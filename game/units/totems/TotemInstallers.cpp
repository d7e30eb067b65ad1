/*
 * Registers the shared totem services and, for a single totem, the chain from definition to zone
 * to effect. The effect installers bind the definition and the totem; the zone installers bind a
 * source of colliders and then the units filter over it. A zone installer first looks for the
 * definition in the same container, so the effect installer must run before it. Without a
 * definition, these installers log an error and bind nothing.
 */
#include "game/units/totems/TotemInstallers.h"

#include "engine/core/GameObject.h"
#include "engine/core/di/Container.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/physics/LayerMask.h"
#include "game/core/Global.h"
#include "game/core/Logger.h"
#include "game/screens/BarracksTotemsViewModel.h"
#include "game/units/totems/TotemData.h"
#include "game/units/totems/TotemEffects.h"
#include "game/units/totems/TotemsResourcesDataRegistry.h"

namespace {

// The definition behind its interface; false, after an error line, without one.
bool BindDefinition(engine::di::Container& container, const std::shared_ptr<TotemScriptableObject>& data,
                    const engine::Component& installer) {
    if (!data) {
        Logger::DebugLogError(installer, "Totem " + installer.GetGameObject().Name() +
                                             " has no definition; it does nothing");
        return false;
    }
    // Both types resolve to this one instance.
    container.Bind<ITotemData, TotemScriptableObject>().FromInstance(data);
    return true;
}

// The units zone over whichever colliders zone was bound before it.
void BindUnitsFilter(engine::di::Container& container) {
    container.BindInterfacesAndSelfTo<TotemUnitsFilterProximityZone>().AsSingle();
}

bool HasDefinition(engine::di::Container& container, const engine::Component& installer) {
    // Local lookup: a definition bound only in a parent container does not count for this totem.
    if (container.HasBinding<ITotemData>(std::string_view{}, engine::di::Lookup::Local)) return true;
    Logger::DebugLogError(installer, "Totem " + installer.GetGameObject().Name() + " has no definition; no zone");
    return false;
}

}  // namespace

TotemsSystemInstaller::TotemsSystemInstaller(std::shared_ptr<ITotemsSettings> totemsSettings,
                                             std::shared_ptr<ITotemsRegistry> totemsRegistry)
    : _totemsSettings(std::move(totemsSettings)), _totemsRegistry(std::move(totemsRegistry)) {}

void TotemsSystemInstaller::InstallBindings(engine::di::Container& container) {
    // Objects passed to the constructor are kept; a null one is loaded from its default path.
    if (!_totemsSettings) _totemsSettings = TotemsSettings::Load();
    if (!_totemsRegistry) _totemsRegistry = TotemsRegistryScriptableObject::Load();
    container.Bind<ITotemsSettings>().FromInstance(_totemsSettings);
    container.BindInterfacesTo<TotemsResourcesDataRegistry>().AsSingle();
    container.BindInterfacesAndSelfTo<BarracksTotemsViewModel>().AsSingle();
    container.Bind<ITotemsRegistry>().FromInstance(_totemsRegistry);
}

void BuffTotemInstaller::InstallBindings(engine::di::Container& container) {
    if (!BindDefinition(container, _totemData, *this)) return;
    // NonLazy creates the totem even though nothing here asks for it. It depends on a units zone,
    // which a zone installer binds after this one has run.
    container.BindInterfacesAndSelfTo<BuffTotem>().AsSingle().NonLazy();
}

void ResurrectionTotemInstaller::InstallBindings(engine::di::Container& container) {
    if (!BindDefinition(container, _totemData, *this)) return;
    container.BindInterfacesAndSelfTo<ResurrectionTotem>().AsSingle().NonLazy();
}

// Joins the bits of both layers into one mask, so the sphere finds player and enemy colliders
// alike, whatever the definition's targets are.
TotemSphereZoneInstaller::TotemSphereZoneInstaller()
    : _physicsLayerMask(engine::LayerMask::Bit(Global::PlayerLayer) | engine::LayerMask::Bit(Global::EnemyLayer)) {
    SkipFrameCallbacks();
}

void TotemSphereZoneInstaller::InstallBindings(engine::di::Container& container) {
    if (!HasDefinition(container, *this)) return;
    // The arguments follow the checker's constructor: capacity, then mask. A capacity of 0 or less
    // would throw when the checker is created.
    container.Bind<ISphereOverlapChecker>()
        .To<PhysicsSphereOverlapChecker>()
        .WithArguments(SphereCheckCapacity, _physicsLayerMask)
        .AsSingle();
    // The two Inject markers are filled in by the container, while the handle to this installer's
    // own object is passed directly.
    container.BindInterfacesAndSelfTo<TotemSphereCheckCollidersProximityZone>()
        .WithArguments(engine::di::Inject<ITotemData>{}, engine::Handle<engine::GameObject>(&GetGameObject()),
                       engine::di::Inject<ISphereOverlapChecker>{})
        .AsSingle();
    BindUnitsFilter(container);
}

void TotemTriggerZoneInstaller::InstallBindings(engine::di::Container& container) {
    if (!HasDefinition(container, *this)) return;
    // This component is itself the relay, so the existing object is bound and no new one is
    // created.
    container.Bind<TotemTriggerRelay>().FromReference(static_cast<TotemTriggerRelay&>(*this));
    container.BindInterfacesAndSelfTo<TotemTriggerCollidersProximityZone>().AsSingle().NonLazy();
    BindUnitsFilter(container);
}

void TotemTriggerZoneInstaller::SetTriggerEnabled(bool enabled) {
    // Does nothing when no trigger is set.
    if (engine::Collider* trigger = _trigger.Get()) trigger->SetEnabled(enabled);
}
