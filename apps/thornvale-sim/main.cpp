// thornvale-sim: runs battles headlessly, from scenario files or generated ones, and prints each battle's
// winner, game time, physics steps and the hash of its event log, or over a range of seeds the win rate of
// each side, the mean and spread of the battle length and the mean survivors. The same scenario and seed give
// the same output on every run.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/core/CommandLine.h"
#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/content/Resources.h"
#include "engine/storage/DataFolder.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleSimulation.h"
#include "game/core/MasterManager.h"

namespace {

constexpr long long MaxSeedCount = 1000000;

// The optional fields keep "not given" apart from any value. main needs that to refuse --seed
// together with --seeds, and it fills in the default seed of 1 only after that check.
struct Options {
    std::vector<std::string> scenarioPaths;
    std::optional<int> unitsPerSide;
    std::optional<int> seed;
    std::optional<std::pair<int, int>> seeds;
    long long maxSteps = 250000;
    bool printEvents = false;
    bool json = false;
};

constexpr const char* UsageText =
    "usage: thornvale-sim (--scenario FILE... | --units N) [--seed S | --seeds A..B] [--max-steps N] [--events]\n"
    "                     [--json]\n"
    "  --scenario FILE  the armies as JSON: {\"player\": [{\"id\": 2, \"rank\": 3, \"position\": [x, z]}, ...],\n"
    "                   \"enemy\": [...]} (\"rank\" 1..10, default 1; \"boss\": true for a boss squad);\n"
    "                   give it again for more scenarios\n"
    "  --units N        a generated battle of N units a side (1 to 5000), from the seed\n"
    "  --seed S         seeds the battle's random draws (and the generated armies); default 1\n"
    "  --seeds A..B     one battle per seed from A to B; prints per scenario the win rate of each side, the\n"
    "                   mean and spread of the battle length and the mean survivors\n"
    "  --max-steps N    stop a battle after N physics steps when no side has won; default 250000\n"
    "  --events         print every event of the battle's log, with named fields (one seed only)\n"
    "  --json           print JSON lines instead: the events, then the summary\n"
    "  --help           print this text and the unit ids\n"
    "The content is found beside the program; THORNVALE_CONTENT_DIR names another content folder.\n";

// "A..B" with whole numbers A <= B of at most MaxSeedCount seeds.
std::optional<std::pair<int, int>> ParseSeedRange(std::string_view text) {
    const std::size_t dots = text.find("..");
    if (dots == std::string_view::npos) return std::nullopt;
    constexpr long long Low = std::numeric_limits<int>::min();
    constexpr long long High = std::numeric_limits<int>::max();
    // Both ends are held to the range of int but kept as long long, so their difference below
    // cannot overflow and the casts at the end lose nothing.
    const std::optional<long long> first = engine::ParseWholeNumber(text.substr(0, dots), Low, High);
    const std::optional<long long> last = engine::ParseWholeNumber(text.substr(dots + 2), Low, High);
    // Both ends belong to the range, so it holds last - first + 1 seeds: 0..999999 is exactly
    // 1000000 and passes, 0..1000000 is one too many. 5..5 is a valid range of one seed.
    if (!first || !last || *first > *last || *last - *first >= MaxSeedCount) return std::nullopt;
    return std::pair<int, int>(static_cast<int>(*first), static_cast<int>(*last));
}

// The handlers keep a reference to options, which therefore has to outlive the returned command
// line. Each option handler stores its value and returns nothing, or returns the reason why the
// value was refused.
engine::CommandLine MakeCommandLine(Options& options, const std::string& usage) {
    engine::CommandLine line("thornvale-sim", usage);
    line.Option("--scenario", "FILE", [&options](std::string_view value) -> std::optional<std::string> {
        if (value.empty()) return "the file name is empty";
        // Each use adds a path; the battles are later fought in this order.
        options.scenarioPaths.emplace_back(value);
        return std::nullopt;
    });
    line.Option("--units", "N", [&options](std::string_view value) -> std::optional<std::string> {
        const std::optional<long long> units = engine::ParseWholeNumber(value, 1, 5000);
        if (!units) return "not a whole number from 1 to 5000";
        options.unitsPerSide = static_cast<int>(*units);
        return std::nullopt;
    });
    line.Option("--seed", "S", [&options](std::string_view value) -> std::optional<std::string> {
        const std::optional<long long> seed =
            engine::ParseWholeNumber(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        if (!seed) return "not a whole number within the range of int";
        options.seed = static_cast<int>(*seed);
        return std::nullopt;
    });
    line.Option("--seeds", "A..B", [&options](std::string_view value) -> std::optional<std::string> {
        // A refused range leaves seeds empty, and that empty state is what the next line reports.
        options.seeds = ParseSeedRange(value);
        if (!options.seeds) return "not a range A..B of whole numbers, A at most B, of at most 1000000 seeds";
        return std::nullopt;
    });
    line.Option("--max-steps", "N", [&options](std::string_view value) -> std::optional<std::string> {
        const std::optional<long long> steps = engine::ParseWholeNumber(value, 1, std::numeric_limits<long long>::max());
        if (!steps) return "not a whole number of at least 1";
        options.maxSteps = *steps;
        return std::nullopt;
    });
    line.Flag("--events", [&options] { options.printEvents = true; });
    line.Flag("--json", [&options] { options.json = true; });
    return line;
}

// Warnings and errors go to standard error; the stand-ins' information lines stay quiet.
class WarningSink final : public engine::ILogSink {
public:
    // Nothing from the log reaches standard output, so the reports and JSON lines there are not
    // mixed with messages.
    void Write(const engine::LogEntry& entry) override {
        if (entry.level != engine::LogLevel::Info) std::fprintf(stderr, "%s\n", entry.text.c_str());
    }
};

// Returns nothing only when the file cannot be opened. An empty file gives an empty string,
// because str() does not look at the fail bit that inserting an empty buffer sets on the text
// stream.
std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Builds the end of the help text. Ids are set to the right in three columns, so 7 and 112 line up
// on their last digit.
std::string UnitList(const std::vector<UnitData>& roster) {
    std::string text = "unit ids:\n";
    for (const UnitData& unit : roster) {
        text += fmt::format("  {:>3}  {}{}\n", unit.id, unit.animalName,
                            unit.animalType == UnitTypes::Totem ? " (totem)" : "");
    }
    return text;
}

// An entry without a fixed battle depends on options.unitsPerSide being set, because scenarioFor
// reads it without a check. main keeps this rule by adding such an entry only under --units.
struct Scenario {
    std::string name;  // the file, or "generated"
    std::optional<BattleScenario> fixed;  // none: generated from each seed
};

void PrintReport(const std::string& name, const BattleReport& report, bool json) {
    if (json) {
        // The name and the report's fields are merged into one object, so each battle takes one
        // line and can be told apart when several scenarios run.
        engine::Json line = engine::Json::object();
        line["scenario"] = name;
        line.update(BattleSimulation::ReportJson(report));
        std::printf("%s\n", engine::ToJsonText(line).c_str());
        return;
    }
    std::printf("units: %d player, %d enemy\n", report.playerUnits, report.enemyUnits);
    // finished is asked first: a battle stopped at the step bound has no winner, and playerWon
    // must not be read as a win for the enemy.
    std::printf("winner: %s\n", !report.finished ? "none (step bound reached)" : report.playerWon ? "player" : "enemy");
    std::printf("game time: %.2f s\n", static_cast<double>(report.gameTime));
    std::printf("physics steps: %lld\n", static_cast<long long>(report.physicsSteps));
    std::printf("events: %lld (%d hits, %d deaths)\n", static_cast<long long>(report.events), report.hits, report.deaths);
    std::printf("survivors: %d player, %d enemy\n", report.playerSurvivors, report.enemySurvivors);
    // Padded with zeros to 16 digits, so the hashes of two runs can be compared as text: 0x2a
    // prints as 000000000000002a.
    std::printf("event hash: %016llx\n", static_cast<unsigned long long>(report.eventHash));
}

void PrintSeries(const std::string& name, std::pair<int, int> seeds, const BattleSeries& series, bool json) {
    if (json) {
        engine::Json line = engine::Json::object();
        line["scenario"] = name;
        line["seeds"] = engine::Json::array({seeds.first, seeds.second});
        line.update(BattleSimulation::SeriesJson(series));
        std::printf("%s\n", engine::ToJsonText(line).c_str());
        return;
    }
    std::printf("scenario: %s\n", name.c_str());
    std::printf("seeds: %d..%d (%d battles)\n", seeds.first, seeds.second, series.battles);
    // The rates are fractions and are scaled here for print: 0.625 shows as 62.5 %.
    std::printf("player wins: %d (%.1f %%)\n", series.playerWins, series.PlayerWinRate() * 100.0);
    std::printf("enemy wins: %d (%.1f %%)\n", series.enemyWins, series.EnemyWinRate() * 100.0);
    std::printf("unfinished: %d\n", series.unfinished);
    std::printf("battle length: mean %.2f s, spread %.2f s\n", series.meanGameTime, series.gameTimeSpread);
    std::printf("survivors: mean %.2f player, %.2f enemy\n", series.meanPlayerSurvivors, series.meanEnemySurvivors);
}

#ifdef THORNVALE_PROFILE_GENERATE
// The instrumented build's counts are otherwise written at exit, which std::_Exit skips.
extern "C" void __gcov_dump();
#endif

// Ends the process at once: the last battle's world goes with it unfreed, as freeing it object by object
// costs as much as a fifth of a battle of a hundred units a side.
int EndProcess(int status) {
    // std::_Exit does not flush the C streams. With the output going to a pipe or a file, the last
    // reports would be lost without these two calls.
    std::fflush(stdout);
    std::fflush(stderr);
#ifdef THORNVALE_PROFILE_GENERATE
    __gcov_dump();
#endif
    // Runs no destructors and no exit handlers, so anything that must happen at the end has to
    // stand above this line. It does not return; the int return type only lets main write "return
    // EndProcess(...)".
    std::_Exit(status);
}

}  // namespace

int main(int argc, char** argv) {
    // Added first, so that warnings from the content search and the loading of the roster are
    // already shown.
    engine::EngineLog::AddSink(std::make_shared<WarningSink>());
    // The simulator stores nothing: the save store some units reach lives in memory.
    MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>());

