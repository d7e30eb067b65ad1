/*
 * Checks when a particle system counts as playing, and how its calls travel down the object tree.
 * Playing needs an active object and runs on scaled game time, so each test steps the fixture's
 * world and then reads the state and the call counters.
 */
#include "engine/core/render/ParticleSystem.h"

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

using ParticleSystemTest = testing_support::WorldFixture;

TEST_F(ParticleSystemTest, PlaysOnActivationForItsDurationOfGameTime) {
    GameObject* go = world.CreateGameObject("Smoke");
    go->SetActive(false);
    auto* smoke = go->AddComponent<ParticleSystem>();
    smoke->duration = 0.09f;
    smoke->Play();
    EXPECT_FALSE(smoke->IsPlaying());  // not on an inactive object
    go->SetActive(true);
    EXPECT_TRUE(smoke->IsPlaying());
    EXPECT_EQ(smoke->PlayCount(), 1);

    // Four frames make 0.08 s, just under the 0.09 s duration. The ten frames at time scale 0 add
    // nothing, so the single step after them reaches 0.10 s and ends the effect.
    StepFrames(4, 0.02f);
    EXPECT_TRUE(smoke->IsPlaying());
    Time::SetTimeScale(0.0f);
    StepFrames(10, 0.02f);
    EXPECT_TRUE(smoke->IsPlaying());
    Time::SetTimeScale(1.0f);
    Step(0.02f);
    EXPECT_FALSE(smoke->IsPlaying());

    smoke->loop = true;
    smoke->Play();
    // That is 0.4 s, several durations long, so only looping keeps it playing.
    StepFrames(20, 0.02f);
    EXPECT_TRUE(smoke->IsPlaying());
    go->SetActive(false);
    EXPECT_FALSE(smoke->IsPlaying());
    EXPECT_EQ(smoke->StopCount(), 0);  // deactivation is no Stop call
}

TEST_F(ParticleSystemTest, PlayStopAndClearReachTheChildren) {
    // Built inactive, as a template is, so the settings are in place before it wakes.
    GameObject* root = world.CreateGameObject("Effect");
    root->SetActive(false);
    auto* parent = root->AddComponent<ParticleSystem>();
    parent->playOnAwake = false;
    GameObject* childGo = world.CreateGameObject("Sparks", root);
    auto* child = childGo->AddComponent<ParticleSystem>();
    child->playOnAwake = false;
    root->SetActive(true);

    // Passing false leaves the children out. The plain call then starts the child and counts again
    // on the parent, although it was already playing.
    parent->Play(false);
    EXPECT_TRUE(parent->IsPlaying());
    EXPECT_FALSE(child->IsPlaying());
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    EXPECT_EQ(parent->PlayCount(), 2);
    parent->Stop();
    parent->Clear();
    EXPECT_FALSE(child->IsPlaying());
    EXPECT_EQ(child->StopCount(), 1);
    EXPECT_EQ(child->ClearCount(), 1);
}

}  // namespace
}  // namespace engine
