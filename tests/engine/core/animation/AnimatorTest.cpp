#include "engine/core/animation/Animator.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

// A unit-like controller: a base layer doing nothing, and an action layer with idle, walk, attack
// and perk. Frames in these tests are 0.125 s, exact in binary, so event frames are exact too.
constexpr const char* UnitController = R"({
  "parameters": [{"name": "Attack", "type": "trigger"}, {"name": "Perk", "type": "trigger"},
                 {"name": "Walking", "type": "bool"}, {"name": "Blend", "type": "float", "default": 2}],
  "clips": [{"name": "Idle", "length": 1.0, "loop": true},
            {"name": "Walk", "length": 0.5, "loop": true, "events": [{"time": 0.25, "index": 2}]},
            {"name": "Attack", "length": 0.8, "events": [{"time": 0.35, "index": 0}]},
            {"name": "Perk", "length": 1.0, "events": [{"time": 0.5, "index": 1}]}],
  "layers": [
    {"name": "Base Layer", "states": [{"name": "Empty"}]},
    {"name": "Actions", "defaultState": "Idle",
     "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"},
                {"name": "Attack", "clip": "Attack"}, {"name": "Perk", "clip": "Perk"}],
     "transitions": [
       {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "mode": "if"}]},
       {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "ifNot"}]},
       {"from": "AnyState", "to": "Attack", "conditions": [{"parameter": "Attack", "mode": "if"}]},
       {"from": "Attack", "to": "Idle", "hasExitTime": true, "exitTime": 1.0},
       {"from": "AnyState", "to": "Perk", "conditions": [{"parameter": "Perk", "mode": "if"}],
        "canTransitionToSelf": false},
       {"from": "Perk", "to": "Idle", "hasExitTime": true, "exitTime": 1.0, "duration": 0.2}]}]
})";
constexpr float Frame = 0.125f;
constexpr int Actions = 1;

struct EventLog : Component, IAnimationEventListener, IAnimatorStateListener {
    explicit EventLog(std::vector<std::string>* events_) : events(events_) {}
    void OnAnimationEvent(int index) override {
        events->push_back("event " + std::to_string(index) + " @" + std::to_string(Time::FrameCount()));
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int layer) override {
        if (layer == Actions) events->push_back("enter " + std::string(state.name));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& state, int layer) override {
        if (layer == Actions) events->push_back("exit " + std::string(state.name));
    }
    std::vector<std::string>* events;
};

class AnimatorTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        controller = AnimatorController::FromJson(UnitController, "Unit");
        ASSERT_NE(controller, nullptr);
        ASSERT_TRUE(logs.Sink().Lines().empty()) << logs.Sink().Lines().front();
        object = world.CreateGameObject("Mesh");
        animator = object->AddComponent<Animator>();
        animator->SetController(controller);
        log = object->AddComponent<EventLog>(&events);
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
    std::string Current() const { return std::string(animator->GetCurrentAnimatorStateInfo(Actions).name); }
    // Steps until an animation event arrives and returns that frame's number (0 when none in `limit`).
    std::int64_t FrameOfFirstEvent(int limit) {
        for (int i = 0; i < limit; ++i) {
            Step(Frame);
            for (const std::string& e : events) {
                if (e.rfind("event", 0) == 0) return Time::FrameCount();
            }
        }
        return 0;
    }

    std::shared_ptr<const AnimatorController> controller;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    EventLog* log = nullptr;
    using Lines = std::vector<std::string>;
};

