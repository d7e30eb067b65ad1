/*
 * Assembles the boot scene and the game scene object by object and registers a builder for each
 * with the world. The boot scene varies: a list of names, which BootConfiguration::Load can take
 * from an asset, is turned into manager components through a table of factories. The game scene is
 * fixed: it sets up the service context, effects and overlays, then fills the MasterManager
 * registry under an inactive root and activates that root last. Both scenes meet in the AdManager,
 * which the boot scene creates and the game scene looks up.
 */
#include "engine/core/ui/Canvas.h"
#include "engine/core/ui/RectTransform.h"
#include "game/core/GameScenes.h"

#include <functional>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "game/battle/BattlefieldView.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleDelayedDeathDispatcher.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTimeManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/InputManager.h"
#include "game/battle/UnitStateManager.h"
#include "game/core/GlobalSceneContext.h"
#include "game/core/Logger.h"
#include "game/core/MainSceneLoader.h"
#include "game/core/MasterManager.h"
#include "game/fx/FXMaster.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AdManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/DevStatusHandler.h"
#include "game/liveops/LevelDataManager.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/liveops/RuntimeContentVariables.h"
#include "game/menu/MenuManager.h"
#include "game/menu/UnitPreviewManager.h"
#include "game/progression/ChallengesContainer.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardsManager.h"
#include "game/progression/StoreInfo.h"
#include "game/saves/LeaderboardAchievementManager.h"
#include "game/screens/GameResources.h"
#include "game/saves/PlayfabAccountManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/LocManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIScene.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/ProjectilePool.h"
#include "game/units/UnitEnvironment.h"
#include "game/forge/ForgeInstaller.h"
#include "game/units/buffs/BuffInstaller.h"
#include "game/units/totems/TotemInstallers.h"

namespace {

using ManagerFactory = std::function<Tarnwick::Manager*(engine::GameObject&)>;

// Maps each name allowed in the boot list to the code that adds its component. A new boot manager
// needs an entry here, under the exact, case-sensitive name the configuration uses;
// KnownBootManagers then lists it too.
const std::map<std::string, ManagerFactory>& BootManagerFactories() {
    static const std::map<std::string, ManagerFactory> factories{
        {"LocManager", [](engine::GameObject& go) { return go.AddComponent<LocManager>(); }},
        {"RemoteSettingsManager", [](engine::GameObject& go) { return go.AddComponent<RemoteSettingsManager>(); }},
        {"LevelDataManager", [](engine::GameObject& go) { return go.AddComponent<LevelDataManager>(); }},
        {"AdManager", [](engine::GameObject& go) { return go.AddComponent<AdManager>(); }},
        {"AnalyticsManager", [](engine::GameObject& go) { return go.AddComponent<AnalyticsManager>(); }},
        {"PlayfabAccountManager",
         [](engine::GameObject& go) {
             auto* m = go.AddComponent<PlayfabAccountManager>();
             // Set before the loader receives the manager in its list.
             m->frames = 2;
             return m;
         }},
        {"ABTestingManager", [](engine::GameObject& go) { return go.AddComponent<ABTestingManager>(); }},
        {"RuntimeContentVariables",
         [](engine::GameObject& go) { return go.AddComponent<RuntimeContentVariables>(); }},
    };
    return factories;
}

}  // namespace

void BuildBootScene(engine::World& world, const BootConfiguration& configuration) {
    // Parent of every object made below, so the splash, the loader and the boot managers share the
    // DontDestroy on this one root.
    engine::GameObject* keeper = world.CreateGameObject("Boot");
    keeper->AddComponent<DontDestroy>();

    engine::GameObject* splash = world.CreateGameObject("Splash", keeper);
    auto* splashGroup = splash->AddComponent<engine::CanvasGroup>();
    // Stays null without a fade cover, and the loader is handed that null, so it has to cope with
    // a missing group.
    engine::CanvasGroup* fadeGroup = nullptr;
    if (configuration.withFadeCover) {
        engine::GameObject* fade = world.CreateGameObject("FadeCover", keeper);
        fadeGroup = fade->AddComponent<engine::CanvasGroup>();
        // Starts fully transparent, so the cover does not hide the splash.
        fadeGroup->alpha = 0.0f;
    }

    engine::GameObject* loaderObject = world.CreateGameObject("MainSceneLoader", keeper);
    auto* loader = loaderObject->AddComponent<MainSceneLoader>();
    loader->splashCanvasGroup = splashGroup;
    loader->fadeCanvasGroup = fadeGroup;
    loader->splashWaitTime = configuration.splashWaitTime;

    const auto& factories = BootManagerFactories();
    for (const std::string& name : configuration.managers) {
        auto it = factories.find(name);
        if (it == factories.end()) {
            if (!name.empty()) Logger::DebugLogError("GameScenes", "Unknown boot manager " + name + ".");
            // An empty reference holds the place, so the loader's list keeps the length and order
            // of the configured one. With "LocManager", "", "Foo" it gets one manager and two
            // empty entries, and only "Foo" is logged.
            loader->managers.emplace_back();
            continue;
        }
        // The object carries the configured name, and the managers are created in list order; a
        // name listed twice gives two objects.
        engine::GameObject* go = world.CreateGameObject(name, keeper);
        loader->managers.emplace_back(it->second(*go));
    }
}

