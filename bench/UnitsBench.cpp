// Battles of generated armies under the battle drive: the cost of one physics step (with the frame
// around it) once the armies have met, and of a whole battle from its set-up to its end, at 25, 50,
// 100, 200 and 400 units a side. "x_realtime" is the game time simulated per second of real time.
// The generated armies stand in blocks of fixed slots, sixteen abreast, so every size fights at the same
// density: the larger ones are deeper, and the step's cost per unit shows whether it grows linearly.

#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "game/battle/BattleSimulation.h"

namespace {

constexpr int Seed = 11;
constexpr int MarchSteps = 250;  // five seconds: the fronts have met
constexpr int FullSizeWindow = 25;  // half a second of fighting, then the battle starts again

const std::vector<UnitData>& Roster() {
    static const std::vector<UnitData> roster = BattleSimulation::LoadRoster();
    return roster;
}

// The timed step, kept out of line so that a profiler can collect it alone
// (callgrind --toggle-collect='*MeasuredStep*') without the set-up and the march of every restart.
[[gnu::noinline]] bool MeasuredStep(BattleSimulation& simulation) { return simulation.Step(); }

// Steps from the moment the fronts have met; with a window, the battle starts again after that many
// steps, so the armies are measured at (close to) their full size rather than as they thin out.
void RunPhysicsSteps(benchmark::State& state, int window) {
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
    int stepsInWindow = 0;
    for (auto _ : state) {
        if ((window > 0 && stepsInWindow == window) || !MeasuredStep(simulation)) {
            state.PauseTiming();
            restart();
            stepsInWindow = 0;
            state.ResumeTiming();
        }
        ++stepsInWindow;
    }
    state.SetItemsProcessed(state.iterations() * 2 * units);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * BattleSimulation::StepSeconds,
                           benchmark::Counter::kIsRate);
}

void BM_BattlePhysicsStep(benchmark::State& state) { RunPhysicsSteps(state, 0); }
void BM_BattlePhysicsStepAtFullSize(benchmark::State& state) { RunPhysicsSteps(state, FullSizeWindow); }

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

BENCHMARK(BM_BattlePhysicsStep)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattlePhysicsStepAtFullSize)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeBattle)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(2.0);