TEST_F(AnimatorTest, TheAttackHitLandsOnTheFrameItsTimeIsReached) {
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 2.0f);
    animator->SetTrigger("Attack");
    Step(Frame);  // attack starts and runs to 0.125
    EXPECT_EQ(Take(), (Lines{"exit Idle", "enter Attack"}));
    EXPECT_FALSE(animator->GetBool("Attack"));  // used up by the transition
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(Actions).IsName("Attack"));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(Actions).IsName("Actions.Attack"));
    Step(Frame);
    EXPECT_TRUE(Take().empty());
    Step(Frame);  // 0.25 -> 0.375 passes the hit at 0.35
    EXPECT_EQ(Take(), (Lines{"event 0 @3"}));
    StepFrames(4, Frame);  // runs to 0.875, past its end
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(Current(), "Attack");
    EXPECT_GT(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, 1.0f);
    Step(Frame);  // exit time reached: back to idle
    EXPECT_EQ(Take(), (Lines{"exit Attack", "enter Idle"}));
}

TEST_F(AnimatorTest, SpeedScalesWhenEventsFire) {
    struct Case {
        float speed;
        std::int64_t frame;
    };
    for (const Case& c : {Case{1.0f, 3}, Case{2.0f, 2}, Case{0.5f, 6}, Case{0.0f, 0}}) {
        SCOPED_TRACE(c.speed);
        animator->Rebind();
        animator->speed = c.speed;
        const std::int64_t start = Time::FrameCount();
        animator->SetTrigger("Attack");
        const std::int64_t frame = FrameOfFirstEvent(10);
        EXPECT_EQ(frame == 0 ? 0 : frame - start, c.frame);
        Take();
    }
}

TEST_F(AnimatorTest, TimeScaleZeroHoldsTheClipAndItsEvents) {
    Time::SetTimeScale(0.0f);
    animator->SetTrigger("Attack");
    StepFrames(5, Frame);
    EXPECT_EQ(Current(), "Attack");  // the transition is taken; the clip does not run
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, 0.0f);
    Take();
    Time::SetTimeScale(1.0f);
    const std::int64_t resumed = Time::FrameCount();
    EXPECT_EQ(FrameOfFirstEvent(10) - resumed, 3);

    // An animator on unscaled time goes on regardless.
    animator->updateMode = AnimatorUpdateMode::UnscaledTime;
    Time::SetTimeScale(0.0f);
    Take();
    animator->Play("Attack", Actions, 0.0f);
    Take();
    const std::int64_t paused = Time::FrameCount();
    EXPECT_EQ(FrameOfFirstEvent(10) - paused, 3);
}

TEST_F(AnimatorTest, LoopsFireTheirEventsEveryCycleEvenSeveralInOneFrame) {
    animator->SetBool("Walking", true);
    StepFrames(6, Frame);  // walk runs 0.75 s: events at 0.25 and 0.75
    EXPECT_EQ(Take(), (Lines{"exit Idle", "enter Walk", "event 2 @2", "event 2 @6"}));
    animator->speed = 8.0f;
    Step(Frame);  // one more second of walk: two loops
    EXPECT_EQ(Take(), (Lines{"event 2 @7", "event 2 @7"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(Actions).loop);
    animator->SetBool("Walking", false);
    Step(Frame);
    EXPECT_EQ(Current(), "Idle");
}

TEST_F(AnimatorTest, AnyStateTransitionsAndTransitionsThatTakeTime) {
    animator->SetTrigger("Attack");
    StepFrames(2, Frame);
    animator->SetTrigger("Attack");  // attack may restart itself
    Step(Frame);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, Frame / 0.8f);
    Take();

    animator->SetTrigger("Perk");
    Step(Frame);
    EXPECT_EQ(Take(), (Lines{"exit Attack", "enter Perk"}));
    animator->SetTrigger("Perk");  // the perk may not restart itself: the trigger waits
    StepFrames(7, Frame);         // perk runs to 1.0, its event halfway
    EXPECT_EQ(Take(), (Lines{"event 1 @7"}));
    EXPECT_TRUE(animator->GetBool("Perk"));

    Step(Frame);  // exit time: a 0.2 s transition to idle begins
    EXPECT_TRUE(animator->IsInTransition(Actions));
    EXPECT_EQ(Current(), "Perk");
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(Actions).IsName("Idle"));
    EXPECT_EQ(Take(), (Lines{"enter Idle"}));
    Step(Frame);
    EXPECT_FALSE(animator->IsInTransition(Actions));
    EXPECT_EQ(Current(), "Idle");
    EXPECT_EQ(Take(), (Lines{"exit Perk"}));
    Step(Frame);  // the waiting trigger now takes the perk again
    EXPECT_EQ(Current(), "Perk");
}

