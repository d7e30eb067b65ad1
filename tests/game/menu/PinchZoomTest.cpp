#include "game/menu/PinchZoom.h"

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/render/Camera.h"
#include "tests/support/WorldFixture.h"

namespace {

class PinchZoomTest : public testing_support::WorldFixture {
protected:
    PinchZoom* zoom = nullptr;
    engine::Camera* camera = nullptr;

    void SetUp() override {
        engine::Screen::Set(1280, 720, 96.0f);
        engine::GameObject* rig = world.CreateGameObject("Rig");
        rig->SetActive(false);
        engine::GameObject* lens = world.CreateGameObject("Camera", rig);
        lens->GetTransform().localPosition = {0.0f, 10.0f, 0.0f};
        lens->GetTransform().localRotation =
            engine::Quaternion::LookRotation({0.0f, -1.0f, 0.0f}, {0.0f, 0.0f, 1.0f});  // looking down, +z up
        camera = lens->AddComponent<engine::Camera>();
        camera->fieldOfView = 20.0f;
        zoom = rig->AddComponent<PinchZoom>();
        rig->SetActive(true);
    }

    engine::InputSystem& Input() { return world.Input(); }
    // World units one pixel of drag moves the rig across at the current zoom.
    float PerPixel() const { return zoom->CurrentZoom() / 720.0f * 2.0f; }
};

TEST_F(PinchZoomTest, PinchingApartZoomsInWithinTheRange) {
    Input().InjectTouchBegan(0, {100.0f, 100.0f});
    Input().InjectTouchBegan(1, {200.0f, 100.0f});
    Step();
    EXPECT_EQ(zoom->TwoFingerState(), TouchStates::Down);
    Input().InjectTouchMoved(0, {50.0f, 100.0f});
    Input().InjectTouchMoved(1, {250.0f, 100.0f});
    Step();
    EXPECT_FLOAT_EQ(zoom->CurrentZoom(), 12.0f);  // 20 x 100 / 200 = 10, held at the minimum

    // Fingers together on one spot leave the zoom as it is.
    Input().InjectTouchMoved(0, {150.0f, 100.0f});
    Input().InjectTouchMoved(1, {150.0f, 100.0f});
    Step();
    Step();
    EXPECT_FLOAT_EQ(zoom->CurrentZoom(), 12.0f);
}

TEST_F(PinchZoomTest, AWheelNotchPinchesByItsStepWithinTheRangeUnlessBlocked) {
    Input().InjectScroll(1.0f);
    Step();
    EXPECT_FLOAT_EQ(zoom->CurrentZoom(), 20.0f / PinchZoom::WheelZoomStep);
    Input().InjectScroll(-20.0f);
    Step();
    EXPECT_FLOAT_EQ(zoom->CurrentZoom(), zoom->maxZoom);
    zoom->BlockInput();
    Input().InjectScroll(1.0f);
    Step();
    EXPECT_FLOAT_EQ(zoom->CurrentZoom(), zoom->maxZoom);
}

TEST_F(PinchZoomTest, ADragCoastsWithTheMovesRecordedSinceTheRingLastWrapped) {
    float x = 1000.0f;
    Input().InjectTouchBegan(0, {x, 300.0f});
    Step();
    EXPECT_EQ(zoom->OneFingerState(), TouchStates::Down);
    Step();  // the first held frame stores the finger: a move of zero
    for (int frame = 0; frame < 11; ++frame) {
        x -= 10.0f;
        Input().InjectTouchMoved(0, {x, 300.0f});
        Step();
    }
    const float move = 10.0f * PerPixel();
    EXPECT_NEAR(zoom->GetTransform().Position().x, 11.0f * move, 1e-4f);
    Step();  // the finger stays still for two frames
    Step();
    Input().InjectTouchEnded(0, {x, 300.0f});
    Step();
    // Twelve moves and two stills: the ring wrapped after ten and holds two moves and two stills since.
    EXPECT_EQ(zoom->OneFingerState(), TouchStates::RecentlyUp);
    EXPECT_NEAR(zoom->PanVelocity().x, move / 2.0f, 1e-5f);

    const float before = zoom->GetTransform().Position().x;
    Step();
    EXPECT_NEAR(zoom->GetTransform().Position().x, before + move / 2.0f * 0.85f, 1e-5f);
    StepFrames(40);
    EXPECT_EQ(zoom->OneFingerState(), TouchStates::None);  // coasted to a stop
}

TEST_F(PinchZoomTest, APanBeyondTheLimitStopsAtItAndRecordsOnlyWhatMoved) {
    zoom->SetCameraLimits({-1.0f, 1.0f, -5.0f, 5.0f}, false);
    Input().InjectTouchBegan(0, {400.0f, 300.0f});
    Step();
    Step();
    Input().InjectTouchMoved(0, {100.0f, 300.0f});  // far more than one unit to the right
    Step();
    EXPECT_FLOAT_EQ(zoom->GetTransform().Position().x, 1.0f);
    Input().InjectTouchEnded(0, {100.0f, 300.0f});
    Step();
    EXPECT_NEAR(zoom->PanVelocity().x, 0.5f, 1e-5f);  // the one unit moved, over two recorded frames
    EXPECT_EQ(zoom->LimitPos({3.0f, 7.0f, -9.0f}), engine::Vector3(1.0f, 7.0f, -5.0f));
}

TEST_F(PinchZoomTest, LocksBlockInputUntilEveryOneIsReleased) {
    engine::GameObject* screenA = world.CreateGameObject("Store");
    engine::GameObject* screenB = world.CreateGameObject("Settings");
    auto* lockA = screenA->AddComponent<PinchZoomLock>();
    screenB->AddComponent<PinchZoomLock>();
    lockA->SetEnabled(false);
    EXPECT_EQ(zoom->InputBlockers(), 1);

    Input().InjectTouchBegan(0, {400.0f, 300.0f});
    Step();
    EXPECT_EQ(zoom->OneFingerState(), TouchStates::None);
    Input().InjectTouchEnded(0, {400.0f, 300.0f});
    Step();

    screenB->SetActive(false);
    zoom->UnblockInput();  // more releases than blocks stay at zero
    EXPECT_EQ(zoom->InputBlockers(), 0);
    Input().InjectTouchBegan(0, {400.0f, 300.0f});
    Step();
    EXPECT_EQ(zoom->OneFingerState(), TouchStates::Down);
}

TEST_F(PinchZoomTest, AZoomGlideArrivesExactlyAndAPanGlideCentresTheTarget) {
    camera->fieldOfView = 22.5f;
    zoom->StartSnappingTo(std::nullopt, 25.0f);
    Step();
    EXPECT_FLOAT_EQ(zoom->CurrentZoom(), 23.5f);
    Step();
    EXPECT_TRUE(zoom->IsSnapping());
    Step();
    EXPECT_FLOAT_EQ(zoom->CurrentZoom(), 25.0f);
    EXPECT_FALSE(zoom->IsSnapping());
    zoom->RestorePreSnapZoom(std::nullopt);
    StepFrames(5);
    EXPECT_FLOAT_EQ(zoom->CurrentZoom(), 22.5f);

    // High enough that a glide step, ten times the viewport offset in world units, does not overshoot.
    camera->GetTransform().localPosition = {0.0f, 40.0f, 0.0f};
    const engine::Vector3 target{3.0f, 0.0f, 2.0f};
    zoom->StartSnappingTo(target, 0.0f);
    StepFrames(60);
    EXPECT_FALSE(zoom->IsSnapping());
    const engine::Vector3 seen = camera->WorldToViewportPoint(target);
    EXPECT_NEAR(seen.x, 0.5f, 0.04f);
    EXPECT_NEAR(seen.y, 0.5f, 0.04f);
}

TEST_F(PinchZoomTest, ASecondRigIsReportedAndLeavesTheFirstInCharge) {
    engine::GameObject* other = world.CreateGameObject("Other Rig");
    auto* second = other->AddComponent<PinchZoom>();
    EXPECT_TRUE(logs.Sink().Contains("[PinchZoom] Singleton instance already exists"));
    EXPECT_EQ(PinchZoom::Instance(), zoom);
    (void)second;
}

}  // namespace
