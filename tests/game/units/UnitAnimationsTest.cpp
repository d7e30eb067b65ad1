// A body's clip timings may add events to its clips beyond the hit and the perk event.

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/animation/AnimatorController.h"
#include "game/units/UnitAnimations.h"
#include "tests/support/WorldFixture.h"

namespace {

constexpr const char* form = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Perk", "type": "trigger"}],
  "clips": [{"name": "Idle", "length": 1.0, "loop": true},
            {"name": "Attack", "length": 0.6, "events": [{"time": 0.3, "index": 0}]},
            {"name": "Perk", "length": 1.0, "events": [{"time": 0.5, "index": 1}]}],
  "layers": [{"name": "Actions", "defaultState": "Idle",
              "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Attack", "clip": "Attack"},
                         {"name": "Perk", "clip": "Perk"}]}]
})";

using Events = std::vector<std::pair<float, int>>;

Events EventsOf(UnitAnimations& animations, const char* body, const char* clip) {
    Events events;
    for (const engine::AnimationEvent& e : animations.ControllerFor(body)->FindClip(clip)->events) {
        events.emplace_back(e.time, e.index);
    }
    return events;
}

class UnitAnimationsTest : public testing_support::WorldFixture {};

TEST_F(UnitAnimationsTest, FurtherEventsJoinTheClipInTimeOrderAndBadOnesKeepTheControllersTimings) {
    UnitAnimations animations(form, R"({
      "Knight": {"Attack": {"length": 0.8, "hit": 0.4, "extraEvents": [{"time": 0.1, "index": 2}]},
                 "Perk": {"length": 1.2, "event": 0.55,
                          "extraEvents": [{"time": 0.8, "index": 0}, {"time": 0.35, "index": 0}]}},
      "Late": {"Perk": {"length": 1.0, "event": 0.5, "extraEvents": [{"time": 1.5, "index": 0}]}},
      "Odd": {"Perk": {"length": 1.0, "event": 0.5, "extraEvents": [{"time": 0.2, "index": "hit"}]}}
    })");
    EXPECT_EQ(EventsOf(animations, "Knight", "Attack"), (Events{{0.1f, 2}, {0.4f, 0}}));
    EXPECT_EQ(EventsOf(animations, "Knight", "Perk"), (Events{{0.35f, 0}, {0.55f, 1}, {0.8f, 0}}));
    for (const char* body : {"Late", "Odd"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(EventsOf(animations, body, "Perk"), (Events{{0.5f, 1}}));
        EXPECT_TRUE(logs.Sink().Contains(std::string("[UnitAnimations] Perk timings of ") + body +
                                         " break a rule; the controller's are kept"));
    }
}

}  // namespace