TEST_F(AnimatorTest, AnyStateTransitionsComeFirstAndUndeclaredParametersCount) {
    // From idle both the walk and the attack hold: the any-state attack, listed later, is taken.
    animator->SetBool("Walking", true);
    animator->SetTrigger("Attack");
    Step(Frame);
    EXPECT_EQ(Current(), "Attack");

    // A condition on a parameter the controller does not declare reads the value the game sets.
    const auto undeclared = AnimatorController::FromJson(R"({
      "clips": [{"name": "Idle", "length": 1.0, "loop": true}],
      "states": [{"name": "Calm", "clip": "Idle"}, {"name": "Rage", "clip": "Idle"}],
      "transitions": [{"from": "Calm", "to": "Rage",
                       "conditions": [{"parameter": "Fury", "mode": "greater", "threshold": 0.5}]}]})",
                                                         "Undeclared");
    auto* other = world.CreateGameObject("Other")->AddComponent<Animator>();
    other->SetController(undeclared);
    Step(Frame);
    EXPECT_TRUE(other->GetCurrentAnimatorStateInfo(0).IsName("Calm"));
    other->SetFloat("Fury", 1.0f);
    Step(Frame);
    EXPECT_TRUE(other->GetCurrentAnimatorStateInfo(0).IsName("Rage"));
}

// Frames in which nothing can start and no event is due only move the clocks on; these check the
// frames around them: a timed transition out of such a state, and parameters no transition reads.
TEST_F(AnimatorTest, QuietFramesKeepEveryTransitionAndEventOnItsFrame) {
    const auto walker = AnimatorController::FromJson(R"({
      "parameters": [{"name": "Walking", "type": "bool"}, {"name": "Speed", "type": "float"}],
      "clips": [{"name": "Idle", "length": 1.0, "loop": true},
                {"name": "Walk", "length": 0.5, "loop": true, "events": [{"time": 0.25, "index": 2}]}],
      "layers": [{"name": "Base Layer", "states": [{"name": "Empty"}]},
                 {"name": "Actions", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Walk"}],
                  "transitions": [
                    {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "Walking", "mode": "if"}],
                     "duration": 0.25},
                    {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "Walking", "mode": "ifNot"}]}]}]})",
                                                     "Walker");
    ASSERT_NE(walker, nullptr);
    animator->SetController(walker);
    for (int i = 0; i < 3; ++i) {
        animator->SetFloat("Speed", static_cast<float>(i));  // read by no transition
        Step(Frame);
    }
    EXPECT_TRUE(Take().empty());
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, 3 * Frame);

    animator->SetBool("Walking", true);
    const std::int64_t start = Time::FrameCount();
    Step(Frame);  // a 0.25 s transition begins; the walk runs alongside from its start
    EXPECT_EQ(Take(), (Lines{"enter Walk"}));
    EXPECT_TRUE(animator->IsInTransition(Actions));
    Step(Frame);  // the walk reaches its event at 0.25 as the transition ends
    EXPECT_EQ(Take(), (Lines{"event 2 @" + std::to_string(start + 2), "exit Idle"}));
    EXPECT_EQ(Current(), "Walk");
    StepFrames(4, Frame);  // the next loop's event at 0.75
    EXPECT_EQ(Take(), (Lines{"event 2 @" + std::to_string(start + 6)}));
    animator->SetBool("Walking", true);  // the same value again changes nothing
    animator->SetFloat("Speed", 5.0f);
    Step(Frame);
    EXPECT_TRUE(Take().empty());
    animator->SetBool("Walking", false);
    Step(Frame);
    EXPECT_EQ(Take(), (Lines{"exit Walk", "enter Idle"}));
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, Frame);
}

