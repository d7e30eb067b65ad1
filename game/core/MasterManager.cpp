/*
 * Keeps the game's registry in two layers with different lifetimes. The scene's MasterManager
 * holds handles to the scene managers, and the static accessors reach them through Instance(),
 * giving null when there is no registry. ProcessServices lives in a function-local static and
 * outlasts scene loads, with the save services built on demand. Start leads to InitialiseManagers,
 * which records the registry first, then starts the managers, then loads and applies the saved
 * settings. The static flags are shared by both layers, and the lifecycle handlers use them to
 * decide whether to save or end a round.
 */
#include "game/core/MasterManager.h"

#include <cstdint>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/BattleTimeManager.h"
#include "game/battle/DynamicDifficultyManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/InputManager.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Global.h"
#include "game/core/Haptics.h"
#include "game/core/Logger.h"
#include "game/core/SaveManager.h"
#include "game/core/Variables.h"
#include "game/liveops/AdIntegration.h"
#include "game/liveops/AdManager.h"
#include "game/liveops/DevStatusHandler.h"
#include "game/menu/MenuManager.h"
#include "game/menu/Notifier.h"
#include "game/menu/UnitPreviewManager.h"
#include "game/progression/ChallengesContainer.h"
#include "game/progression/EnergyManager.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardsManager.h"
#include "game/progression/StoreInfo.h"
#include "game/saves/LeaderboardAchievementManager.h"
#include "game/saves/MigrationManager.h"
#include "game/saves/PlayfabAccountManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/ProjectilePool.h"

