// The navigation step's push apart, checked against the plain one-pair-at-a-time rule it implements:
// each agent in registration order looks at the agents in the neighbour grid's order, and of every
// overlapping pair the first one pushes both. The sums must come out bit for bit the same.

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/navigation/NeighbourGrid.h"
#include "tests/engine/core/navigation/NavigationFixture.h"

namespace engine {
namespace {

using NeighbourPassTest = testing_support::NavigationFixture;

constexpr NavRect Area{-10.0f, -10.0f, 10.0f, 10.0f};  // the fixture's

struct Standing {
    Vector2 position;
    float radius;
    int priority;
};

Vector2 ClampMagnitude(Vector2 v, float maxLength) {
    const float lengthSq = v.SqrMagnitude();
    if (lengthSq <= maxLength * maxLength) return v;
    return v * (maxLength / std::sqrt(lengthSq));
}

// One step of agents that have nowhere to go: only the pushes of overlapping pairs move them.
void StepByTheRule(std::vector<Standing>& agents, const NavigationSettings& settings, float deltaSeconds) {
    std::vector<Vector2> points;
    float maxRadius = 0.0f;
    for (const Standing& agent : agents) {
        points.push_back(agent.position);
        maxRadius = std::max(maxRadius, agent.radius);
    }
    NeighbourGrid grid;
    grid.Build(points, std::max(settings.avoidanceCellSize, 2.0f * maxRadius), Area);
    std::vector<Vector2> push(agents.size());
    for (std::size_t i = 0; i < agents.size(); ++i) {
        const Standing& self = agents[i];
        const float reach = self.radius + maxRadius;
        grid.ForEachWithin(self.position, reach, [&](std::int32_t index) {
            const auto j = static_cast<std::size_t>(index);
            const Standing& other = agents[j];
            const Vector2 offset = other.position - self.position;
            const float distanceSq = offset.SqrMagnitude();
            const float reachSum = self.radius + other.radius;
            if (j <= i || distanceSq >= reach * reach || distanceSq >= reachSum * reachSum) return;
            const float distance = std::sqrt(distanceSq);
            const Vector2 away = distance > 1e-6f ? offset / distance : Vector2{1.0f, 0.0f};
            const float overlap = reachSum - distance;
            const float share = self.priority < other.priority ? 0.0f : (self.priority > other.priority ? 1.0f : 0.5f);
            push[i] -= away * (overlap * share);
            push[j] += away * (overlap * (1.0f - share));
        });
    }
    for (std::size_t i = 0; i < agents.size(); ++i) {
        agents[i].position += Vector2{} + ClampMagnitude(push[i], settings.maxPushSpeed * deltaSeconds);
    }
}

std::uint64_t Bits(Vector2 v) {
    return (std::uint64_t{std::bit_cast<std::uint32_t>(v.x)} << 32) | std::bit_cast<std::uint32_t>(v.y);
}

// A crowd packed over a few cells: rows of every length (so the last group of four is partly empty),
// two agents on the very same spot, equal and unequal priorities, small and large radii.
TEST_F(NeighbourPassTest, PackedStandingCrowdIsPushedApartExactlyAsPairByPair) {
    RandomSource random(23);
    const float radii[] = {0.3f, 0.45f, 0.55f, 0.9f};
    const int priorities[] = {50, 1000, 50, 10, 1000};
    std::vector<Standing> expected;
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 37; ++i) {
        const Vector2 at = i == 5 ? expected[2].position : Vector2{random.Range(-2.5f, 2.5f), random.Range(-2.5f, 2.5f)};
        NavAgent& agent = MakeAgent({at.x, 0.0f, at.y});
        agent.radius = radii[i % 4];
        agent.avoidancePriority = priorities[i % 5];
        agents.push_back(&agent);
        expected.push_back({at, agent.radius, agent.avoidancePriority});
    }
    const NavigationSettings settings{};
    for (int step = 0; step < 3; ++step) {
        Nav().Step(StepSeconds);
        StepByTheRule(expected, settings, StepSeconds);
        for (std::size_t i = 0; i < agents.size(); ++i) {
            const Vector3 at = agents[i]->NextPosition();
            ASSERT_EQ(Bits({at.x, at.z}), Bits(expected[i].position)) << "agent " << i << " after step " << step;
        }
    }
    // They did move: the pushes are not all zero.
    EXPECT_NE(agents[2]->NextPosition().x, agents[5]->NextPosition().x);
}

}  // namespace
}  // namespace engine
