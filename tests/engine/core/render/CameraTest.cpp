/*
 * Checks camera projection against points worked out by hand, the reverse conversions and rays
 * against the same points, and the choice of the main camera. The fixture sets the screen to 800
 * by 400, which gives cameras an aspect of 2, and each camera is placed in the fixture's world by
 * position and target. Viewport coordinates run from 0 to 1 and screen coordinates in pixels, and
 * both carry the depth in z so that they can be turned back into world points.
 */
#include "engine/core/render/Camera.h"

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/physics/Plane.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

// Compares each component on its own. A failure is reported at these lines and not at the
// caller's, so looping tests need a SCOPED_TRACE to tell their cases apart.
void ExpectNear(Vector3 a, Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

class CameraTest : public testing_support::WorldFixture {
protected:
    void SetUp() override { Screen::Set(800, 400, 96.0f); }
    // The screen size is static and outlasts the test, so a fixed size is set again for whatever
    // runs next.
    void TearDown() override { Screen::Set(1280, 720, 96.0f); }

    Camera* MakeCamera(const std::string& name, Vector3 at, Vector3 lookAt) {
        GameObject* go = world.CreateGameObject(name);
        go->GetTransform().SetPosition(at);
        // The position has to be set first, because the direction to the target depends on it.
        go->GetTransform().LookAt(lookAt);
        return go->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, ProjectionOfKnownPoints) {
    Camera* camera = MakeCamera("Cam", {0, 0, 0}, {0, 0, 1});
    camera->fieldOfView = 90.0f;  // half height 1 at depth 1; aspect 2 from the screen
    ExpectNear(camera->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.5f, 5.0f});
    // At depth 5 the half height is 5 and the half width 10, so x = 5 lies halfway to the right
    // edge: 0.5 + 0.5 * 5 / 10 = 0.75.
    ExpectNear(camera->WorldToViewportPoint({5, 0, 5}), {0.75f, 0.5f, 5.0f});
    ExpectNear(camera->WorldToViewportPoint({0, 5, 5}), {0.5f, 1.0f, 5.0f});
    ExpectNear(camera->WorldToScreenPoint({-10, -5, 5}), {0.0f, 0.0f, 5.0f});

    camera->orthographic = true;
    camera->orthographicSize = 2.0f;
    // The size is a half height, so the view reaches 2 up and 4 sideways at any depth: x gives 0.5
    // + 0.5 * 2 / 4 and y gives 0.5 + 0.5 * 1 / 2, both 0.75. An explicit aspect of 1 then
    // replaces that of the screen, the half width becomes 2 and x moves to 1.0.
    ExpectNear(camera->WorldToViewportPoint({2, 1, 7}), {0.75f, 0.75f, 7.0f});
    camera->SetAspect(1.0f);
    ExpectNear(camera->WorldToViewportPoint({2, 1, 7}), {1.0f, 0.75f, 7.0f});
}

TEST_F(CameraTest, RoundTripsThroughViewportScreenAndRays) {
    for (const bool ortho : {false, true}) {
        SCOPED_TRACE(ortho ? "orthographic" : "perspective");
        Camera* camera = MakeCamera("Cam", {3, 12, -9}, {0, 0, 2});
        camera->orthographic = ortho;
        camera->fieldOfView = 40.0f;
        for (const Vector3 p : {Vector3{0, 0, 0}, Vector3{4, 1, 6}, Vector3{-7, 0.5f, 3}, Vector3{2, -3, 10}}) {
            const Vector3 viewport = camera->WorldToViewportPoint(p);
            ExpectNear(camera->ViewportToWorldPoint(viewport), p);
            const Vector3 screen = camera->WorldToScreenPoint(p);
            ExpectNear(camera->ScreenToWorldPoint(screen), p);
            // The ray through the point's screen position passes through the point.
            const Ray ray = camera->ScreenPointToRay(screen);
            // The distance along the ray to the spot nearest the point. It works as a parameter
            // for GetPoint because the direction has unit length, and GetPoint returns the point
            // itself only if the ray passes through it.
            const float along = Vector3::Dot(p - ray.origin, ray.direction);
            ExpectNear(ray.GetPoint(along), p);
            EXPECT_GT(along, 0.0f);
        }
        world.DestroyImmediate(&camera->GetGameObject());
    }
}

TEST_F(CameraTest, ScreenCentreRayMeetsTheGroundWhereTheCameraLooks) {
    Camera* camera = MakeCamera("Cam", {0, 10, -10}, {0, 0, 0});
    const Ray ray = camera->ScreenPointToRay({400, 200, 0});
    float enter = 0.0f;
    ASSERT_TRUE(Plane(Vector3::Up(), Vector3::Zero()).Raycast(ray, enter));
    ExpectNear(ray.GetPoint(enter), {0, 0, 0});
    // The ray starts on the near plane and not at the camera position. At the screen centre the
    // two are exactly the near distance apart.
    EXPECT_NEAR(Vector3::Distance(ray.origin, camera->GetTransform().Position()), camera->nearClipPlane, 0.05f);

    // Looking above the horizon the ground is never met.
    camera->GetTransform().LookAt({0, 20, 0});
    EXPECT_FALSE(Plane(Vector3::Up(), Vector3::Zero()).Raycast(camera->ScreenPointToRay({400, 200, 0}), enter));
}

TEST_F(CameraTest, MainIsTheFirstEnabledTaggedCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* ui = MakeCamera("UI", {}, {0, 0, 1});
    Camera* first = MakeCamera("First", {}, {0, 0, 1});
    first->GetGameObject().SetTag(Camera::MainCameraTag);
    Camera* second = MakeCamera("Second", {}, {0, 0, 1});
    second->GetGameObject().SetTag(Camera::MainCameraTag);
    // The untagged camera was created earlier but does not count. The answer follows each change
    // below at the next call.
    EXPECT_EQ(Camera::Main(), first);
    first->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    second->GetGameObject().SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    first->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), first);
    // The second camera is enabled but its object is inactive, so it is not listed. The untagged
    // one is.
    EXPECT_EQ(Camera::AllCameras(), (std::vector<Camera*>{ui, first}));
}

}  // namespace
}  // namespace engine
