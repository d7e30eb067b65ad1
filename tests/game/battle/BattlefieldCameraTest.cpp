// The battlefield camera rig on a stepped clock: set-up views and the barracks' top view, the move to the
// battle view, pans and their limits, auto tracking and its step sizes, zoom gated by the campaign level, the
// end-of-round move, focus with shake, the cutscene container and the scene values file.
#include "game/battle/BattlefieldCamera.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/content/Resources.h"
#include "engine/core/render/Camera.h"
#include "tests/support/WorldFixture.h"

namespace {

// What the rig asks of the game, set by the test; calls are counted.
class FakeCameraEnvironment final : public IBattlefieldCameraEnvironment {
public:
    bool battleInProgress = false;
    engine::Vector3 centre{};
    engine::Vector2 bounds{};  // pitch, yaw
    engine::Vector3 playerArmyMid{};
    engine::Vector3 enemyArmyMid{};
    int levelIndex = 0;
    bool cutsceneBattle = false;
    // Mutable because the interface asks for the framing through a const method, and the tests
    // still need to count those calls.
    mutable int framings = 0;
    int flyoutUpdates = 0;
    int cutsceneEnds = 0;

    [[nodiscard]] bool BattleInProgress() const override { return battleInProgress; }
    [[nodiscard]] engine::Vector3 GetCenterPointAndBoundsOfBothArmies(engine::Vector2& out,
                                                                    const engine::Transform&) const override {
        ++framings;
        out = bounds;
        return centre;
    }
    [[nodiscard]] engine::Vector3 GetMidPointOfEnemyArmy(bool isPlayer) const override {
        // The flag names the side that asks, so true yields the enemy's middle and false the
        // player's own.
        return isPlayer ? enemyArmyMid : playerArmyMid;
    }
    [[nodiscard]] int CurrentCampaignLevelIndex() const override { return levelIndex; }
    [[nodiscard]] bool InFTUECutsceneBattle() const override { return cutsceneBattle; }
    void UpdateFlyoutPositions() override { ++flyoutUpdates; }
    void EndFTUECutscene() override { ++cutsceneEnds; }
};

// Both curves are straight lines from 0 to 1 with matching tangents, so the share of a move that
// is done equals the share of its time that has passed. The positions expected half way or at
// seven eighths rest on this.
constexpr const char* TestSettings = R"({
    "zoomSensitivity": 2.0, "zoomSmoothTime": 0.2, "maxZoomIn": 15.0, "maxZoomOut": 90.0, "panSpeed": 20.0,
    "earlyGameFovLockLevel": 5, "xMin": -10.0, "xMax": 10.0, "zMin": -5.0, "zMax": 5.0,
    "startPosition": [0.0, 0.0, 0.0],
    "sideViewPosition": [0.0, 10.0, -20.0], "sideViewRotation": [20.0, 0.0, 0.0],
    "topViewPosition": [0.0, 40.0, 0.0], "topViewRotation": [60.0, 0.0, 0.0],
    "startingBattlePosition": [0.0, 30.0, -30.0], "startingBattleRotation": [40.0, 10.0, 0.0],
    "transitionCurve": [{"time": 0.0, "value": 0.0, "inTangent": 1.0, "outTangent": 1.0},
                        {"time": 1.0, "value": 1.0, "inTangent": 1.0, "outTangent": 1.0}],
    "transitionToBattleCurve": [{"time": 0.0, "value": 0.0, "inTangent": 1.0, "outTangent": 1.0},
                                {"time": 1.0, "value": 1.0, "inTangent": 1.0, "outTangent": 1.0}],
    "automaticTransitionLength": 1.0, "transitionToBattleLength": 1.0,
    "moveLerpSpeed": 2.0, "zoomSpeed": 6.0, "padding": 12.0,
    "zoomOutStepSize": 4.0, "zoomInStepSize": 6.0, "moveStepSize": 3.0, "secondsToResume": 3.0,
    "maxAutoFov": 26.0, "minAutoFov": 10.0, "eorXOffset": 1.0, "eorZOffset": -2.0
})";

