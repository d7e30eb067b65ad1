#pragma once
// Eras, environments and the three screen areas. The manager picks the environment of the current
// campaign level (a level's own override, the first-time list by level container, else the era of
// the level index), loads its fight and menu environments by resource path (the fallbacks when one is
// missing), switches between the menu, the battlefield and the warp cutscene, turns post-processing
// and ambience with the environment, and plays the warp when a level takes the player into an
// environment of its own.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/render/Camera.h"
#include "game/ui/PanelID.h"
#include "game/units/UnitEnums.h"
#include "game/world/EnvironmentAreaContainer.h"
#include "game/world/MenuAreas.h"

namespace engine {
class Animator;
class GameObject;
class PostProcessLayer;
}  // namespace engine

class EnvironmentAreaController;
class FightArea;
class FTUEManager;
class InputManager;
class LevelManager;
class VortexController;
struct AreaSettings;
struct Level;
struct LevelPrefabInfo;

class AreaManager final : public engine::Component {
public:
    static constexpr const char* MissingEnvironmentError =
        "There was a problem finding a Environment Area Controller for level at path ";

    // --- scene and content (the scene builds default objects for what is left empty on wake, and the
    // content comes from the "ScriptableObjects/Environment Areas" asset unless given) ---
    std::vector<engine::Handle<engine::Camera>> areaCameras;  // by MenuAreas; index 1 films the battle
    std::vector<engine::Handle<engine::GameObject>> areas;    // root object by MenuAreas
    std::vector<EnvironmentAreaContainer> environmentAreaContainers;  // by Areas
    engine::Handle<engine::Animator> blurAnimator;
    engine::Handle<engine::Animator> blurAnimatorFightArea;
    bool overrideEnvironmentAndPalette = false;  // development: show one fixed era
    int overridePalette = 0;                     // held without behaviour
    Areas overrideEnvironment = Areas::Prehistoric;
    std::shared_ptr<const LevelPrefabInfo> FTUECutsceneLevel;
    std::vector<std::shared_ptr<const LevelPrefabInfo>> FTUEEnvironmentsSO;  // by level container index
    std::vector<LevelProgressionStage> AreaProgression;
    std::vector<std::shared_ptr<const LevelPrefabInfo>> RepeatableEnvironmentsSO;
    engine::Handle<engine::GameObject> FightAreaEnvironmentParent;
    engine::Handle<EnvironmentAreaController> FallbackEnvironment;
    engine::Handle<engine::GameObject> MenuEnvironmentParent;
    engine::Handle<EnvironmentAreaController> MenuFallbackEnvironment;
    std::string EnvironmentPaths_FightArea = "Environments/FightArea/";
    std::string EnvironmentPaths_ChallengeArea = "ChallengeLevelPrefabs/";
    std::string EnvironmentPaths_MenuArea = "MenuPrefabs/";
    std::string LevelPrefabInfoPath = "ScriptableObjects/LevelPrefabInfo";  // held without behaviour
    engine::Handle<VortexController> vortexController;
    engine::Handle<::FightArea> fightArea;
    std::vector<engine::Handle<engine::PostProcessLayer>> postProcessLayers;
    MenuAreas currentMenuArea = MenuAreas::Menu;
    int currentPaletteIndex = 0;  // held without behaviour

    // Neighbours; each falls back to the registry's when left empty.
    engine::Handle<::LevelManager> levelManager;
    engine::Handle<::FTUEManager> ftueManager;
    engine::Handle<::InputManager> inputManager;

    void Awake() override;
    // Takes the content's lists and folders.
    void ApplySettings(const AreaSettings& settings);