// Frames of 0.02 s are not exact in binary: the hit and the exit land on the frames that the summed clip
// time gives, also after Play takes the attack back to an earlier time.
TEST_F(AnimatorTest, HitAndExitLandWhereTheSummedTimeSaysWithInexactFrames) {
    constexpr float frame = 0.02f;
    constexpr float length = 0.8f;
    constexpr float hitAt = 0.35f;
    // From the attack's time at the start of frame 1: the frames of the hit and of the exit.
    auto reference = [&](float time, bool exitCheckedOnFirstFrame) {
        std::pair<int, int> frames{0, 0};
        bool fresh = true;
        for (int f = 1; f < 100; ++f) {
            if ((f > 1 || exitCheckedOnFirstFrame) && time / length >= 1.0f) {
                frames.second = f;
                break;
            }
            const float to = time + frame;
            if (frames.first == 0 && (hitAt > time || (fresh && hitAt >= time)) && hitAt <= to) frames.first = f;
            time = to;
            fresh = false;
        }
        return frames;
    };
    auto run = [&]() {
        const std::int64_t start = Time::FrameCount();
        std::pair<int, int> frames{0, 0};
        for (int i = 0; i < 100 && frames.second == 0; ++i) {
            Step(frame);
            for (const std::string& e : Take()) {
                if (e.rfind("event 0 @", 0) == 0 && frames.first == 0) {
                    frames.first = static_cast<int>(std::stoll(e.substr(9)) - start);
                }
                if (e == "enter Idle") frames.second = static_cast<int>(Time::FrameCount() - start);
            }
        }
        return frames;
    };
    animator->SetTrigger("Attack");
    EXPECT_EQ(run(), reference(0.0f, false));

    animator->SetTrigger("Attack");
    StepFrames(20, frame);  // past the hit
    Take();
    animator->Play("Attack", Actions, 0.25f);
    EXPECT_EQ(run(), reference(0.25f * length, true));
}

// A pause (the animator's speed at 0) holds the clip's time: at the start of an attack, before its hit
// and after it. The hit and the exit land on the frames the clip's running time says.
TEST_F(AnimatorTest, AnAttackPausedBeforeAndAfterItsHitSendsItAndEndsWhereItsTimeSays) {
    const std::int64_t start = Time::FrameCount();
    auto frames = [&](int count) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            Step(Frame);
            for (const std::string& e : Take()) {
                seen.push_back(e.rfind("event", 0) == 0 ? "event" : e);
                seen.back() += " " + std::to_string(Time::FrameCount() - start);
            }
        }
        return seen;
    };
    animator->speed = 0.0f;
    animator->SetTrigger("Attack");
    EXPECT_EQ(frames(3), (std::vector<std::string>{"exit Idle 1", "enter Attack 1"}));
    animator->speed = 1.0f;
    EXPECT_EQ(frames(3), (std::vector<std::string>{"event 6"}));  // 0.125, 0.25, then 0.375 passes 0.35
    animator->speed = 0.0f;
    EXPECT_TRUE(frames(2).empty());
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, 0.375f / 0.8f);
    animator->speed = 1.0f;
    // 0.5, 0.625, 0.75, 0.875: the frame after the time passes the clip's end goes back to idle.
    EXPECT_EQ(frames(6), (std::vector<std::string>{"exit Attack 13", "enter Idle 13"}));
}

