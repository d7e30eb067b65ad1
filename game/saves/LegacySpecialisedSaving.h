#pragma once
// The older text forms of four saved values (daily missions, the unlock queue, the owned units and the
// formation) and their conversion to the typed store's JSON values. The conversion runs inside the
// migration from version 0 (MigrationManager.h), which saves them with everything else, so nothing of the
// army waits for the game scene to load and a crash in between loses nothing.
//
// Each value is converted at most once per install: a converted value is marked in the stored preference
// "LegacySave_Converted_<Name>", so a restart or a cloud restore later in the same run never has the older
// text parsed over what was saved since.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/battle/ArmySaveData.h"
#include "game/battle/UnitLoccationContainer.h"
#include "game/saves/MigrationManager.h"

class ISaveManager;

namespace engine {
class IPreferences;
}

class LegacySpecialisedSaving final {
public:
    static constexpr std::string_view ConvertedKeyPrefix = "LegacySave_Converted_";

    // True in the run of the app that migrated older data. Nothing reads the older texts because of it: the
    // per-value converted marks decide.
    static inline bool IsPostCloudSaveMigration = false;

    // Converts each of the four older texts present and not yet converted, writes its saved value and marks
    // it converted. The caller saves the store (the migration's one Save).
    static void ConvertLegacyTexts(const std::map<SavedStrings, std::string>& oldStrings, ISaveManager& save,
                                   engine::IPreferences& preferences);
    [[nodiscard]] static bool IsConverted(const engine::IPreferences& preferences, SavedStrings member);

    // The parsing steps. A piece with fewer fields than its format needs is dropped with
    // "Invalid save format for ..." and the rest is kept.
    // Missions: "-"-joined "type:difficulty:progress:claimed[:target]"; null without text. The goal is left 0
    // for the mission manager to fill from its table.
    [[nodiscard]] static engine::Json LegacyLoadDailyMissions(const std::map<SavedStrings, std::string>& oldStrings);
    [[nodiscard]] static std::vector<int> LegacyLoadAnimalsArray(const std::map<SavedStrings, std::string>& oldStrings);
    [[nodiscard]] static ArmyDictionary LegacyLoadTroopInventory(const std::map<SavedStrings, std::string>& oldStrings);
    // Entries "unitId:armyId:rank:ax,ay:px,py" joined by "-"; a "-" right after ":" or "," (or at the start of
    // a field) is the sign of a number, so "-1" fields read as -1 instead of splitting the entry.
    [[nodiscard]] static std::vector<UnitLoccationContainer> LegacyLoadCurrentFormation(
        const std::map<SavedStrings, std::string>& oldStrings);

    // Splits at '-' except where the '-' is the sign of a number (after ':' or ',').
    [[nodiscard]] static std::vector<std::string> SplitFormationEntries(std::string_view text);
};