void ExpectNear(engine::Vector3 actual, engine::Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class BattlefieldCameraTest : public testing_support::WorldFixture {
protected:
    // An exact binary frame, so that counts of frames add up to the lengths exactly.
    static constexpr float Frame = 0.125f;

    // Shared with the rig, so a value a test changes here is what the rig reads on its next call
    // or frame.
    std::shared_ptr<FakeCameraEnvironment> env = std::make_shared<FakeCameraEnvironment>();
    engine::GameObject* rigObject = nullptr;
    engine::GameObject* containerObject = nullptr;
    engine::Camera* cam = nullptr;
    BattlefieldCamera* rig = nullptr;

    void SetUp() override {
        // Pan distances and the weight of yaw are worked out from this size; another one would
        // change the expected numbers.
        engine::Screen::Set(1280, 720, 96.0f);
        // Has to come before the rig is added and stepped, so that it starts on these values and
        // not on the shipped ones.
        engine::Resources::Register(std::string(BattlefieldCamera::SettingsPath), TestSettings);
        rigObject = world.CreateGameObject("Rig");
        containerObject = world.CreateGameObject("FightCameraContainer", rigObject);
        // Three levels with separate jobs: pans, tracking and the end-of-round move shift the rig
        // object, the views and the focus shift the container below it, and the camera hangs under
        // both. Tests therefore check RigPosition and Container apart.
        cam = world.CreateGameObject("Camera", containerObject)->AddComponent<engine::Camera>();
        cam->fieldOfView = 60.0f;
        rig = rigObject->AddComponent<BattlefieldCamera>();
        rig->environment = env;
        Step(Frame);  // a frame, so that the frame time is Frame for calls made between frames
    }

    // Overrides are static and would otherwise reach the tests that run after this one.
    void TearDown() override { engine::Resources::ClearOverrides(); }

    [[nodiscard]] engine::Transform& Container() const { return containerObject->GetTransform(); }
    [[nodiscard]] engine::Vector3 RigPosition() const { return rigObject->GetTransform().Position(); }
};

TEST_F(BattlefieldCameraTest, MadeInTheSideViewWithTheChildCameraAndASecondRigRemovesItself) {
    EXPECT_EQ(BattlefieldCamera::Instance(), rig);
    EXPECT_EQ(rig->Cam(), cam);
    EXPECT_EQ(rig->Container(), &Container()) << "the camera's parent is the container when none is given";
    EXPECT_FLOAT_EQ(rig->ZoomLevel(), 60.0f);
    ExpectNear(Container().localPosition, {0, 10, -20});
    ExpectNear(Container().LocalEulerAngles(), {20, 0, 0});

    engine::GameObject* second = world.CreateGameObject("SecondRig");
    second->AddComponent<BattlefieldCamera>();
    // The extra rig is looked for only after a frame has passed, which gives its removal time to
    // take effect.
    Step(Frame);
    EXPECT_EQ(world.Find("SecondRig"), nullptr);
    EXPECT_EQ(BattlefieldCamera::Instance(), rig);
}

// ---------------------------------------------------------------- set-up and barracks

TEST_F(BattlefieldCameraTest, OpeningTheBarracksFromAHalfDraggedViewTakesHalfTheTransition) {
    // Drags add to a value between 0, the side view, and 1, the top view. Half way from (0, 10,
    // -20) to (0, 40, 0) is (0, 25, -10).
    rig->ChangePreroundPosition(0.5f);
    EXPECT_FLOAT_EQ(rig->StartPositionLerpBetween(), 0.5f);
    ExpectNear(Container().localPosition, {0, 25, -10});

    // The length of 1 second is for the whole way from side to top. Starting at 0.5 leaves half of
    // it, so the move ends after 4 frames of 0.125 s and not after 8.
    rig->LerpToPreroundPosition(1.0f, true);
    // Locking in the middle of the move does not stop it: the lock holds back drags and pans,
    // while the transition runs on to the top view.
    rig->SetCameraLock(true);
    StepFrames(3, Frame);  // 0.875 of the way
    EXPECT_TRUE(rig->TransitioningPreround());
    // 0.5 + 3 x 0.125 = 0.875, which gives y = 10 + 30 x 0.875 = 36.25 and z = -20 + 20 x 0.875 =
    // -2.5.
    ExpectNear(Container().localPosition, {0, 36.25f, -2.5f});
    Step(Frame);
    EXPECT_FALSE(rig->AnyTransition());
    ExpectNear(Container().localPosition, {0, 40, 0});
    ExpectNear(Container().LocalEulerAngles(), {60, 0, 0}, 1e-3f);

    // Locked while the barracks are open: drags and pans change nothing.
    rig->ChangePreroundPosition(-0.5f);
    rig->Pan({640.0f, 360.0f});
    ExpectNear(Container().localPosition, {0, 40, 0});
    ExpectNear(RigPosition(), {0, 0, 0});
    EXPECT_EQ(env->flyoutUpdates, 0);

    // Closing runs the whole way back to the side view.
    rig->SetCameraLock(false);
    rig->LerpToPreroundPosition(1.0f, false);
    // The value drops to 0 as soon as the move is asked for, although the container still needs 8
    // frames to get there. It tells where the view is going, not where it is.
    EXPECT_FLOAT_EQ(rig->StartPositionLerpBetween(), 0.0f);
    StepFrames(7, Frame);
    EXPECT_TRUE(rig->TransitioningPreround());
    Step(Frame);
    EXPECT_FALSE(rig->AnyTransition());
    ExpectNear(Container().localPosition, {0, 10, -20});
}

TEST_F(BattlefieldCameraTest, SetUpDragsAreHeldBetweenSideAndTopAndTheStartPositionResetsThem) {
    // 0 + 3 is held at 1, and the next drag, 1 - 5, is held at 0, so the container cannot leave
    // the stretch between the two views.
    rig->ChangePreroundPosition(3.0f);
    EXPECT_FLOAT_EQ(rig->StartPositionLerpBetween(), 1.0f);
    ExpectNear(Container().localPosition, {0, 40, 0});
    rig->ChangePreroundPosition(-5.0f);
    EXPECT_FLOAT_EQ(rig->StartPositionLerpBetween(), 0.0f);

    rig->ChangePreroundPosition(0.25f);
    // Both the rig and the container are displaced first, because the reset has to bring back each
    // of them.
    rigObject->GetTransform().SetPosition({3, 0, 3});
    rig->SetToStartPos();
    EXPECT_FLOAT_EQ(rig->StartPositionLerpBetween(), 0.0f);
    ExpectNear(RigPosition(), {0, 0, 0});
    ExpectNear(Container().localPosition, {0, 10, -20});
}

// ---------------------------------------------------------------- battle view, pans and tracking

TEST_F(BattlefieldCameraTest, TheMoveToTheBattleViewTurnsTheShortWayAndBlocksPansAndZoom) {
    // A yaw of 350 is the same as -10, and the battle view has 10. Blending the raw numbers would
    // pass through 180 half way; the short way passes through 0.
    Container().SetLocalEulerAngles({20, 350, 0});
    // Well above the lock level of 5, so when Zoom has no effect below, the running move must be
    // the reason and not the campaign level.
    env->levelIndex = 10;
    rig->ResetZoom();
    rig->LerpToBattlefieldPosition(0.0f);
    StepFrames(4, Frame);
    EXPECT_NEAR(rig->CurrentRotation().y, 0.0f, 1e-3f) << "from -10 to 10 degrees, not through 180";
    ExpectNear(Container().localPosition, {0, 20, -25});

    // Switched on so that the pan has something to suspend. The pan is refused as a movement, yet
    // it still turns tracking off and sets the pause to the 3 seconds of secondsToResume.
    rig->StartAutoTracking();
    rig->Pan({640.0f, 0.0f});
    rig->Zoom(1.0f);
    EXPECT_FALSE(rig->AutoTrackingEnabled()) << "a pan always suspends tracking";
    EXPECT_FLOAT_EQ(rig->AutoTrackingResumeTimer(), 3.0f);
    ExpectNear(RigPosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(rig->ZoomLevel(), 90.0f);

    StepFrames(4, Frame);
    EXPECT_FALSE(rig->AnyTransition());
    ExpectNear(Container().localPosition, {0, 30, -30});
    ExpectNear(Container().LocalEulerAngles(), {40, 10, 0}, 1e-3f);
}

TEST_F(BattlefieldCameraTest, APanMovesAFractionOfTheFrameAndIsHeldInLimitsThatWidenAsTheViewNarrows) {
    rig->Pan({640.0f, -360.0f});  // half the screen each way: 10 units, an eighth of it this frame
    ExpectNear(RigPosition(), {1.25f, 0, -1.25f});
    // A pan that moves the rig has the flyouts placed again, once for the call.
    EXPECT_EQ(env->flyoutUpdates, 1);

    struct Case {
        float fov;
        float xLimit;
        float zLimit;
    };
    // The limits scale with maxZoomOut over the field of view: at 60 degrees 90 / 60 = 1.5 turns
    // 10 and 5 into 15 and 7.5, and at 30 degrees the factor is 3. At 90 they are the plain xMax
    // and zMax.
    for (const Case& c : {Case{90.0f, 10.0f, 5.0f}, Case{60.0f, 15.0f, 7.5f}, Case{30.0f, 30.0f, 15.0f}}) {
        SCOPED_TRACE(c.fov);
        cam->fieldOfView = c.fov;
        // Ten screens a call is 25 units at this frame time, so 40 calls would go far beyond the
        // widest limit of 30 if nothing held the rig.
        for (int i = 0; i < 40; ++i) rig->Pan({12800.0f, 7200.0f});
        ExpectNear(RigPosition(), {c.xLimit, 0, c.zLimit});
        for (int i = 0; i < 80; ++i) rig->Pan({-12800.0f, -7200.0f});
        ExpectNear(RigPosition(), {-c.xLimit, 0, -c.zLimit});
    }
}

TEST_F(BattlefieldCameraTest, TrackingResumesOnTheFrameThePanPauseRunsOutWhileABattleIsOn) {
    rig->StartAutoTracking();
    rig->Pan({10.0f, 0.0f});
    // 30 frames are 3.75 s, longer than the pause of 3 s, so it is the missing battle that keeps
    // tracking off.
    StepFrames(30, Frame);
    EXPECT_FALSE(rig->AutoTrackingEnabled()) << "no battle: tracking stays off";

    env->battleInProgress = true;
    // Sets the pause back to its full 3 seconds, which makes the count of 24 frames below start
    // from a known point.
    rig->Pan({10.0f, 0.0f});
    StepFrames(24, Frame);  // the pause is at exactly 0, not yet below it
    EXPECT_FALSE(rig->AutoTrackingEnabled());
    // No framing is asked for during the pause, so a suspended rig does not call on the
    // environment.
    EXPECT_EQ(env->framings, 0);
    Step(Frame);
    EXPECT_TRUE(rig->AutoTrackingEnabled());
    EXPECT_EQ(env->framings, 1) << "the framing is taken on the frame tracking resumes";
}

TEST_F(BattlefieldCameraTest, TrackingTakesANewFramingOnlyPastItsStepSizes) {
    env->battleInProgress = true;
    env->bounds = {4.0f, 0.0f};  // 12 + 2 x 4 = 20, the starting target
    rig->StartAutoTracking();
    Step(Frame);
    EXPECT_EQ(env->framings, 1);
    // The centre plus the offsets is (1, 0, -2), about 2.24 units from the target. That is under
    // the moveStepSize of 3, so the target stays where it was.
    ExpectNear(rig->TargetPosition(), {0, 0, 0});

    struct Case {
        const char* what;
        engine::Vector3 centre;
        float pitch;
        engine::Vector3 target;  // the centre plus the offsets when taken
        float fov;
    };
    // The rows build on each other, so their order matters. The wanted view is 12 + 2 x pitch: 5.5
    // gives 23, only 3 above 20 and under the zoomOutStepSize of 4, while 6.5 gives 25 and is
    // taken. Narrowing needs more than 6, so 20 is refused after 25 but 18 is not. A framing is
    // taken as a whole: in the second row the target moves by 2 units, too little by itself,
    // because the view changed enough. In the fifth, 52 is cut to the maxAutoFov of 26.
    const Case cases[] = {
        {"2 units and 3 degrees wider: kept", {1, 0, 2}, 5.5f, {0, 0, 0}, 20.0f},
        {"5 degrees wider: taken", {1, 0, 2}, 6.5f, {2, 0, 0}, 25.0f},
        {"5 degrees narrower: kept", {1, 0, 2}, 4.0f, {2, 0, 0}, 25.0f},
        {"7 degrees narrower: taken", {1, 0, 2}, 3.0f, {2, 0, 0}, 18.0f},
        {"a 4-unit move: taken, the view held to the largest", {-3, 0, 2}, 20.0f, {-2, 0, 0}, 26.0f},
        {"14 degrees narrower: taken", {-3, 0, 2}, 0.0f, {-2, 0, 0}, 12.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        env->centre = c.centre;
        env->bounds = {c.pitch, 0.0f};
        // The wait starts afresh at each framing. If the spare 0.05 s were carried over, the third
        // row would be framed one frame early and this count would be off.
        const int before = env->framings;
        Step(Frame);  // the framing waits 0.2 s: not on the next frame but on the one after
        EXPECT_EQ(env->framings, before);
        Step(Frame);
        EXPECT_EQ(env->framings, before + 1);
        ExpectNear(rig->TargetPosition(), c.target);
        EXPECT_FLOAT_EQ(rig->TargetFov(), c.fov);
    }
}

TEST_F(BattlefieldCameraTest, TrackingApproachesItsTargetByAFractionOfEachFrameAndWeighsYawByTheScreen) {
    env->battleInProgress = true;
    // With the offsets (1, 0, -2) this becomes the target (10, 0, 0). The move of 10 units is what
    // gets the framing taken, since 16.5 degrees is only 3.5 below the starting 20.
    env->centre = {9, 0, 2};
    env->bounds = {0.0f, 4.0f};  // 2 x 4 x 720 / 1280 = 4.5 degrees: 16.5 with the padding
    rig->StartAutoTracking();
    // Also an exact binary fraction, but short enough that one step covers just a part of the way.
    const float frame = 1.0f / 32.0f;
    Step(frame);
    EXPECT_FLOAT_EQ(rig->TargetFov(), 16.5f);
    ExpectNear(rig->TargetPosition(), {10, 0, 0});
    // The share is zoomSpeed times the frame time, 6 / 32 = 0.1875, so the view goes from 60 to
    // about 51.84. The rig uses moveLerpSpeed, 2 / 32 = 0.0625, and moves 0.625 of the 10 units.
    EXPECT_NEAR(cam->fieldOfView, 60.0f + (16.5f - 60.0f) * 6.0f * frame, 1e-4f);
    ExpectNear(RigPosition(), engine::Vector3{10, 0, 0} * (2.0f * frame));
}

// ---------------------------------------------------------------- zoom

TEST_F(BattlefieldCameraTest, ZoomIsGatedByTheCampaignLevel) {
    struct Case {
        int level;
        bool cutsceneBattle;
        float reset;
        bool zooms;
    };
    // Below level 5 the view is fixed at maxZoomIn, or at maxZoomOut in the cutscene battle, and
    // Zoom does nothing in either case. Level 5 itself is already open.
    for (const Case& c : {Case{4, false, 15.0f, false}, Case{4, true, 90.0f, false}, Case{5, false, 90.0f, true},
                          Case{12, false, 90.0f, true}}) {
        SCOPED_TRACE(c.level);
        env->levelIndex = c.level;
        env->cutsceneBattle = c.cutsceneBattle;
        // Cleared before the reset, so the counts of 1 and 0 below also show that ResetZoom does
        // not update the flyouts.
        env->flyoutUpdates = 0;
        rig->ResetZoom();
        EXPECT_FLOAT_EQ(rig->ZoomLevel(), c.reset);
        EXPECT_FLOAT_EQ(cam->fieldOfView, c.reset);
        rig->Zoom(1.0f);  // fingers spread: narrower
        if (c.zooms) {
            // Zoom is smoothed, so a single call covers only a little of the way; the test gives a
            // range here instead of an exact value.
            EXPECT_LT(rig->ZoomLevel(), 90.0f);
            EXPECT_GT(rig->ZoomLevel(), 88.0f);
            EXPECT_FLOAT_EQ(cam->fieldOfView, rig->ZoomLevel());
            EXPECT_EQ(env->flyoutUpdates, 1);
        } else {
            EXPECT_FLOAT_EQ(rig->ZoomLevel(), c.reset);
            EXPECT_EQ(env->flyoutUpdates, 0);
        }
    }
}

TEST_F(BattlefieldCameraTest, ZoomStaysInsideItsRange) {
    // The lowest level at which zoom works; with the default of 0 the calls below would change
    // nothing.
    env->levelIndex = 5;
    rig->ResetZoom();
    for (int i = 0; i < 50; ++i) rig->Zoom(-10.0f);
    EXPECT_FLOAT_EQ(rig->ZoomLevel(), 90.0f);
    // Many calls are needed because each one is smoothed. No frame passes between them, so all
    // work with the frame time left by the step in SetUp.
    for (int i = 0; i < 400; ++i) rig->Zoom(10.0f);
    EXPECT_FLOAT_EQ(rig->ZoomLevel(), 15.0f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 15.0f);
}

// ---------------------------------------------------------------- end of round and focus

TEST_F(BattlefieldCameraTest, TheEndOfRoundMoveReachesTheWinnersFrameByFrameAndStopsTracking) {
    env->battleInProgress = true;
    env->playerArmyMid = {0, 0, -10};
    env->enemyArmyMid = {4, 0, 10};
    rig->StartAutoTracking();
    rig->SetEorPosition(true, 1.0f);  // the player lost: to the enemy army, plus the offsets
    // The end point is fixed when the move is asked for, before any frame: (4, 0, 10) plus the
    // offsets (1, 0, -2).
    ExpectNear(rig->EorEndPos(), {5, 0, 8});

    Step(Frame);
    // A battle is still on, so tracking would otherwise go on pulling the same rig object towards
    // its own target.
    EXPECT_FALSE(rig->AutoTrackingEnabled());
    StepFrames(3, Frame);
    // Four of the 8 frames are done, half the way from the origin to (5, 0, 8).
    ExpectNear(RigPosition(), {2.5f, 0, 4});
    StepFrames(3, Frame);
    EXPECT_TRUE(rig->TransitioningToEor());
    Step(Frame);
    EXPECT_FALSE(rig->AnyTransition());
    ExpectNear(RigPosition(), {5, 0, 8});
    ExpectNear(Container().localPosition, {0, 10, -20});  // the container keeps its view

    // Starts from where the last move ended and takes 4 frames for its 0.5 s. The player's middle
    // (0, 0, -10) gets the same offsets, which gives (1, 0, -12).
    rig->SetEorPosition(false, 0.5f);  // the player won: to the player army
    StepFrames(4, Frame);
    ExpectNear(RigPosition(), {1, 0, -12});
}

TEST_F(BattlefieldCameraTest, AFocusJittersUntilItArrivesAtThePointAndReleaseGoesBack) {
    // Moving the rig off the origin keeps world and local positions apart: the point is given in
    // the world, while the container moves in the rig's space.
    rigObject->GetTransform().SetPosition({5, 0, 0});
    Container().SetLocalEulerAngles({0, 0, 0});
    // Level with the container, which stands at (5, 10, -20) in the world, so the approach runs
    // along z alone. Stopping 4 short of the point means local z goes from -20 to -4.
    const engine::Vector3 point{5, 10, 0};
    rig->FocusOnPoint(point, 4.0f, 1.0f, 0.05f);

    bool jittered = false;
    // Seven of the 8 frames; the last is checked separately, because the shake has to be gone on
    // arrival.
    for (int frame = 1; frame < 8; ++frame) {
        Step(Frame);
        const float v = Frame * static_cast<float>(frame);
        const engine::Vector3 steady = engine::Vector3::Lerp({0, 10, -20}, {0, 10, -4}, v);
        const engine::Vector3 local = Container().localPosition;
        EXPECT_GE(local.x - steady.x, 0.0f);
        // The shake is added to x and y only, is never negative, and its ceiling grows with
        // progress: at frame 4 it is 0.05 x 0.5 = 0.025. The 1e-5 allows for rounding.
        EXPECT_LE(local.x - steady.x, 0.05f * v + 1e-5f);
        EXPECT_GE(local.y - steady.y, 0.0f);
        EXPECT_LE(local.y - steady.y, 0.05f * v + 1e-5f);
        EXPECT_NEAR(local.z, steady.z, 1e-4f);
        // The bounds alone would also pass for a camera that does not shake, so at least one frame
        // must leave the steady path.
        jittered = jittered || local.x != steady.x;
    }
    EXPECT_TRUE(jittered);
    Step(Frame);
    EXPECT_FALSE(rig->TransitioningToFocus());
    ExpectNear(Container().Position(), {5, 10, -4});  // 4 in front of the point, in the world

    rig->ReleaseFocus(0.5f);
    StepFrames(4, Frame);
    // Release returns the container to its local position from before the focus, here the side
    // view, in the 4 frames that 0.5 s takes.
    ExpectNear(Container().localPosition, {0, 10, -20});
}

// ---------------------------------------------------------------- cutscene

TEST_F(BattlefieldCameraTest, TheOpeningCutsceneTakesTheCameraAtOnceAndGivesItBackOverASecond) {
    engine::GameObject* cutscene = world.CreateGameObject("CutsceneContainer");
    cutscene->GetTransform().SetPosition({0, 50, 50});
    rig->cutsceneContainer = cutscene;
    rig->cutsceneAnimator = cutscene->AddComponent<engine::Animator>();

    rig->TransitionToOpeningCutscene();
    // No frame has been stepped since the call, so the new parent, the zeroed local position and
    // the field of view are all in place at once.
    EXPECT_EQ(cam->GetGameObject().Parent(), cutscene);
    ExpectNear(cam->GetTransform().localPosition, {0, 0, 0});
    EXPECT_FLOAT_EQ(cam->fieldOfView, 45.0f);
    EXPECT_TRUE(rig->cutsceneAnimator->GetBool("CrashLanding"));

    rig->TransitionFromOpeningCutscene();
    EXPECT_EQ(cam->GetGameObject().Parent(), nullptr) << "lifted out while it moves";
    StepFrames(4, Frame);  // at the end of frame 4: half way
    // Half way from 45 to the final 15. The position is blended in the world, from (0, 50, 50) to
    // the container at (0, 10, -20), so it is (0, 30, 15) here.
    EXPECT_NEAR(cam->fieldOfView, 30.0f, 1e-4f);
    ExpectNear(cam->GetTransform().Position(), engine::Vector3::Lerp({0, 50, 50}, Container().Position(), 0.5f));
    StepFrames(3, Frame);
    // The game hears that the cutscene is over only on the eighth frame, the one on which the
    // camera is back under its container, and hears it once.
    EXPECT_EQ(env->cutsceneEnds, 0);
    Step(Frame);
    EXPECT_EQ(cam->GetGameObject().Parent(), containerObject);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 15.0f);
    EXPECT_EQ(env->cutsceneEnds, 1);

    rig->MoveCutsceneContainer({1, 2, 3});  // no pivot: nothing to move
    rig->cutsceneContainerPivot = cutscene;
    rig->MoveCutsceneContainer({1, 2, 3});
    ExpectNear(cutscene->GetTransform().Position(), {1, 2, 3});
}

// ---------------------------------------------------------------- scene values

TEST_F(BattlefieldCameraTest, BadSceneValuesKeepTheBuiltInOnesAfterAnErrorLine) {
    // Replaces the text registered in SetUp under the same path; what this text leaves out comes
    // from the built-in values, not from TestSettings.
    engine::Resources::Register(std::string(BattlefieldCamera::SettingsPath),
                                R"({"panSpeed": "fast", "maxZoomIn": 95.0, "startPosition": [1, 2],
                                    "earlyGameFovLockLevel": 2.5, "moveStepSize": -1, "secondsToResume": 4})");
    // A separate object made only to read the values, so the fixture's rig keeps the settings it
    // started with.
    BattlefieldCamera settings;
    settings.LoadSettings();
    EXPECT_FLOAT_EQ(settings.panSpeed, 20.0f);
    // 95 is a valid number by itself, but it exceeds the maxZoomOut of 90, which this text does
    // not set. The pair is checked together, and both fall back.
    EXPECT_FLOAT_EQ(settings.maxZoomIn, 15.0f);
    EXPECT_FLOAT_EQ(settings.maxZoomOut, 90.0f);
    ExpectNear(settings.startPosition, {0, 0, 0});
    // A level must be a whole number, so 2.5 is refused and the built-in 0 stays.
    EXPECT_EQ(settings.earlyGameFovLockLevel, 0);
    EXPECT_FLOAT_EQ(settings.moveStepSize, 3.0f);
    // The one good value is still taken: a bad entry costs only itself, not the rest of the text.
    EXPECT_FLOAT_EQ(settings.secondsToResume, 4.0f);
    EXPECT_TRUE(logs.Sink().Contains(
        "[BattlefieldCamera] Battle/BattlefieldCamera: \"panSpeed\" must be a number; the built-in value stays."));
    EXPECT_TRUE(logs.Sink().Contains("[BattlefieldCamera] Battle/BattlefieldCamera: \"maxZoomIn\" is above "
                                     "\"maxZoomOut\"; both keep their built-in values."));
    EXPECT_TRUE(logs.Sink().Contains(
        "[BattlefieldCamera] Battle/BattlefieldCamera: \"startPosition\" must be a list of three numbers; the "
        "built-in value stays."));
}

TEST_F(BattlefieldCameraTest, TheShippedSceneValuesReadCleanly) {
    // Drops TestSettings, which SetUp registered, so that the load below reaches the shipped file.
    engine::Resources::ClearOverrides();
    BattlefieldCamera settings;
    settings.LoadSettings();
    EXPECT_FALSE(logs.Sink().Contains("BattlefieldCamera"));
    // The built-in level is 0, so a higher one shows that the file was really read.
    EXPECT_GT(settings.earlyGameFovLockLevel, 0);
    EXPECT_LE(settings.maxZoomIn, settings.maxZoomOut);
    EXPECT_LE(settings.minAutoFov, settings.maxAutoFov);
}

}  // namespace