// A parameter makes only the layers whose transitions read it look again: a swing on one layer keeps
// its hit and its end on their frames while the other layer changes state. Every one of many
// parameters is found by its name.
TEST_F(AnimatorTest, AParameterWakesOnlyTheLayersThatReadItAndEachOfManyIsFound) {
    std::string declared;
    for (int i = 0; i < 20; ++i) declared += R"({"name": "P)" + std::to_string(i) + R"(", "type": "float"}, )";
    const auto twoLayers = AnimatorController::FromJson(R"({"parameters": [)" + declared + R"({"name": "Hit", "type": "trigger"}],
      "clips": [{"name": "Idle", "length": 1.0, "loop": true},
                {"name": "Swing", "length": 0.8, "events": [{"time": 0.35, "index": 0}]}],
      "layers": [
        {"name": "Upper", "states": [{"name": "Rest", "clip": "Idle"}, {"name": "Swing", "clip": "Swing"}],
         "transitions": [{"from": "Rest", "to": "Swing", "conditions": [{"parameter": "Hit", "mode": "if"}]},
                         {"from": "Swing", "to": "Rest", "hasExitTime": true, "exitTime": 1.0}]},
        {"name": "Actions", "states": [{"name": "Idle", "clip": "Idle"}, {"name": "Walk", "clip": "Idle"}],
         "transitions": [
           {"from": "Idle", "to": "Walk", "conditions": [{"parameter": "P19", "mode": "greater", "threshold": 0.5}]},
           {"from": "Walk", "to": "Idle", "conditions": [{"parameter": "P19", "mode": "less", "threshold": 0.5}]}]}]})",
                                                        "TwoLayers");
    ASSERT_NE(twoLayers, nullptr);
    animator->SetController(twoLayers);
    const std::int64_t start = Time::FrameCount();
    animator->SetTrigger("Hit");
    StepFrames(2, Frame);  // the swing starts and runs to 0.25
    EXPECT_TRUE(Take().empty());
    animator->SetFloat("P19", 1.0f);
    Step(Frame);  // 0.25 -> 0.375 passes the hit; the other layer starts walking
    EXPECT_EQ(Take(), (Lines{"event 0 @" + std::to_string(start + 3), "exit Idle", "enter Walk"}));
    for (int i = 0; i < 19; ++i) animator->SetFloat("P" + std::to_string(i), static_cast<float>(i) + 0.5f);
    for (int i = 0; i < 19; ++i) EXPECT_FLOAT_EQ(animator->GetFloat("P" + std::to_string(i)), static_cast<float>(i) + 0.5f);
    EXPECT_FLOAT_EQ(animator->GetFloat("P19"), 1.0f);
    StepFrames(4, Frame);  // 0.5 to 0.875: past the end, left on the frame after
    EXPECT_TRUE(Take().empty());
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Swing"));
    Step(Frame);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
    EXPECT_EQ(Current(), "Walk");
    animator->SetFloat("P19", 0.0f);
    Step(Frame);
    EXPECT_EQ(Take(), (Lines{"exit Walk", "enter Idle"}));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Rest"));
}

