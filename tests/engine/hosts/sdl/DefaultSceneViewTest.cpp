/*
 * Checks the plain view that draws a world's colliders and agents as flat shapes on the ground.
 * Each test places objects, has the view fill a draw list, and compares the resulting items by
 * position in the list. The order of the shapes therefore matters: they are expected in the order
 * the objects were created.
 */
#include "engine/hosts/sdl/DefaultSceneView.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/navigation/NavAgent.h"
#include "engine/core/physics/BoxCollider.h"
#include "engine/core/physics/CapsuleCollider.h"
#include "engine/core/physics/SphereCollider.h"
#include "engine/core/render/DrawList.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

class DefaultSceneViewTest : public testing_support::WorldFixture {
protected:
    DrawList list;
    DefaultSceneView view;

    GameObject* At(const std::string& name, Vector3 position, int layer = 0) {
        GameObject* go = world.CreateGameObject(name);
        go->GetTransform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }
    // The items after the grid and the two axes.
    std::vector<DrawItem> Shapes() {
        // Clearing first lets a test call this again without counting old items. The offset of 3
        // relies on the view putting the grid and both axes first; another fixed item there would
        // shift each index the tests use.
        list.Clear();
        view.Fill(world, list);
        return {list.Items().begin() + 3, list.Items().end()};
    }
};

TEST_F(DefaultSceneViewTest, CollidersShowTheirFootprintInTheirLayerColour) {
    auto* sphere = At("Sphere", {4, 1, -2}, 8)->AddComponent<SphereCollider>();
    sphere->radius = 1.5f;
    auto* box = At("Box", {0, 0, 3}, 9)->AddComponent<BoxCollider>();
    box->size = {2, 1, 4};
    box->isTrigger = true;
    auto* capsule = At("Capsule", {-5, 1, 0})->AddComponent<CapsuleCollider>();
    capsule->direction = CapsuleCollider::Axis::X;  // lying along x: 2 long, 1 wide
    capsule->height = 2.0f;

    const std::vector<DrawItem> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].kind, DrawKind::Disc);
    // The sphere sits at height 1, but its footprint is drawn at height 0.
    EXPECT_EQ(shapes[0].a, (Vector3{4, 0, -2}));
    EXPECT_FLOAT_EQ(shapes[0].radius, 1.5f);
    const Color layer8 = DefaultSceneView::LayerColor(8);
    EXPECT_EQ(shapes[0].outline, layer8);
    EXPECT_EQ(shapes[0].fill, (Color{layer8.r, layer8.g, layer8.b, 0.55f}));

    ASSERT_EQ(shapes[1].kind, DrawKind::Polygon);
    const auto corners = list.Points(shapes[1]);
    ASSERT_EQ(corners.size(), 4u);
    // The box is 2 by 4 around (0, 3), so x is 1 or -1 and z is 1 or 5. Taking absolute distances
    // from the centre leaves the corner order open.
    for (const Vector3& c : corners) {
        EXPECT_FLOAT_EQ(std::fabs(c.x), 1.0f);
        EXPECT_FLOAT_EQ(std::fabs(c.z - 3.0f), 2.0f);
        EXPECT_EQ(c.y, 0.0f);
    }
    EXPECT_LT(shapes[1].fill.a, shapes[0].fill.a);  // a trigger is paler

    ASSERT_EQ(shapes[2].kind, DrawKind::Polygon);
    // The bounds start reversed so that the first point replaces them. Centred on x = -5, a
    // capsule 2 long reaches from -6 to -4, and its half width of 0.5 is the largest z.
    float minX = 1e9f, maxX = -1e9f, maxZ = -1e9f;
    for (const Vector3& c : list.Points(shapes[2])) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        maxZ = std::max(maxZ, c.z);
    }
    EXPECT_NEAR(minX, -6.0f, 1e-4f);
    EXPECT_NEAR(maxX, -4.0f, 1e-4f);
    EXPECT_NEAR(maxZ, 0.5f, 1e-4f);
}

TEST_F(DefaultSceneViewTest, SkipsWhatIsSwitchedOffAndRingsAgents) {
    // Both kinds of switching off are covered: a whole inactive object, and a disabled collider on
    // an active one. Only the agent's two items may remain.
    At("Inactive", {1, 0, 1})->AddComponent<SphereCollider>();
    world.Find("Inactive")->SetActive(false);
    At("Disabled", {2, 0, 2})->AddComponent<SphereCollider>()->SetEnabled(false);
    GameObject* unit = At("Unit", {3, 0, 3});
    unit->AddComponent<NavAgent>()->radius = 0.75f;

    const std::vector<DrawItem> shapes = Shapes();
    ASSERT_EQ(shapes.size(), 2u);
    EXPECT_EQ(shapes[0].kind, DrawKind::Disc);
    EXPECT_EQ(shapes[0].a, (Vector3{3, 0, 3}));
    EXPECT_FLOAT_EQ(shapes[0].radius, 0.75f);
    EXPECT_EQ(shapes[0].fill.a, 0.0f);  // a ring
    EXPECT_EQ(shapes[1].kind, DrawKind::Line);  // its heading, along +z
    // The heading line is as long as the agent's radius: 3 + 0.75 = 3.75.
    EXPECT_EQ(shapes[1].b, (Vector3{3, 0, 3.75f}));
}

}  // namespace
}  // namespace engine
