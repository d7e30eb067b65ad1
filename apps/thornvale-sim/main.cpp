// thornvale-sim: runs one battle headlessly, from a scenario file or a generated one, and prints its
// winner, game time, physics steps and the hash of its event log. The same scenario and seed give the
// same output on every run.
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleSimulation.h"

namespace {

struct Options {
    std::optional<std::string> scenarioPath;
    std::optional<int> unitsPerSide;
    int seed = 1;
    long long maxSteps = 250000;
    bool printEvents = false;
};

void PrintUsage() {
    std::printf(
        "usage: thornvale-sim (--scenario FILE | --units N) [--seed S] [--max-steps N] [--events]\n"
        "  --scenario FILE  the armies as JSON: {\"player\": [{\"id\": 2, \"rank\": 3, \"position\": [x, z]}, ...],\n"
        "                   \"enemy\": [...]} (\"rank\" 1..10, default 1; \"boss\": true for a boss squad)\n"
        "  --units N        a generated battle of N units a side, from the seed\n"
        "  --seed S         seeds the battle's random draws (and the generated armies); default 1\n"
        "  --max-steps N    stop after N physics steps when no side has won; default 250000\n"
        "  --events         print every event of the battle's log\n");
}

bool ParseInt(const char* text, long long& out) {
    char* end = nullptr;
    out = std::strtoll(text, &end, 10);
    return end != text && *end == '\0';
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        long long value = 0;
        const bool hasValue = i + 1 < argc;
        if (arg == "--scenario" && hasValue) {
            options.scenarioPath = argv[++i];
        } else if (arg == "--units" && hasValue && ParseInt(argv[i + 1], value) && value > 0 && value <= 5000) {
            options.unitsPerSide = static_cast<int>(value);
            ++i;
        } else if (arg == "--seed" && hasValue && ParseInt(argv[i + 1], value)) {
            options.seed = static_cast<int>(value);
            ++i;
        } else if (arg == "--max-steps" && hasValue && ParseInt(argv[i + 1], value) && value > 0) {
            options.maxSteps = value;
            ++i;
        } else if (arg == "--events") {
            options.printEvents = true;
        } else {
            if (arg != "--help" && arg != "-h") std::fprintf(stderr, "unknown or incomplete argument: %s\n", argv[i]);
            return false;
        }
    }
    if (options.scenarioPath.has_value() == options.unitsPerSide.has_value()) {
        std::fprintf(stderr, "give either --scenario or --units\n");
        return false;
    }
    return true;
}

// Warnings and errors go to standard error; the stand-ins' information lines stay quiet.
class WarningSink final : public engine::ILogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.level != engine::LogLevel::Info) std::fprintf(stderr, "%s\n", entry.text.c_str());
    }
};

std::optional<std::string> ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return std::nullopt;
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) {
        PrintUsage();
        return 2;
    }
    engine::EngineLog::AddSink(std::make_shared<WarningSink>());

    const std::vector<UnitData> roster = BattleSimulation::LoadRoster();
    if (roster.empty()) {
        std::fprintf(stderr, "the unit catalogue could not be read\n");
        return 1;
    }
    BattleScenario scenario;
    if (options.scenarioPath) {
        const std::optional<std::string> text = ReadFile(*options.scenarioPath);
        if (!text) {
            std::fprintf(stderr, "cannot read the scenario %s\n", options.scenarioPath->c_str());
            return 1;
        }
        std::optional<BattleScenario> read = BattleScenario::FromJson(*text, *options.scenarioPath);
        if (!read) return 1;
        scenario = std::move(*read);
    } else {
        scenario = BattleScenario::Generate(roster, *options.unitsPerSide, options.seed);
    }

    BattleSimulation simulation(roster);
    simulation.KeepEvents(options.printEvents);
    const BattleReport report = simulation.Run(scenario, options.seed, options.maxSteps);
    if (options.printEvents) {
        for (const BattleEvent& event : simulation.EventLog().Events()) {
            std::printf("%s\n", BattleEventLog::Describe(event).c_str());
        }
    }
    std::printf("units: %d player, %d enemy\n", report.playerUnits, report.enemyUnits);
    std::printf("winner: %s\n", !report.finished ? "none (step bound reached)" : report.playerWon ? "player" : "enemy");
    std::printf("game time: %.2f s\n", static_cast<double>(report.gameTime));
    std::printf("physics steps: %lld\n", static_cast<long long>(report.physicsSteps));
    std::printf("events: %lld (%d hits, %d deaths)\n", static_cast<long long>(report.events), report.hits, report.deaths);
    std::printf("event hash: %016llx\n", static_cast<unsigned long long>(report.eventHash));
    return report.finished ? 0 : 3;
}
