/*
 * Checks overlap queries and raycasts against sphere, box and capsule colliders placed in a test
 * world. The fixture's helpers build named objects, and the tests mostly compare the names or
 * colliders a query returns, so order and filtering show directly in the expected lists. Shape
 * pairs that no query reaches, such as box on box, are tested through a physics step and the
 * scene's contact count instead. Most placements sit slightly inside or outside a limit, so a
 * small error in a shape's size or reach changes the result.
 */
#include "engine/core/physics/Physics.h"

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/physics/BoxCollider.h"
#include "engine/core/physics/CapsuleCollider.h"
#include "engine/core/physics/PhysicsScene.h"
#include "engine/core/physics/SphereCollider.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

// The helpers set position and layer before adding the collider. They return the collider rather
// than its object, so a test can go on to disable it, make it a trigger or move it.
class PhysicsQueryTest : public testing_support::WorldFixture {
protected:
    SphereCollider* Sphere(const std::string& name, Vector3 position, float radius = 0.5f, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->GetTransform().localPosition = position;
        go->SetLayer(layer);
        auto* c = go->AddComponent<SphereCollider>();
        c->radius = radius;
        return c;
    }
    BoxCollider* Box(const std::string& name, Vector3 position, Vector3 size, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->GetTransform().localPosition = position;
        go->SetLayer(layer);
        auto* c = go->AddComponent<BoxCollider>();
        c->size = size;
        return c;
    }
    // Keeps the order and any duplicates of its input, so a comparison checks order as well as
    // membership. Each pointer is dereferenced, so an array that was only partly filled must not
    // be passed in.
    static std::vector<std::string> Names(const std::vector<Collider*>& colliders) {
        std::vector<std::string> names;
        for (const Collider* c : colliders) names.push_back(c->GetGameObject().Name());
        return names;
    }
};

TEST_F(PhysicsQueryTest, OverlapKeepsCreationOrderAndStopsAtTheCapacity) {
    // Spread over several cells, created in an order unlike the cells' own.
    Sphere("c", {9.0f, 0.0f, -9.0f});
    Sphere("a", {-9.0f, 0.0f, 9.0f});
    Sphere("far", {40.0f, 0.0f, 0.0f});
    // The sphere nearest the query centre is created fourth, so sorting by distance would not give
    // the expected list.
    Sphere("d", {0.0f, 0.0f, 0.0f});
    Sphere("b", {5.0f, 0.0f, 5.0f});
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 13.5f)), (std::vector<std::string>{"c", "a", "d", "b"}));

    // Capacity cuts by creation order, not by distance: "b" is about 7.1 from the centre and is
    // dropped, while "c" and "a", about 12.7 away, stay. The ASSERT on the count stops the test
    // before Names could read an unfilled null slot.
    std::array<Collider*, 3> buffer{};
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 13.5f, buffer.data(), 3), 3);
    EXPECT_EQ(Names({buffer.begin(), buffer.end()}), (std::vector<std::string>{"c", "a", "d"}));
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 13.5f, buffer.data(), 0), 0);
}

TEST_F(PhysicsQueryTest, AHundredSlotsReportTheFirstHundred) {
    // A grid of 12 columns and 10 rows, with x from 0 to 11 and z from 0 to 9. No centre is more
    // than 8 from the query's, so a radius of 50 reaches all 120 and only the buffer limits the
    // result.
    for (int i = 0; i < 120; ++i) {
        Sphere("s" + std::to_string(i), {static_cast<float>(i % 12), 0.0f, static_cast<float>(i / 12)});
    }
    std::vector<Collider*> buffer(100, nullptr);
    // This overload takes its capacity from the vector's size, so the vector must be sized
    // beforehand; reserving alone would leave no slots.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc({6, 0, 5}, 50.0f, buffer), 100);
    EXPECT_EQ(buffer.front()->GetGameObject().Name(), "s0");
    EXPECT_EQ(buffer.back()->GetGameObject().Name(), "s99");
}

