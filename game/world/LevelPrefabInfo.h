#pragma once
// A named environment of an era: the resource names of its fight environment and of its menu
// environment. Levels, the first-time list and the eras' lists share these records.
//
// JSON form: {"name": "Desert_Oasis", "levelName": "Desert_Oasis", "menuName": "Menu_Desert",
//             "area": "Desert"}

#include <string>

#include "engine/core/Json.h"
#include "game/units/UnitEnums.h"

struct LevelPrefabInfo {
    std::string name;       // the record's own name
    std::string levelName;  // resource name of the fight environment
    std::string menuName;   // resource name of the menu environment
    Areas area = Areas::Prehistoric;
};

void from_json(const engine::Json& json, LevelPrefabInfo& info);
void to_json(engine::Json& json, const LevelPrefabInfo& info);
