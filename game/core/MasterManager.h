#pragma once
// The game scene's root component and registry: static accessors for every scene manager and for the
// services made once per process, the process-wide flags and the pause event. It initialises the
// game's managers in one frame, in a fixed order, when the game scene starts.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/core/Preferences.h"
#include "game/core/AudioMixer.h"
#include "game/core/ErrorCompensationManager.h"
#include "game/core/HandlerList.h"
#include "game/core/IAPManager.h"
#include "game/core/ISaveManager.h"
#include "game/core/Services.h"

class AnimalPool;
class AnimalsContainer;
class AreaManager;
class ArmyManager;
class BattleManager;
class BattleTimeManager;
class ChallengesContainer;
class DevStatusHandler;
class FightArea;
class FlyoutManager;
class FTUEManager;
class InputManager;
class InventoryManager;
class LeaderboardAchievementManager;
class LevelManager;
class MenuManager;
class MissionManager;
class ProjectilePool;
class RewardsManager;
class UIManager;
class UnitPreviewManager;
struct StoreInfo;

class AdManager;
class PlayfabAccountManager;

class MasterManager final : public engine::Component {
public:
    // --- scene references ---
    engine::Handle<::UIManager> uiManager;
    engine::Handle<::InventoryManager> inventoryManager;
    engine::Handle<::MenuManager> menuManager;
    engine::Handle<::RewardsManager> rewardsManager;
    std::unique_ptr<::ErrorCompensationManager> errorCompensationManager = std::make_unique<::ErrorCompensationManager>();
    engine::Handle<::ArmyManager> armyManager;
    engine::Handle<::BattleManager> battleManager;
    engine::Handle<::AdManager> adManager;
    engine::Handle<::IAPManager> iapManager;
    engine::Handle<::FTUEManager> ftueManager;
    engine::Handle<::InputManager> inputManager;
    engine::Handle<::AnimalsContainer> animalsContainer;
    engine::Handle<::LevelManager> levelManager;
    engine::Handle<::MissionManager> missionManager;
    std::shared_ptr<::StoreInfo> storeInfo;
    engine::Handle<::ChallengesContainer> challengesContainer;
    engine::Handle<::AreaManager> areaManager;
    engine::Handle<::LeaderboardAchievementManager> leaderboardAchievementManager;
    engine::Handle<::UnitPreviewManager> unitPreviewManager;
    engine::Handle<::BattleTimeManager> battleTimeManager;
    engine::Handle<::ProjectilePool> projectilePool;
    engine::Handle<::FlyoutManager> flyoutManager;
    engine::Handle<::FightArea> fightArea;
    AudioMixerSnapshot sfxOn{"SFX On"}, sfxOff{"SFX Off"}, musicOn{"Music On"}, musicOff{"Music Off"};
    engine::Handle<::DevStatusHandler> devStatusHandler;
    float defaultMusicVolume = 0.8f, defaultSFXVolume = 1.0f, defaultAmbienceVolume = 0.6f, defaultPerksVolume = 1.0f,
          defaultUIVolume = 1.0f, defaultUpgradesVolume = 1.0f;

    MasterManager();

    // --- static accessors ---
    // The one of the process's registry; without one, the active scene is searched, and a search that
    // found none is not repeated until another MasterManager is made or the current world changes.
    [[nodiscard]] static MasterManager* Instance();
    [[nodiscard]] static ::FTUEManager* FTUEManager();
    [[nodiscard]] static ::LevelManager* LevelManager();
    [[nodiscard]] static ::AreaManager* AreaManager();
    [[nodiscard]] static ::UIManager* UIManager();
    [[nodiscard]] static ::InventoryManager* InventoryManager();
    [[nodiscard]] static ::MenuManager* MenuManager();
    [[nodiscard]] static ::RewardsManager* RewardsManager();
    [[nodiscard]] static ::ErrorCompensationManager* ErrorCompensationManager();
    [[nodiscard]] static ::ArmyManager* ArmyManager();
    [[nodiscard]] static ::BattleManager* BattleManager();
    [[nodiscard]] static ::AdManager* AdManager();
    [[nodiscard]] static ::IAPManager* IAPManager();
    [[nodiscard]] static ::InputManager* InputManager();
    [[nodiscard]] static ::AnimalsContainer* AnimalsContainer();
    [[nodiscard]] static ::MissionManager* MissionManager();
    [[nodiscard]] static engine::GameObject* UICamera();
    [[nodiscard]] static ::StoreInfo* StoreInfo();
    [[nodiscard]] static ::ChallengesContainer* ChallengesContainer();
    [[nodiscard]] static ::LeaderboardAchievementManager* LeaderboardAchivementManager();
    [[nodiscard]] static ::UnitPreviewManager* UnitPreviewManager();
    [[nodiscard]] static ::BattleTimeManager* BattleTimeManager();

    // Services made once per process; they survive restarts.
    [[nodiscard]] static IDynamicDifficultyManager& DynamicDifficultyManager();
    [[nodiscard]] static IEnergyManager& EnergyManager();
    [[nodiscard]] static IMigrationManager& MigrationManager();
    [[nodiscard]] static ISaveManager& SaveManager();
    [[nodiscard]] static ICloudSaveManager& CloudSaveManager();
    [[nodiscard]] static ::PlayfabAccountManager* CloudAccountManager();

    // The stored preferences of the game; the program sets them before the first use. The save store is
    // made over them, and they become the process-wide engine::PlayerPrefs that the older store uses.
    static void SetPreferences(std::shared_ptr<engine::IPreferences> preferences);
    // Forgets the process-wide services, for tests that start a new "process".
    static void ResetProcessState();

    // --- flags ---
    static inline bool Paused = false;
    static inline bool Restarted = false;
    [[nodiscard]] static bool Initialized() { return _initialized; }
    static void SetInitialized(bool value) { _initialized = value; }
    [[nodiscard]] static bool CanPlayHaptics() { return _canPlayHaptics; }
    static void SetCanPlayHaptics(bool value) { _canPlayHaptics = value; }
    [[nodiscard]] static bool CanPlayAudio() { return _canPlayAudio; }
    static void SetCanPlayAudio(bool value) { _canPlayAudio = value; }
    [[nodiscard]] static bool CanPlayMusic() { return _canPlayMusic; }
    static void SetCanPlayMusic(bool value) { _canPlayMusic = value; }
    [[nodiscard]] static bool Quitting() { return _quitting; }
    static void SetQuitting(bool value) { _quitting = value; }
    [[nodiscard]] static bool ForceQuitting() { return _forceQuitting; }
    static void SetForceQuitting(bool value) { _forceQuitting = value; }
    static inline HandlerList<bool> OnPause;

    // --- operations ---
    void InitialiseManagers();
    static void InitialiseSettings();
    void RefreshAudioSettings();
    static void ToggleSound();
    static void ToggleMusic();
    static void ToggleHaptics();
    void RestartGame();
    static void Quit(bool forceQuit);
    static void SetPaused(bool paused);

    // --- lifecycle ---
    void Awake() override;
    void Start() override;
    void OnDisable() override;
    void OnApplicationFocus(bool hasFocus) override;
    void OnApplicationQuit() override;

private:
    static inline engine::Handle<MasterManager> _instance;
    engine::Handle<engine::GameObject> _uiCamera;
    static inline bool _initialized = false;
    static inline bool _canPlayHaptics = true;
    static inline bool _canPlayAudio = true;
    static inline bool _canPlayMusic = true;
    static inline bool _quitting = false;
    static inline bool _forceQuitting = false;
};
