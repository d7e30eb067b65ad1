// The neighbour pass at four lanes and at eight, run over the same crowds side by side: every agent
// must come out at the same place, velocity and heading to the bit, whatever the width.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/Navigation.h"
#include "engine/core/navigation/NavigationSystem.h"

namespace engine {
namespace {

using Lanes = NavigationSystem::NeighbourLanes;

constexpr float StepSeconds = 0.02f;

// What one agent is made with; the same list builds the crowd once for each width.
struct Spec {
    Vector2 at;
    float radius;
    int priority;
    bool moves;          // walks to the far side, so that it looks ahead while in the crowd
    bool nanScale;       // its object's x scale is NaN, which makes its radius NaN
};

struct Crowd {
    World world;
    NavigationSystem* nav = nullptr;
    std::vector<NavAgent*> agents;

    Crowd(const std::vector<Spec>& specs, Lanes lanes) {
        nav = dynamic_cast<NavigationSystem*>(&Navigation::Of(world));
        nav->SetWalkableArea({NavRect{-10.0f, -10.0f, 10.0f, 10.0f}});
        EXPECT_TRUE(nav->SetNeighbourLanes(lanes));
        for (const Spec& spec : specs) {
            GameObject* go = world.CreateGameObject("Agent" + std::to_string(agents.size()));
            go->GetTransform().SetPosition({spec.at.x, 0.0f, spec.at.y});
            if (spec.nanScale) go->GetTransform().localScale.x = std::numeric_limits<float>::quiet_NaN();
            NavAgent* agent = go->AddComponent<NavAgent>();
            agent->radius = spec.radius;
            agent->avoidancePriority = spec.priority;
            agents.push_back(agent);
        }
        for (std::size_t i = 0; i < specs.size(); ++i) {
            if (specs[i].moves) agents[i]->SetDestination({-specs[i].at.x * 3.0f, 0.0f, 8.0f - specs[i].at.y});
        }
    }
};

std::uint32_t Bits(float v) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return bits;
}

// Steps both crowds and compares every agent after each step, to the bit. Returns the farthest any
// agent was pushed or walked, so a case can check that the crowd did move.
float ExpectSameSteps(const std::vector<Spec>& specs, int steps, const std::string& name) {
    Crowd four(specs, Lanes::Four);
    Crowd eight(specs, Lanes::Eight);
    for (int step = 0; step < steps; ++step) {
        four.nav->Step(StepSeconds);
        eight.nav->Step(StepSeconds);
        for (std::size_t i = 0; i < specs.size(); ++i) {
            const NavAgent& a = *four.agents[i];
            const NavAgent& b = *eight.agents[i];
            const Vector3 values[2][3] = {{a.NextPosition(), a.Velocity(), a.DesiredVelocity()},
                                          {b.NextPosition(), b.Velocity(), b.DesiredVelocity()}};
            for (int v = 0; v < 3; ++v) {
                EXPECT_EQ(Bits(values[0][v].x), Bits(values[1][v].x)) << name << ", agent " << i << ", step " << step;
                EXPECT_EQ(Bits(values[0][v].z), Bits(values[1][v].z)) << name << ", agent " << i << ", step " << step;
            }
            if (testing::Test::HasFailure()) return 0.0f;
        }
    }
    float farthest = 0.0f;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const Vector3 at = four.agents[i]->NextPosition();
        farthest = std::max(farthest, std::hypot(at.x - specs[i].at.x, at.z - specs[i].at.y));
    }
    return farthest;
}

// A cell of the neighbour grid (side 2 from the area's corner) packed with n + 1 agents: each one finds
// every count of agents after it from n down to 0 in its own cell, so whole groups and part-full last
// ones of both widths come up, with standing and moving agents, shared and unequal priorities, two on
// the very same spot, and (in the NaN cases) a radius that is not a number.
std::vector<Spec> PackedCell(int n, bool withNaN, RandomSource& random) {
    const float radii[] = {0.3f, 0.45f, 0.55f, 0.4f, 0.5f};
    const int priorities[] = {50, 50, 10, 1000, 50, 10};
    std::vector<Spec> specs;
    for (int i = 0; i <= n; ++i) {
        const Vector2 at = i == 3 ? specs[1].at : Vector2{random.Range(0.1f, 1.9f), random.Range(0.1f, 1.9f)};
        specs.push_back({at, radii[i % 5], priorities[i % 6], i % 3 == 1, withNaN && i == n / 2});
    }
    return specs;
}

TEST(NeighbourLanesTest, EightLanesMoveEveryCrowdExactlyAsFour) {
    if (!NavigationSystem::Supports(Lanes::Eight)) GTEST_SKIP() << "this processor has no eight-lane form";
    RandomSource random(41);
    for (int n = 0; n <= 20; ++n) {
        for (const bool withNaN : {false, true}) {
            const std::string name = std::to_string(n) + " after the first" + (withNaN ? ", a NaN radius" : "");
            const float moved = ExpectSameSteps(PackedCell(n, withNaN, random), 6, name);
            if (HasFailure()) return;
            if (n > 0 && !withNaN) {
                EXPECT_GT(moved, 0.0f) << name;
            }
        }
    }
    // A larger crowd over many cells and rows, walking through itself.
    std::vector<Spec> specs;
    for (int i = 0; i < 150; ++i) {
        specs.push_back({{random.Range(-6.0f, 6.0f), random.Range(-3.0f, 3.0f)},
                         random.Range(0.3f, 0.9f),
                         i % 7 == 0 ? 10 : 50,
                         i % 4 == 0,
                         false});
    }
    ExpectSameSteps(specs, 30, "150 over many cells");
}

TEST(NeighbourLanesTest, AWidthTheProcessorLacksIsRefused) {
    NavigationSystem nav;
    EXPECT_EQ(nav.GetNeighbourLanes(), NavigationSystem::WidestNeighbourLanes());
    EXPECT_TRUE(nav.SetNeighbourLanes(Lanes::Four));
    EXPECT_EQ(nav.GetNeighbourLanes(), Lanes::Four);
    EXPECT_EQ(nav.SetNeighbourLanes(Lanes::Eight), NavigationSystem::Supports(Lanes::Eight));
    EXPECT_EQ(nav.GetNeighbourLanes(), NavigationSystem::Supports(Lanes::Eight) ? Lanes::Eight : Lanes::Four);
}

}  // namespace
}  // namespace engine