// An animator left alone, whose frames mostly only move its clocks on, shows every reader at every point
// of a frame the times of one whose frames all take the full checks, and sends the same events on the
// same frames: through speed changes, triggers, another frame delta and a pause inside an attack.
TEST_F(AnimatorTest, AnAnimatorLeftAloneShowsTheTimesAndEventsOfOneCheckedEveryFrame) {
    // `animator` (made in SetUp, so its hook runs first) is left alone; `checked` has its state played
    // again before each of its frames, which makes the frame take the full checks.
    Lines checkedEvents;
    Animator* checked = nullptr;
    std::vector<float> aloneBefore;
    std::vector<float> aloneAfter;
    std::vector<float> checkedAfter;
    auto time = [](const Animator& a) { return a.GetCurrentAnimatorStateInfo(Actions).normalizedTime; };
    auto frame = [] { return Time::FrameCount(); };
    world.AddHook(FramePhase::EarlyUpdate, [&] {
        aloneBefore.push_back(time(*animator));  // as the last frame left it
        if (frame() == 12 || frame() == 33 || frame() == 54) {
            animator->SetTrigger("Attack");
            checked->SetTrigger("Attack");
        }
    });
    world.AddHook(FramePhase::Update, [&] {
        aloneAfter.push_back(time(*animator));
        if (frame() == 6) animator->speed = 0.7f;  // from its next frame on
        checked->Play(checked->GetCurrentAnimatorStateInfo(Actions).shortNameHash, Actions);
    });
    GameObject* other = world.CreateGameObject("Other");
    checked = other->AddComponent<Animator>();
    checked->SetController(controller);
    other->AddComponent<EventLog>(&checkedEvents);
    world.AddHook(FramePhase::Update, [&] {
        checkedAfter.push_back(time(*checked));
        if (frame() == 6) checked->speed = 0.7f;
    });
    animator->speed = 0.3f;
    checked->speed = 0.3f;

    StepFrames(30, Frame);
    StepFrames(10, Frame / 2.0f);
    Time::SetTimeScale(0.0f);
    StepFrames(4, Frame);
    Time::SetTimeScale(1.0f);
    StepFrames(20, Frame);

    ASSERT_EQ(aloneAfter.size(), 64u);
    EXPECT_EQ(aloneAfter, checkedAfter);
    for (std::size_t i = 1; i < aloneBefore.size(); ++i) EXPECT_EQ(aloneBefore[i], aloneAfter[i - 1]) << i;
    EXPECT_EQ(events, checkedEvents);
    EXPECT_EQ(std::count(events.begin(), events.end(), "enter Attack"), 3);
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const std::string& e) { return e.rfind("event 0", 0) == 0; }),
              3);
}

TEST_F(AnimatorTest, PlayJumpsToAStateAtOnce) {
    animator->Play("Walk", Actions, 0.5f);
    EXPECT_EQ(Current(), "Walk");
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, 0.5f);
    Take();
    animator->Play("Walk");  // already playing: keeps its time
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, 0.5f);
    EXPECT_TRUE(Take().empty());
    animator->Play(Animator::StringToHash("Attack"), -1, 0.0f);
    EXPECT_EQ(Current(), "Attack");

    animator->Play("Fly", Actions);
    EXPECT_EQ(Current(), "Attack");
    EXPECT_TRUE(logs.Sink().Contains("Animator on 'Mesh' has no state 'Fly' on layer 1"));
    EXPECT_EQ(animator->GetLayerIndex("Actions"), Actions);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(7).shortNameHash, 0);
}

TEST_F(AnimatorTest, DeactivationResetsButSwitchingTheAnimatorOffPauses) {
    animator->SetTrigger("Attack");
    animator->SetFloat("Blend", 5.0f);
    Step(Frame);
    animator->SetEnabled(false);
    StepFrames(3, Frame);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, Frame / 0.8f);
    animator->SetEnabled(true);
    Step(Frame);
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(Actions).normalizedTime, 2 * Frame / 0.8f);

    object->SetActive(false);
    EXPECT_EQ(Current(), "Idle");
    EXPECT_FLOAT_EQ(animator->GetFloat("Blend"), 2.0f);
    object->SetActive(true);

    animator->keepStateOnDisable = true;
    animator->Play("Walk");
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_EQ(Current(), "Walk");
}

TEST_F(AnimatorTest, EventsReachEnabledListenersAndTheCallback) {
    std::vector<int> called;
    animator->SetEventCallback([&](int index) { called.push_back(index); });
    log->SetEnabled(false);
    animator->SetTrigger("Attack");
    StepFrames(3, Frame);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(called, (std::vector<int>{0}));
}

