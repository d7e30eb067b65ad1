#include "engine/core/navigation/NavAgent.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "tests/engine/core/navigation/NavigationFixture.h"

namespace engine {
namespace {

using NavAgentTest = testing_support::NavigationFixture;

TEST_F(NavAgentTest, ReachesDestinationWithCompletePathFacingItsWay) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    ASSERT_TRUE(agent.IsOnNavMesh());
    ASSERT_TRUE(agent.SetDestination({5, 0, 3}));
    EXPECT_TRUE(agent.PathPending());
    EXPECT_FALSE(agent.HasPath());
    EXPECT_TRUE(std::isinf(agent.RemainingDistance()));

    Step(StepSeconds);
    EXPECT_FALSE(agent.PathPending());
    ASSERT_TRUE(agent.HasPath());
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_NEAR(agent.RemainingDistance(), std::hypot(5.0f, 3.0f), 0.05f);

    RunSeconds(4.0f);
    EXPECT_NEAR(agent.RemainingDistance(), 0.0f, 1e-3f);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Complete);
    EXPECT_NEAR(agent.Velocity().Magnitude(), 0.0f, 1e-3f);
    const Vector3 at = PositionOf(agent);
    EXPECT_NEAR(at.x, 5.0f, 1e-3f);
    EXPECT_NEAR(at.z, 3.0f, 1e-3f);
    EXPECT_EQ(at.y, 0.0f);
    const Vector3 facing = agent.GetTransform().Forward();
    EXPECT_GT(Vector3::Dot(facing, Vector3{5, 0, 3}.Normalized()), 0.99f);
}

TEST_F(NavAgentTest, KeepsToTopSpeedAndTurnsAtAngularSpeed) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.speed = 2.0f;
    agent.acceleration = 100.0f;
    agent.angularSpeed = 90.0f;
    agent.SetDestination({-8, 0, 0});  // a quarter turn to the left of the starting forward (+z)
    RunSeconds(0.5f);
    EXPECT_NEAR(agent.Velocity().Magnitude(), 2.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(agent).x, -2.0f * 0.5f, 0.05f);
    // 0.5 s at 90 degrees a second: half of the quarter turn.
    EXPECT_NEAR(agent.GetTransform().Rotation().EulerAngles().y, 315.0f, 1.0f);
}

TEST_F(NavAgentTest, StopsAtStoppingDistance) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.stoppingDistance = 2.0f;
    agent.SetDestination({8, 0, 0});
    RunSeconds(5.0f);
    EXPECT_NEAR(PositionOf(agent).x, 6.0f, 0.02f);
    EXPECT_NEAR(agent.RemainingDistance(), 2.0f, 0.02f);
    EXPECT_NEAR(agent.Velocity().Magnitude(), 0.0f, 1e-3f);
    EXPECT_TRUE(agent.HasPath());
}

TEST_F(NavAgentTest, StoppedAgentKeepsItsPathAndResumesIt) {
    NavAgent& agent = MakeAgent({0, 0, -8});
    agent.SetDestination({0, 0, 8});
    RunSeconds(1.0f);
    agent.isStopped = true;
    RunSeconds(1.0f);  // brakes at its acceleration, then stands
    const Vector3 held = PositionOf(agent);
    EXPECT_NEAR(agent.Velocity().Magnitude(), 0.0f, 1e-4f);
    RunSeconds(1.0f);
    EXPECT_EQ(PositionOf(agent), held);
    EXPECT_TRUE(agent.HasPath());

    agent.isStopped = false;
    RunSeconds(6.0f);
    EXPECT_NEAR(PositionOf(agent).z, 8.0f, 1e-3f);
}

TEST_F(NavAgentTest, WarpPlacesOnTheAreaAndDropsThePath) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.SetDestination({5, 0, 5});
    Step(StepSeconds);

    EXPECT_TRUE(agent.Warp({3, 1.5f, -4}));
    EXPECT_EQ(PositionOf(agent), (Vector3{3, 0, -4}));
    EXPECT_FALSE(agent.HasPath());
    EXPECT_EQ(agent.Velocity(), Vector3{});

    EXPECT_TRUE(agent.Warp({11, 0, 0}));  // within reach of the edge: lands on it
    EXPECT_EQ(PositionOf(agent), (Vector3{10, 0, 0}));

    EXPECT_FALSE(agent.Warp({20, 0, 0}));  // too far off: nothing changes
    EXPECT_EQ(PositionOf(agent), (Vector3{10, 0, 0}));
    EXPECT_TRUE(agent.IsOnNavMesh());
}

