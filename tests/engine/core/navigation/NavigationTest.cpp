#include "engine/core/navigation/Navigation.h"

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/NavigationSystem.h"
#include "tests/engine/core/navigation/NavigationFixture.h"

namespace engine {
namespace {

using NavigationTest = testing_support::NavigationFixture;

TEST_F(NavigationTest, SamplingFindsTheNearestWalkablePointWithinReach) {
    MakeObstacle({5, 0, 5}, 1.0f, true);
    Step(StepSeconds);  // the hole is cut at the next physics step
    struct Case {
        Vector3 point;
        float maxDistance;
        bool found;
        Vector3 expected;
        float distance;
    };
    // Reach is inclusive: (13, 14) is 3 and 4 past the corner, exactly 5 away, and is found with a
    // reach of 5. The rim here is the disc's bare radius, x = 5 + 1 = 6, with no agent radius
    // added as there is for destinations.
    for (const Case& c : {
             Case{{1, 0, 2}, 0.1f, true, {1, 0, 2}, 0.0f},       // on the area
             Case{{13, 0, 0}, 4.0f, true, {10, 0, 0}, 3.0f},     // outside: the edge point
             Case{{13, 0, 0}, 2.9f, false, {}, 0.0f},            // the edge is beyond reach
             Case{{13, 0, 14}, 5.0f, true, {10, 0, 10}, 5.0f},   // past a corner: the corner
             Case{{1, 2, 2}, 2.0f, true, {1, 0, 2}, 2.0f},       // above the plane: 3D distance
             Case{{1, 2, 2}, 1.5f, false, {}, 0.0f},
             Case{{5.5f, 0, 5}, 1.0f, true, {6, 0, 5}, 0.5f},    // in a carved hole: its rim
         }) {
        SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << "," << c.point.z << " within "
                                        << c.maxDistance);
        NavMeshHit hit;
        EXPECT_EQ(NavMesh::SamplePosition(c.point, hit, c.maxDistance), c.found);
        EXPECT_EQ(hit.hit, c.found);
        // Where nothing is found, the expected position and distance are mere fillers.
        if (!c.found) continue;
        EXPECT_NEAR(hit.position.x, c.expected.x, 1e-3f);
        EXPECT_EQ(hit.position.y, 0.0f);
        EXPECT_NEAR(hit.position.z, c.expected.z, 1e-3f);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    }
}

TEST_F(NavigationTest, AreaIsTheUnionOfValidRectanglesAndBadOnesAreReported) {
    // The first two share part of the side x = 4; the third has its minimum, 3, above its maximum,
    // 1, and is dropped without losing the others.
    Nav().SetWalkableArea({NavRect{0, 0, 4, 4}, NavRect{4, 0, 8, 2}, NavRect{3, 3, 1, 1}});
    EXPECT_TRUE(logs.Sink().Contains("Left 1 invalid rectangle(s) out of the walkable area"));
    EXPECT_EQ(Nav().WalkableArea().size(), 2u);
    NavMeshHit hit;
    EXPECT_TRUE(Nav().SamplePosition({7, 0, 1}, hit, 0.0f));
    // One unit beyond the second rectangle's side z = 2, and 3 from the first, so the second gives
    // the point.
    EXPECT_TRUE(Nav().SamplePosition({7, 0, 3}, hit, 1.0f));
    EXPECT_NEAR(hit.position.z, 2.0f, 1e-4f);

    Nav().SetWalkableArea({});
    EXPECT_TRUE(logs.Sink().Contains("The walkable area is empty: no agent can stand on it"));
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 100.0f));
}

TEST_F(NavigationTest, AgentsLeaveAnAreaThatNoLongerReachesThem) {
    NavAgent& agent = MakeAgent({8, 0, 0});
    agent.SetDestination({-8, 0, 0});
    Step(StepSeconds);
    // The nearest edge is now x = 0. The agent is not pulled over such a gap: it is left off the
    // area and loses its path.
    Nav().SetWalkableArea({NavRect{-10, -10, 0, 10}});  // now 8 units away
    Step(StepSeconds);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.HasPath());
}

