// Battles of generated armies under the battle drive: the cost of one physics step (with the frame
// around it) once the armies have met, and of a whole battle from its set-up to its end, at 25, 50,
// 100 and 200 units a side. "x_realtime" is the game time simulated per second of real time.

#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "game/battle/BattleSimulation.h"

namespace {

constexpr int Seed = 11;
constexpr int MarchSteps = 250;  // five seconds: the fronts have met

const std::vector<UnitData>& Roster() {
    static const std::vector<UnitData> roster = BattleSimulation::LoadRoster();
    return roster;
}

void BM_BattlePhysicsStep(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const int units = static_cast<int>(state.range(0));
    const BattleScenario scenario = BattleScenario::Generate(Roster(), units, Seed);
    BattleSimulation simulation(Roster());
    const auto restart = [&] {
        simulation.Start(scenario, Seed);
        for (int i = 0; i < MarchSteps && simulation.Step(); ++i) {
        }
    };
    restart();
    for (auto _ : state) {
        if (!simulation.Step()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations() * 2 * units);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * BattleSimulation::StepSeconds,
                           benchmark::Counter::kIsRate);
}

void BM_WholeBattle(benchmark::State& state) {
    engine::ScopedLogCapture quiet;
    const int units = static_cast<int>(state.range(0));
    const BattleScenario scenario = BattleScenario::Generate(Roster(), units, Seed);
    BattleSimulation simulation(Roster());
    double gameSeconds = 0.0;
    double steps = 0.0;
    int unfinished = 0;
    for (auto _ : state) {
        const BattleReport report = simulation.Run(scenario, Seed, 250000);
        gameSeconds += report.gameTime;
        steps += static_cast<double>(report.physicsSteps);
        if (!report.finished) ++unfinished;
    }
    const auto runs = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
    state.counters["steps"] = steps / runs;
    state.counters["game_s"] = gameSeconds / runs;
    state.counters["unfinished"] = unfinished;
}

}  // namespace

BENCHMARK(BM_BattlePhysicsStep)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeBattle)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Unit(benchmark::kMillisecond)->MinTime(2.0);
