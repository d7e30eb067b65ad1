/*
 * Gives each test a 20 by 20 walkable square centred on the origin, and objects whose transform is
 * placed before their component is added. The world creates the objects and the helpers return
 * plain references, which are good until the object is destroyed. Distances are measured on the
 * x-z plane, so height does not count.
 */
#pragma once
// A stepped world with a walkable square and helpers to place agents and obstacles.

#include <algorithm>
#include <cmath>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/NavObstacle.h"
#include "engine/core/navigation/Navigation.h"
#include "tests/support/WorldFixture.h"

namespace engine {
// Has to be in the vector's own namespace for GoogleTest to find it.
inline void PrintTo(const Vector3& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ", " << v.z << ")"; }
}  // namespace engine

namespace testing_support {

class NavigationFixture : public WorldFixture {
protected:
    static constexpr float StepSeconds = 0.02f;  // one physics step per frame

    void SetUp() override { Nav().SetWalkableArea({engine::NavRect{-10.0f, -10.0f, 10.0f, 10.0f}}); }

    // Looked up on every call, so a system installed during a test is the one returned.
    engine::INavigationSystem& Nav() { return engine::Navigation::Of(world); }

    engine::NavAgent& MakeAgent(engine::Vector3 at, const std::string& name = "Agent") {
        engine::GameObject* go = world.CreateGameObject(name);
        go->GetTransform().SetPosition(at);
        return *go->AddComponent<engine::NavAgent>();
    }

    engine::NavObstacle& MakeObstacle(engine::Vector3 at, float radius, bool carving) {
        engine::GameObject* go = world.CreateGameObject("Obstacle");
        go->GetTransform().SetPosition(at);
        auto* obstacle = go->AddComponent<engine::NavObstacle>();
        // Set after the component is added, so a test steps the world before it relies on the
        // hole.
        obstacle->radius = radius;
        obstacle->carving = carving;
        return *obstacle;
    }

    // Rounded, because a float quotient just under a whole number would lose a step if cut off.
    void RunSeconds(float seconds) { StepFrames(static_cast<int>(std::lround(seconds / StepSeconds)), StepSeconds); }

    // Steps the world, returning the closest the agent came to the point.
    float WalkTrackingClosest(const engine::NavAgent& agent, engine::Vector3 point, int steps) {
        // Returned as it is when steps is 0; the starting place is not measured.
        float closest = 1e9f;
        for (int i = 0; i < steps; ++i) {
            Step(StepSeconds);
            closest = std::min(closest, FlatDistance(PositionOf(agent), point));
        }
        return closest;
    }

    static engine::Vector3 PositionOf(const engine::NavAgent& agent) { return agent.GetTransform().Position(); }

    static float FlatDistance(engine::Vector3 a, engine::Vector3 b) {
        return std::hypot(a.x - b.x, a.z - b.z);
    }
};

}  // namespace testing_support
