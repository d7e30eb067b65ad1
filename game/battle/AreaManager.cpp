/*
 * Chooses the battlefield and menu scenery for the player's campaign position, loads it, and
 * switches cameras and scene roots between the screen areas. SetupArea stores the chosen level
 * info, era and follow-up panel in members; RefreshArea and EnablePostTransitionPanel then act on
 * them, either at once or when the blur animation calls back. GoToBattlefield joins the two halves
 * by switching the screen area first and setting up the scenery second, with a warp cutscene
 * before both when the level brings its own environment. While overrideEnvironmentAndPalette is
 * set, SetupArea and SwitchArea do nothing and SetupOverrideArea decides what is shown.
 */
#include "game/battle/AreaManager.h"

#include <cmath>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/render/PostProcessLayer.h"
#include "game/battle/FightArea.h"
#include "game/battle/InputManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/menu/MenuDiorama.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/Level.h"
#include "game/progression/LevelManager.h"
#include "game/ui/PanelManager.h"
#include "game/world/AreaSettings.h"
#include "game/world/EnvironmentAreaController.h"
#include "game/world/LevelPrefabInfo.h"
#include "game/world/VortexController.h"

namespace {

// The fight area grows these calls as the battlefield lands; until then there is nothing to call.
template <typename F>
void InitialiseFightArea(F* fight) {
    // The test depends on the template parameter, so a type without the method drops this branch.
    // Written in a plain function, the same test would not compile. The unscoped null check lets
    // callers pass Fight() as it comes.
    if constexpr (requires(F& f) { f.Initialise(); }) {
        if (fight != nullptr) fight->Initialise();
    } else {
        (void)fight;
    }
}

template <typename F>
void SetUpFightArea(F* fight) {
    if constexpr (requires(F& f) { f.SetUpFightArea(); }) {
        if (fight != nullptr) fight->SetUpFightArea();
    } else {
        (void)fight;
    }
}

// Fractions are not rounded: 4 is even, while 5 leaves 1 and 4.5 leaves 0.5, so both count as not
// even.
bool IsEven(float size) { return std::fmod(std::fabs(size), 2.0f) == 0.0f; }

}  // namespace

void AreaManager::ApplySettings(const AreaSettings& settings) {
    environmentAreaContainers = settings.environmentAreaContainers;
    FTUECutsceneLevel = settings.FTUECutsceneLevel;
    FTUEEnvironmentsSO = settings.FTUEEnvironmentsSO;
    AreaProgression = settings.AreaProgression;
    RepeatableEnvironmentsSO = settings.RepeatableEnvironmentsSO;
    EnvironmentPaths_FightArea = settings.EnvironmentPaths_FightArea;
    EnvironmentPaths_ChallengeArea = settings.EnvironmentPaths_ChallengeArea;
    EnvironmentPaths_MenuArea = settings.EnvironmentPaths_MenuArea;
    // The old index belonged to the replaced container list. Until RefreshArea or
    // SetupOverrideArea picks a new one, CurrentEnvironmentArea returns null.
    _currentEnvironmentArea = -1;
}

// ---------------------------------------------------------------- start-up and set-up

void AreaManager::Initialise() {
    Logger::DebugLog(*this, "Initialise");
    InitialiseFightArea(Fight());
    if (overrideEnvironmentAndPalette) {
        SetupOverrideArea();
        return;
    }
    // Only the call matters, its result is dropped. It stays ahead of SetupArea, which reads the
    // level through CurrentCampaignLevel.
    if (::LevelManager* levels = Levels()) (void)levels->GetCurrentCampaignLevel();
    // Passing true for initialSetup skips the blur transition, so the area is built and the Splash
    // panel opened within this call.
    SetupArea(CurrentCampaignLevel(), PanelID::Splash, true, false);
}