TEST_F(PhysicsQueryTest, MasksSwitchedOffCollidersAndTriggersAreFiltered) {
    LayerMask::SetLayerName(8, "PlayerAnimal");
    LayerMask::SetLayerName(9, "EnemyAnimal");
    // All five spheres lie within 1 of the query centre, well inside its radius of 3, so one that
    // is absent from a result was filtered out and not missed by distance.
    Sphere("player", {0, 0, 0}, 0.5f, 8);
    Sphere("enemy", {1, 0, 0}, 0.5f, 9);
    Sphere("disabled", {0, 0, 1}, 0.5f, 8)->SetEnabled(false);
    Sphere("inactive", {0, 0, -1}, 0.5f, 8)->GetGameObject().SetActive(false);
    Sphere("trigger", {-1, 0, 0}, 0.5f, 8)->isTrigger = true;

    // No trigger argument is given, and the trigger is still reported: leaving triggers out has to
    // be asked for, as the next query does.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3.0f, LayerMask::GetMask({"PlayerAnimal"}))),
              (std::vector<std::string>{"player", "trigger"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 3.0f, LayerMask::GetMask({"PlayerAnimal", "EnemyAnimal"}),
                                           QueryTriggerInteraction::Ignore)),
              (std::vector<std::string>{"player", "enemy"}));
    // An unknown layer name adds nothing to the mask, and an empty mask matches no collider rather
    // than all of them.
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 3.0f, LayerMask::GetMask({"NoSuchLayer"})).empty());
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), 2);
}