    // --- operations ---
    void Initialise();
    void GoToBattlefield();
    // The current campaign level decides; `level` is not consulted.
    void SetupArea(const Level* level, PanelID panelToEnable, bool initialSetup, bool returningToMenu);
    void ChangeArea();
    void RefreshArea();
    void EnablePostTransitionPanel();
    void SwitchArea(MenuAreas from, MenuAreas to);
    void SwitchToChallengeArea(const Level* level, const std::string& levelPath);
    void ReturnFromChallengeArea();
    void LoadFightArea(const std::string& path, bool isChallengeArea);
    void LoadMenuArea(const std::string& path);
    void PlayWarpCutscene(std::function<void()> callback, Areas fromArea, Areas toArea);
    [[nodiscard]] bool ShouldShowWarp();
    [[nodiscard]] Areas GetCurrentArea();
    [[nodiscard]] Areas GetAreaForLevelIndex(int levelIndex) const;
    // The era container for stage select and the save panel; null without one.
    [[nodiscard]] const EnvironmentAreaContainer* GetLevelEnvironment(int containerIndex) const;
    [[nodiscard]] EnvironmentAreaContainer* GetEnvironmentAreaContainer(Areas area);
    [[nodiscard]] std::string GetAreaIcon(Areas area, int paletteIndex) const;
    [[nodiscard]] engine::Camera* GetCamera(MenuAreas area) const;
    // By the current level container index; `level` is not consulted. Null without a list to take from.
    [[nodiscard]] std::shared_ptr<const LevelPrefabInfo> FindLevelPrefabInfo(const Level* level);
    // gridSize: columns and rows of the player grid.
    void UpdateGroundTextureOffset(engine::Vector2 gridSize);
    void TogglePostProcessLayers(bool active);
    void SetUsingOverride() { _usingOverride = true; }
    void SetupOverrideArea();

    // --- state ---
    [[nodiscard]] bool UsingOverride() const { return _usingOverride; }
    [[nodiscard]] EnvironmentAreaController* LoadedFightArea() const { return _loadedFightArea.Get(); }
    [[nodiscard]] const std::string& LoadedFightAreaPath() const { return _loadedFightAreaPath; }
    [[nodiscard]] EnvironmentAreaController* LoadedMenuArea() const { return _loadedMenuArea.Get(); }
    [[nodiscard]] const std::string& LoadedMenuAreaPath() const { return _loadedMenuAreaPath; }
    [[nodiscard]] Areas CurrentArea() const { return _currentArea; }
    [[nodiscard]] const std::shared_ptr<const LevelPrefabInfo>& CurrentLevelPrefabInfo() const {
        return _currentLevelPrefabInfo;
    }
    // The era container in use; null before the first refresh.
    [[nodiscard]] EnvironmentAreaContainer* CurrentEnvironmentArea();
    [[nodiscard]] PanelID PostTransPanel() const { return _postTransPanel; }
    [[nodiscard]] bool PostProcessingActive() const { return _postProcessingActive; }

private:
    struct EnvironmentSlot {
        engine::Handle<EnvironmentAreaController>* loaded;
        std::string* loadedPath;
        engine::Handle<EnvironmentAreaController>* fallback;
        engine::GameObject* parent;
        bool isMenu;  // menu environments need a diorama and sit at the parent's origin
    };

    void BuildSceneObjects();
    void LoadEnvironment(const std::string& folder, const std::string& path, EnvironmentSlot slot);
    void ActivateDiorama();
    void StopAmbience(const std::string& ambience) const;
    [[nodiscard]] ::LevelManager* Levels() const;
    [[nodiscard]] ::FTUEManager* Ftue() const;
    [[nodiscard]] ::InputManager* Input() const;
    [[nodiscard]] ::FightArea* Fight() const;
    [[nodiscard]] const Level* CurrentCampaignLevel() const;
    [[nodiscard]] int CurrentLevelIndex() const;
    [[nodiscard]] int CurrentContainerIndex() const;

    engine::Handle<EnvironmentAreaController> _loadedFightArea;
    std::string _loadedFightAreaPath;
    Areas _currentArea = Areas::Prehistoric;
    std::shared_ptr<const LevelPrefabInfo> _currentLevelPrefabInfo;
    engine::Handle<EnvironmentAreaController> _loadedMenuArea;
    std::string _loadedMenuAreaPath;
    PanelID _postTransPanel = PanelID::Splash;
    bool _postProcessingActive = false;
    bool _usingOverride = false;
    int _currentEnvironmentArea = -1;  // index into environmentAreaContainers
};