void AreaManager::SetupOverrideArea() {
    // What is showing is hidden before the index moves, and whatever is loaded for the new index
    // is shown afterwards. Neither LoadFightArea nor LoadMenuArea is called on this path.
    if (_currentEnvironmentArea >= 0) {
        if (EnvironmentAreaController* fight = LoadedFightArea()) fight->GetGameObject().SetActive(false);
        if (EnvironmentAreaController* menu = LoadedMenuArea()) menu->GetGameObject().SetActive(false);
    }
    const int index = engine::ToUnderlying(overrideEnvironment);
    // With three containers, an era of value 3 has no entry and becomes -1, which
    // CurrentEnvironmentArea reports as null instead of indexing past the end.
    _currentEnvironmentArea = index < static_cast<int>(environmentAreaContainers.size()) ? index : -1;
    _currentArea = overrideEnvironment;
    if (EnvironmentAreaController* fight = LoadedFightArea()) fight->GetGameObject().SetActive(true);
    if (EnvironmentAreaController* menu = LoadedMenuArea()) menu->GetGameObject().SetActive(true);
}

// The level argument is ignored; the level manager is asked for the current one. The sources are
// tried in order: the tutorial cutscene level, the level's own prefab once the warp has enabled
// it, the first-time list by container index, then the era's container by level index.
void AreaManager::SetupArea(const Level* level, PanelID panelToEnable, bool initialSetup, bool returningToMenu) {
    (void)level;
    if (overrideEnvironmentAndPalette) return;
    // These starting values are the result for a cutscene battle, which skips the whole selection
    // below.
    std::shared_ptr<const LevelPrefabInfo> info = FTUECutsceneLevel;
    Areas era = Areas::Prehistoric;
    const FTUEManager* ftue = Ftue();
    if (ftue == nullptr || !ftue->InCutsceneBattle()) {
        const Level* current = CurrentCampaignLevel();
        const int containerIndex = CurrentContainerIndex();
        if (current != nullptr && current->overrideLevelPrefab && _usingOverride) {
            info = current->overrideLevelPrefab;
        } else {
            // Falling through to the regular environments ends the override, so ShouldShowWarp can
            // offer the warp again for a later level that has its own prefab.
            _usingOverride = false;
            // With three first-time entries, containers 0 to 2 take theirs from the list and
            // container 3 is the first to be resolved by era.
            if (containerIndex >= 0 && containerIndex < static_cast<int>(FTUEEnvironmentsSO.size())) {
                info = FTUEEnvironmentsSO[static_cast<std::size_t>(containerIndex)];
            } else {
                const int levelIndex = CurrentLevelIndex();
                era = GetAreaForLevelIndex(levelIndex);
                const EnvironmentAreaContainer* container = GetEnvironmentAreaContainer(era);
                info = container != nullptr ? container->GetLevel(levelIndex) : nullptr;
            }
        }
    }

    // Saved before _currentArea is overwritten; otherwise the era comparison below would always
    // match and no transition would ever play.
    const Areas previous = _currentArea;
    _currentLevelPrefabInfo = std::move(info);
    _currentArea = era;
    _postTransPanel = panelToEnable;

    engine::Animator* blur = (returningToMenu ? blurAnimator : blurAnimatorFightArea).Get();
    // A transition is played only for a change of era. It also needs a live, active animator: the
    // area change hangs on its animation, so triggering an inactive one would leave the old
    // scenery and never open the panel.
    if (era == previous || initialSetup || _usingOverride || blur == nullptr || !blur->IsActiveAndEnabled()) {
        RefreshArea();
        EnablePostTransitionPanel();
        return;
    }
    // The transition's animation calls ChangeArea, then EnablePostTransitionPanel.
    blur->SetTrigger("Transition");
}

void AreaManager::ChangeArea() { RefreshArea(); }

