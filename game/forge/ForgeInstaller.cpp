/*
 * Registers the forge's services in the scene container and the two small objects that set them
 * going. The factory methods resolve their dependencies when the container calls them, so the
 * order of the bindings here does not have to follow the dependencies. Three bindings are NonLazy:
 * the announcement queue, the locker's start and the ticker. The ticker holds the crafting manager
 * and the unlocker, and through them the slots come into being. From then on each frame flows from
 * the ticker to the slots and then to the unlocker.
 */
#include "game/forge/ForgeInstaller.h"

#include "engine/core/Time.h"
#include "engine/core/di/Container.h"
#include "engine/core/di/Lifecycle.h"
#include "game/core/MasterManager.h"
#include "game/forge/ForgeAdapters.h"
#include "game/forge/ForgeServices.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/screens/GameResources.h"

namespace {

using SlotFactory = CraftingManager::SlotFactory;

// Steps the slots on unscaled time and runs the unlocker's first check once every slot has loaded.
class ForgeTicker final : public engine::di::ITickable {
public:
    ForgeTicker(std::shared_ptr<CraftingManager> manager, std::shared_ptr<CraftingSlotsUnlocker> unlocker)
        : _manager(std::move(manager)), _unlocker(std::move(unlocker)) {}
    void Tick() override {
        // The slots step first, so the unlocker's check in the same frame sees the state they have
        // just reached.
        _manager->Tick(engine::Time::UnscaledDeltaTime());
        _unlocker->Tick();
    }

private:
    std::shared_ptr<CraftingManager> _manager;
    std::shared_ptr<CraftingSlotsUnlocker> _unlocker;
};

// Starts the resource locker with the scene.
class GameResourceLockerStart final : public engine::di::IInitializable {
public:
    explicit GameResourceLockerStart(std::shared_ptr<GameResourceLocker> locker) : _locker(std::move(locker)) {}
    // The locker does not listen for campaign advances until this call, so without it no resource
    // unlock would be announced.
    void Initialize() override { _locker->Initialize(); }

private:
    std::shared_ptr<GameResourceLocker> _locker;
};

}  // namespace

void ForgeInstaller::InstallBindings(engine::di::Container& container) {
    using engine::di::Container;
    // Settings loaded below keep a pointer to this remote config and read the slot count through
    // it later, so it has to outlive them.
    const IRemoteConfig& remote = AnalyticsManager::RemoteConfig();
    // Settings passed to the constructor win. Loaded ones are kept in the member, so a further
    // install with this installer reuses them instead of reading the file again.
    if (!_craftingSettings) _craftingSettings = CraftingSettings::Load(remote);
    container.Bind<ICraftingSettings>().FromInstance(_craftingSettings);

    container.Bind<SlotFactory>()
        .FromMethod([](Container& c) {
            // The factory keeps a reference to the container and resolves a slot's dependencies
            // when the slot is made, so it must not be called after the container is gone.
            return std::make_shared<SlotFactory>([&c](int index) -> std::shared_ptr<ICraftingSlot> {
                return std::make_shared<CraftingSlot>(index, MasterManager::SaveManager(),
                                                      c.Resolve<IGameResourcesDataRegistry>(),
                                                      c.Resolve<IGameResourcesInventory>(),
                                                      c.Resolve<ICraftingSettings>(), c.Resolve<ICraftersProvider>());
            });
        })
        .AsSingle();
    // Binding the contract together with the class lets the purchases and the unlocker ask for
    // ICraftingManager while the ticker resolves CraftingManager, whose Tick it calls.
    container.Bind<ICraftingManager, CraftingManager>()
        .FromMethod([](Container& c) {
            // Both references are used just while the constructor runs: it reads the slot count
            // and builds the slots at once.
            return std::make_shared<CraftingManager>(*c.Resolve<SlotFactory>(), *c.Resolve<ICraftingSettings>());
        })
        .AsSingle();
    container.Bind<IForgePurchasesManager>()
        .FromMethod([](Container& c) {
            return std::make_shared<ForgePurchasesManager>(
                AnalyticsManager::RemoteConfig(), c.Resolve<ICraftingManager>(),
                c.Resolve<IInventoryManagerForgeAdapter>(), c.Resolve<IAdManagerForgeAdapter>(),
                c.Resolve<ICraftingSettings>());
        })
        .AsSingle();
    container.Bind<ICraftersProvider>().To<ArmyManagerCraftersProvider>().AsSingle();
    container.Bind<ILevelManagerForgeAdapter>().To<LevelManagerForgeAdapter>().AsSingle();
    container.Bind<IInventoryManagerForgeAdapter>().To<InventoryManagerForgeAdapter>().AsSingle();
    container.Bind<IAdManagerForgeAdapter>().To<AdManagerForgeAdapter>().AsSingle();
    container.Bind<IUnitsBarracksProvider>().To<ArmyManagerUnitsBarracksProvider>().AsSingle();
    container.Bind<ICraftingSlotUnlocker, CraftingSlotsUnlocker>()
        .FromMethod([](Container& c) {
            return std::make_shared<CraftingSlotsUnlocker>(AnalyticsManager::RemoteConfig(),
                                                           c.Resolve<ICraftingManager>(), MasterManager::SaveManager(),
                                                           c.Resolve<ILevelManagerForgeAdapter>());
        })
        .AsSingle();
    container.Bind<IGameResourceLocker, GameResourceLocker>()
        .FromMethod([](Container& c) {
            return std::make_shared<GameResourceLocker>(AnalyticsManager::RemoteConfig(),
                                                        c.Resolve<IGameResourcesDataRegistry>(),
                                                        c.Resolve<ILevelManagerForgeAdapter>());
        })
        .AsSingle();
    // NonLazy because the queue subscribes in its constructor. Created at its first use instead,
    // it would miss the unlocks announced before that.
    container.Bind<IUnlockedGameResourceProvider>()
        .FromMethod([](Container& c) {
            return std::make_shared<UnlockedGameResourceProvider>(c.Resolve<IGameResourceLocker>());
        })
        .AsSingle()
        .NonLazy();
    container.Bind<GameResourceLockerStart>()
        .FromMethod([](Container& c) {
            // Resolves the concrete class because the start object stores a GameResourceLocker and
            // calls its Initialize.
            return std::make_shared<GameResourceLockerStart>(c.Resolve<GameResourceLocker>());
        })
        .AsSingle()
        .NonLazy();
    container.Bind<ForgeTicker>()
        .FromMethod([](Container& c) {
            return std::make_shared<ForgeTicker>(c.Resolve<CraftingManager>(), c.Resolve<CraftingSlotsUnlocker>());
        })
        .AsSingle()
        .NonLazy();
}