    // The content is looked for before the arguments are read because the help text lists the unit
    // ids. That it is missing is reported only after the arguments have been read, so --help still
    // works without content.
    const engine::Resources::ContentSearch content =
        engine::Resources::LocateProgramContent(engine::PlayerDataFolder());
    std::vector<UnitData> roster;
    if (content.root) {
        engine::Resources::SetDataRoot(*content.root);
        roster = BattleSimulation::LoadRoster();
    }
    const std::string usage =
        std::string(UsageText) + (roster.empty() ? "(the unit ids are listed once the content is found)\n" : UnitList(roster));

    Options options;
    const engine::CommandLine line = MakeCommandLine(options, usage);
    engine::CommandLine::Outcome read = line.Read(argc, argv);
    if (read == engine::CommandLine::Outcome::Run) {
        // Two equal truth values mean an error. With neither option both sides are true, with both
        // options both are false; only when exactly one is given do they differ. For --units alone
        // the left side is true and the right side false, so the run goes on.
        if (options.scenarioPaths.empty() == !options.unitsPerSide.has_value()) {
            read = line.Fail("give either --scenario or --units");
        } else if (options.seed && options.seeds) {
            read = line.Fail("give either --seed or --seeds");
        } else if (options.printEvents && options.seeds) {
            read = line.Fail("--events prints the battle of one seed: give --seed, not --seeds");
        }
    }
    // Help and every kind of argument error leave here, before missing content is complained
    // about.
    if (read != engine::CommandLine::Outcome::Run) return engine::CommandLine::ExitStatus(read);