// Works only from the members SetupArea stored, which is why it can run later from the animation.
// The battlefield is loaded first, then the era index moves, then the menu area is loaded and
// handed to its container.
void AreaManager::RefreshArea() {
    const EnvironmentAreaContainer* noted = CurrentEnvironmentArea();
    // Copied now because the container is looked up by an index that changes below, and the old
    // sound must be stopped by its own name.
    const std::string notedAmbience = noted != nullptr ? noted->ambienceName : std::string();

    LoadFightArea(_currentLevelPrefabInfo ? _currentLevelPrefabInfo->levelName : std::string(), false);

    const int index = engine::ToUnderlying(_currentArea);
    if (index >= static_cast<int>(environmentAreaContainers.size())) {
        Logger::DebugLogError(*this, "No environment container for the era " +
                                         std::string(engine::EnumName(_currentArea)) + ".");
    }
    _currentEnvironmentArea = index < static_cast<int>(environmentAreaContainers.size()) ? index : -1;
    EnvironmentAreaContainer* container = CurrentEnvironmentArea();
    // Staying in the same container leaves its ambience playing without a restart. If the new era
    // has no container, the old ambience stops and nothing replaces it.
    const bool changed = container != noted;
    if (changed) StopAmbience(notedAmbience);

    LoadMenuArea(_currentLevelPrefabInfo ? _currentLevelPrefabInfo->menuName : std::string());
    // Init takes the loaded menu area, so this has to follow LoadMenuArea.
    if (container != nullptr) container->Init(LoadedMenuArea());

    const EnvironmentAreaController* fight = LoadedFightArea();
    const EnvironmentAreaController* menu = LoadedMenuArea();
    TogglePostProcessLayers((fight != nullptr && fight->HasPostProcessing()) ||
                            (menu != nullptr && menu->HasPostProcessing()));

    // Covers scenery that changes while the menu is already showing; SwitchArea covers entering
    // the menu later.
    if (currentMenuArea == MenuAreas::Menu) ActivateDiorama();
    if (changed && container != nullptr && !container->ambienceName.empty()) {
        engine::Audio::Player().Play(container->ambienceName);
    }
}

void AreaManager::EnablePostTransitionPanel() {
    const FTUEManager* ftue = Ftue();
    // During this tutorial state the stored panel is not opened, even though the scenery has
    // already been refreshed.
    if (ftue != nullptr && ftue->cutsceneState == FtueCutsceneState::BattleTransition) return;
    PanelManager::EnablePanel(_postTransPanel, false, false);
}

void AreaManager::TogglePostProcessLayers(bool active) {
    // The layers are touched only when the wanted state differs from the remembered one, so a
    // layer switched elsewhere is not corrected by repeating the same call.
    if (active == _postProcessingActive) return;
    for (const engine::Handle<engine::PostProcessLayer>& layer : postProcessLayers) {
        if (engine::PostProcessLayer* live = layer.Get()) live->SetEnabled(active);
    }
    _postProcessingActive = active;
}

// ---------------------------------------------------------------- screen areas

void AreaManager::SwitchArea(MenuAreas from, MenuAreas to) {
    if (overrideEnvironmentAndPalette) return;
    // Either list may be shorter than the enum or hold dead handles; such entries are skipped. The
    // old area is hidden before the new one is shown, so switching an area to itself leaves it
    // visible.
    auto set = [this](MenuAreas area, bool shown) {
        const auto index = static_cast<std::size_t>(engine::ToUnderlying(area));
        if (index < areaCameras.size()) {
            if (engine::Camera* camera = areaCameras[index].Get()) camera->SetEnabled(shown);
        }
        if (index < areas.size()) {
            if (engine::GameObject* root = areas[index].Get()) root->SetActive(shown);
        }
    };
    set(from, false);
    set(to, true);
    currentMenuArea = to;
    if (to == MenuAreas::Menu) ActivateDiorama();
}

// The stored era, level info and container index are left alone, so the campaign's choice survives
// the challenge.
void AreaManager::SwitchToChallengeArea(const Level* level, const std::string& levelPath) {
    (void)level;
    if (EnvironmentAreaController* menu = LoadedMenuArea()) menu->GetGameObject().SetActive(false);
    if (const EnvironmentAreaContainer* container = CurrentEnvironmentArea()) StopAmbience(container->ambienceName);
    LoadFightArea(levelPath, true);
}

// Undoes the hiding done by SwitchToChallengeArea. The campaign battlefield is requested again by
// the next RefreshArea.
void AreaManager::ReturnFromChallengeArea() {
    if (EnvironmentAreaController* menu = LoadedMenuArea()) menu->GetGameObject().SetActive(true);
}

void AreaManager::ActivateDiorama() {
    EnvironmentAreaContainer* container = CurrentEnvironmentArea();
    if (container == nullptr) return;
    if (MenuDiorama* diorama = container->diorama.Get()) diorama->Activate();
}

void AreaManager::StopAmbience(const std::string& ambience) const {
    if (!ambience.empty()) engine::Audio::Player().Stop(ambience);
}

