#pragma once
// The eras' content as the areas manager takes it: the environment records (by name), one container
// per era, the first-run and first-time environments, the era of each stretch of campaign levels, the
// environments cycled after the first-time list, and the resource folders of the environments. Loaded
// from the JSON text asset "ScriptableObjects/Environment Areas":
//
//   {"levelPrefabInfos": [{"name": "Desert_Oasis", "levelName": "Desert_Oasis", "menuName": "Menu_Desert",
//                          "area": "Desert"}, ...],
//    "environmentAreaContainers": [{"area": "Desert", "ambienceName": "AMB_Desert", "areaIcon": "Icon_Desert",
//                                   "levelInfos": ["Desert_Oasis", ...], "areasNamesIndexes": [0],
//                                   "areaBackgrounds": ["BG_Desert"], "areaColour": [[1, 0.8, 0.5, 1]],
//                                   "areaBossNames": [0], "year": -1500, "title": 0}, ...],
//    "FTUECutsceneLevel": "Tutorial_Cutscene", "FTUEEnvironmentsSO": ["Tutorial_Camp", ...],
//    "AreaProgression": [{"AreaType": "Prehistoric", "levelToEndOn": 50}, ...],
//    "RepeatableEnvironmentsSO": ["Prehistoric_Forest", ...],
//    "EnvironmentPaths_FightArea": "Environments/FightArea/", "EnvironmentPaths_ChallengeArea":
//    "ChallengeLevelPrefabs/", "EnvironmentPaths_MenuArea": "MenuPrefabs/"}
//
// Lists name their environments by record name; eras left out get empty containers.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/world/EnvironmentAreaContainer.h"
#include "game/world/LevelPrefabInfo.h"

struct AreaSettings {
    static constexpr std::string_view ResourcePath = "ScriptableObjects/Environment Areas";

    std::vector<std::shared_ptr<const LevelPrefabInfo>> levelPrefabInfos;
    std::vector<EnvironmentAreaContainer> environmentAreaContainers;  // one per era, by Areas value
    std::shared_ptr<const LevelPrefabInfo> FTUECutsceneLevel;
    std::vector<std::shared_ptr<const LevelPrefabInfo>> FTUEEnvironmentsSO;
    std::vector<LevelProgressionStage> AreaProgression;
    std::vector<std::shared_ptr<const LevelPrefabInfo>> RepeatableEnvironmentsSO;
    std::string EnvironmentPaths_FightArea = "Environments/FightArea/";
    std::string EnvironmentPaths_ChallengeArea = "ChallengeLevelPrefabs/";
    std::string EnvironmentPaths_MenuArea = "MenuPrefabs/";

    // The record of that name, or null.
    [[nodiscard]] std::shared_ptr<const LevelPrefabInfo> LevelPrefabInfoNamed(std::string_view name) const;

    // The settings of the text; none after one error line naming `what` and the fault.
    [[nodiscard]] static std::optional<AreaSettings> Read(std::string_view text, std::string_view what);
    // The settings of the text asset; none after an error line.
    [[nodiscard]] static std::optional<AreaSettings> Load(std::string_view path = ResourcePath);
};
