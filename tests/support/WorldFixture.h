#pragma once
// A world with a stepped clock and a log capture, for tests that drive frames one at a time.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace testing_support {

class WorldFixture : public ::testing::Test {
protected:
    engine::ScopedLogCapture logs;
    std::vector<std::string> events;  // outlives the world, so components may write to it until the end
    engine::World world;

    void StepFrames(int frames, float delta = 0.02f) { world.StepFrames(frames, delta); }
    void Step(float delta = 0.02f) { world.Step(delta); }

    // A host object with a plain component to start routines on.
    engine::Component& Host(const std::string& name = "Host") {
        engine::GameObject* go = world.CreateGameObject(name);
        return *go->AddComponent<engine::Component>();
    }
};

}  // namespace testing_support