TEST_F(NavAgentTest, MoveShiftsWithoutPathingAndStaysOnTheArea) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.SetDestination({0, 0, 9});
    Step(StepSeconds);
    const float remaining = agent.RemainingDistance();
    const Vector3 start = PositionOf(agent);

    agent.Move({1, 0, -2});
    EXPECT_EQ(PositionOf(agent), (start + Vector3{1, 0, -2}));
    EXPECT_TRUE(agent.HasPath());  // the path stays; the agent heads back to it from here
    Step(StepSeconds);
    EXPECT_GT(agent.RemainingDistance(), remaining + 1.0f);

    agent.Move({30, 0, 0});
    EXPECT_FLOAT_EQ(PositionOf(agent).x, 10.0f);

    agent.SetEnabled(false);
    const Vector3 before = PositionOf(agent);
    agent.Move({-3, 0, 0});
    EXPECT_EQ(PositionOf(agent), before);
}

TEST_F(NavAgentTest, PositionAndRotationUpdatesOffLeaveTheTransformAlone) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.updatePosition = false;
    agent.updateRotation = false;
    const Quaternion rotation = agent.GetTransform().Rotation();
    agent.SetDestination({6, 0, 0});
    RunSeconds(1.0f);
    EXPECT_EQ(PositionOf(agent), (Vector3{0, 0, 0}));
    EXPECT_EQ(agent.GetTransform().Rotation(), rotation);
    EXPECT_GT(agent.NextPosition().x, 1.0f);  // the agent itself went on

    // Switched back on, the agent takes up where its object stands, not where it simulated to.
    agent.GetTransform().SetPosition({0, 0, 2});
    agent.updatePosition = true;
    Step(StepSeconds);
    EXPECT_NEAR(PositionOf(agent).z, 2.0f, 0.1f);
    EXPECT_LT(PositionOf(agent).x, 0.2f);
    RunSeconds(4.0f);
    EXPECT_NEAR(PositionOf(agent).x, 6.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(agent).z, 0.0f, 1e-3f);
}

TEST_F(NavAgentTest, FollowsItsObjectWhenSomethingElseMovesIt) {
    NavAgent& agent = MakeAgent({0, 0, 0});
    agent.GetTransform().SetPosition({4, 0, 4});
    Step(StepSeconds);
    EXPECT_EQ(agent.NextPosition(), (Vector3{4, 0, 4}));

    agent.GetTransform().SetPosition({25, 0, 4});  // off the area: held to its edge
    Step(StepSeconds);
    EXPECT_EQ(PositionOf(agent), (Vector3{10, 0, 4}));
}

TEST_F(NavAgentTest, AnAgentBelowAParentOrTakenOffItMovesAndTurnsItsObjectInTheWorld) {
    GameObject* parent = world.CreateGameObject("Parent");
    parent->GetTransform().SetPosition({2, 0, 1});
    parent->GetTransform().SetLocalEulerAngles({0, 90, 0});
    NavAgent& agent = MakeAgent({2, 0, 3});
    agent.GetTransform().SetParent(&parent->GetTransform(), true);
    agent.speed = 2.0f;
    ASSERT_TRUE(agent.SetDestination({-6, 0, 3}));
    RunSeconds(1.0f);
    // Below a turned parent the object is placed and turned in the world, where the agent walks.
    EXPECT_NEAR(PositionOf(agent).x, agent.NextPosition().x, 1e-3f);
    EXPECT_NEAR(PositionOf(agent).z, agent.NextPosition().z, 1e-3f);
    EXPECT_LT(PositionOf(agent).x, 1.0f);
    EXPECT_NEAR(PositionOf(agent).z, 3.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(agent.GetTransform().Forward(), Vector3{-1, 0, 0}), 0.99f);

    // Taken off the parent between two steps (keeping its place), the next step moves it as a root.
    agent.GetTransform().SetParent(nullptr, true);
    ASSERT_EQ(agent.GetGameObject().Parent(), nullptr);
    RunSeconds(5.0f);
    EXPECT_NEAR(PositionOf(agent).x, -6.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(agent).z, 3.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(agent.GetTransform().Forward(), Vector3{-1, 0, 0}), 0.99f);

    // And put below a moved parent again, it keeps walking where the world has it.
    parent->GetTransform().SetPosition({-3, 0, -5});
    agent.GetTransform().SetParent(&parent->GetTransform(), true);
    ASSERT_TRUE(agent.SetDestination({-6, 0, -2}));
    RunSeconds(4.0f);
    EXPECT_NEAR(PositionOf(agent).x, -6.0f, 1e-3f);
    EXPECT_NEAR(PositionOf(agent).z, -2.0f, 1e-3f);
    EXPECT_GT(Vector3::Dot(agent.GetTransform().Forward(), Vector3{0, 0, -1}), 0.99f);
}

