/*
 * Turns four old text saves (missions, unlock queue, army, formation) into the values the save
 * manager stores now. ConvertLegacyTexts drives it: for each member it checks a flag in the
 * preferences, runs the matching loader over the old strings, writes the result and sets the flag.
 * The loaders share small field readers that turn unreadable numbers into 0. Mission, army and
 * formation entries of the wrong shape are logged and skipped, so one bad entry does not cost the
 * rest of its text.
 */
#include "game/saves/LegacySpecialisedSaving.h"

#include <charconv>
#include <optional>

#include "engine/core/Preferences.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "LegacySpecialisedSaving";

// Empty pieces are kept: "a::b" gives "a", "" and "b", so field positions stay fixed. An empty
// text gives one empty piece, which is why the loaders test for empty text first.
std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(separator, start);
        pieces.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        start = at + 1;
    }
    return pieces;
}

// An int field that does not parse reads as 0.
int IntField(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole field must be consumed: "12x" reads as 0, not 12, and so does a number too large
    // for int or one with a leading space or plus sign.
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

std::optional<std::string> TextOf(const std::map<SavedStrings, std::string>& oldStrings, SavedStrings member) {
    auto it = oldStrings.find(member);
    if (it == oldStrings.end()) return std::nullopt;
    return it->second;
}

// The order is data: a name's index is written as the missionID, so moving a name changes what old
// saves turn into.
constexpr std::array<std::string_view, 9> kMissionNames{"OpenChests",   "KillAnimals",     "LevelUpAnimals",
                                                        "KillSpecificAnimals", "CoinsFromIdle", "BattleVictories",
                                                        "TriggerPerks", "GetNewAnimals",   "CoinsFromAds"};
constexpr std::array<std::string_view, 3> kDifficultyNames{"Easy", "Medium", "Hard"};
// Must stay equal to the index of "KillSpecificAnimals" in kMissionNames.
constexpr int kKillSpecificAnimals = 3;

// A member name or number; member 0 when it is neither.
template <std::size_t N>
int EnumField(std::string_view text, const std::array<std::string_view, N>& names) {
    // Names are tried first and must match exactly, so "Hard" gives 2 but "hard" falls through to
    // the number parse and gives 0. A number is returned as it stands, without a check against N.
    for (std::size_t i = 0; i < N; ++i) {
        if (names[i] == text) return static_cast<int>(i);
    }
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// Accepts "true" in any letter case; all other texts, "1" included, read as false.
bool BoolField(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "true";
}

// Only a wrong number of parts is refused. "3,-2" gives the tile 3, -2, while "3,x" gives 3, 0.
std::optional<GridTile> TileField(std::string_view text) {
    auto parts = Split(text, ',');
    if (parts.size() != 2) return std::nullopt;
    return GridTile{IntField(parts[0]), IntField(parts[1])};
}

}  // namespace

std::vector<std::string> LegacySpecialisedSaving::SplitFormationEntries(std::string_view text) {
    std::vector<std::string> pieces;
    std::string current;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The same character separates entries and marks negative numbers. It is a sign at the
        // start of an entry or right after ':' or ','; elsewhere it ends the entry.
        // "7:-1:0:2,-3:1,1-8:0:0:4,4:1,1" therefore splits once, into "7:-1:0:2,-3:1,1" and
        // "8:0:0:4,4:1,1".
        const bool isSign = c == '-' && (current.empty() || current.back() == ':' || current.back() == ',');
        if (c == '-' && !isSign) {
            pieces.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it must be cleared before the next
            // entry is collected.
            current.clear();
        } else {
            current.push_back(c);
        }
    }
    pieces.push_back(std::move(current));
    return pieces;
}

// Null means there was no old text, which tells the converter to write nothing; an array, even an
// empty one, means there was. "KillAnimals:Hard:12:true" becomes missionID 1, difficulty 2,
// progress 12, claimed true, with goal and animal 0.
engine::Json LegacySpecialisedSaving::LegacyLoadDailyMissions(const std::map<SavedStrings, std::string>& oldStrings) {
    auto text = TextOf(oldStrings, SavedStrings::DailyMissions);
    if (!text || text->empty()) return nullptr;
    engine::Json missions = engine::Json::array();
    for (const auto& piece : Split(*text, '-')) {
        auto fields = Split(piece, ':');
        if (fields.size() < 4) {
            Logger::DebugLogError(kTag, "Invalid save format for daily missions: " + piece);
            continue;
        }
        const int type = EnumField(fields[0], kMissionNames);
        const int progress = IntField(fields[2]);
        int animal = 0;
        // The fifth field counts only for this mission type; when it is absent the animal stays 0
        // and the mission is still kept.
        if (type == kKillSpecificAnimals && fields.size() >= 5) animal = IntField(fields[4]);
        missions.push_back(engine::Json{{"missionID", type},
                                        {"difficulty", EnumField(fields[1], kDifficultyNames)},
                                        {"progress", progress},
                                        {"goal", 0},
                                        {"claimed", BoolField(fields[3])},
                                        {"notified", false},
                                        {"animal", animal}});
    }
    return missions;
}