namespace {

// The process-wide services: made on first use, kept across restarts.
struct ProcessServices {
    std::unique_ptr<::DynamicDifficultyManager> dynamicDifficulty = std::make_unique<::DynamicDifficultyManager>();
    std::unique_ptr<EnergyManager> energy = std::make_unique<EnergyManager>();
    std::unique_ptr<MigrationManager> migration = std::make_unique<MigrationManager>();
    std::shared_ptr<engine::IPreferences> preferences;
    std::unique_ptr<ISaveManager> saveManager;
    // Members are destroyed in reverse order, so this goes before the save manager it is built on.
    std::unique_ptr<ICloudSaveManager> cloudSaveManager;
    // Only a handle: the account manager is a scene component that this struct does not own.
    engine::Handle<PlayfabAccountManager> cloudAccountManager;
};

// Returns the owning pointer itself rather than the services, so that ResetProcessState can empty
// it and the next call makes a new set.
std::unique_ptr<ProcessServices>& Services() {
    static std::unique_ptr<ProcessServices> services;
    if (!services) {
        services = std::make_unique<ProcessServices>();
        MasterManager::SetQuitting(false);
    }
    return services;
}

// Turns a pointer to a handle member into a plain pointer. The result is null both when there is
// no registry and when the handle is empty, so callers cannot tell the two apart.
template <typename T>
T* Field(engine::Handle<T> MasterManager::*field) {
    MasterManager* instance = MasterManager::Instance();
    return instance != nullptr ? (instance->*field).Get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- accessors

namespace {

// Every MasterManager made so far, and the world and count of the last search that found none: a scan
// of the scene costs as much as the battle step of a hundred units, and the units ask for the registry
// on every kill.
std::uint64_t masterManagersMade = 0;
// A miss holds only while both the world and the count match. If a search fails with one
// MasterManager made so far, the record holds 1; constructing another makes the count 2, and the
// next Instance() searches again.
struct Miss {
    const engine::World* world = nullptr;
    std::uint64_t made = 0;
    bool valid = false;
};
Miss lastMiss;

}  // namespace

// Counting in the constructor ends a remembered miss without the new component having to register
// itself.
MasterManager::MasterManager() { ++masterManagersMade; }

MasterManager* MasterManager::Instance() {
    // A live recorded instance is returned before the miss is looked at, so the common path costs
    // one handle read.
    if (MasterManager* live = _instance.Get()) return live;
    const engine::World* world = engine::World::Current();
    if (lastMiss.valid && lastMiss.world == world && lastMiss.made == masterManagersMade) return nullptr;
    MasterManager* found = Global::FindObjectOfType<MasterManager>();
    _instance = found;
    // A successful search clears the record, so an old miss cannot answer for this instance after
    // it is destroyed.
    lastMiss = found != nullptr ? Miss{} : Miss{world, masterManagersMade, true};
    return found;
}

::FTUEManager* MasterManager::FTUEManager() { return Field(&MasterManager::ftueManager); }
::LevelManager* MasterManager::LevelManager() { return Field(&MasterManager::levelManager); }
::AreaManager* MasterManager::AreaManager() { return Field(&MasterManager::areaManager); }
::UIManager* MasterManager::UIManager() { return Field(&MasterManager::uiManager); }
::InventoryManager* MasterManager::InventoryManager() { return Field(&MasterManager::inventoryManager); }
::MenuManager* MasterManager::MenuManager() { return Field(&MasterManager::menuManager); }
::RewardsManager* MasterManager::RewardsManager() { return Field(&MasterManager::rewardsManager); }
::ArmyManager* MasterManager::ArmyManager() { return Field(&MasterManager::armyManager); }
::BattleManager* MasterManager::BattleManager() { return Field(&MasterManager::battleManager); }
::AdManager* MasterManager::AdManager() { return Field(&MasterManager::adManager); }
::IAPManager* MasterManager::IAPManager() { return Field(&MasterManager::iapManager); }
::InputManager* MasterManager::InputManager() { return Field(&MasterManager::inputManager); }
::AnimalsContainer* MasterManager::AnimalsContainer() { return Field(&MasterManager::animalsContainer); }
::MissionManager* MasterManager::MissionManager() { return Field(&MasterManager::missionManager); }
::ChallengesContainer* MasterManager::ChallengesContainer() { return Field(&MasterManager::challengesContainer); }
::LeaderboardAchievementManager* MasterManager::LeaderboardAchivementManager() {
    return Field(&MasterManager::leaderboardAchievementManager);
}
::UnitPreviewManager* MasterManager::UnitPreviewManager() { return Field(&MasterManager::unitPreviewManager); }
::BattleTimeManager* MasterManager::BattleTimeManager() { return Field(&MasterManager::battleTimeManager); }

::ErrorCompensationManager* MasterManager::ErrorCompensationManager() {
    // This member is a unique_ptr, not a handle, so Field cannot read it.
    MasterManager* instance = Instance();
    return instance != nullptr ? instance->errorCompensationManager.get() : nullptr;
}

// Null until InitialiseManagers has looked the camera up by its tag.
engine::GameObject* MasterManager::UICamera() {
    MasterManager* instance = Instance();
    return instance != nullptr ? instance->_uiCamera.Get() : nullptr;
}

::StoreInfo* MasterManager::StoreInfo() {
    MasterManager* instance = Instance();
    return instance != nullptr ? instance->storeInfo.get() : nullptr;
}

// The references returned by these three stay valid until ResetProcessState destroys the services.
IDynamicDifficultyManager& MasterManager::DynamicDifficultyManager() { return *Services()->dynamicDifficulty; }
IEnergyManager& MasterManager::EnergyManager() { return *Services()->energy; }
IMigrationManager& MasterManager::MigrationManager() { return *Services()->migration; }

void MasterManager::SetPreferences(std::shared_ptr<engine::IPreferences> preferences) {
    // One set of stored preferences for both stores: the older store's delete-all must reach the typed
    // store's keys, and the older store's values must reach the device at all.
    engine::PlayerPrefs::Set(preferences);
    ExtendedPlayerPrefs::UsePreferences(nullptr);
    // Moved last, since the pointer is still needed for the call above.
    Services()->preferences = std::move(preferences);
}

// The store is made once, over the preferences present at the first call. A later SetPreferences
// replaces the pointer kept here but does not rebuild the store.
ISaveManager& MasterManager::SaveManager() {
    auto& services = Services();
    if (!services->saveManager) {
        if (!services->preferences) {
            Logger::DebugLogWarning("MasterManager", "No stored preferences were given to the registry; the save "
                                                     "store uses the process-wide ones.");
            // Keeping the fallback also means the warning is logged once, not on later calls.
            services->preferences = engine::PlayerPrefs::Shared();
        }
        services->saveManager = std::make_unique<::SaveManager>(services->preferences);
    }
    return *services->saveManager;
}

ICloudSaveManager& MasterManager::CloudSaveManager() {
    auto& services = Services();
    // Calling SaveManager() here makes the save store first if nothing has asked for it yet.
    if (!services->cloudSaveManager) services->cloudSaveManager = std::make_unique<PlayfabCloudSaveManager>(SaveManager());
    return *services->cloudSaveManager;
}

::PlayfabAccountManager* MasterManager::CloudAccountManager() {
    auto& services = Services();
    // The handle reads null once its object is destroyed, so a new scene's account manager is
    // picked up. Misses are not remembered here, unlike in Instance(): while none exists, each
    // call with a current world searches again.
    if (services->cloudAccountManager.Get() == nullptr) {
        if (engine::World* world = engine::World::Current()) {
            services->cloudAccountManager = world->FindObjectOfType<::PlayfabAccountManager>();
        }
    }
    return services->cloudAccountManager.Get();
}

void MasterManager::ResetProcessState() {
    Services().reset();
    engine::PlayerPrefs::Set(nullptr);
    ExtendedPlayerPrefs::UsePreferences(nullptr);
    _instance.Reset();
    // Clearing the record is enough to allow a new search, so masterManagersMade can keep
    // counting.
    lastMiss = {};
    Paused = false;
    Restarted = false;
    _initialized = false;
    _canPlayHaptics = _canPlayAudio = _canPlayMusic = true;
    _quitting = false;
    _forceQuitting = false;
    // Listeners added before the reset must not hear pauses of the next "process".
    OnPause.Clear();
}

// ---------------------------------------------------------------- start-up

void MasterManager::Awake() {
    engine::Application::SetTargetFrameRate(60);
    (void)Services();  // the first use of the registry makes the process services
}

void MasterManager::Start() {
    // Read directly, because Instance() would search the scene and record what it finds.
    MasterManager* recorded = _instance.Get();
    // An accessor called before Start may already have recorded this very component, which must
    // still be initialised.
    if (recorded == nullptr || recorded == this) {
        InitialiseManagers();
        return;
    }
    engine::World::Destroy(recorded);
    _instance = this;
}

void MasterManager::InitialiseManagers() {
    engine::World& world = GetWorld();
    _uiCamera = world.FindWithTag("UICamera");
    Global::Initialise();
    // Set before the managers start, so that accessors used inside their Initialise calls reach
    // this registry without a search.
    _instance = this;
    // From here on storeInfo is the object RuntimeCopy returned, and the Initialise call below
    // works on that one.
    if (storeInfo) storeInfo = storeInfo->RuntimeCopy();
    Variables::Init();

    // Empty handles are skipped, so a scene without some of these managers still starts. The calls
    // run one after another in this frame, so each manager can rely only on those above it having
    // been called.
    if (auto* p = projectilePool.Get()) p->Initialise();
    if (auto* f = flyoutManager.Get()) f->Initialise();
    if (auto* m = ftueManager.Get()) m->Initialise();
    if (auto* m = uiManager.Get()) m->Initialise();
    if (auto* m = animalsContainer.Get()) m->Initialise();
    if (auto* m = levelManager.Get()) m->Initialise();
    if (auto* m = armyManager.Get()) m->Initialise();
    if (auto* m = inventoryManager.Get()) m->Initialise();
    if (auto* m = rewardsManager.Get()) m->Initialise();
    // Called without a null check: the header creates this object with the component, so it must
    // not be reset.
    errorCompensationManager->Initialise();
    if (auto* m = missionManager.Get()) m->Initialise();
    if (auto* m = battleManager.Get()) m->Initialise();
    if (auto* m = challengesContainer.Get()) m->Initialise();
    if (storeInfo) storeInfo->Initialise();
    // Looked up on this object, as the registry has no handle for it.
    if (auto* m = GetComponent<::AnimalPool>()) m->Initialise();
    if (auto* m = areaManager.Get()) m->Initialise();

    ISaveManager& save = SaveManager();
    // The saved values replace the flags before InitialiseSettings applies them to the mixer and
    // the haptics.
    _canPlayAudio = save.GetBool(SavedValueName::SoundEnabled);
    _canPlayHaptics = save.GetBool(SavedValueName::HapticsEnabled);
    _canPlayMusic = save.GetBool(SavedValueName::MusicEnabled);
    InitialiseSettings();
    if (auto* ui = uiManager.Get()) {
        if (auto* panel = ui->currencyPanel.Get()) panel->UpdateCurrencyOnScreen();
    }
    DynamicDifficultyManager().Initialize(std::make_shared<DynamicDifficultySettings>());
    EnergyManager().Initialize(std::make_shared<EnergySettings>());
    if (auto* d = devStatusHandler.Get()) d->Initialise();
    // Set last: until then OnDisable and OnApplicationFocus do nothing, so a half-started game
    // neither ends a round nor saves.
    _initialized = true;
}

void MasterManager::InitialiseSettings() {
    // The snapshots belong to the instance, so audio is skipped without one; haptics need only the
    // static flag.
    if (MasterManager* instance = Instance()) instance->RefreshAudioSettings();
    Haptics::ToggleHaptics(_canPlayHaptics);
}

// Works from the flags alone and sends both the sound and the music choice, so it can be called
// after either changes.
void MasterManager::RefreshAudioSettings() {
    AudioMixer::TransitionTo(_canPlayAudio ? sfxOn : sfxOff, 0.5f);
    AudioMixer::TransitionTo(_canPlayMusic ? musicOn : musicOff, 0.5f);
}

// The choice is saved at once. Without a registry only the mixer step is skipped, and
// InitialiseManagers later reads the stored value back.
void MasterManager::ToggleSound() {
    _canPlayAudio = !_canPlayAudio;
    SaveManager().SetBool(SavedValueName::SoundEnabled, _canPlayAudio);
    SaveManager().Save();
    if (MasterManager* instance = Instance()) instance->RefreshAudioSettings();
}

void MasterManager::ToggleMusic() {
    _canPlayMusic = !_canPlayMusic;
    SaveManager().SetBool(SavedValueName::MusicEnabled, _canPlayMusic);
    SaveManager().Save();
    if (MasterManager* instance = Instance()) instance->RefreshAudioSettings();
}

void MasterManager::ToggleHaptics() {
    _canPlayHaptics = !_canPlayHaptics;
    Haptics::ToggleHaptics(_canPlayHaptics);
    SaveManager().SetBool(SavedValueName::HapticsEnabled, _canPlayHaptics);
    SaveManager().Save();
}

// ---------------------------------------------------------------- lifecycle

void MasterManager::RestartGame() {
    PanelManager::ClearStaticValues();
    Notifier::ClearNotfiers();
    // Stays true while the old scene is torn down. The boot loader clears it when it sees
    // Restarted.
    _quitting = true;
    Restarted = true;
    // Cleared before the scene changes, so that OnDisable during the teardown does not end a
    // round.
    _initialized = false;
    // A static flag outlives the scene, so it has to be cleared by hand for the next boot.
    AdIntegration::InitStarted = false;
    GetWorld().LoadScene("Loading");
}

void MasterManager::Quit(bool forceQuit) {
    // Set before the world quits, because OnDisable and OnApplicationFocus read it: a forced quit
    // skips both the end of the round and the save. Quit(false) also clears an earlier forced
    // value.
    _forceQuitting = forceQuit;
    if (engine::World* world = engine::World::Current()) world->Quit();
}

void MasterManager::SetPaused(bool paused) {
    // The handlers run before the flag changes, so one that reads Paused still sees the previous
    // value and should use its argument.
    OnPause.Run(paused);
    Paused = paused;
}

void MasterManager::OnDisable() {
    if (!_initialized || _forceQuitting) return;
    if (auto* inventory = inventoryManager.Get()) {
        const ::FightArea* area = fightArea.Get();
        // The round ends even without a fight area; the level is then passed as null.
        inventory->EndRound(area != nullptr ? area->CurrentLevel() : nullptr);
    }
}

void MasterManager::OnApplicationFocus(bool hasFocus) {
    // Saves only on losing focus, and only once start-up has completed.
    if (hasFocus || !_initialized || _forceQuitting) return;
    SaveManager().Save();
}

void MasterManager::OnApplicationQuit() { _quitting = true; }