// Agents whose objects depend on each other are moved in the order they registered, each after the one
// before has placed its object.
TEST_F(NavAgentTest, AgentsSharingAnObjectOrBelowAnotherAgentsObjectMoveItInTheOrderTheyCame) {
    // Two agents on one object: the later one places it last, every step.
    NavAgent& first = MakeAgent({0, 0, 0}, "Shared");
    NavAgent& second = *first.GetGameObject().AddComponent<NavAgent>();
    ASSERT_TRUE(first.SetDestination({6, 0, 0}));
    ASSERT_TRUE(second.SetDestination({-6, 0, 0}));
    for (int step = 0; step < 30; ++step) {
        Step(StepSeconds);
        ASSERT_NE(first.NextPosition().x, second.NextPosition().x) << "step " << step;
        EXPECT_EQ(PositionOf(first).x, second.NextPosition().x) << "step " << step;
        EXPECT_EQ(PositionOf(first).z, second.NextPosition().z) << "step " << step;
    }

    // An agent on an object below another agent's (which came first): its object stands where it
    // walked, in the world, after the one above has moved.
    first.SetEnabled(false);
    second.SetEnabled(false);
    NavAgent& above = MakeAgent({0, 0, 6}, "Above");
    NavAgent& below = MakeAgent({4, 0, 6}, "Below");
    below.GetTransform().SetParent(&above.GetTransform(), true);
    ASSERT_TRUE(above.SetDestination({0, 0, -6}));
    for (int step = 0; step < 30; ++step) {
        Step(StepSeconds);
        ASSERT_GT(std::fabs(PositionOf(above).z - 6.0f), 0.0f);
        EXPECT_NEAR(PositionOf(below).x, below.NextPosition().x, 1e-4f) << "step " << step;
        EXPECT_NEAR(PositionOf(below).z, below.NextPosition().z, 1e-4f) << "step " << step;
    }
    EXPECT_LT(PositionOf(above).z, 5.0f);
}

TEST_F(NavAgentTest, DisabledOrStrandedAgentRefusesDestinations) {
    NavAgent& agent = MakeAgent({0, 0, 0}, "Scout");
    agent.SetEnabled(false);
    EXPECT_FALSE(agent.IsOnNavMesh());
    EXPECT_FALSE(agent.SetDestination({1, 0, 1}));
    EXPECT_TRUE(logs.Sink().Contains("Navigation agent 'Scout' cannot take a destination: it is disabled"));

    NavAgent& stranded = MakeAgent({40, 0, 0}, "Stray");
    EXPECT_FALSE(stranded.IsOnNavMesh());
    EXPECT_TRUE(logs.Sink().Contains("Navigation agent 'Stray' is not close enough to the walkable area"));
    EXPECT_FALSE(stranded.SetDestination({1, 0, 1}));
    EXPECT_TRUE(logs.Sink().Contains(
        "Navigation agent 'Stray' cannot take a destination: it is not on the walkable area"));

    // A new area that reaches it places it; re-enabling places the first one again.
    Nav().SetWalkableArea({NavRect{-10, -10, 41, 10}});
    agent.SetEnabled(true);
    Step(StepSeconds);
    EXPECT_TRUE(stranded.IsOnNavMesh());
    EXPECT_TRUE(agent.IsOnNavMesh());
    EXPECT_TRUE(stranded.SetDestination({1, 0, 1}));
}

TEST_F(NavAgentTest, DestinationOnAnotherIslandGivesPartialPathToTheNearestReachablePoint) {
    Nav().SetWalkableArea({NavRect{-10, -2, -1, 2}, NavRect{1, -2, 10, 2}});
    NavAgent& agent = MakeAgent({-8, 0, 0});
    agent.SetDestination({8, 0, 0});
    Step(StepSeconds);
    EXPECT_EQ(agent.PathStatus(), NavPathStatus::Partial);
    ASSERT_TRUE(agent.HasPath());
    RunSeconds(5.0f);
    EXPECT_GT(PositionOf(agent).x, -1.6f);
    EXPECT_LE(PositionOf(agent).x, -1.0f);
    EXPECT_LT(agent.RemainingDistance(), 0.01f);  // along its own path, which ends on this island
}

// Avoidance and pushing.

TEST_F(NavAgentTest, MovingAgentPushesAStoppedLessImportantOneAndIsNotPushedBack) {
    NavAgent& walker = MakeAgent({0, 0, -4}, "Walker");
    NavAgent& standing = MakeAgent({0.3f, 0, 0}, "Standing");
    standing.avoidancePriority = 1000;
    standing.isStopped = true;
    walker.avoidancePriority = 50;
    walker.SetDestination({0, 0, 4});

    float lastZ = -4.0f;
    for (int i = 0; i < 150; ++i) {
        Step(StepSeconds);
        const Vector3 at = PositionOf(walker);
        ASSERT_EQ(at.x, 0.0f) << "step " << i;
        ASSERT_GE(at.z, lastZ) << "step " << i;
        lastZ = at.z;
    }
    EXPECT_NEAR(PositionOf(walker).z, 4.0f, 1e-3f);
    // Shoved out of the walker's way (to the side it was standing on).
    EXPECT_GT(PositionOf(standing).x, 0.95f);
}

