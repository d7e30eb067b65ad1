// A body's clip timings may add events to its clips beyond the hit and the perk event.

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/animation/AnimatorController.h"
#include "engine/core/content/Resources.h"
#include "game/units/UnitAnimations.h"
#include "tests/support/WorldFixture.h"

namespace {

// A small form for the tests: the Attack clip carries event index 0, the hit, and the Perk clip
// index 1, the perk event.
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
    // Neither pointer is checked, so the body's controller must have the clip. The controller is
    // not held here either, so the loop relies on animations keeping it alive.
    for (const engine::AnimationEvent& e : animations.ControllerFor(body)->FindClip(clip)->events) {
        events.emplace_back(e.time, e.index);
    }
    return events;
}

class UnitAnimationsTest : public testing_support::WorldFixture {};

// The controller a body's form loads to: the form with the body's timings written into its clips, read
// as text.
std::shared_ptr<const engine::AnimatorController> LoadedForm(std::string_view formText, std::string_view timingsText,
                                                             const std::string& body) {
    // Builds the expected controller by a separate route: edit the form's JSON, then parse it
    // whole. ExpectSameController compares the result with what UnitAnimations makes, so this
    // helper must not use UnitAnimations itself.
    engine::Json loaded = engine::Json::parse(formText);
    const engine::Json timings = engine::Json::parse(timingsText);
    // Gives one clip the body's length and events. For a hit at 0.4 and an extra event at 0.1 with
    // index 2, the list becomes 0.4 with index 0, then 0.1 with index 2; the extras are appended
    // as written and not sorted here.
    const auto write = [&](const char* clip, const char* eventKey, int index) {
        // A body without timings, or without timings for this clip, keeps what the form says. The
        // check has to come before the lookups below, since timings is const and indexing cannot
        // add a missing key.
        if (!timings.contains(body) || !timings[body].contains(clip)) return;
        const engine::Json& t = timings[body][clip];
        // Starts a new list, so the form's own event is replaced and not kept beside the body's.
        engine::Json events = engine::Json::array({engine::Json{{"time", t[eventKey]}, {"index", index}}});
        for (const engine::Json& e : t.value("extraEvents", engine::Json::array())) events.push_back(e);
        for (engine::Json& c : loaded["clips"]) {
            if (c["name"] != clip) continue;
            c["length"] = t["length"];
            c["events"] = events;
        }
    };
    // The timings name the main event of the two clips differently: "hit" for Attack, "event" for
    // Perk. The index tells them apart afterwards.
    write("Attack", "hit", 0);
    write("Perk", "event", 1);
    // The body's name becomes the controller's name, which the log lines quote and
    // ExpectSameController compares.
    return engine::AnimatorController::FromJson(engine::ToJsonText(loaded), body);
}

void ExpectSameController(const engine::AnimatorController& made, const engine::AnimatorController& loaded) {
    EXPECT_EQ(made.Name(), loaded.Name());
    // Each size is asserted before its loop because the loops index both lists; a mismatch ends
    // this helper at once, though the calling test goes on.
    ASSERT_EQ(made.Clips().size(), loaded.Clips().size());
    for (std::size_t i = 0; i < made.Clips().size(); ++i) {
        const engine::AnimationClip& a = made.Clips()[i];
        const engine::AnimationClip& b = loaded.Clips()[i];
        SCOPED_TRACE(b.name);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.length, b.length);  // bit for bit: the battle's clocks run on them
        EXPECT_EQ(a.loop, b.loop);
        ASSERT_EQ(a.events.size(), b.events.size());
        for (std::size_t e = 0; e < a.events.size(); ++e) {
            EXPECT_EQ(a.events[e].time, b.events[e].time);
            EXPECT_EQ(a.events[e].index, b.events[e].index);
        }
    }
    ASSERT_EQ(made.Parameters().size(), loaded.Parameters().size());
    for (std::size_t i = 0; i < made.Parameters().size(); ++i) {
        EXPECT_EQ(made.Parameters()[i].hash, loaded.Parameters()[i].hash);
        EXPECT_EQ(made.Parameters()[i].type, loaded.Parameters()[i].type);
        EXPECT_EQ(made.Parameters()[i].defaultValue, loaded.Parameters()[i].defaultValue);
    }
    ASSERT_EQ(made.Layers().size(), loaded.Layers().size());
    for (std::size_t l = 0; l < made.Layers().size(); ++l) {
        const engine::AnimatorLayer& a = made.Layers()[l];
        const engine::AnimatorLayer& b = loaded.Layers()[l];
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.defaultState, b.defaultState);
        EXPECT_EQ(a.triedFrom, b.triedFrom);
        ASSERT_EQ(a.states.size(), b.states.size());
        for (std::size_t i = 0; i < a.states.size(); ++i) {
            EXPECT_EQ(a.states[i].fullPathHash, b.states[i].fullPathHash);
            EXPECT_EQ(a.states[i].clip, b.states[i].clip);
            EXPECT_EQ(a.states[i].speed, b.states[i].speed);
        }
        ASSERT_EQ(a.transitions.size(), b.transitions.size());
        for (std::size_t i = 0; i < a.transitions.size(); ++i) {
            EXPECT_EQ(a.transitions[i].from, b.transitions[i].from);
            EXPECT_EQ(a.transitions[i].to, b.transitions[i].to);
            // Only the number of conditions is compared, as with the clip overrides at the end.
            EXPECT_EQ(a.transitions[i].conditions.size(), b.transitions[i].conditions.size());
            EXPECT_EQ(a.transitions[i].exitTime, b.transitions[i].exitTime);
        }
    }
    EXPECT_EQ(made.ClipOverrides().size(), loaded.ClipOverrides().size());
}