TEST_F(NavigationTest, SystemOutlivesSceneLoadsWhileDestroyedAgentsLeaveIt) {
    // AgentCount belongs to the concrete class; the cast throws if the world's default system is
    // of another type.
    auto& system = dynamic_cast<NavigationSystem&>(Nav());
    NavAgent& doomed = MakeAgent({1, 0, 1});
    NavAgent& kept = MakeAgent({2, 0, 2});
    world.DontDestroyOnLoad(&kept.GetGameObject());
    kept.SetDestination({-5, 0, -5});
    EXPECT_EQ(system.AgentCount(), 2);

    // The count is read after a step, and doomed must not be used from here on.
    World::Destroy(&doomed.GetGameObject());
    Step(StepSeconds);
    EXPECT_EQ(system.AgentCount(), 1);

    world.RegisterScene({"Next", 1, [](World& w, Scene&) { w.CreateGameObject("Unit")->AddComponent<NavAgent>(); }});
    world.LoadScene("Next");
    StepFrames(2, StepSeconds);
    EXPECT_EQ(&Nav(), &system);
    // The kept agent and the one the new scene creates.
    EXPECT_EQ(system.AgentCount(), 2);
    EXPECT_TRUE(kept.HasPath());
}

// Counts the steps the world gives it.
class CountingNavigation final : public INavigationSystem {
public:
    // The vector is borrowed and must outlive the last step. It belongs to the test because the
    // world takes over the system, leaving the test no handle to ask.
    explicit CountingNavigation(std::vector<float>* steps) : _steps(steps) {}
    void SetWalkableArea(std::vector<NavRect> rects) override { _rects = std::move(rects); }
    const std::vector<NavRect>& WalkableArea() const override { return _rects; }
    // Clears the hit even on failure, so that a caller does not read an earlier result.
    bool SamplePosition(Vector3, NavMeshHit& hit, float) const override {
        hit = {};
        return false;
    }
    void Step(float deltaSeconds) override { _steps->push_back(deltaSeconds); }
    // Every agent gets the same id and shares one default state, which is enough as no agent is
    // simulated here.
    NavAgentId AddAgent(NavAgent&) override { return NavAgentId{0}; }
    void RemoveAgent(NavAgentId) override {}
    const NavAgentState& AgentState(NavAgentId) const override { return _state; }
    bool SetDestination(NavAgentId, Vector3) override { return false; }
    void ResetPath(NavAgentId) override {}
    bool Warp(NavAgentId, Vector3) override { return false; }
    void Move(NavAgentId, Vector3) override {}
    void GetPathCorners(NavAgentId, std::vector<Vector3>& corners) const override { corners.clear(); }
    NavObstacleId AddObstacle(NavObstacle&) override { return NavObstacleId{0}; }
    void RemoveObstacle(NavObstacleId) override {}

private:
    std::vector<float>* _steps;
    std::vector<NavRect> _rects;
    NavAgentState _state;
};

TEST_F(NavigationTest, InstalledSystemIsSteppedOncePerPhysicsStepAndOldAgentsAreDetached) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    ASSERT_NE(agent.System(), nullptr);
    std::vector<float> steps;
    // Replaces the system while an agent is still registered with the old one. That agent must let
    // go of it, and then answers as one that is off the area.
    Navigation::Install(world, std::make_unique<CountingNavigation>(&steps));
    EXPECT_EQ(agent.System(), nullptr);
    EXPECT_FALSE(agent.IsOnNavMesh());

    StepFrames(3, 0.02f);
    EXPECT_EQ(steps.size(), 3u);
    // 0.05 holds two steps of 0.02 with 0.01 left over, so the total goes from 3 to 5. Each step
    // is given the fixed length, not the frame's.
    Step(0.05f);  // two physics steps fit in this frame
    EXPECT_EQ(steps.size(), 5u);
    EXPECT_FLOAT_EQ(steps.back(), Time::FixedDeltaTime());

    // Enabling again is what makes a detached agent join the system now installed.
    agent.SetEnabled(false);
    agent.SetEnabled(true);
    EXPECT_EQ(agent.System(), &Navigation::Of(world));
}

TEST_F(NavigationTest, EachWorldHasItsOwnSystem) {
    INavigationSystem* mine = &Nav();
    {
        World other;
        EXPECT_NE(&Navigation::Of(other), mine);
        // The newest world becomes the current one; when it is destroyed at the end of the block,
        // the fixture's is current again.
        EXPECT_EQ(Navigation::Current(), &Navigation::Of(other));
    }
    EXPECT_EQ(Navigation::Current(), mine);
}

}  // namespace
}  // namespace engine
