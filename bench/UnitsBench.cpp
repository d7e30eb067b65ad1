// Battles of generated armies under the battle drive: the cost of one physics step (with the frame
// around it) once the armies have met, and of a whole battle from its set-up to its end, at 25, 50,
// 100, 200 and 400 units a side. "x_realtime" is the game time simulated per second of real time.
// The generated armies stand in blocks of fixed slots, sixteen abreast, so every size fights at the same
// density: the larger ones are deeper, and the step's cost per unit shows whether it grows linearly.

#include <cstddef>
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
// steps, so the armies are measured at (close to) their full size rather than as they thin out. With
// several seeds, each restart takes the next seed's battle in turn.
void RunPhysicsSteps(benchmark::State& state, int window, const std::vector<int>& seeds) {
    engine::ScopedLogCapture quiet;
    const int units = static_cast<int>(state.range(0));
    std::vector<BattleScenario> scenarios;
    for (const int seed : seeds) scenarios.push_back(BattleScenario::Generate(Roster(), units, seed));
    BattleSimulation simulation(Roster());
    std::size_t next = 0;
    const auto restart = [&] {
        simulation.Start(scenarios[next], seeds[next]);
        next = (next + 1) % scenarios.size();
        for (int i = 0; i < MarchSteps && simulation.Step(); ++i) {
        }
    };
    restart();
    int stepsInWindow = 0;
    const auto restartUntimed = [&] {
        state.PauseTiming();
        restart();
        stepsInWindow = 0;
        state.ResumeTiming();
    };
    // Every iteration is one step: a window's restart comes before its first step, and a battle that
    // ends is started again after its last.
    for (auto _ : state) {
        if (window > 0 && stepsInWindow == window) restartUntimed();
        const bool more = MeasuredStep(simulation);
        ++stepsInWindow;
        if (!more) restartUntimed();
    }
    state.SetItemsProcessed(state.iterations() * 2 * units);
    state.counters["x_realtime"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * BattleSimulation::StepSeconds,
                           benchmark::Counter::kIsRate);
}

// The armies of one seed differ from size to size (each size draws its own squads), and a step costs
// what the armies are made of (archers and casters fill the air with projectiles) as much as their
// size: one seed's 200-a-side step can cost 1.9 times its 100-a-side one, another's 2.3 times. The
// averaged variant takes the battles of seeds 1 to 8 in turn, a window of full-size steps of each, the
// same number of windows of every seed (a fixed count of steps, so that it is the same under a profiler).
constexpr int AveragedSeeds = 8;
constexpr int AveragedRounds = 2;

std::vector<int> AveragedSeedList() {
    std::vector<int> seeds;
    for (int seed = 1; seed <= AveragedSeeds; ++seed) seeds.push_back(seed);
    return seeds;
}

void BM_BattlePhysicsStep(benchmark::State& state) { RunPhysicsSteps(state, 0, {Seed}); }
void BM_BattlePhysicsStepAtFullSize(benchmark::State& state) { RunPhysicsSteps(state, FullSizeWindow, {Seed}); }
void BM_BattlePhysicsStepAtFullSizeAveraged(benchmark::State& state) {
    RunPhysicsSteps(state, FullSizeWindow, AveragedSeedList());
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

BENCHMARK(BM_BattlePhysicsStep)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattlePhysicsStepAtFullSize)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BattlePhysicsStepAtFullSizeAveraged)
    ->Arg(100)
    ->Arg(200)
    ->Arg(400)
    ->Iterations(AveragedSeeds * AveragedRounds * FullSizeWindow)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WholeBattle)->Arg(25)->Arg(50)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond)->MinTime(2.0);