std::vector<int> LegacySpecialisedSaving::LegacyLoadAnimalsArray(const std::map<SavedStrings, std::string>& oldStrings) {
    std::vector<int> queue;
    auto text = TextOf(oldStrings, SavedStrings::UnlockQueue);
    if (!text || text->empty()) return queue;
    for (const auto& piece : Split(*text, '-')) {
        // Without this, an empty piece would read as 0 and queue a false entry: "4-7--9" must give
        // 4, 7, 9.
        if (piece.empty()) continue;
        queue.push_back(IntField(piece));
    }
    return queue;
}

ArmyDictionary LegacySpecialisedSaving::LegacyLoadTroopInventory(const std::map<SavedStrings, std::string>& oldStrings) {
    ArmyDictionary army;
    auto text = TextOf(oldStrings, SavedStrings::ArmyInventory);
    if (!text || text->empty()) return army;
    // Entries are separated by '_' here, so a plain split leaves the minus of an army id of -1
    // intact.
    for (const auto& piece : Split(*text, '_')) {
        auto fields = Split(piece, ':');
        if (fields.size() < 3) {
            Logger::DebugLogError(kTag, "Invalid save format for player army: " + piece);
            continue;
        }
        const int unitId = IntField(fields[0]);
        const int armyId = IntField(fields[1]);
        // Entries with the same unit id gather in one list. The list is looked up before the -1
        // test, so "5:-1:0" touches unit 5 but adds nothing, while "5:2:3" adds an element built
        // from 3, 2 and 0: the third field goes first.
        auto& units = army.units[unitId];
        if (armyId != -1) units.emplace_back(IntField(fields[2]), armyId, 0);
    }
    return army;
}

std::vector<UnitLoccationContainer> LegacySpecialisedSaving::LegacyLoadCurrentFormation(
    const std::map<SavedStrings, std::string>& oldStrings) {
    std::vector<UnitLoccationContainer> formation;
    const std::string text = TextOf(oldStrings, SavedStrings::CurrentFormation).value_or("");
    if (!text.empty()) {
        for (const auto& piece : SplitFormationEntries(text)) {
            auto fields = Split(piece, ':');
            // Both stay empty when the field count is not 5, so the single test below refuses a
            // wrong count and a malformed tile alike.
            std::optional<GridTile> anchor, pivot;
            if (fields.size() == 5) {
                anchor = TileField(fields[3]);
                pivot = TileField(fields[4]);
            }
            if (!anchor || !pivot) {
                Logger::DebugLogError(kTag, "Invalid save format for player unit formation");
                continue;
            }
            formation.emplace_back(IntField(fields[0]), IntField(fields[1]), IntField(fields[2]), *anchor, *pivot,
                                   GridType::Player, false);
        }
    }
    Logger::DebugLog(kTag, "Loaded formation " + text);
    return formation;
}

// A missing flag reads as 0, not converted. The key ends in the member's enum name, so renaming a
// member would make its old text convert again.
bool LegacySpecialisedSaving::IsConverted(const engine::IPreferences& preferences, SavedStrings member) {
    return preferences.GetInt(std::string(ConvertedKeyPrefix) + std::string(engine::EnumName(member)), 0) == 1;
}

void LegacySpecialisedSaving::ConvertLegacyTexts(const std::map<SavedStrings, std::string>& oldStrings,
                                                 ISaveManager& save, engine::IPreferences& preferences) {
    auto convert = [&](SavedStrings member, auto&& write) {
        if (IsConverted(preferences, member)) return;
        write();
        // Set only after the write, so a conversion cut short before this point runs again next
        // time. Once set, the old text can no longer overwrite progress saved since.
        preferences.SetInt(std::string(ConvertedKeyPrefix) + std::string(engine::EnumName(member)), 1);
    };
    convert(SavedStrings::DailyMissions, [&] {
        engine::Json missions = LegacyLoadDailyMissions(oldStrings);
        // With no old missions the stored value is left alone, yet the member is still flagged as
        // converted.
        if (!missions.is_null()) save.SetSerializedObject(SavedValueName::DailyMissions, engine::ToJsonText(missions));
    });
    convert(SavedStrings::UnlockQueue, [&] {
        save.SetJson(SavedValueName::UnlockQueue, std::make_shared<std::vector<int>>(LegacyLoadAnimalsArray(oldStrings)));
    });
    convert(SavedStrings::ArmyInventory, [&] {
        save.SetJson(SavedValueName::ArmyInventory, std::make_shared<ArmyDictionary>(LegacyLoadTroopInventory(oldStrings)));
    });
    // As with the queue and the army, a missing old text still writes: the stored formation
    // becomes an empty list.
    convert(SavedStrings::CurrentFormation, [&] {
        save.SetJson(SavedValueName::CurrentFormation,
                     std::make_shared<std::vector<UnitLoccationContainer>>(LegacyLoadCurrentFormation(oldStrings)));
    });
}
