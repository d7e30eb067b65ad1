/*
 * Loads the missions table into the static maps of MissionsStats, draws the mission set from it
 * and keeps that set in step with the save store. Initialise has to read the counts and the table
 * before a set can be drawn, then restores the saved set or draws one, and renews it if its end
 * time has passed. Progress and claims find their mission through _currentMissionIndexes, which
 * holds positions in _currentMissions by mission type. Those positions are valid only for the set
 * they were built from, so replacing the set goes together with RefreshTicketCounts. Setters on
 * the store only stage values; Save puts the set beside them and then saves the store.
 */
#include "game/progression/MissionManager.h"

#include <algorithm>
#include <charconv>
#include <cstddef>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "engine/core/content/Resources.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/TimeManager.h"
#include "game/liveops/ABTestingManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/RewardTimes.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitEnvironment.h"

namespace {

constexpr std::string_view kTag = "MissionManager";
// Sizes the goal check, the gem padding and the drawing loop. _numberOfMissions is a fixed array
// of three and ReadCounts adds up exactly three entries, so another difficulty means changing
// those as well.
constexpr std::size_t kDifficulties = engine::EnumCount<MissionDifficulty>();

// Returns a view into the caller's text, not a copy, so the text has to outlive the result.
std::string_view Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Text of nothing but whitespace has no first character to keep; without this return, substr
    // would be given npos as its start and throw.
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// Gives one part more than there are separators and keeps empty ones: "3,,5" gives "3", "" and
// "5", and empty text gives a single empty part. The parts are views into the text, so the buffer
// behind it must stay alive while they are used.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return parts;
}

// Accepts a whole number with whitespace around it and nothing else: " 12 " gives 12, while "12x",
// "+5", an empty cell and a value too large for int give none.
std::optional<int> ParseInt(std::string_view text) {
    const std::string_view trimmed = Trim(text);
    int value = 0;
    const auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
    // from_chars stops at the first character that does not belong to the number without reporting
    // an error, so the end position is compared too; otherwise "12x" would read as 12.
    if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size()) return std::nullopt;
    return value;
}

// Every entry on its own; one that does not read is 0.
std::vector<int> ParseList(std::string_view cell) {
    std::vector<int> values;
    // Putting 0 for a bad entry keeps the later ones in place: "5,x,7" becomes 5, 0, 7, so Hard
    // still finds its own value at index 2.
    for (std::string_view part : Split(cell, ',')) values.push_back(ParseInt(part).value_or(0));
    return values;
}

// The goals, or none when an entry does not read or one is missing.
std::optional<std::vector<int>> ParseGoals(std::string_view cell) {
    std::vector<int> goals;
    for (std::string_view part : Split(cell, ',')) {
        std::optional<int> goal = ParseInt(part);
        // A trailing comma also ends here, because Split gives an empty last part: "10,20,30," is
        // refused.
        if (!goal) return std::nullopt;
        goals.push_back(*goal);
    }
    // Extra goals are kept but not used, since TableValue indexes by difficulty, which runs from 0
    // to 2.
    if (goals.size() < kDifficulties) return std::nullopt;
    return goals;
}

}  // namespace

// ---------------------------------------------------------------- saved form

void to_json(engine::Json& json, const Mission& mission) {
    // The enums are written as their numbers, so the values of Missions, MissionDifficulty and
    // Animals are part of the save format; renumbering one changes what existing saves mean.
    json = engine::Json::object();
    json["missionID"] = engine::ToUnderlying(mission.missionID);
    json["difficulty"] = engine::ToUnderlying(mission.difficulty);
    json["progress"] = mission.progress;
    json["goal"] = mission.goal;
    json["claimed"] = mission.claimed;
    json["notified"] = mission.notified;
    json["animal"] = engine::ToUnderlying(mission.animal);
    json["Complete"] = mission.Complete();
}

