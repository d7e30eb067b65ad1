#pragma once
// Daily missions: each day a set of missions of three difficulties, drawn from the missions table; play
// counts progress toward each mission's goal, a complete mission is claimed for coins, gems and tickets,
// and the tickets reach the day's ticket rewards. The set is renewed by the first check after its end
// time (24 hours after it was drawn).
//
// The missions table "CSVs/Missions" is tab-separated: a header line, then one row per mission type with
// the cells MissionID, Goals, CoinReward, GemReward, TicketReward, Description (lists comma-separated, one
// entry per difficulty; form in docs/editor-data.md). A row whose goals do not read as whole numbers is
// left out with an error line: a goal that read as 0 would make the mission complete at once.
//
// It keeps the recorded-calls base of the stand-in it replaced ("Initialise"), which the boot tests read.

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "game/core/StandIn.h"
#include "game/ui/LocIDs.h"
#include "game/units/UnitEnums.h"

class UnitEnvironment;

#define THORNVALE_MISSIONS(X)                                                                                    \
    X(OpenChests, 0) X(KillAnimals, 1) X(LevelUpAnimals, 2) X(KillSpecificAnimals, 3) X(CoinsFromIdle, 4)         \
    X(BattleVictories, 5) X(TriggerPerks, 6) X(GetNewAnimals, 7) X(CoinsFromAds, 8)
THORNVALE_ENUM(Missions, int, THORNVALE_MISSIONS)

#define THORNVALE_MISSION_DIFFICULTIES(X) X(Easy, 0) X(Medium, 1) X(Hard, 2)
THORNVALE_ENUM(MissionDifficulty, int, THORNVALE_MISSION_DIFFICULTIES)

// The columns of the missions table, in cell order.
#define THORNVALE_MISSION_CSV_COLUMNS(X) \
    X(MissionID, 0) X(Goals, 1) X(CoinReward, 2) X(GemReward, 3) X(TicketReward, 4) X(Description, 5)
THORNVALE_ENUM(CSVColumns, int, THORNVALE_MISSION_CSV_COLUMNS)

// One mission of the current set, as saved.
struct Mission {
    Missions missionID = Missions::OpenChests;
    MissionDifficulty difficulty = MissionDifficulty::Easy;
    int progress = 0;
    int goal = 0;
    bool claimed = false;
    bool notified = false;
    Animals animal = static_cast<Animals>(0);  // the target kind of a KillSpecificAnimals mission

    [[nodiscard]] bool Complete() const { return progress == goal; }
};
// Written with the read-only Complete after the fields; Complete is ignored when read back.
void to_json(engine::Json& json, const Mission& mission);
void from_json(const engine::Json& json, Mission& mission);

// The missions table, read once per game-scene start.
class MissionsStats final {
public:
    static constexpr std::string_view Path = "CSVs/Missions";

    struct MissionsStat {
        Missions missionID = Missions::OpenChests;
        std::vector<int> goals;
        std::vector<int> coinReward;
        std::vector<int> gemReward;
        std::vector<int> ticketReward;
        LocIDs descritpion = LocIDs::None;
    };

    // Loads the table from its resource; a missing one leaves the table empty after an error line.
    static void Initialise();
    static void ReadFromString(std::string_view text);

    static inline std::vector<MissionsStat> stats;
    static inline std::map<Missions, MissionsStat> statsById;
};

class MissionManager final : public StandInManager {
public:
    static constexpr int numberOfMissionTypes = static_cast<int>(engine::EnumCount<Missions>());

    MissionManager() { _currentMissionIndexes.fill(-1); }

    // The managers and the save store; the registry's when null.
    std::shared_ptr<const UnitEnvironment> environment;
    // Developer status for DebugResetMissions; without one it refuses.
    std::function<bool()> developerStatusGuard;

    void Initialise();
    std::vector<Mission> GenerateNewMissions();
    bool CheckForNewMissions();
    void AddToMissionProgress(Missions mission, int amount, bool saveImmediately);
    void ClaimMission(const Mission& mission);
    void RefreshTicketCounts();
    [[nodiscard]] int NumberOfTickets() const { return _numberOfTickets; }
    [[nodiscard]] int TotalNumberOfTickets() const { return _totalNumberOfTickets; }

    [[nodiscard]] const std::vector<Mission>& GetCurrentMissions() const { return _currentMissions; }
    [[nodiscard]] float GetSecondsRemaining() const;
    [[nodiscard]] bool HasCompletedUnclaimedMissions() const;
    [[nodiscard]] bool HasNewMissions() const { return _newUnviewedMissions; }
    [[nodiscard]] bool NewMissions() const { return _newUnviewedMissions; }
    void SetMissionsViewed();
    // The target of the active KillSpecificAnimals mission; none when there is no such mission.
    [[nodiscard]] std::optional<Animals> CurrentTarget() const;
    [[nodiscard]] std::string CurrentTargetAsString(const Mission& mission) const;
    [[nodiscard]] Animals GetAnimalToKill(int goal) const;
    [[nodiscard]] const std::array<int, 3>& NumberOfMissions() const { return _numberOfMissions; }
    [[nodiscard]] engine::DateTime EndTime() const { return _endTime; }

    void Save();
    void DebugResetMissions();
    // Puts a set in place of the current one (tools and tests), rebuilding the indexes and ticket counts;
    // nothing is saved.
    void SetCurrentMissions(std::vector<Mission> missions);

private:
    [[nodiscard]] const UnitEnvironment& Environment() const;
    [[nodiscard]] Mission* ActiveMission(Missions type);
    [[nodiscard]] static int TableValue(Missions type, const std::vector<int> MissionsStats::MissionsStat::*column,
                                        MissionDifficulty difficulty);
    void ReadCounts();
    void StoreEndTime();

    std::array<int, 3> _numberOfMissions{3, 2, 2};
    int _totalNumberOfMissions = 7;
    std::vector<Mission> _currentMissions;
    std::array<int, numberOfMissionTypes> _currentMissionIndexes{};
    engine::DateTime _endTime;
    bool _newUnviewedMissions = false;
    int _numberOfTickets = 0;
    int _totalNumberOfTickets = 0;
};
