#pragma once
// A battle run headlessly on its own stepped world: two armies of catalogue units (unit id, rank,
// position per squad) on a walkable field, the stand-in managers the units call, and a seeded global
// random stream, stepped one physics step per frame until one side has won or a bound on steps is
// reached. The report carries the winner, the battle's game time, the physics steps and the hash of
// the battle's event log, so two runs of the same scenario and seed can be compared exactly.
//
// Scenario form (JSON):
//   {"player": [{"id": 2, "rank": 3, "position": [-2.0, -8.0]}, ...],     // position: x, z
//    "enemy":  [{"id": 0, "rank": 1, "position": [0.0, 8.0], "boss": false}, ...]}

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Math.h"
#include "game/battle/BattleManager.h"
#include "game/units/UnitData.h"

class BattleEventLog;
struct BattleEvent;

namespace engine {
class World;
}

struct SquadPlacement {
    int unitId = 0;
    int rank = 1;
    engine::Vector3 position{};
    bool boss = false;
};

struct BattleScenario {
    std::vector<SquadPlacement> player;
    std::vector<SquadPlacement> enemy;

    // The scenario the text describes; nothing, after one error line naming `what`, for a text that
    // breaks the form (an entry without an id, a rank outside 1..10, a position that is not two numbers).
    [[nodiscard]] static std::optional<BattleScenario> FromJson(std::string_view text, std::string_view what);
    // unitsPerSide units a side, of random entries that move and fight (totems left out), ranks 1 to 5,
    // in blocks facing each other across the middle of the field; the same seed gives the same scenario.
    [[nodiscard]] static BattleScenario Generate(const std::vector<UnitData>& roster, int unitsPerSide, int seed);
};

struct BattleReport {
    bool finished = false;  // a side won within the bound
    bool playerWon = false;
    float gameTime = 0.0f;  // seconds of game time from the start to the end (or the bound)
    std::int64_t physicsSteps = 0;
    std::uint64_t eventHash = 0;
    std::int64_t events = 0;
    int deaths = 0;
    int hits = 0;
    int playerUnits = 0;  // at the start
    int enemyUnits = 0;
    int playerSurvivors = 0;  // alive at the end
    int enemySurvivors = 0;
};

// What many battles of one scenario came to: the win rate of each side, the mean and spread (standard
// deviation) of the battle's game time and the mean survivors of each side, over every battle added.
struct BattleSeries {
    int battles = 0;
    int playerWins = 0;
    int enemyWins = 0;
    int unfinished = 0;  // stopped at the step bound
    double meanGameTime = 0.0;
    double gameTimeSpread = 0.0;
    double meanPlayerSurvivors = 0.0;
    double meanEnemySurvivors = 0.0;

    void Add(const BattleReport& report);
    [[nodiscard]] double PlayerWinRate() const { return battles > 0 ? static_cast<double>(playerWins) / battles : 0.0; }
    [[nodiscard]] double EnemyWinRate() const { return battles > 0 ? static_cast<double>(enemyWins) / battles : 0.0; }

private:
    double _squaredDistanceSum = 0.0;  // of the game times from their running mean
};

class BattleSimulation final {
public:
    static constexpr float StepSeconds = BattleManager::PhysicsStepSeconds;
    // The field: a square around the origin that holds every squad with this much room to spare (and
    // never less than MinimumFieldHalfWidth either way).
    static constexpr float FieldMargin = 15.0f;
    static constexpr float MinimumFieldHalfWidth = 20.0f;

    // The shipped roster, read from the data folder.
    [[nodiscard]] static std::vector<UnitData> LoadRoster();

    explicit BattleSimulation(std::vector<UnitData> roster);
    ~BattleSimulation();
    BattleSimulation(const BattleSimulation&) = delete;
    BattleSimulation& operator=(const BattleSimulation&) = delete;

    // The unit ids of the scenario that the roster does not hold, each once, in the order met. A scenario
    // with any is not run by the simulator.
    [[nodiscard]] std::vector<int> UnknownUnitIds(const BattleScenario& scenario) const;

    // An event as one line of named fields ("step 12 Hit unit=3 by=5 damage=1.250"), and as a JSON object.
    [[nodiscard]] static std::string DescribeEvent(const BattleEvent& event);
    [[nodiscard]] static engine::Json EventJson(const BattleEvent& event);
    [[nodiscard]] static engine::Json ReportJson(const BattleReport& report);
    [[nodiscard]] static engine::Json SeriesJson(const BattleSeries& series);

    // Builds the armies in a fresh world, seeds the global random stream and fights until a side wins
    // or maxSteps physics steps have run. Squads of unknown unit ids are left out after an error line.
    [[nodiscard]] BattleReport Run(const BattleScenario& scenario, int seed, std::int64_t maxSteps);

    // For benchmarks: builds and starts the battle, then steps it one physics step at a time.
    void Start(const BattleScenario& scenario, int seed);
    // One frame of one physics step; false once the battle has ended.
    bool Step();
    [[nodiscard]] BattleReport Report() const;
    [[nodiscard]] const BattleEventLog& EventLog() const;
    // The world of the battle started last, for benchmarks that draw it; null before the first.
    [[nodiscard]] engine::World* BattleWorld() const;
    // Keeps every event of the next battles, for comparisons.
    void KeepEvents(bool keep) { _keepEvents = keep; }
    // Nothing draws a simulated battle, so its world skips what only a picture needs; a test sets this to
    // run the picture's work as well and show that the battle comes out the same.
    void DrawWorld(bool drawn) { _drawWorld = drawn; }

private:
    struct Battle;

    [[nodiscard]] const UnitData* Entry(int unitId) const;

    std::vector<UnitData> _roster;
    std::unique_ptr<Battle> _battle;
    bool _keepEvents = false;
    bool _drawWorld = false;
};
