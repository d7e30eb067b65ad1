// The window's frame during a battle of generated armies: one frame of the battle with its world drawn
// (the picture's own work, such as the shadows' ground probes, included) and painted by the window's scene
// renderer with the battlefield view, at 1280 x 720 with SDL's software renderer (as under xvfb-run). The
// window keeps 60 frames a second while a frame takes less than 16.7 ms. "fps" is the frames a second
// that gives, "draw_ms" the share of a frame that the painting takes. BM_DrawnBattleFrameSdlFills paints
// the same frames with every fill left to SDL_RenderGeometry (the painter's fill layer off): the same
// picture, the cost before the layer.

#ifdef THORNVALE_WITH_SDL

#include <chrono>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/hosts/sdl/OffscreenRenderer.h"
#include "game/battle/BattleSimulation.h"
#include "game/battle/BattlefieldView.h"

namespace {

constexpr int Seed = 11;
constexpr int MarchSteps = 250;  // five seconds: the fronts have met
constexpr int WindowWidth = 1280;
constexpr int WindowHeight = 720;

const std::vector<UnitData>& Roster() {
    static const std::vector<UnitData> roster = BattleSimulation::LoadRoster();
    return roster;
}

void DrawnBattleFrame(benchmark::State& state, bool layeredFills) {
    engine::ScopedLogCapture quiet;
    const int units = static_cast<int>(state.range(0));
    const BattleScenario scenario = BattleScenario::Generate(Roster(), units, Seed);
    BattleSimulation simulation(Roster());
    simulation.DrawWorld(true);
    engine::RenderSettings settings;
    settings.layeredFills = layeredFills;
    engine::OffscreenRenderer renderer(WindowWidth, WindowHeight, settings);
    if (!renderer.IsReady()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    const auto restart = [&] {
        simulation.Start(scenario, Seed);
        engine::World& world = *simulation.BattleWorld();
        world.CreateGameObject("View")->AddComponent<BattlefieldView>();
        for (int i = 0; i < MarchSteps && simulation.Step(); ++i) {
        }
    };
    restart();
    std::chrono::steady_clock::duration drawing{};
    for (auto _ : state) {
        if (!simulation.Step()) {
            state.PauseTiming();
            restart();
            state.ResumeTiming();
        }
        const auto before = std::chrono::steady_clock::now();
        renderer.Draw(*simulation.BattleWorld());
        drawing += std::chrono::steady_clock::now() - before;
    }
    const auto frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["draw_ms"] = std::chrono::duration<double, std::milli>(drawing).count() / frames;
}

void BM_DrawnBattleFrame(benchmark::State& state) { DrawnBattleFrame(state, true); }
void BM_DrawnBattleFrameSdlFills(benchmark::State& state) { DrawnBattleFrame(state, false); }

}  // namespace

BENCHMARK(BM_DrawnBattleFrame)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawnBattleFrameSdlFills)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

#endif