// A listener that notes what it hears under its tag, and may act once on its next event.
struct Ear : Component, IAnimationEventListener, IAnimatorStateListener {
    Ear(std::vector<std::string>* heard_, std::string tag_) : heard(heard_), tag(std::move(tag_)) {}
    void OnAnimationEvent(int index) override {
        heard->push_back(tag + " event " + std::to_string(index));
        if (onEvent) std::exchange(onEvent, nullptr)();
    }
    void OnStateEnter(Animator&, const AnimatorStateInfo& state, int layer) override {
        if (layer == Actions) heard->push_back(tag + " enter " + std::string(state.name));
    }
    void OnStateExit(Animator&, const AnimatorStateInfo& state, int layer) override {
        if (layer == Actions) heard->push_back(tag + " exit " + std::string(state.name));
    }
    std::vector<std::string>* heard;
    std::string tag;
    std::function<void()> onEvent;
};

TEST_F(AnimatorTest, EachEventAndStateChangeReachesTheListenersTheObjectHasThen) {
    log->SetEnabled(false);
    Lines heard;
    // One attack (Idle -> Attack, its hit, back to Idle) and what the listeners heard of it, tag by tag.
    const auto attack = [&](std::vector<std::string> tags) {
        animator->SetTrigger("Attack");
        StepFrames(8, Frame);
        Lines expected;
        for (const char* what : {"exit Idle", "enter Attack", "event 0", "exit Attack", "enter Idle"}) {
            for (const std::string& tag : tags) expected.push_back(tag + " " + what);
        }
        return std::pair{std::exchange(heard, {}), expected};
    };
    auto* a = object->AddComponent<Ear>(&heard, "a");
    // Added by a listener during the hit: heard at once, after the one that added it.
    Ear* b = nullptr;
    a->onEvent = [&] { b = object->AddComponent<Ear>(&heard, "b"); };
    animator->SetTrigger("Attack");
    StepFrames(8, Frame);
    EXPECT_EQ(heard, (Lines{"a exit Idle", "a enter Attack", "a event 0", "b event 0", "a exit Attack",
                            "b exit Attack", "a enter Idle", "b enter Idle"}));
    heard.clear();
    ASSERT_NE(b, nullptr);

    a->SetEnabled(false);
    auto [onlyB, expectedB] = attack({"b"});
    EXPECT_EQ(onlyB, expectedB);

    // b goes (not heard once destroyed, then taken out), a is back, and more listeners than a few.
    World::Destroy(b);
    a->SetEnabled(true);
    for (const char* tag : {"c", "d", "e", "f", "g"}) object->AddComponent<Ear>(&heard, tag);
    auto [many, expectedMany] = attack({"a", "c", "d", "e", "f", "g"});
    EXPECT_EQ(many, expectedMany);
    EXPECT_EQ(object->GetComponents<Ear>().size(), 6u);

    // A listener switched off by the one before it is not heard from that call on.
    Ear* c = object->GetComponents<Ear>()[1];
    a->onEvent = [&] { c->SetEnabled(false); };
    animator->SetTrigger("Attack");
    StepFrames(3, Frame);
    EXPECT_EQ(std::exchange(heard, {}), (Lines{"a exit Idle", "c exit Idle", "d exit Idle", "e exit Idle", "f exit Idle",
                                               "g exit Idle", "a enter Attack", "c enter Attack", "d enter Attack",
                                               "e enter Attack", "f enter Attack", "g enter Attack", "a event 0",
                                               "d event 0", "e event 0", "f event 0", "g event 0"}));
}

TEST_F(AnimatorTest, WithoutAControllerParametersAreKeptAndNothingPlays) {
    GameObject* bare = world.CreateGameObject("Bare");
    auto* a = bare->AddComponent<Animator>();
    a->SetTrigger("Celebrate");
    a->SetInteger("MovementType", 3);
    a->Play("Idle");
    Step(Frame);
    EXPECT_TRUE(a->GetBool("Celebrate"));
    EXPECT_EQ(a->GetInteger("MovementType"), 3);
    EXPECT_FALSE(a->HasController());
    EXPECT_EQ(a->LayerCount(), 0);
    EXPECT_FALSE(a->IsInTransition(0));
}

}  // namespace
}  // namespace engine