namespace {

// Gives each manager a child object of its own under the parent. Under an inactive root this lets
// the caller finish the wiring before the managers become active.
template <typename T>
T* AddManager(engine::World& world, engine::GameObject* parent, const std::string& name) {
    return world.CreateGameObject(name, parent)->AddComponent<T>();
}

}  // namespace

namespace {

// The unit-state service, one instance behind its interface, reading the registry's save store.
class UnitStatesInstaller final : public engine::di::IInstaller {
public:
    // The save store is fetched inside the lambda, when the container makes the service, not when
    // the binding is installed. The shared pointer's empty deleter makes it a mere borrower: the
    // store belongs to MasterManager and must outlive the service.
    void InstallBindings(engine::di::Container& container) override {
        container.Bind<IUnitStateManager, UnitStateManager>()
            .FromMethod([](engine::di::Container&) {
                return std::make_shared<UnitStateManager>(
                    std::shared_ptr<ISaveManager>(&MasterManager::SaveManager(), [](ISaveManager*) {}));
            })
            .AsSingle()
            .NonLazy();
    }
};

}  // namespace

void BuildGameScene(engine::World& world) {
    engine::GameObject* camera = world.CreateGameObject("UICamera");
    camera->SetTag("UICamera");

    // The scene's services (buffs, delayed deaths, resources, the forge, totems, unit states), woken before the
    // managers so that they can resolve them.
    auto* context = world.CreateGameObject("SceneContext")->AddComponent<GlobalSceneContext>();
    // SaveManager is called here before the MasterManager component is added further down, so it
    // must work without that component. The address is handed on as a plain pointer, without
    // ownership.
    context->installers = {std::make_shared<BuffInstaller>(), std::make_shared<BattleDispatchersInstaller>(),
                           std::make_shared<GameResourcesInstaller>(nullptr, nullptr, &MasterManager::SaveManager()),
                           std::make_shared<ForgeInstaller>(),
                           std::make_shared<TotemsSystemInstaller>(),
                           std::make_shared<UnitStatesInstaller>()};

    // The effect pool the units play their effects from.
    auto* effects = world.CreateGameObject("FXMaster")->AddComponent<FXMaster>();
    // When no pools can be loaded, the component keeps those it was constructed with and the scene
    // is built all the same.
    if (auto pools = FXMaster::LoadPools()) effects->pools = std::move(*pools);
    // Set whether or not pools were loaded, and before the managers exist, so units find an
    // effects object from the start.
    UnitEnvironment::Registry()->effects = std::make_shared<FXMasterEffects>();

    // What the window shows of the game.
    world.CreateGameObject("BattlefieldView")->AddComponent<BattlefieldView>();
    // The full-screen fade and touch blocker over every screen.
    engine::GameObject* overlays = world.CreateGameObject("Overlays");
    overlays->AddComponent<engine::RectTransform>();
    overlays->AddComponent<engine::UICanvas>();
    UIScene::BuildOverlays(world, *overlays);

    engine::GameObject* root = world.CreateGameObject("MasterManager");
    root->SetActive(false);  // wired first, woken once every reference is set
    // The registry sits on the root itself, and the managers below hang under it as children. Each
    // pointer stored in it is what other code reaches that manager through, so a manager added
    // without its assignment exists but can't be found there.
    auto* registry = root->AddComponent<MasterManager>();
    // Shares the root object instead of getting a child, and no registry field is set for it here.
    root->AddComponent<AnimalPool>();
    registry->uiManager = AddManager<UIManager>(world, root, "UIManager");
    // Must follow the line above, since it writes through the uiManager pointer just stored.
    registry->uiManager->currencyPanel = AddManager<UI_CurrencyPanel>(world, root, "CurrencyPanel");
    registry->inventoryManager = AddManager<InventoryManager>(world, root, "InventoryManager");
    registry->menuManager = AddManager<MenuManager>(world, root, "MenuManager");
    registry->rewardsManager = AddManager<RewardsManager>(world, root, "RewardsManager");
    // Settings are loaded while the root is still inactive, so they are in place when the manager
    // wakes; the same goes for the starting army below.
    registry->rewardsManager->LoadSettings();
    registry->armyManager = AddManager<ArmyManager>(world, root, "ArmyManager");
    registry->armyManager->startingArmy = ArmyManager::LoadStartingArmy();
    registry->battleManager = AddManager<BattleManager>(world, root, "BattleManager");
    // Looked up, not added: a new one here would stand beside the manager made at boot. It can be
    // found only if the boot list named "AdManager" and that object is still in the world.
    registry->adManager = world.FindObjectOfType<AdManager>();
    registry->iapManager = AddManager<IAPManager>(world, root, "IAPManager");
    registry->ftueManager = AddManager<FTUEManager>(world, root, "FTUEManager");
    registry->inputManager = AddManager<InputManager>(world, root, "InputManager");
    registry->animalsContainer = AddManager<AnimalsContainer>(world, root, "AnimalsContainer");
    registry->levelManager = AddManager<LevelManager>(world, root, "LevelManager");
    registry->missionManager = AddManager<MissionManager>(world, root, "MissionManager");
    // Loaded as data, not added as a component, so it has no object under the root.
    registry->storeInfo = StoreInfo::Load();
    registry->challengesContainer = AddManager<ChallengesContainer>(world, root, "ChallengesContainer");
    registry->areaManager = AddManager<AreaManager>(world, root, "AreaManager");
    registry->leaderboardAchievementManager =
        AddManager<LeaderboardAchievementManager>(world, root, "LeaderboardAchievementManager");
    registry->unitPreviewManager = AddManager<UnitPreviewManager>(world, root, "UnitPreviewManager");
    registry->battleTimeManager = AddManager<BattleTimeManager>(world, root, "BattleTimeManager");
    registry->projectilePool = AddManager<ProjectilePool>(world, root, "ProjectilePool");
    registry->flyoutManager = AddManager<FlyoutManager>(world, root, "FlyoutManager");
    registry->fightArea = AddManager<FightArea>(world, root, "FightArea");
    registry->devStatusHandler = AddManager<DevStatusHandler>(world, root, "DevStatusHandler");
    // Keep this last. Managers may look each other up through the registry as they wake, and one
    // woken earlier would meet references not yet set. New managers belong above this line.
    root->SetActive(true);
}