TEST_F(PhysicsQueryTest, ShapesFollowPositionRotationAndLossyScale) {
    struct Case {
        const char* what;
        // Set on the parent, not on the object with the collider, so the shape comes out right
        // only if scale is taken through the hierarchy.
        Vector3 parentScale;
        std::function<Collider*(GameObject&)> make;
        Vector3 probe;  // the centre of a probe of radius 0.1
        bool touches;
    };
    auto sphere = [](GameObject& go) { return go.AddComponent<SphereCollider>(); };
    auto turnedBox = [](GameObject& go) {
        // The unit box's corner now lies on the x axis at about 0.707, and along the old diagonal
        // its face is only 0.5 out. A probe at (0.5, 0, 0.5) is 0.707 out, which leaves a gap of
        // about 0.2, more than its radius of 0.1.
        go.GetTransform().localRotation = Quaternion::Euler(0, 45, 0);
        return go.AddComponent<BoxCollider>();
    };
    auto thinCapsule = [](GameObject& go) {
        auto* c = go.AddComponent<CapsuleCollider>();
        c->radius = 0.25f;
        return c;
    };
    const Vector3 stretched{2.0f, 2.0f, 1.0f};
    // The probe's radius of 0.1 counts towards each reach. The stretched sphere has radius 0.5 * 2
    // = 1, so a probe at 1.05 touches and one at 1.15 stops 0.05 short. The stretched capsule's
    // top rises from 1 to 2, so 2.05 touches and 2.15 does not.
    const std::vector<Case> cases = {
        {"sphere radius grows with the largest axis", stretched, sphere, {1.05f, 0, 0}, true},
        {"sphere beyond its scaled radius", stretched, sphere, {1.15f, 0, 0}, false},
        {"turned box reaches its corner along x", Vector3::One(), turnedBox, {0.75f, 0, 0}, true},
        {"turned box misses where the straight one has its corner", Vector3::One(), turnedBox, {0.5f, 0, 0.5f}, false},
        {"capsule top cap", Vector3::One(), thinCapsule, {0, 1.05f, 0}, true},
        {"capsule side", Vector3::One(), thinCapsule, {0.4f, 0, 0}, false},
        {"capsule stretched: height by y, radius by the larger of x and z", stretched, thinCapsule, {0, 2.05f, 0}, true},
        {"capsule stretched, above its top", stretched, thinCapsule, {0, 2.15f, 0}, false},
        {"capsule along z with an offset centre", Vector3::One(),
         [](GameObject& go) {
             auto* c = go.AddComponent<CapsuleCollider>();
             c->direction = CapsuleCollider::Axis::Z;
             c->center = {0, 0, 1};
             c->radius = 0.25f;
             return c;
         },
         {0, 0, 2.05f}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* parent = world.CreateGameObject("Parent");
        parent->GetTransform().localScale = c.parentScale;
        GameObject* child = world.CreateGameObject("Child", parent);
        Collider* collider = c.make(*child);
        const auto hits = Physics::OverlapSphere(c.probe, 0.1f);
        EXPECT_EQ(hits.size() == 1 && hits[0] == collider, c.touches);
        // Takes the child and its collider along, so the next case's probe cannot find a shape
        // left from this one.
        world.DestroyImmediate(parent);
    }
}

TEST_F(PhysicsQueryTest, OverlapsBetweenShapeKinds) {
    // Shapes meet each other in the trigger pass: one contact or none.
    using Make = std::function<Collider*(GameObject&)>;
    struct Case {
        const char* what;
        Make trigger;
        Make other;
        Vector3 at;
        bool touches;
    };
    // Boxes and spheres keep their default sizes, which the distances below rely on: half a unit
    // from centre to face or surface.
    Make box = [](GameObject& go) { return go.AddComponent<BoxCollider>(); };
    Make sphere = [](GameObject& go) { return go.AddComponent<SphereCollider>(); };
    Make capsuleY = [](GameObject& go) {
        auto* c = go.AddComponent<CapsuleCollider>();
        c->radius = 0.25f;
        return c;
    };
    Make capsuleX = [](GameObject& go) {
        auto* c = go.AddComponent<CapsuleCollider>();
        c->direction = CapsuleCollider::Axis::X;
        c->radius = 0.25f;
        return c;
    };
    // Worked limits: the turned box reaches back to 1.15 - 0.707 = 0.443, inside the face at 0.5.
    // The crossed capsules touch while their axes are within 0.25 + 0.25; the upright axis ends at
    // y = 0.75, so 1.2 leaves 0.45 and 1.3 leaves 0.55. In the last case the box corner at (0.4,
    // 0, 0.4) is 0.566 from the sphere's centre, a miss even though their bounding boxes overlap.
    const std::vector<Case> cases = {
        {"box on box, faces 0.05 apart", box, box, {1.05f, 0, 0}, false},
        {"box on box, overlapping", box, box, {0.95f, 0, 0}, true},
        {"box on a turned box's edge", box,
         [](GameObject& go) {
             go.GetTransform().localRotation = Quaternion::Euler(0, 45, 0);
             return go.AddComponent<BoxCollider>();
         },
         {1.15f, 0, 0}, true},
        {"capsule tip just into the box", box, capsuleX, {1.45f, 0, 0}, true},
        {"capsule tip short of the box", box, capsuleX, {1.55f, 0, 0}, false},
        {"capsule above the box", box, capsuleX, {0, 0.8f, 0}, false},
        {"crossed capsules within reach", capsuleY, capsuleX, {0, 1.2f, 0}, true},
        {"crossed capsules out of reach", capsuleY, capsuleX, {0, 1.3f, 0}, false},
        {"sphere and capsule side", sphere, capsuleY, {0.7f, 0, 0}, true},
        {"sphere and capsule apart", sphere, capsuleY, {0.8f, 0, 0}, false},
        {"sphere and box corner", sphere, box, {0.9f, 0, 0.9f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* triggerGo = world.CreateGameObject("Trigger");
        // One side has to be a trigger, since two solids make no contact.
        c.trigger(*triggerGo)->isTrigger = true;
        GameObject* go = world.CreateGameObject("Other");
        go->GetTransform().localPosition = c.at;
        c.other(*go);
        Step();
        EXPECT_EQ(PhysicsScene::Find(world)->ContactCount(), c.touches ? 1 : 0);
        world.DestroyImmediate(triggerGo);
        world.DestroyImmediate(go);
    }
}

TEST_F(PhysicsQueryTest, QueriesSeeAnObjectWhereItWasMovedThisFrame) {
    auto* s = Sphere("mover", {0, 0, 0});
    Step();
    // No step follows this move; with auto-sync on, the query itself has to pick up the new
    // position.
    s->GetTransform().localPosition = {30.0f, 0.0f, 0.0f};
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());
    EXPECT_EQ(Physics::OverlapSphere({30, 0, 0}, 1.0f).size(), 1u);

    Physics::SetAutoSyncTransforms(false);
    s->GetTransform().localPosition = {0.0f, 0.0f, 0.0f};
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1.0f).empty());  // not synced yet
    Physics::SyncTransforms();
    EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.0f).size(), 1u);
    // The switch is set through Physics and not on an object of this test, so the test turns it
    // back on itself.
    Physics::SetAutoSyncTransforms(true);
}

