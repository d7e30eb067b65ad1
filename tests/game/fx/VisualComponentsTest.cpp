/*
 * Checks small visual components by building objects in a test world, running a set number of
 * frames and reading back transforms, materials, line points and play states. Where a component
 * reads its fields on waking, the test puts it on an object from Inactive, fills the fields in and
 * then calls SetActive(true), in that order. StepFrames advances 0.02 s a frame, so 50 frames make
 * 1 s and the expected values follow from a speed multiplied by that time.
 */
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/animation/Animator.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/render/Renderer.h"
#include "engine/core/render/SpriteRenderer.h"
#include "engine/core/ui/RawImage.h"
#include "game/fx/AnimationStart.h"
#include "game/fx/ChildToTransform.h"
#include "game/fx/PlayParticleEffect.h"
#include "game/fx/Rotator.h"
#include "game/fx/ScrollingUVs.h"
#include "game/fx/StraightLine.h"
#include "game/fx/TW_ParentConstraint.h"
#include "tests/support/WorldFixture.h"

namespace {

class VisualComponentsTest : public testing_support::WorldFixture {
protected:
    // An inactive object, so a component's fields are set before it wakes.
    engine::GameObject* Inactive(const std::string& name, engine::GameObject* parent = nullptr) {
        // The object stays asleep until the caller calls SetActive(true), so a test that forgets
        // that call checks a component that never woke. A null parent leaves the object at the
        // root.
        engine::GameObject* go = world.CreateGameObject(name, parent);
        go->SetActive(false);
        return go;
    }
    // Gives each renderer a material of its own, so two renderers that later return the same
    // pointer must have been made to share it by the code under test. The object is active from
    // the start.
    engine::Renderer* RendererWith(engine::Vector2 offset, const std::string& name = "Surface") {
        auto* renderer = world.CreateGameObject(name)->AddComponent<engine::Renderer>();
        auto material = std::make_shared<engine::Material>("Water");
        material->SetMainTextureOffset(offset);
        renderer->SetSharedMaterial(material);
        return renderer;
    }
};

// Runs two scrollers in turn over the same pair of renderers. The first moves x at 0.5 per second,
// so 3 s give 1.5, which wraps to 0.5, while y has no speed and must keep its 0.25 untouched.
TEST_F(VisualComponentsTest, ScrollingWrapsTheMovingAxisAndSharesOneMaterial) {
    engine::Renderer* first = RendererWith({0.0f, 0.25f});
    engine::Renderer* second = RendererWith({0.0f, 0.0f});
    engine::GameObject* go = Inactive("Scroller");
    auto* scroller = go->AddComponent<ScrollingUVs>();
    // The null entry in the middle must be skipped without ending the loop, since the renderer
    // after it still has to receive the first one's material.
    scroller->targetRenderers = {first, nullptr, second};
    scroller->speed = {0.5f, 0.0f};
    go->SetActive(true);

    StepFrames(150);  // 3 s: x has run to 1.5
    EXPECT_NEAR(first->SharedMaterial()->MainTextureOffset().x, 0.5f, 1e-3f);
    EXPECT_FLOAT_EQ(first->SharedMaterial()->MainTextureOffset().y, 0.25f);
    EXPECT_EQ(second->SharedMaterial(), first->SharedMaterial());

    // The group starts from zero and writes its named property.
    engine::GameObject* groupObject = Inactive("Group");
    // The second renderer now shares the first one's material, and the earlier scroller is still
    // running on it. The two do not disturb each other because the group writes the offset of
    // _DetailTex and not the main texture's.
    auto* group = groupObject->AddComponent<ScrollingUVGroup>();
    group->targetRenderers = {second};
    group->uvName = "_DetailTex";
    group->speed = {0.0f, -0.75f};
    groupObject->SetActive(true);
    StepFrames(100);  // 2 s: -1.5 wraps toward zero to -0.5
    EXPECT_NEAR(second->SharedMaterial()->GetTextureOffset("_DetailTex").y, -0.5f, 1e-3f);
}

// Each component looks for its target on waking and disables itself when it finds none. The
// messages name the object and its parent, in two different forms, so both objects need the names
// given here.
TEST_F(VisualComponentsTest, ScrollersWithNothingToScrollReportAndSwitchOff) {
    engine::GameObject* parent = world.CreateGameObject("River");
    engine::GameObject* go = Inactive("Flow", parent);
    auto* scroller = go->AddComponent<ScrollingUVs>();
    auto* external = go->AddComponent<ScrollingUVsExternal>();
    auto* ui = go->AddComponent<UIScrollingUV>();
    go->SetActive(true);
    EXPECT_FALSE(scroller->Enabled());
    EXPECT_FALSE(external->Enabled());
    EXPECT_FALSE(ui->Enabled());
    EXPECT_TRUE(logs.Sink().Contains("[ScrollingUVs] No renderer found to scroll on Flow (parent River)."));
    EXPECT_TRUE(logs.Sink().Contains("[UIScrollingUV] UIScrollingUV on 'River/Flow' has no Target Image set!"));
    // Nothing is asserted after these frames; they show that the switched-off components can live
    // through updates without touching their missing targets.
    StepFrames(2);
}

TEST_F(VisualComponentsTest, SpriteAndUIScrollersMoveEveryPhysicsStep) {
    auto* sprite = world.CreateGameObject("Sky")->AddComponent<engine::SpriteRenderer>();
    sprite->SetSharedMaterial(std::make_shared<engine::Material>("Sky"));
    auto* image = world.CreateGameObject("Banner")->AddComponent<engine::RawImage>();
    // Starting at 0.9 makes the first step cross 1, so wrapping is exercised at once. The width of
    // 2 is there to show that scrolling moves the rectangle and does not resize it.
    image->uvRect = {0.9f, 0.0f, 2.0f, 1.0f};

    engine::GameObject* go = Inactive("Scrollers");
    auto* spriteScroller = go->AddComponent<SpriteScrollingUV>();
    spriteScroller->target = sprite;
    spriteScroller->autoScroll = true;
    spriteScroller->scrollRate = {1.0f, 0.0f};
    auto* uiScroller = go->AddComponent<UIScrollingUV>();
    uiScroller->targetImage = image;
    uiScroller->autoScroll = true;
    uiScroller->scrollRate = {5.0f, 0.0f};  // 0.1 per 0.02 s step
    go->SetActive(true);

    StepFrames(75);  // 1.5 s: 75 steps
    EXPECT_NEAR(sprite->GetMaterial()->MainTextureOffset().x, 1.5f, 1e-3f);  // sprites do not wrap
    // 75 steps of 0.1 add 7.5 to the starting 0.9, giving 8.4, which wraps to 0.4.
    EXPECT_NEAR(image->uvRect.x, std::fmod(0.9f + 7.5f, 1.0f), 1e-3f);
    EXPECT_FLOAT_EQ(image->uvRect.width, 2.0f);
}

// Covers three components driven by elapsed time: a steady turn of 90 degrees in 1 s, a sine
// pulse, and a swivel that spends its first frame getting ready.
TEST_F(VisualComponentsTest, RotatorsAndPulseFollowTheirSpeeds) {
    auto* rotator = world.CreateGameObject("Fan")->AddComponent<Rotator>();
    rotator->speed = 90.0f;
    auto* pulse = world.CreateGameObject("Heart")->AddComponent<PulseScaler>();
    pulse->speed = engine::mathf::Pi / 2.0f;
    pulse->scaleMult = 1.5f;
    // The axes start unequal, x at 0.5 and y at 1, yet both must read 1.5 at the peak. A pulse
    // that multiplied the starting scale would leave x at 0.75.
    pulse->GetTransform().localScale = {0.5f, 1.0f, 1.0f};

    StepFrames(50);  // 1 s
    EXPECT_NEAR(rotator->GetTransform().LocalEulerAngles().y, 90.0f, 0.1f);
    // A quarter wave: the full pulse, every axis at scaleMult.
    EXPECT_NEAR(pulse->GetTransform().localScale.x, 1.5f, 1e-3f);
    EXPECT_NEAR(pulse->GetTransform().localScale.y, 1.5f, 1e-3f);

    auto* swivel = world.CreateGameObject("Head")->AddComponent<RotateBackAndForth>();
    // The flag is still false after AddComponent and turns true during the first frame, so the
    // angle is worth checking only after further frames.
    EXPECT_FALSE(swivel->readyToSwivel);
    StepFrames(1);
    EXPECT_TRUE(swivel->readyToSwivel);
    StepFrames(10);
    // The angle is set from currentValue before that value moves on by 0.02, so the expected sine
    // uses the value one step back. Adding 360 and taking the remainder matches Euler angles
    // reported from 0 to 360: a swing of -3 degrees reads as 357.
    EXPECT_NEAR(swivel->GetTransform().LocalEulerAngles().y,
                std::fmod(std::sin(swivel->currentValue - 0.02f) * 10.0f + 360.0f, 360.0f), 0.05f);
}

TEST_F(VisualComponentsTest, BillboardFacesTheCameraRigsChildKeepingItsOwnTurn) {
    engine::GameObject* rig = world.CreateGameObject("Camera Rig");
    // The rig and the label both sit at the origin, so the rig itself gives no direction to face.
    // The child at x = 10 does, which makes the result depend on the child being used.
    world.CreateGameObject("Lens", rig)->GetTransform().localPosition = {10.0f, 0.0f, 0.0f};
    engine::GameObject* go = Inactive("Label");
    go->GetTransform().localRotation = engine::Quaternion::Euler(0.0f, 180.0f, 0.0f);  // drawn facing back
    go->AddComponent<LookingAtCameraRotator>()->cameraObject = rig;
    go->SetActive(true);
    StepFrames(1);
    const engine::Vector3 forward = go->GetTransform().Forward();
    // Facing the lens alone would point forward along +x. The label's own half turn about y is
    // added on top and reverses that to -x.
    EXPECT_NEAR(forward.x, -1.0f, 1e-4f);
    EXPECT_NEAR(forward.z, 0.0f, 1e-4f);
}

// With no pointContainer set, the line takes the descendants of its own object, depth first: A,
// then its child A1, then B. The object itself is not a point.
TEST_F(VisualComponentsTest, StraightLineRunsThroughEveryDescendantInOrder) {
    engine::GameObject* go = Inactive("Fence");
    auto* line = go->AddComponent<engine::LineRenderer>();
    auto* straight = go->AddComponent<StraightLine>();
    straight->loop = true;
    straight->offset = {0.0f, 1.0f, 0.0f};
    engine::GameObject* a = world.CreateGameObject("A", go);
    a->GetTransform().localPosition = {1.0f, 0.0f, 0.0f};
    world.CreateGameObject("A1", a)->GetTransform().localPosition = {0.0f, 0.0f, 1.0f};
    world.CreateGameObject("B", go)->GetTransform().localPosition = {2.0f, 0.0f, 0.0f};
    go->SetActive(true);
    // A1 lies at (1, 0, 1) in the world because its position is relative to A, and the offset
    // lifts it to (1, 1, 1). The fourth point is A again, added because loop is on.
    EXPECT_EQ(line->Positions(), (std::vector<engine::Vector3>{
                                     {1.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 1.0f}, {2.0f, 1.0f, 0.0f}, {1.0f, 1.0f, 0.0f}}));

    // Loop is still on here, so closing the line must cope with having no first point to repeat.
    // The old four points have to be cleared as well.
    straight->pointContainer = world.CreateGameObject("Empty");
    straight->UpdatePosition();
    EXPECT_EQ(line->PositionCount(), 0);
}

// The weight runs from the parent at 0 to the target at 1. Half way between the origin and (4, 2,
// 0) is (2, 1, 0), with 45 of the target's 90 degrees; a weight of 3 is held at 1 and does not
// shoot past the target to (12, 6, 0).
TEST_F(VisualComponentsTest, ParentConstraintBlendsBetweenParentAndTarget) {
    engine::GameObject* parent = world.CreateGameObject("Hand");
    engine::GameObject* target = world.CreateGameObject("Shelf");
    target->GetTransform().SetPosition({4.0f, 2.0f, 0.0f});
    target->GetTransform().SetRotation(engine::Quaternion::Euler(0.0f, 90.0f, 0.0f));
    auto* constraint = world.CreateGameObject("Cup", parent)->AddComponent<TW_ParentConstraint>();
    constraint->targetParent = target;
    struct Case {
        float weight;
        engine::Vector3 position;
        float yaw;
    };
    for (const Case& c : {Case{0.5f, {2.0f, 1.0f, 0.0f}, 45.0f}, Case{3.0f, {4.0f, 2.0f, 0.0f}, 90.0f}}) {
        SCOPED_TRACE(c.weight);
        constraint->weight = c.weight;
        StepFrames(1);
        const engine::Vector3 at = constraint->GetTransform().Position();
        EXPECT_NEAR(at.x, c.position.x, 1e-4f);
        EXPECT_NEAR(at.y, c.position.y, 1e-4f);
        EXPECT_NEAR(constraint->GetTransform().Rotation().EulerAngles().y, c.yaw, 0.01f);
    }
}

// Effects are matched by the name of the object, and the name need not be unique: both objects
// called Sparkle start, while Smoke stays off until PlayAll.
TEST_F(VisualComponentsTest, ParticleSwitchesPlayByNameOrAll) {
    auto* controller = world.CreateGameObject("Chest")->AddComponent<PlayParticleEffect>();
    std::vector<engine::ParticleSystem*> systems;
    for (const char* name : {"Sparkle", "Smoke", "Sparkle"}) {
        engine::GameObject* go = Inactive(name);
        auto* system = go->AddComponent<engine::ParticleSystem>();
        // Must be off before the object wakes, or the system could already be playing and the
        // checks would say nothing about the controller.
        system->playOnAwake = false;
        system->loop = true;
        go->SetActive(true);
        systems.push_back(system);
        controller->targets.emplace_back(system);
    }
    // An empty target closes the list, so the play and stop calls below each have to pass over an
    // entry with no system behind it.
    controller->targets.emplace_back();
    controller->PlayEffect("Sparkle");
    EXPECT_TRUE(systems[0]->IsPlaying());
    EXPECT_FALSE(systems[1]->IsPlaying());
    EXPECT_TRUE(systems[2]->IsPlaying());
    controller->StopEffect("Sparkle");
    EXPECT_FALSE(systems[0]->IsPlaying());
    controller->PlayAll();
    EXPECT_TRUE(systems[1]->IsPlaying());
    controller->StopAll();
    EXPECT_FALSE(systems[1]->IsPlaying());
}

TEST_F(VisualComponentsTest, PropsStartTheirAnimationsAndTakeTheirPlaces) {
    auto* animator = world.CreateGameObject("Flag")->AddComponent<engine::Animator>();
    engine::GameObject* go = Inactive("Starter");
    auto* start = go->AddComponent<AnimationStart>();
    start->targetAnimator = animator;
    // Equal lower and upper bounds leave one possible result, which lets a value picked from a
    // range be compared exactly. The Wind entry does the same with 0.25 twice.
    start->minSpeed = 1.5f;
    start->maxSpeed = 1.5f;
    start->startBools = {"Waving"};
    start->startFloats = {{"Wind", 0.25f, 0.25f}};
    go->SetActive(true);
    EXPECT_FLOAT_EQ(animator->speed, 1.5f);
    EXPECT_TRUE(animator->GetBool("Waving"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Wind"), 0.25f);

    engine::GameObject* shelf = world.CreateGameObject("Shelf");
    shelf->GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    // The move to the new parent happens on waking, so position, flag and target are set first.
    // Keeping the offset holds the world position at (1, 1, 1), which is (-2, 1, 1) relative to
    // the shelf; without it the toy lands on the shelf's own position.
    for (bool keep : {true, false}) {
        SCOPED_TRACE(keep);
        engine::GameObject* toy = Inactive("Toy");
        toy->GetTransform().SetPosition({1.0f, 1.0f, 1.0f});
        auto* move = toy->AddComponent<ChildToTransform>();
        move->maintainOffset = keep;
        move->targetParent = shelf;
        toy->SetActive(true);
        EXPECT_EQ(toy->Parent(), shelf);
        EXPECT_EQ(toy->GetTransform().Position(), keep ? engine::Vector3(1.0f, 1.0f, 1.0f) : engine::Vector3(3.0f, 0.0f, 0.0f));
    }
}

}  // namespace
