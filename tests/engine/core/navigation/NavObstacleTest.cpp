/*
 * Checks how disc obstacles affect agents in two ways: a carving disc cuts a hole that paths go
 * round, while a solid one leaves the path straight and the agent is kept off it as it walks. Each
 * test places its objects through the fixture, steps the world so that changes take effect, then
 * reads the path corners or the agent's position. One corner means a straight line to the
 * destination, two or more a detour. Expected clearances are the disc's radius plus the agent's
 * 0.5.
 */
#include "engine/core/navigation/NavObstacle.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/core/navigation/NavAgent.h"
#include "tests/engine/core/navigation/NavigationFixture.h"

namespace engine {
namespace {

using NavObstacleTest = testing_support::NavigationFixture;

// Projects p onto the line through a and b, then clamps t so that the nearest point stays between
// them. The two ends must differ, as equal ones make the division 0/0.
float SegmentDistance(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float t = std::clamp(Vector3::Dot(p - a, ab) / ab.SqrMagnitude(), 0.0f, 1.0f);
    return Vector3::Distance(a + ab * t, p);
}

TEST_F(NavObstacleTest, PathGoesRoundACarvedDisc) {
    MakeObstacle({0, 0, 0}, 1.5f, true);
    NavAgent& agent = MakeAgent({0.2f, 0, -6});
    agent.SetDestination({0, 0, 6});
    Step(StepSeconds);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    std::vector<Vector3> corners = agent.PathCorners();
    ASSERT_GE(corners.size(), 2u);
    EXPECT_EQ(corners.back(), (Vector3{0, 0, 6}));
    // The corners leave out the agent's own place, so the first leg has to start from it.
    Vector3 from = PositionOf(agent);
    for (const Vector3& corner : corners) {
        EXPECT_GE(SegmentDistance({0, 0, 0}, from, corner), 2.0f - 0.01f);  // disc + agent radius
        from = corner;
    }
    EXPECT_GE(WalkTrackingClosest(agent, {0, 0, 0}, 400), 2.0f - 0.01f);
    EXPECT_LT(FlatDistance(PositionOf(agent), {0, 0, 6}), 1e-3f);
}

TEST_F(NavObstacleTest, CarvingStartedOrStoppedOnTheWayReplansAtTheNextStep) {
    NavObstacle& rock = MakeObstacle({0, 0, 0}, 1.5f, false);
    rock.SetEnabled(false);
    NavAgent& agent = MakeAgent({0, 0, -6});
    agent.SetDestination({0, 0, 6});
    RunSeconds(0.2f);
    EXPECT_EQ(agent.PathCorners().size(), 1u);

    rock.carving = true;
    rock.SetEnabled(true);
    Step(StepSeconds);
    EXPECT_GE(agent.PathCorners().size(), 2u);

    // Switched off without disabling the rock, so the step itself has to notice the changed field.
    rock.carving = false;
    Step(StepSeconds);
    EXPECT_EQ(agent.PathCorners().size(), 1u);
}

TEST_F(NavObstacleTest, MovingCarvedDiscRecutsOnlyPastItsThreshold) {
    NavObstacle& rock = MakeObstacle({6, 0, 0}, 1.0f, true);
    rock.carvingMoveThreshold = 0.5f;
    NavAgent& agent = MakeAgent({0, 0, -6});
    agent.SetDestination({0, 0, 6});
    Step(StepSeconds);
    ASSERT_EQ(agent.PathCorners().size(), 1u);

    // 5.6 units from where the hole was cut, well over the 0.5 threshold.
    rock.GetTransform().SetPosition({0.4f, 0, 0});  // a jump onto the path counts
    Step(StepSeconds);
    EXPECT_GE(agent.PathCorners().size(), 2u);

    const std::vector<Vector3> before = agent.PathCorners();
    rock.GetTransform().SetPosition({0.6f, 0, 0});  // within the threshold: the hole stays
    Step(StepSeconds);
    EXPECT_EQ(agent.PathCorners(), before);
}

TEST_F(NavObstacleTest, SolidDiscIsWalkedRoundWithoutReplanning) {
    MakeObstacle({0, 0, 0}, 1.0f, false);
    NavAgent& agent = MakeAgent({0, 0, -6});
    agent.SetDestination({0, 0, 6});
    Step(StepSeconds);
    EXPECT_EQ(agent.PathCorners().size(), 1u);  // it does not cut the area
    EXPECT_GE(WalkTrackingClosest(agent, {0, 0, 0}, 400), 1.5f - 0.01f);
    EXPECT_LT(FlatDistance(PositionOf(agent), {0, 0, 6}), 1e-3f);
}

TEST_F(NavObstacleTest, UnreachableDestinationsMoveToTheNearestPointTheAgentFits) {
    MakeObstacle({5, 0, 5}, 1.0f, true);
    // Cuts the hole first, since the destinations below are read back before any further step.
    Step(StepSeconds);
    struct Case {
        Vector3 target;
        Vector3 expected;
    };
    // The disc's 1.0 plus the agent's 0.5 puts the rim at x = 5 + 1.5 = 6.5, while the area's edge
    // gets no such margin.
    for (const Case& c : {Case{{0, 0, 15}, {0, 0, 10}},       // off the area: its edge
                          Case{{5.5f, 0, 5}, {6.5f, 0, 5}}}) {  // in a hole: its rim, agent radius clear
        SCOPED_TRACE(c.target.x);
        NavAgent& agent = MakeAgent({0, 0, 0});
        ASSERT_TRUE(agent.SetDestination(c.target));
        EXPECT_NEAR(agent.Destination().x, c.expected.x, 1e-3f);
        EXPECT_NEAR(agent.Destination().z, c.expected.z, 1e-3f);
        RunSeconds(5.0f);
        EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
        EXPECT_LT(FlatDistance(PositionOf(agent), c.expected), 0.05f);
        // Both cases share one world, so this agent is switched off before the next is made.
        agent.SetEnabled(false);
    }
}

TEST_F(NavObstacleTest, AgentCaughtInsideANewHoleIsPushedToItsRim) {
    NavAgent& agent = MakeAgent({0.5f, 0, 0});
    MakeObstacle({0, 0, 0}, 1.0f, true);
    Step(StepSeconds);
    // One step moves it the whole way, from 0.5 to 1.5 from the centre, and on the side it was
    // already on.
    EXPECT_NEAR(FlatDistance(PositionOf(agent), {0, 0, 0}), 1.5f, 0.01f);
    EXPECT_GT(PositionOf(agent).x, 0.0f);
}

}  // namespace
}  // namespace engine