TEST_F(PhysicsQueryTest, RaycastFindsTheNearestSurface) {
    Box("Ground", {0, -0.5f, 0}, {200, 1, 200});  // large enough to skip the grid
    Sphere("near", {0, 0, 5}, 1.0f);
    Sphere("far", {0, 0, 25}, 1.0f);

    RaycastHit hit;
    // The ray starts on the ground's top face, at y = 0, and runs along it; that must not count as
    // a hit. The near sphere's surface is at 5 - 1 = 4.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "near");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);

    // The third argument here is the longest distance, just short of the surface at 4.
    EXPECT_FALSE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), 3.9f));
    // Cleared so that the checks below cannot pass on the earlier hit.
    hit = {};
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 10}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "far");
    EXPECT_NEAR(hit.distance, 14.0f, 1e-4f);

    // Straight down from a camera onto the ground's top face.
    ASSERT_TRUE(Physics::Raycast(Ray({3, 10, -7}, {0, -1, 0}), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "Ground");
    EXPECT_NEAR(hit.distance, 10.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);

    // A slanted ray over many cells.
    ASSERT_TRUE(Physics::Raycast(Ray({-30, 20, 25}, Vector3{30, -20, 0}), hit));
    // The ray heads for (0, 0, 25), the centre of "far", and meets the sphere about 1 before it
    // would reach the ground.
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "far");
}

TEST_F(PhysicsQueryTest, RaycastMasksInsideStartsAndTies) {
    LayerMask::SetLayerName(10, "Grids");
    Sphere("grid tile", {0, 0, 5}, 1.0f, 10);
    Sphere("unit", {0, 0, 10}, 1.0f, 0);
    Sphere("ignored", {0, 0, 2}, 0.5f, 2);  // "Ignore Raycast" is outside the default mask

    RaycastHit hit;
    // The mask lets the ray pass through the nearer tile, whose surface is at 4, to the unit
    // behind it at 9.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit, Physics::Infinity, LayerMask::GetMask({"Default"})));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "unit");
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "grid tile");
    // From inside the tile the tile is not hit.
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 5}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "unit");

    // Same place and radius as "unit", so both are hit at distance 2 and the one created first
    // must win.
    Sphere("twin", {0, 0, 10}, 1.0f, 0);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 7}, {0, 0, 1}), hit));
    EXPECT_EQ(hit.collider->GetGameObject().Name(), "unit");
}

TEST_F(PhysicsQueryTest, RaycastAgainstCapsulesAndTurnedBoxes) {
    GameObject* go = world.CreateGameObject("Capsule");
    go->GetTransform().localPosition = {0, 0, 10};
    auto* capsule = go->AddComponent<CapsuleCollider>();
    // Height includes both caps: the ends lie 2 from the centre, and the straight side runs only
    // from y = -1 to 1, which is where the second ray, at y = 0.5, strikes.
    capsule->height = 4.0f;
    capsule->radius = 1.0f;
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Ray({0, 5, 10}, {0, -1, 0}), hit));
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);  // the top cap at y = 2
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0.5f, 0}, {0, 0, 1}), hit));
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);  // the side of the body

    auto* box = Box("Turned", {0, 0, -10}, {2, 2, 2});
    box->GetTransform().localRotation = Quaternion::Euler(0, 45, 0);
    ASSERT_TRUE(Physics::Raycast(Ray({0, 0, 0}, {0, 0, -1}), hit));
    EXPECT_EQ(hit.collider, box);
    EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);  // its edge points at the origin
}

}  // namespace
}  // namespace engine
