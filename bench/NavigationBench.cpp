// One physics step of the navigation system with agents milling about: each walks to a random point
// and picks a new one when it gets there. The battlefield runs get more crowded as agents are added;
// the same-density runs grow the area with them, which shows the cost per agent.

#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/NavObstacle.h"
#include "engine/core/navigation/Navigation.h"

namespace {

using engine::NavAgent;
using engine::Vector3;

constexpr float StepSeconds = 0.02f;
constexpr float SquareMetresPerAgent = 6.0f;  // for the same-density runs

struct Area {
    float halfWidth = 15.0f;  // a 30 x 40 battlefield
    float halfDepth = 20.0f;
};

Vector3 RandomPoint(engine::RandomSource& random, const Area& area) {
    return {random.Range(-area.halfWidth, area.halfWidth), 0.0f, random.Range(-area.halfDepth, area.halfDepth)};
}

void RunMilling(benchmark::State& state, int carvedDiscs, bool sameDensity) {
    engine::ScopedLogCapture quiet;
    engine::World world;
    const auto count = static_cast<int>(state.range(0));
    Area area;
    if (sameDensity) {
        area.halfWidth = std::sqrt(SquareMetresPerAgent * static_cast<float>(count) * 0.75f) * 0.5f;
        area.halfDepth = area.halfWidth * 4.0f / 3.0f;
    }
    engine::INavigationSystem& navigation = engine::Navigation::Of(world);
    navigation.SetWalkableArea({engine::NavRect{-area.halfWidth, -area.halfDepth, area.halfWidth, area.halfDepth}});
    engine::RandomSource random(11);

    for (int i = 0; i < carvedDiscs; ++i) {
        engine::GameObject* go = world.CreateGameObject("Boss");
        go->GetTransform().SetPosition({-9.0f + 6.0f * static_cast<float>(i), 0.0f, 0.0f});
        auto* obstacle = go->AddComponent<engine::NavObstacle>();
        obstacle->radius = 1.5f;
        obstacle->carving = true;
    }
    std::vector<NavAgent*> agents;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go = world.CreateGameObject("Unit");
        go->GetTransform().SetPosition(RandomPoint(random, area));
        auto* agent = go->AddComponent<NavAgent>();
        agent->radius = random.Range(0.3f, 0.7f);
        agent->avoidancePriority = i % 4 == 0 ? 1000 : 50;
        agent->SetDestination(RandomPoint(random, area));
        agents.push_back(agent);
    }
    navigation.Step(StepSeconds);  // plans the first paths

    for (auto _ : state) {
        for (NavAgent* agent : agents) {
            if (!agent->PathPending() && agent->RemainingDistance() < agent->radius) {
                agent->SetDestination(RandomPoint(random, area));
            }
        }
        navigation.Step(StepSeconds);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_NavigationStep(benchmark::State& state) { RunMilling(state, 0, false); }
void BM_NavigationStepAroundCarvedDiscs(benchmark::State& state) { RunMilling(state, 4, false); }
void BM_NavigationStepSameDensity(benchmark::State& state) { RunMilling(state, 0, true); }

}  // namespace

BENCHMARK(BM_NavigationStep)->Arg(50)->Arg(100)->Arg(200)->Arg(400);
BENCHMARK(BM_NavigationStepAroundCarvedDiscs)->Arg(50)->Arg(100)->Arg(200)->Arg(400);
BENCHMARK(BM_NavigationStepSameDensity)->Arg(50)->Arg(100)->Arg(200)->Arg(400);
