#pragma once
// One era's dressing: its ambience, icon, environments (cycled by campaign level), the texts and
// pictures the menu screens show, its year and, at run time, the loaded menu environment with its
// diorama.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/render/Color.h"
#include "game/units/UnitEnums.h"

class EnvironmentAreaController;
class MenuDiorama;
struct LevelPrefabInfo;

struct EnvironmentAreaContainer {
    std::string ambienceName;
    std::string areaIcon;
    std::vector<std::shared_ptr<const LevelPrefabInfo>> levelInfos;
    std::vector<int> areasNamesIndexes;
    std::vector<std::string> areaBackgrounds;
    std::vector<engine::Color> areaColour;
    std::vector<int> areaBossNames;  // text ids
    int year = 0;                    // negative before the common era
    int title = 0;                   // text id
    engine::Handle<EnvironmentAreaController> menuEnvironment;
    engine::Handle<MenuDiorama> diorama;

    // Takes the loaded menu environment and its diorama (none without an environment).
    void Init(EnvironmentAreaController* controller);
    // The environment for the absolute campaign level index: the era's list repeats every length
    // levels. Null for an era without environments.
    [[nodiscard]] std::shared_ptr<const LevelPrefabInfo> GetLevel(int levelsSinceAreaStart) const;
    // "10000BC", "1944AD".
    [[nodiscard]] std::string GetFormattedYearString() const;
};

// An era by campaign level index: the levels below levelToEndOn (after the previous stage's).
struct LevelProgressionStage {
    Areas AreaType = Areas::Prehistoric;
    int levelToEndOn = 0;
};
