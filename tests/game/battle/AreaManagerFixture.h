/*
 * Builds a small, known world around AreaManager, so tests can pick a level and see which fight
 * and menu environments get loaded. SetUp first resets static state and registers the content,
 * then creates the neighbours, and wakes the manager last, once its references are in place. The
 * test settings replace what the manager took up on waking. TearDown undoes the static changes,
 * since content overrides, panel requests and fades are shared by the whole process.
 */
#pragma once
// An areas manager in a stepped world with its neighbours as stand-ins, small content registered in
// memory (three eras, first-time and repeatable lists, environments under "Test/"), a recording audio
// player, and helpers that set the current campaign level.

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/audio/RecordingAudioPlayer.h"
#include "engine/core/content/Resources.h"
#include "game/battle/AreaManager.h"
#include "game/battle/InputManager.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/Level.h"
#include "game/progression/LevelManager.h"
#include "game/screens/UI_YearCounter.h"
#include "game/ui/FullscreenTransition.h"
#include "game/ui/PanelManager.h"
#include "game/world/AreaSettings.h"
#include "game/world/EnvironmentAreaController.h"
#include "game/world/LevelPrefabInfo.h"
#include "game/world/VortexController.h"
#include "tests/support/WorldFixture.h"

namespace testing_support {

// The entries refer to each other by name: levelInfos, the cutscene, the first-time list and the
// repeatable list use names from levelPrefabInfos. Each path prefix ends in a slash and matches
// keys registered in SetUp, such as Test/Fight/ followed by PreA. Space has no AreaProgression
// entry and no repeatable level, and Cutscene and First belong to Prehistoric without being in its
// levelInfos.
inline constexpr const char* kAreaTestSettings = R"({
  "levelPrefabInfos": [
    {"name": "Cutscene", "levelName": "Cutscene", "menuName": "MenuPre", "area": "Prehistoric"},
    {"name": "First", "levelName": "First", "menuName": "MenuPre", "area": "Prehistoric"},
    {"name": "PreA", "levelName": "PreA", "menuName": "MenuPre", "area": "Prehistoric"},
    {"name": "PreB", "levelName": "PreB", "menuName": "MenuPre", "area": "Prehistoric"},
    {"name": "DesA", "levelName": "DesA", "menuName": "MenuDes", "area": "Desert"},
    {"name": "DesB", "levelName": "DesB", "menuName": "MenuDes", "area": "Desert"},
    {"name": "Moon", "levelName": "Moon", "menuName": "MenuSpace", "area": "Space"}],
  "environmentAreaContainers": [
    {"area": "Prehistoric", "ambienceName": "AMB_Pre", "areaIcon": "Icon_Pre", "levelInfos": ["PreA", "PreB"],
     "year": -10000},
    {"area": "Desert", "ambienceName": "AMB_Des", "levelInfos": ["DesA", "DesB"], "year": -1500},
    {"area": "Space", "ambienceName": "AMB_Space", "levelInfos": ["Moon"], "year": 3000}],
  "FTUECutsceneLevel": "Cutscene",
  "FTUEEnvironmentsSO": ["First"],
  "AreaProgression": [{"AreaType": "Prehistoric", "levelToEndOn": 50}, {"AreaType": "Desert", "levelToEndOn": 120}],
  "RepeatableEnvironmentsSO": ["PreA", "DesA"],
  "EnvironmentPaths_FightArea": "Test/Fight/",
  "EnvironmentPaths_ChallengeArea": "Test/Challenge/",
  "EnvironmentPaths_MenuArea": "Test/Menu/"
})";

class AreaManagerFixture : public WorldFixture {
protected:
    std::shared_ptr<engine::RecordingAudioPlayer> audio = std::make_shared<engine::RecordingAudioPlayer>();
    engine::ScopedAudioPlayer scopedAudio{audio};
    // The pointers from here to areas refer to components of objects created in the world and are
    // not owned here. They are null until SetUp has run.
    LevelManager* levels = nullptr;
    FTUEManager* ftue = nullptr;
    InputManager* input = nullptr;
    UI_YearCounter* yearCounter = nullptr;
    AreaManager* areas = nullptr;
    AreaSettings settings;