    if (!content.root) {
        std::fprintf(stderr, "%s\n", engine::Resources::NotFoundMessage(content).c_str());
        return 1;
    }
    if (roster.empty()) {
        std::fprintf(stderr, "the unit catalogue could not be read\n");
        return 1;
    }
    BattleSimulation simulation(roster);

    std::vector<Scenario> scenarios;
    // All files are read and checked before the first battle, so a mistake in the last one ends
    // the run with status 1 before any battle has been fought or printed.
    for (const std::string& path : options.scenarioPaths) {
        const std::optional<std::string> text = ReadFile(path);
        if (!text) {
            std::fprintf(stderr, "cannot read the scenario %s\n", path.c_str());
            return 1;
        }
        std::optional<BattleScenario> scenario = BattleScenario::FromJson(*text, path);
        if (!scenario) return 1;
        // Only scenarios from files need this check, as a generated one is drawn from the roster
        // itself.
        const std::vector<int> unknown = simulation.UnknownUnitIds(*scenario);
        if (!unknown.empty()) {
            std::fprintf(stderr, "%s: no unit %s in the catalogue (see --help for the unit ids)\n", path.c_str(),
                         fmt::format("{}", fmt::join(unknown, ", ")).c_str());
            return 1;
        }
        scenarios.push_back({path, std::move(scenario)});
    }
    // The empty second member marks the scenario as generated.
    if (options.unitsPerSide) scenarios.push_back({fmt::format("generated, {} units a side", *options.unitsPerSide), {}});