void from_json(const engine::Json& json, Mission& mission) {
    if (!json.is_object()) throw nlohmann::json::type_error::create(302, "type must be object", &json);
    engine::ReadJsonMember(json, "missionID", mission.missionID);
    engine::ReadJsonMember(json, "difficulty", mission.difficulty);
    engine::ReadJsonMember(json, "progress", mission.progress);
    engine::ReadJsonMember(json, "goal", mission.goal);
    engine::ReadJsonMember(json, "claimed", mission.claimed);
    engine::ReadJsonMember(json, "notified", mission.notified);
    engine::ReadJsonMember(json, "animal", mission.animal);
}

// ---------------------------------------------------------------- the table

void MissionsStats::Initialise() {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(Path);
    if (!asset) {
        stats.clear();
        statsById.clear();
        Logger::DebugLogError("MissionsStats", fmt::format("No missions table at {}; no missions can be drawn.", Path));
        return;
    }
    ReadFromString(asset->text);
}

// Replaces the whole table: both containers are emptied first, so rows of an earlier read do not
// survive or count as repeats. Bad rows are skipped one by one and the rest still load.
void MissionsStats::ReadFromString(std::string_view text) {
    stats.clear();
    statsById.clear();
    // Lines and cells below are views into this copy, so it must not be changed once Split has
    // run.
    std::string normalised(text);
    for (std::size_t at = normalised.find("\r\n"); at != std::string::npos; at = normalised.find("\r\n", at)) {
        normalised.replace(at, 2, "\n");
    }
    const std::vector<std::string_view> lines = Split(normalised, '\n');
    const bool useGemString = ABTestingManager::UseMissionGemRewards();
    // Index 0 is the header line. The error messages print l + 1 so that they count lines from
    // one, as an editor does.
    for (std::size_t l = 1; l < lines.size(); ++l) {
        if (Trim(lines[l]).empty()) continue;
        const std::vector<std::string_view> cells = Split(lines[l], '\t');
        // A row cut short yields empty cells for its missing columns. Empty goals reject the row,
        // while an empty reward cell becomes the list {0}.
        auto cell = [&](CSVColumns column) {
            const auto index = static_cast<std::size_t>(engine::ToUnderlying(column));
            return index < cells.size() ? cells[index] : std::string_view{};
        };
        MissionsStat row;
        row.missionID = engine::EnumFromName<Missions>(Trim(cell(CSVColumns::MissionID))).value_or(Missions::OpenChests);
        std::optional<std::vector<int>> goals = ParseGoals(cell(CSVColumns::Goals));
        if (!goals) {
            Logger::DebugLogError("MissionsStats",
                                  fmt::format("Line {} of the missions table: the goals \"{}\" are not {} whole numbers; "
                                              "the row is left out.",
                                              l + 1, Trim(cell(CSVColumns::Goals)), kDifficulties));
            continue;
        }
        // The first row of a type wins. The goals are checked earlier, so a row rejected for its
        // goals does not block a later, readable row of the same type.
        if (statsById.contains(row.missionID)) {
            Logger::DebugLogError("MissionsStats", fmt::format("Line {} of the missions table repeats {}; it is left out.",
                                                               l + 1, engine::EnumName(row.missionID)));
            continue;
        }
        row.goals = std::move(*goals);
        row.coinReward = ParseList(cell(CSVColumns::CoinReward));
        // With the test active, the one gem string replaces the gem cell of every row. ParseList
        // turns it into numbers within this statement, so no view of the string is kept.
        row.gemReward = ParseList(useGemString ? std::string_view(ABTestingManager::MissionGemRewardsString())
                                               : cell(CSVColumns::GemReward));
        // Guarantees a gem entry for each difficulty: "5,10" becomes 5, 10, 0. Longer lists are
        // left as they are.
        if (row.gemReward.size() < kDifficulties) row.gemReward.resize(kDifficulties, 0);
        row.ticketReward = ParseList(cell(CSVColumns::TicketReward));
        row.descritpion = engine::EnumFromName<LocIDs>(Trim(cell(CSVColumns::Description))).value_or(LocIDs::None);
        // The copy into the map must come before the move into the vector, which leaves row's
        // lists unusable.
        statsById[row.missionID] = row;
        stats.push_back(std::move(row));
    }
}

// ---------------------------------------------------------------- what it reaches

const UnitEnvironment& MissionManager::Environment() const {
    return environment ? *environment : *UnitEnvironment::Registry();
}