    // A derived fixture that overrides this has to call it before using the managers.
    void SetUp() override {
        PanelManager::ClearPanelRequests();
        FullscreenTransition::Fades().clear();
        FullscreenTransition::instant = true;
        // A new fight level in the settings needs its name here too, or no test content is
        // registered under its path.
        for (const char* name : {"Cutscene", "First", "PreA", "PreB", "DesA", "DesB"}) {
            engine::Resources::Register(std::string("Test/Fight/") + name, R"({"groundMaterial": "Ground"})");
        }
        // Moon is registered apart from the loop because it alone has post-processing.
        engine::Resources::Register("Test/Fight/Moon", R"({"groundMaterial": "Ground", "hasPostProcessing": true})");
        // Frenzy and NoDiorama below are not named in the settings; they are there for tests that
        // ask for them by name.
        engine::Resources::Register("Test/Challenge/Frenzy", "{}");
        for (const char* name : {"MenuPre", "MenuDes", "MenuSpace"}) {
            engine::Resources::Register(std::string("Test/Menu/") + name, R"({"diorama": true})");
        }
        engine::Resources::Register("Test/Menu/NoDiorama", "{}");
        settings = *AreaSettings::Read(kAreaTestSettings, "test settings");

        levels = world.CreateGameObject("LevelManager")->AddComponent<LevelManager>();
        ftue = world.CreateGameObject("FTUEManager")->AddComponent<FTUEManager>();
        input = world.CreateGameObject("InputManager")->AddComponent<InputManager>();
        yearCounter = world.CreateGameObject("YearCounter")->AddComponent<UI_YearCounter>();
        engine::GameObject* go = world.CreateGameObject("AreaManager");
        go->SetActive(false);
        areas = go->AddComponent<AreaManager>();
        areas->levelManager = levels;
        areas->ftueManager = ftue;
        areas->inputManager = input;
        go->SetActive(true);  // wakes: the scene's own objects and the repository's content
        // Has to follow the activation: applied earlier, the test settings would be in place
        // before the repository's content is taken up.
        areas->ApplySettings(settings);
        // Fetched after waking, then pointed at the fixture's own first-time manager and year
        // counter.
        VortexController* vortex = areas->vortexController.Get();
        vortex->ftueManager = ftue;
        vortex->yearCounter = yearCounter;
    }

    void TearDown() override {
        engine::Resources::ClearOverrides();
        PanelManager::ClearPanelRequests();
        FullscreenTransition::Fades().clear();
        FullscreenTransition::instant = false;
    }

    // Makes the level the current campaign level.
    Level& SetLevel(int levelIndex, int containerIndex) {
        levels->SetCurrentCampaignLevelIndex(levelIndex);
        levels->SetCurrentCampaignLevelContainerIndex(containerIndex);
        // The reference lets a test fill in further fields of the same entry the manager holds.
        // The index is written into the entry so that it agrees with the manager's current index.
        Level& level = levels->levels[levelIndex];
        level.levelIndex = levelIndex;
        return level;
    }

    // Empty when no fight area is loaded, so a test can compare names without a null check.
    [[nodiscard]] std::string FightName() const {
        const EnvironmentAreaController* fight = areas->LoadedFightArea();
        return fight != nullptr ? fight->GetGameObject().Name() : std::string();
    }
    [[nodiscard]] std::string MenuName() const {
        const EnvironmentAreaController* menu = areas->LoadedMenuArea();
        return menu != nullptr ? menu->GetGameObject().Name() : std::string();
    }
    // Counts the requests since the last clear that match both the panel and the flag. With one
    // panel enabled, disabled and enabled again, asking for enable gives 2 and asking for disable
    // gives 1.
    [[nodiscard]] int Requests(PanelID panel, bool enable) const {
        int count = 0;
        // The whole condition is evaluated before the addition, so each request adds 1 or 0.
        for (const auto& [id, enabled] : PanelManager::PanelRequests()) count += id == panel && enabled == enable;
        return count;
    }
};

}  // namespace testing_support