// ---------------------------------------------------------------- battlefield and warp

bool AreaManager::ShouldShowWarp() {
    const Level* current = CurrentCampaignLevel();
    // True only until the override is in use, which is what lets GoToBattlefield get past the warp
    // on its second run.
    return !_usingOverride && current != nullptr && current->overrideLevelPrefab != nullptr;
}

void AreaManager::GoToBattlefield() {
    if (ShouldShowWarp()) {
        const Areas to = CurrentCampaignLevel()->overrideLevelPrefab->area;
        // The callback may run long after this call, so it holds a handle and does nothing if the
        // manager is gone by then.
        engine::Handle<AreaManager> self(this);
        PlayWarpCutscene(
            [self] {
                if (AreaManager* manager = self.Get()) {
                    // Must come before the second GoToBattlefield: with the override in use
                    // ShouldShowWarp turns false. Without it the warp would start over each time,
                    // or recurse endlessly when there is no vortex controller.
                    manager->SetUsingOverride();
                    manager->GoToBattlefield();
                }
            },
            GetCurrentArea(), to);
        return;
    }
    // Switching first makes GameArea the current area, so the refresh that follows does not
    // activate the menu diorama.
    SwitchArea(currentMenuArea, MenuAreas::GameArea);
    SetupArea(CurrentCampaignLevel(), PanelID::BattlefieldSetUp, false, false);
    if (::InputManager* input = Input()) input->ChangeState(InputStates::BattlefieldSetUp);
    SetUpFightArea(Fight());

    engine::IAudioPlayer& audio = engine::Audio::Player();
    audio.Stop("MUSIC_MainMenu");
    const Level* current = CurrentCampaignLevel();
    // A missing level counts as one without a boss and gets the ordinary music.
    if (current == nullptr || !current->hasBoss) {
        audio.Play("MUSIC_Sortie");
    } else {
        audio.Play("SFX_BossSplash");
        audio.Play("MUSIC_SortieBoss");
    }
}

void AreaManager::PlayWarpCutscene(std::function<void()> callback, Areas fromArea, Areas toArea) {
    VortexController* vortex = vortexController.Get();
    if (vortex == nullptr) {
        // Without the cutscene the player still goes where the warp leads.
        Logger::DebugLogError(*this, "No warp cutscene in the scene; going on without it.");
        if (callback) callback();
        return;
    }
    vortex->SetAreas(fromArea, toArea);
    // Makes the cutscene the current area, so the callback's GoToBattlefield hides it when
    // switching to GameArea.
    SwitchArea(currentMenuArea, MenuAreas::Cutscene_Vortex);
    vortex->Init(std::move(callback));
}

// ---------------------------------------------------------------- lookups

Areas AreaManager::GetCurrentArea() { return GetAreaForLevelIndex(CurrentLevelIndex()); }

// The first stage whose end lies above the index wins, so stages must be listed in ascending
// order. The end is exclusive: with ends 10 and 20, level 9 is in the first stage, level 10 in the
// second, and level 20 falls back to Prehistoric.
Areas AreaManager::GetAreaForLevelIndex(int levelIndex) const {
    for (const LevelProgressionStage& stage : AreaProgression) {
        if (stage.levelToEndOn > levelIndex) return stage.AreaType;
    }
    return Areas::Prehistoric;
}

const EnvironmentAreaContainer* AreaManager::GetLevelEnvironment(int containerIndex) const {
    Areas area = Areas::Prehistoric;
    if (containerIndex >= 0 && containerIndex < static_cast<int>(FTUEEnvironmentsSO.size())) {
        const auto& info = FTUEEnvironmentsSO[static_cast<std::size_t>(containerIndex)];
        if (info) area = info->area;
    } else {
        // The era lookup expects a level index, so container 3 is looked up as level 30.
        area = GetAreaForLevelIndex(containerIndex * 10);
    }
    const auto index = static_cast<std::size_t>(engine::ToUnderlying(area));
    return index < environmentAreaContainers.size() ? &environmentAreaContainers[index] : nullptr;
}