    // Gives each battle its own scenario by value. Armies from a file are copied and stay the same
    // for every seed, with only the battle's draws changing; generated armies change with the seed
    // as well.
    const auto scenarioFor = [&](const Scenario& scenario, int seed) {
        return scenario.fixed ? *scenario.fixed : BattleScenario::Generate(roster, *options.unitsPerSide, seed);
    };

    if (options.seeds) {
        for (const Scenario& scenario : scenarios) {
            BattleSeries series;
            // The counter is a long long because the range may end at the largest int: an int
            // counter would overflow on the step past it and the loop could not end.
            for (long long seed = options.seeds->first; seed <= options.seeds->second; ++seed) {
                const int s = static_cast<int>(seed);
                series.Add(simulation.Run(scenarioFor(scenario, s), s, options.maxSteps));
            }
            PrintSeries(scenario.name, *options.seeds, series, options.json);
        }
        // A series ends with status 0 even when some battles reached the step bound; they show up
        // in its unfinished count.
        return EndProcess(0);
    }

    const int seed = options.seed.value_or(1);
    bool allFinished = true;
    for (const Scenario& scenario : scenarios) {
        // The heading is needed only to tell several text reports apart. JSON lines carry the name
        // themselves.
        if (scenarios.size() > 1 && !options.json) std::printf("scenario: %s\n", scenario.name.c_str());
        // Has to be set before the run, since the events are read from the simulation's log once
        // the battle is over. They are printed before the next scenario reuses the same
        // simulation.
        simulation.KeepEvents(options.printEvents);
        const BattleReport report = simulation.Run(scenarioFor(scenario, seed), seed, options.maxSteps);
        if (options.printEvents) {
            for (const BattleEvent& event : simulation.EventLog().Events()) {
                const std::string text = options.json ? engine::ToJsonText(BattleSimulation::EventJson(event))
                                                      : BattleSimulation::DescribeEvent(event);
                std::printf("%s\n", text.c_str());
            }
        }
        PrintReport(scenario.name, report, options.json);
        // Once one battle has hit the step bound this stays false, whatever the later ones do, and
        // the process ends with status 3. The remaining scenarios are still fought and printed.
        allFinished = allFinished && report.finished;
    }
    return EndProcess(allFinished ? 0 : 3);
}
