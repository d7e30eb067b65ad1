/*
 * Feeds short JSON texts to AnimatorController::FromJson and checks both the controller that comes
 * back and the errors logged on the way. Text that is not a JSON object gives null, while a faulty
 * entry inside an object costs one error and still leaves a controller. The last test also hands a
 * controller to an Animator and steps the world, so that clip overrides show in the fired events
 * and the state's length. Errors are compared as whole lists, so the loops clear the fixture's log
 * sink before each parse; otherwise lines from the previous text would fail the next one.
 */
#include "engine/core/animation/AnimatorController.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/animation/Animator.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

using AnimatorControllerTest = testing_support::WorldFixture;

// The JSON has no layers of its own, so its top-level states land in a single layer that gets a
// default name.
TEST_F(AnimatorControllerTest, OneLayerAtTheTopLevel) {
    auto controller = AnimatorController::FromJson(R"({
      "clips": [{"name": "Attack", "length": 0.8, "loop": false,
                 "events": [{"time": 0.6, "index": 2}, {"time": 0.35, "index": 0}]}],
      "states": [{"name": "Attack", "clip": "Attack"}]})",
                                                   "Archer");
    ASSERT_NE(controller, nullptr);
    ASSERT_EQ(controller->Layers().size(), 1u);
    EXPECT_EQ(controller->Layers()[0].name, "Base Layer");
    const AnimationClip* clip = controller->FindClip("Attack");
    ASSERT_NE(clip, nullptr);
    ASSERT_EQ(clip->events.size(), 2u);
    // The JSON lists index 2 at 0.6 before index 0 at 0.35, so finding index 0 first shows the
    // events were reordered.
    EXPECT_EQ(clip->events[0].index, 0);  // sorted by time
    EXPECT_TRUE(logs.Sink().Lines().empty());
}

TEST_F(AnimatorControllerTest, NotAnObjectGivesNoController) {
    // The first two texts do not parse; the last two are valid JSON with an array or a number at
    // the top. All four must end in the same error.
    for (const char* text : {"", "{\"clips\": [", "[1, 2]", "42"}) {
        SCOPED_TRACE(text);
        logs.Sink().Clear();
        EXPECT_EQ(AnimatorController::FromJson(text, "Broken"), nullptr);
        const std::string expected = "Animator controller 'Broken' is not a JSON object; the animator plays nothing";
        EXPECT_EQ(logs.Sink().Lines(LogLevel::Error), (std::vector<std::string>{expected}));
    }
}

TEST_F(AnimatorControllerTest, EntriesThatMakeNoSenseAreLeftOutOneByOne) {
    struct Case {
        const char* json;
        std::string error;
    };
    // Each text holds one fault, since a second would log a second line. The transition to the
    // missing 'T' has an exit time for this reason: without it, the rule about neither conditions
    // nor exit time could apply too. States without a clip appear in several cases and log
    // nothing.
    const Case cases[] = {
        {R"({"clips": [{"name": "A", "length": 0}]})", "clip 'A' needs a positive length"},
        {R"({"clips": [{"length": 1}]})", "a clip without a name is left out"},
        {R"({"clips": [{"name": "A", "length": 1, "events": [{"time": 2, "index": 0}]}]})",
         "an event of clip 'A' needs an integer index and a time within the clip"},
        {R"({"parameters": [{"name": "P", "type": "vector"}]})",
         "parameter 'P' has no known type (float, int, bool or trigger)"},
        {R"({"states": [{"name": "S", "clip": "Missing"}]})", "state 'S' plays the missing clip 'Missing' and stays empty"},
        {R"({"states": [{"name": "S"}], "transitions": [{"from": "S", "to": "T", "hasExitTime": true}]})",
         "transition 'S' -> 'T' on layer 'Base Layer' names a missing state"},
        {R"({"states": [{"name": "S"}, {"name": "T"}], "transitions": [{"from": "S", "to": "T"}]})",
         "transition 'S' -> 'T' has neither conditions nor an exit time; it is left out"},
        {R"({"states": [{"name": "S"}], "transitions": [{"from": "AnyState", "to": "S",
            "conditions": [{"parameter": "Go", "mode": "if"}]}]})",
         "a condition reads the undeclared parameter 'Go', which stays 0 until set"},
        {R"({"defaultState": "X", "states": [{"name": "S"}]})",
         "layer 'Base Layer' starts in the missing state 'X'; it starts in 'S' instead"},
        {R"({"clips": [{"name": "A", "length": 1}], "overrides": [{"base": "A", "replacement": "B"}]})",
         "override 'A' -> 'B' names a missing clip"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        logs.Sink().Clear();
        EXPECT_NE(AnimatorController::FromJson(c.json, "Unit"), nullptr);
        EXPECT_EQ(logs.Sink().Lines(LogLevel::Error), (std::vector<std::string>{"Animator controller 'Unit': " + c.error}));
    }
}

TEST_F(AnimatorControllerTest, OverriddenClipsPlayInPlaceOfTheirBase) {
    auto controller = AnimatorController::FromJson(R"({
      "clips": [{"name": "ChargeEntry", "length": 1.0, "events": [{"time": 0.9, "index": 1}]},
                {"name": "ChargeEntry_Long", "length": 2.0, "events": [{"time": 0.25, "index": 1}]},
                {"name": "ChargeExit", "length": 1.0}],
      "states": [{"name": "Charge", "clip": "ChargeEntry"}],
      "overrides": [{"base": "ChargeEntry", "replacement": "ChargeEntry_Long"}, {"base": "ChargeExit"}]})",
                                                   "Rhino");
    ASSERT_NE(controller, nullptr);
    GameObject* go = world.CreateGameObject("Rhino");
    auto* animator = go->AddComponent<Animator>();
    animator->SetController(controller);
    std::vector<int> fired;
    animator->SetEventCallback([&](int index) { fired.push_back(index); });
    // Both clips fire index 1, so only the time tells them apart: 0.25 s reaches the replacement's
    // event at 0.25 but not the base's at 0.9, which would leave the list empty.
    Step(0.25f);
    EXPECT_EQ(fired, (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).length, 2.0f);

    const auto overrides = animator->GetClipOverrides();
    ASSERT_EQ(overrides.size(), 2u);
    EXPECT_EQ(overrides[0].first->name, "ChargeEntry");
    EXPECT_EQ(overrides[0].second->name, "ChargeEntry_Long");
    // An override without a replacement is kept in the list, paired with null, and is not dropped.
    EXPECT_EQ(overrides[1].first->name, "ChargeExit");
    EXPECT_EQ(overrides[1].second, nullptr);
}

}  // namespace
}  // namespace engine