EnvironmentAreaContainer* AreaManager::GetEnvironmentAreaContainer(Areas area) {
    const auto index = static_cast<std::size_t>(engine::ToUnderlying(area));
    // The pointer leads into the vector itself, so it must not be kept across ApplySettings, which
    // replaces the contents.
    return index < environmentAreaContainers.size() ? &environmentAreaContainers[index] : nullptr;
}

EnvironmentAreaContainer* AreaManager::CurrentEnvironmentArea() {
    if (_currentEnvironmentArea < 0 || _currentEnvironmentArea >= static_cast<int>(environmentAreaContainers.size())) {
        return nullptr;
    }
    return &environmentAreaContainers[static_cast<std::size_t>(_currentEnvironmentArea)];
}

std::string AreaManager::GetAreaIcon(Areas area, int paletteIndex) const {
    (void)paletteIndex;
    const auto index = static_cast<std::size_t>(engine::ToUnderlying(area));
    return index < environmentAreaContainers.size() ? environmentAreaContainers[index].areaIcon : std::string();
}

engine::Camera* AreaManager::GetCamera(MenuAreas area) const {
    const auto index = static_cast<std::size_t>(engine::ToUnderlying(area));
    return index < areaCameras.size() ? areaCameras[index].Get() : nullptr;
}

std::shared_ptr<const LevelPrefabInfo> AreaManager::FindLevelPrefabInfo(const Level* level) {
    (void)level;
    const int containerIndex = CurrentContainerIndex();
    const int firstTime = static_cast<int>(FTUEEnvironmentsSO.size());
    // A negative index also lands here and gives null, which keeps the remainder below from ever
    // being negative.
    if (containerIndex < firstTime) {
        return containerIndex >= 0 ? FTUEEnvironmentsSO[static_cast<std::size_t>(containerIndex)] : nullptr;
    }
    if (RepeatableEnvironmentsSO.empty()) return nullptr;
    // Past the first-time list the repeatable ones cycle: with 3 first-time and 4 repeatable
    // entries, container 8 gives (8 - 3) % 4 = 1. The empty check above prevents a division by
    // zero.
    const int index = (containerIndex - firstTime) % static_cast<int>(RepeatableEnvironmentsSO.size());
    return RepeatableEnvironmentsSO[static_cast<std::size_t>(index)];
}

void AreaManager::UpdateGroundTextureOffset(engine::Vector2 gridSize) {
    EnvironmentAreaController* fight = LoadedFightArea();
    if (CurrentEnvironmentArea() == nullptr || fight == nullptr) return;
    // Each axis is judged separately: a 5 by 4 grid passes false for x and true for y.
    fight->SetGroundMatEven(IsEven(gridSize.x), IsEven(gridSize.y));
}

// ---------------------------------------------------------------- neighbours

::LevelManager* AreaManager::Levels() const {
    // A live handle set on this object wins over the registry, and a dead one falls back to it.
    // Ftue, Input and Fight follow the same rule, and callers must still expect null.
    if (::LevelManager* given = levelManager.Get()) return given;
    return MasterManager::LevelManager();
}

::FTUEManager* AreaManager::Ftue() const {
    if (::FTUEManager* given = ftueManager.Get()) return given;
    return MasterManager::FTUEManager();
}

::InputManager* AreaManager::Input() const {
    if (::InputManager* given = inputManager.Get()) return given;
    return MasterManager::InputManager();
}

::FightArea* AreaManager::Fight() const {
    if (::FightArea* given = fightArea.Get()) return given;
    MasterManager* registry = MasterManager::Instance();
    return registry != nullptr ? registry->fightArea.Get() : nullptr;
}

const Level* AreaManager::CurrentCampaignLevel() const {
    const ::LevelManager* levels = Levels();
    return levels != nullptr ? levels->CurrentCampaignLevel() : nullptr;
}

int AreaManager::CurrentLevelIndex() const {
    const ::LevelManager* levels = Levels();
    // Without a level manager the campaign counts as being at level 0, so era lookups still get a
    // usable index.
    return levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
}

int AreaManager::CurrentContainerIndex() const {
    const ::LevelManager* levels = Levels();
    // Zero here selects the first entry of the first-time list, when that list has one.
    return levels != nullptr ? levels->CurrentCampaignLevelContainerIndex() : 0;
}