TEST_F(NavAgentTest, EqualAgentsMeetingHeadOnPassEachOther) {
    NavAgent& north = MakeAgent({0, 0, -6}, "North");
    NavAgent& south = MakeAgent({0, 0, 6}, "South");
    north.SetDestination({0, 0, 6});
    south.SetDestination({0, 0, -6});
    float closest = std::numeric_limits<float>::infinity();
    for (int i = 0; i < 400; ++i) {
        Step(StepSeconds);
        closest = std::min(closest, FlatDistance(PositionOf(north), PositionOf(south)));
    }
    EXPECT_GT(closest, 0.8f);  // never deep inside each other (radii sum to 1)
    EXPECT_LT(FlatDistance(PositionOf(north), {0, 0, 6}), 0.05f);
    EXPECT_LT(FlatDistance(PositionOf(south), {0, 0, -6}), 0.05f);
}

// Two separate worlds built and run the same way end in exactly the same places.
std::vector<Vector3> RunCrowd() {
    World world;
    Navigation::Of(world).SetWalkableArea({NavRect{-12, -12, 12, 12}});
    GameObject* rock = world.CreateGameObject("Rock");
    rock->GetTransform().SetPosition({0, 0, 0});
    rock->AddComponent<NavObstacle>()->carving = true;
    RandomSource random(7);
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 40; ++i) {
        GameObject* go = world.CreateGameObject("Agent");
        go->GetTransform().SetPosition({random.Range(-10.0f, 10.0f), 0, random.Range(-10.0f, -6.0f)});
        auto* agent = go->AddComponent<NavAgent>();
        agent->avoidancePriority = i % 3 == 0 ? 1000 : 50;
        agents.push_back(agent);
    }
    for (NavAgent* agent : agents) agent->SetDestination({random.Range(-10.0f, 10.0f), 0, random.Range(6.0f, 10.0f)});
    world.StepFrames(200, 0.02f);
    std::vector<Vector3> positions;
    for (NavAgent* agent : agents) positions.push_back(agent->GetTransform().Position());
    return positions;
}

TEST(NavAgentDeterminism, IdenticalRunsGiveIdenticalPositions) {
    ScopedLogCapture logs;
    const std::vector<Vector3> first = RunCrowd();
    const std::vector<Vector3> second = RunCrowd();
    ASSERT_EQ(first.size(), second.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(first[i], second[i]);
    }
    EXPECT_NE(first[0], first[1]);
}

// Each agent reads back its own state while the system's slots grow, are freed and are taken again.
TEST_F(NavAgentTest, ReadsBackItsOwnStateWhileOthersComeAndGo) {
    std::vector<NavAgent*> agents;
    for (int i = 0; i < 40; ++i) agents.push_back(&MakeAgent({-9.0f + 0.45f * static_cast<float>(i), 0, 5.0f}));
    Step(StepSeconds);
    auto expectOwnPlaces = [&] {
        for (std::size_t i = 0; i < agents.size(); ++i) {
            SCOPED_TRACE(i);
            ASSERT_TRUE(agents[i]->IsOnNavMesh());
            EXPECT_EQ(agents[i]->NextPosition().x, PositionOf(*agents[i]).x);
            EXPECT_EQ(agents[i]->NextPosition().z, PositionOf(*agents[i]).z);
        }
    };
    expectOwnPlaces();

    NavAgent& gone = *agents[3];
    gone.SetEnabled(false);
    EXPECT_FALSE(gone.IsOnNavMesh());  // unregistered: the defaults
    EXPECT_EQ(gone.NextPosition().x, 0.0f);
    NavAgent& taker = MakeAgent({2.0f, 0, -6.0f});  // takes the freed slot
    agents.push_back(&taker);
    for (int i = 0; i < 60; ++i) agents.push_back(&MakeAgent({-9.0f + 0.3f * static_cast<float>(i), 0, -3.0f}));
    agents.erase(agents.begin() + 3);
    Step(StepSeconds);
    expectOwnPlaces();
    EXPECT_FALSE(gone.IsOnNavMesh());
    EXPECT_EQ(taker.NextPosition().z, -6.0f);

    gone.SetEnabled(true);
    EXPECT_TRUE(gone.IsOnNavMesh());
    EXPECT_EQ(gone.NextPosition().z, 5.0f);
}

}  // namespace
}  // namespace engine