// The column is a pointer to member, so one lookup serves goals and tickets alike. With
// ticketReward "5,10,15", Medium has index 1 and gives 10. A type without a row, or a list too
// short for the difficulty, gives 0.
int MissionManager::TableValue(Missions type, const std::vector<int> MissionsStats::MissionsStat::*column,
                               MissionDifficulty difficulty) {
    auto it = MissionsStats::statsById.find(type);
    if (it == MissionsStats::statsById.end()) return 0;
    const std::vector<int>& values = it->second.*column;
    const auto index = static_cast<std::size_t>(engine::ToUnderlying(difficulty));
    return index < values.size() ? values[index] : 0;
}

// Goes from type to slot to position in _currentMissions, with both steps checked, and gives null
// when the set has no mission of that type. The pointer refers into the vector, so do not keep it
// across a renewal or SetCurrentMissions.
Mission* MissionManager::ActiveMission(Missions type) {
    const int slot = engine::ToUnderlying(type);
    if (slot < 0 || slot >= numberOfMissionTypes) return nullptr;
    const int index = _currentMissionIndexes[static_cast<std::size_t>(slot)];
    if (index < 0 || static_cast<std::size_t>(index) >= _currentMissions.size()) return nullptr;
    return &_currentMissions[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- start-up

void MissionManager::ReadCounts() {
    // Starting from zero means a short list leaves the remaining difficulties without missions:
    // "3,2" gives 3, 2, 0 and a total of 5. Entries after the third are ignored.
    _numberOfMissions = {0, 0, 0};
    const std::string counts = ABTestingManager::MissionDifficultyCounts();
    const std::vector<std::string_view> parts = Split(counts, ',');
    for (std::size_t i = 0; i < parts.size() && i < kDifficulties; ++i) {
        // A negative count would make no missions, not fewer than none.
        _numberOfMissions[i] = std::max(ParseInt(parts[i]).value_or(0), 0);
    }
    _totalNumberOfMissions = _numberOfMissions[0] + _numberOfMissions[1] + _numberOfMissions[2];
}

void MissionManager::Initialise() {
    Record("Initialise");
    ReadCounts();
    MissionsStats::Initialise();
    ISaveManager& store = Environment().SaveManager();
    std::shared_ptr<std::vector<Mission>> saved = store.GetJson<std::vector<Mission>>(SavedValueName::DailyMissions);
    _currentMissions = saved ? *saved : std::vector<Mission>{};
    _newUnviewedMissions = store.GetBool(SavedValueName::UnviewedMissions);
    // Covers both no saved set and a saved empty one, such as a draw from an empty table leaves
    // behind, so the next start tries again.
    if (_currentMissions.empty()) {
        _currentMissions = GenerateNewMissions();
        _endTime = TimeManager::Now().AddDays(1);
        StoreEndTime();  // in the same save as the set
        Save();
    }
    // Reads the end time back from the store on both paths; after a fresh draw this replaces the
    // value just computed with its stored form.
    _endTime = RewardTimes::Read(store.GetString(SavedValueName::DailyMissionsEndTime));
    // A renewal has already rebuilt the indexes and ticket counts, so only a set that is kept
    // needs it here.
    if (!CheckForNewMissions()) RefreshTicketCounts();
}

void MissionManager::StoreEndTime() {
    Environment().SaveManager().SetString(SavedValueName::DailyMissionsEndTime, RewardTimes::Write(_endTime));
}

// ---------------------------------------------------------------- drawing and renewal

std::vector<Mission> MissionManager::GenerateNewMissions() {
    // Builds the set without touching _currentMissions, yet the indexes already describe the
    // returned vector. The caller therefore has to install the result at once and then call Save,
    // which also saves the flags staged at the end.
    std::vector<Mission> missions;
    _currentMissionIndexes.fill(-1);
    auto hasRow = [](int type) { return MissionsStats::statsById.contains(static_cast<Missions>(type)); };
    auto taken = [&](int type) { return _currentMissionIndexes[static_cast<std::size_t>(type)] != -1; };
    for (std::size_t d = 0; d < kDifficulties; ++d) {
        const auto difficulty = static_cast<MissionDifficulty>(static_cast<int>(d));
        for (int n = 0; n < _numberOfMissions[d]; ++n) {
            // The search starts at a random type and walks upward, wrapping at the end: with nine
            // types, a start at 7 and both 7 and 8 taken, it tries 8 and then 0.
            const int a = engine::Random::Range(0, numberOfMissionTypes);
            int b = a;
            // A type without a table row has no goal: it is passed over like a taken one.
            while (taken(b) || !hasRow(b)) {
                b = (b + 1) % numberOfMissionTypes;
                // Back at the start, every type has been tried, and without this exit the loop
                // would not end. b then equals a, so a type that has a row is used again and its
                // index moves to the newer mission.
                if (b == a) {
                    Logger::DebugLog(kTag, "No available missions, bailing on while Loop");
                    break;
                }
            }
            if (!hasRow(b)) {
                Logger::DebugLogError(kTag, "The missions table has no rows; no mission is drawn.");
                continue;
            }
            Mission mission;
            mission.missionID = static_cast<Missions>(b);
            mission.difficulty = difficulty;
            mission.goal = TableValue(mission.missionID, &MissionsStats::MissionsStat::goals, difficulty);
            // The goal must be set first, because the target animal is chosen by how soon it
            // occurs that many times.
            if (mission.missionID == Missions::KillSpecificAnimals) mission.animal = GetAnimalToKill(mission.goal);
            _currentMissionIndexes[static_cast<std::size_t>(b)] = static_cast<int>(missions.size());
            missions.push_back(mission);
        }
    }
    _newUnviewedMissions = true;
    ISaveManager& store = Environment().SaveManager();
    store.SetBool(SavedValueName::UnviewedMissions, true);
    store.SetInt(SavedValueName::MissionRewardsClaimed, 0);
    return missions;
}

bool MissionManager::CheckForNewMissions() {
    // Strictly negative time means expired; at exactly zero seconds the old set still stands.
    if (GetSecondsRemaining() >= 0.0f) return false;
    _currentMissions = GenerateNewMissions();
    _endTime = TimeManager::Now().AddDays(1);
    StoreEndTime();  // in the same save as the new set
    Save();
    RefreshTicketCounts();
    return true;
}

float MissionManager::GetSecondsRemaining() const {
    return static_cast<float>((_endTime - TimeManager::Now()).TotalSeconds());
}

// ---------------------------------------------------------------- progress and claims

void MissionManager::RefreshTicketCounts() {
    // Rebuilds everything from the set itself, so it can be called repeatedly. With an Easy
    // mission worth 1 ticket claimed and a Hard one worth 3 unclaimed, the claimed count is 1 and
    // the total 4.
    _currentMissionIndexes.fill(-1);
    _numberOfTickets = 0;
    _totalNumberOfTickets = 0;
    for (std::size_t i = 0; i < _currentMissions.size(); ++i) {
        const Mission& mission = _currentMissions[i];
        const int slot = engine::ToUnderlying(mission.missionID);
        if (slot < 0 || slot >= numberOfMissionTypes) continue;  // a saved type this build does not know
        _currentMissionIndexes[static_cast<std::size_t>(slot)] = static_cast<int>(i);
        const int tickets = TableValue(mission.missionID, &MissionsStats::MissionsStat::ticketReward, mission.difficulty);
        _totalNumberOfTickets += tickets;
        if (mission.claimed) _numberOfTickets += tickets;
    }
}

void MissionManager::AddToMissionProgress(Missions mission, int amount, bool saveImmediately) {
    Record("AddToMissionProgress " + std::string(engine::EnumName(mission)) + " " + std::to_string(amount) +
           (saveImmediately ? " saved" : ""));
    Mission* active = ActiveMission(mission);
    if (active == nullptr) return;
    // Adding in long long keeps a large amount from overflowing int before the clamp.
    const long long progress = static_cast<long long>(active->progress) + amount;
    // Complete tests for equality, so progress must not pass the goal: 8 plus 5 with a goal of 10
    // is stored as 10. The max keeps the upper bound from dropping below 0, which clamp does not
    // allow.
    active->progress = static_cast<int>(std::clamp<long long>(progress, 0, std::max(active->goal, 0)));
    // Without an immediate save the progress lives only in memory until some later Save writes the
    // set.
    if (saveImmediately) Save();
}

// The argument supplies type and difficulty, but the flag is set on the manager's own mission of
// that type, so a copy may be passed. Completion is not tested and no coins or gems are paid out
// here; both are up to the caller.
void MissionManager::ClaimMission(const Mission& mission) {
    Mission* active = ActiveMission(mission.missionID);
    if (active == nullptr) return;
    active->claimed = true;
    _numberOfTickets += TableValue(mission.missionID, &MissionsStats::MissionsStat::ticketReward, mission.difficulty);
    Save();
}

bool MissionManager::HasCompletedUnclaimedMissions() const {
    return std::any_of(_currentMissions.begin(), _currentMissions.end(),
                       [](const Mission& m) { return m.Complete() && !m.claimed; });
}

void MissionManager::SetMissionsViewed() {
    // Returning early avoids a store write each time the missions are viewed again. The cleared
    // flag is only staged and goes out with the store's next save.
    if (!_newUnviewedMissions) return;
    _newUnviewedMissions = false;
    Environment().SaveManager().SetBool(SavedValueName::UnviewedMissions, false);
}

std::optional<Animals> MissionManager::CurrentTarget() const {
    const int index = _currentMissionIndexes[static_cast<std::size_t>(engine::ToUnderlying(Missions::KillSpecificAnimals))];
    if (index < 0 || static_cast<std::size_t>(index) >= _currentMissions.size()) return std::nullopt;
    return _currentMissions[static_cast<std::size_t>(index)].animal;
}

std::string MissionManager::CurrentTargetAsString(const Mission& mission) const {
    if (mission.missionID != Missions::KillSpecificAnimals) return "any";
    const AnimalsContainer* catalogue = Environment().AnimalsContainer();
    return catalogue != nullptr ? std::string(catalogue->GetAnimalName(mission.animal))
                                : std::string(engine::EnumName(mission.animal));
}

Animals MissionManager::GetAnimalToKill(int goal) const {
    const UnitEnvironment& scene = Environment();
    LevelManager* levels = scene.LevelManager();
    const AnimalsContainer* catalogue = scene.AnimalsContainer();
    // An id of -1 stands for no answer, either from the level lookup or because there is no level
    // manager. The id must also be known to the catalogue before GetEnum is asked for it.
    const int id = levels != nullptr ? levels->GetFirstAnimalIDToOccurTargetTimes(goal) : -1;
    if (id != -1 && catalogue != nullptr && catalogue->FindAnimal(id) != nullptr) return catalogue->GetEnum(id);
    Logger::DebugLogError(kTag, "Something went wrong finding a target animal, returning a random one.");
    const auto kinds = engine::EnumEntries<Animals>();
    // Takes the value of a random enum entry instead of casting the random number, so gaps in the
    // Animals numbering cannot produce an undeclared kind.
    return kinds[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(kinds.size())))].value;
}

// ---------------------------------------------------------------- saving and tools

void MissionManager::Save() {
    Record("Save");
    ISaveManager& store = Environment().SaveManager();
    std::shared_ptr<std::vector<Mission>> saved = store.GetJson<std::vector<Mission>>(SavedValueName::DailyMissions);
    if (!saved) saved = std::make_shared<std::vector<Mission>>();
    *saved = _currentMissions;
    store.SetJson(SavedValueName::DailyMissions, saved);
    store.Save();
}

void MissionManager::DebugResetMissions() {
    // The guard is tested for being set first, since calling an empty std::function throws.
    if (!developerStatusGuard || !developerStatusGuard()) {
        Logger::DebugLogError(kTag, "DebugResetMissions needs developer status.");
        return;
    }
    // Only moves the end time in memory; the next CheckForNewMissions sees it expired and draws
    // the new set. Running Initialise before that would read the stored end time back over it.
    _endTime = TimeManager::Now().AddSeconds(-1.0);
}

void MissionManager::SetCurrentMissions(std::vector<Mission> missions) {
    _currentMissions = std::move(missions);
    // The indexes still describe the previous vector until this call.
    RefreshTicketCounts();
}