const std::vector<std::string>& KnownBootManagers() {
    // Built once from the factory table, so the two can't drift apart. The names come in the map's
    // sorted order, not in the order they are written there, and not in the order of the boot
    // list.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const auto& [name, factory] : BootManagerFactories()) n.push_back(name);
        return n;
    }();
    return names;
}

// Starts from the built-in defaults and replaces one field at a time, so the asset may name just
// what it changes. A missing asset is no error and leaves the defaults without a log line.
BootConfiguration BootConfiguration::Load() {
    BootConfiguration configuration;
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText("Boot/Managers");
    if (!asset) return configuration;
    // With exceptions turned off, malformed text yields a discarded value, which the object check
    // below turns away like an array or a number.
    nlohmann::json json = nlohmann::json::parse(asset->text, nullptr, false);
    if (!json.is_object()) {
        Logger::DebugLogError("BootConfiguration", "Boot/Managers is not a JSON object; using the built-in list.");
        return configuration;
    }
    if (auto it = json.find("managers"); it != json.end() && it->is_array()) {
        std::vector<std::string> managers;
        // An entry that is not a text becomes an empty name instead of being skipped, which
        // BuildBootScene turns into an empty slot without an error. Later entries keep their
        // positions this way.
        for (const auto& entry : *it) managers.push_back(entry.is_string() ? entry.get<std::string>() : std::string());
        // The list replaces the built-in one as a whole and is not merged with it; an empty array
        // therefore means no boot managers.
        configuration.managers = std::move(managers);
    }
    if (auto it = json.find("splashWaitTime"); it != json.end() && it->is_number()) {
        configuration.splashWaitTime = it->get<float>();
    }
    // Only true or false counts: a 1 or "true" is passed over without a log line, and the default
    // stays.
    if (auto it = json.find("withFadeCover"); it != json.end() && it->is_boolean()) {
        configuration.withFadeCover = it->get<bool>();
    }
    return configuration;
}

void RegisterGameScenes(engine::World& world, BootConfiguration configuration) {
    // The builder holds its own copy of the configuration, because it can run after this function
    // has returned and its parameter is gone. A configuration loaded later has no effect on a
    // scene already registered.
    world.RegisterScene({"Loading", 0, [configuration](engine::World& w, engine::Scene&) {
                             BuildBootScene(w, configuration);
                         }});
    world.RegisterScene({"Game", 1, [](engine::World& w, engine::Scene&) { BuildGameScene(w); }});
}