// Every body's controller is a copy of the form's with its own timings: it must be the controller the
// body's form loads to, for each body of the shipped data.
TEST_F(UnitAnimationsTest, EachBodysControllerIsTheOneItsFormLoadsTo) {
    const auto formText = engine::Resources::LoadText(UnitAnimations::ControllerPath);
    const auto timingsText = engine::Resources::LoadText(UnitAnimations::TimingsPath);
    ASSERT_TRUE(formText && timingsText);
    UnitAnimations animations;
    const engine::Json timings = engine::Json::parse(timingsText->text);
    ASSERT_FALSE(timings.empty());
    // A name that stands for a body without timings, so the unchanged form is covered too.
    std::vector<std::string> bodies{"NoTimingsOfItsOwn"};
    for (const auto& [body, timing] : timings.items()) bodies.push_back(body);
    for (const std::string& body : bodies) {
        SCOPED_TRACE(body);
        const auto made = animations.ControllerFor(body);
        const auto loaded = LoadedForm(formText->text, timingsText->text, body);
        ASSERT_TRUE(made && loaded);
        ExpectSameController(*made, *loaded);
        EXPECT_EQ(animations.ControllerFor(body), made);  // made once, then shared
    }
}

// A form that loads with an error line, or a timing that is not usable once read as a float, reports it
// under each body's name, as the body's own form would.
TEST_F(UnitAnimationsTest, WhatTheFormLeavesOutIsReportedForEachBody) {
    constexpr const char* broken = R"({
      "parameters": [{"name": "Attack", "type": "trigger"}],
      "clips": [{"name": "Attack", "length": 0.6, "events": [{"time": 0.3, "index": 0}]}, {"name": "Bad", "length": 0}],
      "layers": [{"name": "Actions", "states": [{"name": "Attack", "clip": "Attack"}]}]
    })";
    // Knight has timings and Squire has none, so both the rewritten and the untouched form are
    // loaded with the bad clip in it.
    constexpr const char* timings = R"({"Knight": {"Attack": {"length": 0.8, "hit": 0.4}}})";
    UnitAnimations animations(broken, timings);
    for (const char* body : {"Knight", "Squire"}) {
        SCOPED_TRACE(body);
        ExpectSameController(*animations.ControllerFor(body), *LoadedForm(broken, timings, body));
        EXPECT_TRUE(logs.Sink().Contains(std::string("Animator controller '") + body +
                                         "': clip 'Bad' needs a positive length"));
    }

    // 1e-60 is positive as a double but far below the smallest positive float, about 1.4e-45, so
    // it becomes 0 as a float and the length is refused.
    constexpr const char* tiny = R"({"Mote": {"Attack": {"length": 1e-60, "hit": 0}}})";
    UnitAnimations tinyAnimations(form, tiny);
    const auto mote = tinyAnimations.ControllerFor("Mote");
    ExpectSameController(*mote, *LoadedForm(form, tiny, "Mote"));
    // The clip is dropped, not kept with a length of 0.
    EXPECT_EQ(mote->FindClip("Attack"), nullptr);
    EXPECT_TRUE(logs.Sink().Contains("Animator controller 'Mote': clip 'Attack' needs a positive length"));
}

TEST_F(UnitAnimationsTest, FurtherEventsJoinTheClipInTimeOrderAndBadOnesKeepTheControllersTimings) {
    UnitAnimations animations(form, R"({
      "Knight": {"Attack": {"length": 0.8, "hit": 0.4, "extraEvents": [{"time": 0.1, "index": 2}]},
                 "Perk": {"length": 1.2, "event": 0.55,
                          "extraEvents": [{"time": 0.8, "index": 0}, {"time": 0.35, "index": 0}]}},
      "Late": {"Perk": {"length": 1.0, "event": 0.5, "extraEvents": [{"time": 1.5, "index": 0}]}},
      "Odd": {"Perk": {"length": 1.0, "event": 0.5, "extraEvents": [{"time": 0.2, "index": "hit"}]}}
    })");
    EXPECT_EQ(EventsOf(animations, "Knight", "Attack"), (Events{{0.1f, 2}, {0.4f, 0}}));
    // The body lists 0.8 before 0.35, and its own event at 0.55 goes between them.
    EXPECT_EQ(EventsOf(animations, "Knight", "Perk"), (Events{{0.35f, 0}, {0.55f, 1}, {0.8f, 0}}));
    // One bad extra event is enough to have the body's Perk timings refused: Late puts it at 1.5
    // in a clip of length 1.0, and Odd gives its index as text. What remains is the single event
    // at 0.5.
    for (const char* body : {"Late", "Odd"}) {
        SCOPED_TRACE(body);
        EXPECT_EQ(EventsOf(animations, body, "Perk"), (Events{{0.5f, 1}}));
        EXPECT_TRUE(logs.Sink().Contains(std::string("[UnitAnimations] Perk timings of ") + body +
                                         " break a rule; the controller's are kept"));
    }
}

}  // namespace
