#include "engine/core/World.h"

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

struct Recorder : Component {
    std::vector<std::string>* events = nullptr;
    std::string id;
    Recorder(std::vector<std::string>* e, std::string i) : events(e), id(std::move(i)) {}
    void Awake() override { events->push_back(id + ":Awake"); }
    void OnEnable() override { events->push_back(id + ":OnEnable"); }
    void Start() override { events->push_back(id + ":Start"); }
    void FixedUpdate() override { events->push_back(id + ":FixedUpdate"); }
    void Update() override { events->push_back(id + ":Update"); }
    void LateUpdate() override { events->push_back(id + ":LateUpdate"); }
    void OnDisable() override { events->push_back(id + ":OnDisable"); }
    void OnDestroy() override { events->push_back(id + ":OnDestroy"); }
};

// Components that override only some of the per-frame callbacks, one of them through its base.
struct LateRecorder : Component {
    std::vector<std::string>* events = nullptr;
    std::string id;
    LateRecorder(std::vector<std::string>* e, std::string i) : events(e), id(std::move(i)) {}
    void LateUpdate() override { events->push_back(id + ":LateUpdate"); }
};
struct FixedAndLateRecorder final : LateRecorder {
    using LateRecorder::LateRecorder;
    void FixedUpdate() override { events->push_back(id + ":FixedUpdate"); }
};
struct EndOfFrameRecorder final : Component {
    std::vector<std::string>* events = nullptr;
    explicit EndOfFrameRecorder(std::vector<std::string>* e) : events(e) {}
    void OnEndOfFrame() override { events->push_back("end:OnEndOfFrame"); }
};

using WorldTest = testing_support::WorldFixture;

TEST(WorldCurrentTest, IsTheNewestLiveWorldWhateverOrderWorldsEndIn) {
    World* outer = World::Current();
    auto first = std::make_unique<World>();
    auto second = std::make_unique<World>();
    EXPECT_EQ(World::Current(), second.get());
    first.reset();  // the older one ends first
    EXPECT_EQ(World::Current(), second.get());
    auto third = std::make_unique<World>();
    second.reset();
    EXPECT_EQ(World::Current(), third.get());
    third.reset();
    EXPECT_EQ(World::Current(), outer);  // never a world that has ended
    {
        World a;
        World b;
    }
    EXPECT_EQ(World::Current(), outer);
}

TEST_F(WorldTest, LifecycleRunsInFrameOrder) {
    GameObject* go = world.CreateGameObject("A");
    go->AddComponent<Recorder>(&events, "a");
    EXPECT_EQ(events, (std::vector<std::string>{"a:Awake", "a:OnEnable"}));
    events.clear();
    Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"a:Start", "a:FixedUpdate", "a:Update", "a:LateUpdate"}));
    events.clear();
    World::Destroy(go);
    EXPECT_TRUE(events.empty());
    Handle<GameObject> handle(go);
    EXPECT_NE(handle.Get(), nullptr);
    Step(0.02f);
    EXPECT_EQ(events.back(), "a:OnDestroy");
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_TRUE(handle.WasDestroyed());
}

TEST_F(WorldTest, HandleRefersOnlyToTheLiveObjectItWasMadeFrom) {
    GameObject* a = world.CreateGameObject("A");
    GameObject* b = world.CreateGameObject("B");
    const Handle<GameObject> handle(a);
    EXPECT_TRUE(handle.Refers(a));
    EXPECT_FALSE(handle.Refers(b));
    EXPECT_FALSE(handle.Refers(nullptr));
    EXPECT_FALSE(Handle<GameObject>().Refers(nullptr));
    World::Destroy(a);
    Step(0.02f);
    EXPECT_FALSE(handle.Refers(a));  // the address may be taken again by a new object
}

TEST_F(WorldTest, EachFrameCallbackReachesTheComponentsWhoseTypeOverridesIt) {
    GameObject* go = world.CreateGameObject("A");
    go->AddComponent<FixedAndLateRecorder>(&events, "b");
    go->AddComponent<EndOfFrameRecorder>(&events);
    go->AddComponent<LateRecorder>(&events, "a");
    Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"b:FixedUpdate", "b:LateUpdate", "a:LateUpdate", "end:OnEndOfFrame"}));
}

// Plain-function hooks and std::function hooks of one phase run in the order they were added; a hook
// removed by an earlier one in the same pass does not run.
TEST_F(WorldTest, HooksOfBothKindsRunInOrderAndStopOnRemoval) {
    struct Plain {
        std::vector<std::string>* events;
        std::string id;
        static void Run(void* self) {
            auto& p = *static_cast<Plain*>(self);
            p.events->push_back(p.id);
        }
    };
    Plain first{&events, "plain1"};
    Plain second{&events, "plain2"};
    Plain late{&events, "late"};
    world.AddHook(FramePhase::Update, &Plain::Run, &first);
    HookId secondId;
    world.AddHook(FramePhase::Update, [&] {
        events.push_back("function");
        world.RemoveHook(secondId);
    });
    secondId = world.AddHook(FramePhase::Update, &Plain::Run, &second);
    world.AddHook(FramePhase::LateUpdate, &Plain::Run, &late);
    Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"plain1", "function", "late"}));
    events.clear();
    Step(0.02f);
    EXPECT_EQ(events, (std::vector<std::string>{"plain1", "function", "late"}));
}

// A hook that falls asleep from its own call is passed over until its wake pass, and wakes earlier when
// the frame's delta changes, its watched word changes bits or its owner wakes it; the passes that have
// reached it count a running pass once the pass is past it.
TEST_F(WorldTest, ASleepingHookIsPassedOverUntilItsPassItsDeltaItsWatchOrAWake) {
    struct Sleeper {
        World* world = nullptr;
        HookId id;
        std::uint64_t sleepFor = 0;  // passes to sleep after each call
        std::uint64_t watched = 0;
        std::vector<std::uint64_t> calls;  // the pass of each call
        static void Run(void* self) {
            auto& s = *static_cast<Sleeper*>(self);
            const std::uint64_t pass = s.world->HookPasses(FramePhase::Update);
            s.calls.push_back(pass);
            EXPECT_EQ(s.world->HookPassesReached(FramePhase::Update, s.id), pass - 1);  // not while it runs
            if (s.sleepFor != 0) {
                EXPECT_TRUE(s.world->SleepRunningHook(s.id, pass + s.sleepFor + 1, &s.watched));
            }
        }
    };
    Sleeper sleeper;
    sleeper.world = &world;
    std::vector<std::uint64_t> reachedBefore;
    std::vector<std::uint64_t> reachedAfter;
    world.AddHook(FramePhase::Update, [&] { reachedBefore.push_back(world.HookPassesReached(FramePhase::Update, sleeper.id)); });
    sleeper.id = world.AddHook(FramePhase::Update, &Sleeper::Run, &sleeper);
    world.AddHook(FramePhase::Update, [&] { reachedAfter.push_back(world.HookPassesReached(FramePhase::Update, sleeper.id)); });
    // Not from another hook's call.
    EXPECT_FALSE(world.SleepRunningHook(sleeper.id, 100, &sleeper.watched));

    sleeper.sleepFor = 3;
    StepFrames(9, 0.02f);  // called in passes 1, 5 and 9
    EXPECT_EQ(sleeper.calls, (std::vector<std::uint64_t>{1, 5, 9}));
    EXPECT_EQ(reachedBefore, (std::vector<std::uint64_t>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(reachedAfter, (std::vector<std::uint64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(world.HookPassesReached(FramePhase::Update, sleeper.id), 9u);

    sleeper.calls.clear();
    Step(0.02f);   // 10: asleep
    Step(0.03f);   // 11: another delta wakes it
    Step(0.03f);   // 12: asleep again
    sleeper.watched = 1;
    Step(0.03f);   // 13: its word changed
    world.WakeHook(sleeper.id);
    sleeper.sleepFor = 0;
    Step(0.03f);   // 14: woken
    StepFrames(2, 0.03f);  // 15, 16: no sleep asked for
    EXPECT_EQ(sleeper.calls, (std::vector<std::uint64_t>{11, 13, 14, 15, 16}));

    // Removed while asleep, it stays removed when woken or its word changes; a hook that removed itself
    // cannot fall asleep.
    sleeper.sleepFor = 3;
    Step(0.03f);  // 17: called, then asleep
    world.RemoveHook(sleeper.id);
    world.WakeHook(sleeper.id);
    sleeper.watched = 2;
    HookId selfId;
    int selfCalls = 0;
    bool slept = true;
    selfId = world.AddHook(FramePhase::Update, [&] {
        ++selfCalls;
        world.RemoveHook(selfId);
        slept = world.SleepRunningHook(selfId, world.HookPasses(FramePhase::Update) + 3, &sleeper.watched);
    });
    StepFrames(6, 0.03f);
    EXPECT_EQ(sleeper.calls, (std::vector<std::uint64_t>{11, 13, 14, 15, 16, 17}));
    EXPECT_EQ(selfCalls, 1);
    EXPECT_FALSE(slept);
    EXPECT_EQ(reachedAfter.size(), 23u);  // the hooks after them still run every pass
}

TEST_F(WorldTest, InactiveObjectWakesWhenActivated) {
    GameObject* parent = world.CreateGameObject("P");
    parent->SetActive(false);
    GameObject* child = world.CreateGameObject("C", parent);
    auto* rec = child->AddComponent<Recorder>(&events, "c");
    EXPECT_TRUE(events.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(true), rec);
    parent->SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"c:Awake", "c:OnEnable"}));
    parent->SetActive(false);
    EXPECT_EQ(events.back(), "c:OnDisable");
}

TEST_F(WorldTest, PhysicsStepsFollowGameTimeAndAreCapped) {
    world.CreateGameObject("A")->AddComponent<Recorder>(&events, "a");
    auto fixedCount = [&] { return std::count(events.begin(), events.end(), "a:FixedUpdate"); };
    Step(0.05f);  // two steps of 0.02, 0.01 left over
    EXPECT_EQ(fixedCount(), 2);
    Step(0.01f);  // the leftover completes a third
    EXPECT_EQ(fixedCount(), 3);
    events.clear();
    Step(10.0f);  // the frame's game time is capped to a third of a second
    EXPECT_EQ(fixedCount(), 16);  // 0.333 s of game time
    events.clear();
    Time::SetTimeScale(0.0f);
    Step(0.1f);
    EXPECT_EQ(fixedCount(), 0);
}

TEST_F(WorldTest, ScenesReplaceAndPersistentObjectsSurvive) {
    world.RegisterScene({"Boot", 0, [&](World& w, Scene&) {
                             w.CreateGameObject("BootObj")->AddComponent<Recorder>(&events, "boot");
                         }});
    world.RegisterScene({"Game", 1, [&](World& w, Scene&) {
                             w.CreateGameObject("GameObj")->AddComponent<Recorder>(&events, "game");
                         }});
    world.LoadScene("Boot");
    Step();
    ASSERT_EQ(world.ActiveScene()->Name(), "Boot");
    GameObject* keeper = world.CreateGameObject("Keeper");
    world.DontDestroyOnLoad(keeper);

    auto op = world.LoadSceneAsync(1);
    ASSERT_NE(op, nullptr);
    op->SetAllowSceneActivation(false);
    StepFrames(5);
    EXPECT_FLOAT_EQ(op->Progress(), 0.9f);
    EXPECT_FALSE(op->IsDone());
    EXPECT_EQ(world.ActiveScene()->Name(), "Boot");
    events.clear();
    op->SetAllowSceneActivation(true);
    Step();
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(world.ActiveScene()->Name(), "Game");
    EXPECT_EQ(events[0], "boot:OnDisable");
    EXPECT_EQ(events[1], "boot:OnDestroy");
    EXPECT_EQ(events[2], "game:Awake");
    EXPECT_NE(world.Find("Keeper"), nullptr);
    EXPECT_EQ(world.Find("BootObj"), nullptr);
}

TEST_F(WorldTest, FindsByTagAmongActiveObjects) {
    GameObject* a = world.CreateGameObject("A");
    a->SetTag("UICamera");
    GameObject* b = world.CreateGameObject("B");
    b->SetTag("UICamera");
    b->SetActive(false);
    EXPECT_EQ(world.FindWithTag("UICamera"), a);
    EXPECT_EQ(world.FindGameObjectsWithTag("UICamera").size(), 1u);
}

TEST_F(WorldTest, InstantiateBuildsThenWakes) {
    Prefab prefab{"Unit", [&](GameObject& go) {
                      go.AddComponent<Recorder>(&events, "root");
                      GameObject* child = go.GetWorld().CreateGameObject("Mesh", &go);
                      child->AddComponent<Recorder>(&events, "child");
                      events.push_back("built");
                  }};
    GameObject* copy = world.Instantiate(prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"built", "root:Awake", "root:OnEnable", "child:Awake",
                                                "child:OnEnable"}));
    EXPECT_EQ(copy->GetComponentInChildren<Recorder>()->id, "root");
    EXPECT_EQ(copy->GetComponentsInChildren<Recorder>().size(), 2u);
}

// A pass over the components waiting to start goes up the start queue (wake order) once. A Start that
// makes waiting components ready starts, in the same pass, those woken after it and those it wakes; the
// ones woken before it start in the next pass, which is the second of the frame, after the physics
// steps. A component found not ready stays waiting until it is.
TEST_F(WorldTest, AStartThatReadiesOthersStartsThoseBehindItInItsPassAndThoseAheadInTheNext) {
    struct Starter final : Component {
        std::vector<std::string>* events = nullptr;
        std::vector<GameObject*> objects;
        Recorder* switchedOn = nullptr;
        explicit Starter(std::vector<std::string>* e) : events(e) {}
        void Start() override {
            events->push_back("s:Start");
            for (GameObject* go : objects) go->SetActive(true);
            switchedOn->SetEnabled(true);
            GetWorld().CreateGameObject("N")->AddComponent<Recorder>(events, "n");
        }
    };
    GameObject* ahead = world.CreateGameObject("E");
    ahead->AddComponent<Recorder>(&events, "e");
    ahead->SetActive(false);
    auto* off = world.CreateGameObject("D")->AddComponent<Recorder>(&events, "d");
    off->SetEnabled(false);
    auto* starter = world.CreateGameObject("S")->AddComponent<Starter>(&events);
    GameObject* behind = world.CreateGameObject("L");
    behind->AddComponent<Recorder>(&events, "l");
    behind->SetActive(false);
    GameObject* stillOff = world.CreateGameObject("O");
    stillOff->AddComponent<Recorder>(&events, "o");
    stillOff->SetActive(false);
    starter->objects = {behind, ahead};
    starter->switchedOn = off;
    events.clear();
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "s:Start", "l:OnEnable", "e:OnEnable", "d:OnEnable", "n:Awake", "n:OnEnable",
                          "l:Start", "n:Start", "l:FixedUpdate", "n:FixedUpdate", "e:Start", "d:Start",
                          "e:Update", "d:Update", "l:Update", "n:Update", "e:LateUpdate", "d:LateUpdate",
                          "l:LateUpdate", "n:LateUpdate"}));
    events.clear();
    stillOff->SetActive(true);
    Step();
    EXPECT_EQ(events, (std::vector<std::string>{"o:OnEnable", "o:Start", "e:FixedUpdate", "d:FixedUpdate",
                                                "l:FixedUpdate", "o:FixedUpdate", "n:FixedUpdate", "e:Update",
                                                "d:Update", "l:Update", "o:Update", "n:Update", "e:LateUpdate",
                                                "d:LateUpdate", "l:LateUpdate", "o:LateUpdate", "n:LateUpdate"}));
}

// Components that stopped running (switched off, or on an inactive object) and are switched on again
// during a pass: those behind the component doing it run from the next pass, those ahead of it in the
// same pass; one switched off or destroyed ahead of it is not called.
TEST_F(WorldTest, ComponentsThatRunAgainDuringAPassJoinItAheadOfTheCallerAndTheNextBehindIt) {
    struct Switcher final : Component {
        std::vector<std::string>* events = nullptr;
        std::vector<Component*> switchOn;
        std::vector<GameObject*> activate;
        Component* switchOff = nullptr;
        GameObject* destroy = nullptr;
        bool armed = false;
        explicit Switcher(std::vector<std::string>* e) : events(e) {}
        void Update() override {
            events->push_back("t:Update");
            if (!armed) return;
            armed = false;
            for (Component* c : switchOn) c->SetEnabled(true);
            for (GameObject* go : activate) go->SetActive(true);
            switchOff->SetEnabled(false);
            GetWorld().DestroyImmediate(destroy);
        }
        void LateUpdate() override { events->push_back("t:LateUpdate"); }
    };
    auto* p = world.CreateGameObject("P")->AddComponent<Recorder>(&events, "p");
    GameObject* q = world.CreateGameObject("Q");
    q->AddComponent<Recorder>(&events, "q");
    auto* t = world.CreateGameObject("T")->AddComponent<Switcher>(&events);
    auto* r = world.CreateGameObject("R")->AddComponent<Recorder>(&events, "r");
    GameObject* s = world.CreateGameObject("S");
    s->AddComponent<Recorder>(&events, "s");
    auto* u = world.CreateGameObject("U")->AddComponent<Recorder>(&events, "u");
    GameObject* v = world.CreateGameObject("V");
    v->AddComponent<Recorder>(&events, "v");
    Step();  // all started
    p->SetEnabled(false);
    q->SetActive(false);
    r->SetEnabled(false);
    s->SetActive(false);
    Step();  // the four are found not running
    t->switchOn = {r, p};
    t->activate = {s, q};
    t->switchOff = u;
    t->destroy = v;
    t->armed = true;
    const auto updates = [&] {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e.ends_with(":Update") || e.ends_with(":LateUpdate")) out.push_back(e);
        }
        events.clear();
        return out;
    };
    events.clear();
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"t:Update", "r:Update", "s:Update", "p:LateUpdate", "q:LateUpdate",
                                                   "t:LateUpdate", "r:LateUpdate", "s:LateUpdate"}));
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"p:Update", "q:Update", "t:Update", "r:Update", "s:Update",
                                                   "p:LateUpdate", "q:LateUpdate", "t:LateUpdate", "r:LateUpdate",
                                                   "s:LateUpdate"}));
    // Switched off and on again within one frame, behind the pass and ahead of it.
    t->switchOn = {u, p};
    t->activate = {};
    t->switchOff = p;
    t->destroy = nullptr;
    p->SetEnabled(false);
    Step();
    t->armed = true;
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"q:Update", "t:Update", "r:Update", "s:Update", "q:LateUpdate",
                                                   "t:LateUpdate", "r:LateUpdate", "s:LateUpdate",
                                                   "q:Update", "t:Update", "r:Update", "s:Update", "u:Update",
                                                   "q:LateUpdate", "t:LateUpdate", "r:LateUpdate", "s:LateUpdate",
                                                   "u:LateUpdate"}));
}

// After frames in which nothing stopped running, a pass takes its components without looking at each:
// every way of stopping, between frames and during a pass, must still keep the stopped one from its call.
TEST_F(WorldTest, AfterSteadyFramesEveryWayOfStoppingStillKeepsAComponentFromItsUpdate) {
    struct Stopper final : Component {
        std::vector<std::string>* events = nullptr;
        std::function<void()> action;
        explicit Stopper(std::vector<std::string>* e) : events(e) {}
        void Update() override {
            events->push_back("t:Update");
            if (action) std::exchange(action, nullptr)();
        }
    };
    GameObject* inactiveParent = world.CreateGameObject("Off");
    inactiveParent->SetActive(false);
    GameObject* parent = world.CreateGameObject("Parent");
    std::vector<Recorder*> r;
    const auto add = [&](const std::string& id, GameObject* under = nullptr) {
        r.push_back(world.CreateGameObject(id, under)->AddComponent<Recorder>(&events, id));
    };
    add("a");
    add("b");
    add("c");
    add("d");
    auto* t = world.CreateGameObject("T")->AddComponent<Stopper>(&events);
    add("e");
    add("f");
    add("g", parent);
    add("h");
    const auto updates = [&] {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e.ends_with(":Update")) out.push_back(e.substr(0, e.find(':')));
        }
        events.clear();
        return out;
    };
    const auto steady = [&] {
        Step();
        Step();
        Step();
        events.clear();
    };
    steady();
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "b", "c", "d", "t", "e", "f", "g", "h"}));

    // Between frames: switched off, its object made inactive while another is being built, moved under an
    // inactive parent, its parent made inactive.
    r[1]->SetEnabled(false);
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "c", "d", "t", "e", "f", "g", "h"}));
    steady();
    Prefab prefab{"Built", [&](GameObject&) { r[2]->GetGameObject().SetActive(false); }};
    world.Instantiate(prefab);
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "d", "t", "e", "f", "g", "h"}));
    steady();
    r[3]->GetTransform().SetParent(&inactiveParent->GetTransform());
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "t", "e", "f", "g", "h"}));
    steady();
    parent->SetActive(false);
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "t", "e", "f", "h"}));
    steady();

    // During a pass, ahead of the caller: switched off, destroyed at once, made inactive.
    t->action = [&] { r[4]->SetEnabled(false); };
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "t", "f", "h"}));
    steady();
    t->action = [&] { world.DestroyImmediate(&r[5]->GetGameObject()); };
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "t", "h"}));
    steady();
    t->action = [&] { r.back()->GetGameObject().SetActive(false); };
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "t"}));
    steady();
    // Destroyed at the end of the frame: it still runs in that frame, then no more.
    t->action = [&] { World::Destroy(&r[0]->GetGameObject()); };
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"a", "t"}));
    Step();
    EXPECT_EQ(updates(), (std::vector<std::string>{"t"}));
}

TEST_F(WorldTest, ComponentsBackOnRunInTheirPlacesHoweverManyComeBackAtOnce) {
    std::vector<Recorder*> all;
    for (int i = 0; i < 14; ++i) {
        const std::string id = i < 10 ? "r0" + std::to_string(i) : "r" + std::to_string(i);
        all.push_back(world.CreateGameObject(id)->AddComponent<Recorder>(&events, id));
    }
    Step();
    const auto updated = [&] {
        std::vector<std::string> out;
        for (const std::string& e : events) {
            if (e.ends_with(":Update")) out.push_back(e.substr(0, e.size() - 7));
        }
        events.clear();
        return out;
    };
    // What runs, in the order the components were made.
    const auto running = [&] {
        std::vector<std::string> out;
        for (Recorder* r : all) {
            if (r->IsActiveAndEnabled()) out.push_back(r->id);
        }
        return out;
    };
    for (int i = 1; i < 13; ++i) all[static_cast<std::size_t>(i)]->SetEnabled(false);
    Step();
    events.clear();
    // A few back at once (some twice, one from its object), then many (more than a few, among the few).
    for (int i : {7, 3, 3, 11}) all[static_cast<std::size_t>(i)]->SetEnabled(true);
    all[5]->GetGameObject().SetActive(false);
    all[5]->SetEnabled(true);
    all[5]->GetGameObject().SetActive(true);
    Step();
    EXPECT_EQ(updated(), running());
    EXPECT_EQ(running().size(), 6u);
    for (int i = 1; i < 13; ++i) all[static_cast<std::size_t>(i)]->SetEnabled(true);
    all[9]->SetEnabled(false);
    all[9]->SetEnabled(true);
    Step();
    EXPECT_EQ(updated(), running());
    EXPECT_EQ(running().size(), 14u);
    Step();
    EXPECT_EQ(updated(), running());
}

TEST_F(WorldTest, TouchPhasesAdvanceFrameByFrame) {
    InputSystem& input = world.Input();
    input.InjectTouchBegan(3, {10, 20});
    Step();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 3);
    Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Stationary);
    input.InjectTouchMoved(3, {15, 20});
    Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vector2{5, 0}));
    input.InjectTouchEnded(3, {15, 20});
    Step();
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Ended);
    Step();
    EXPECT_EQ(input.TouchCount(), 0);
    input.InjectKey(KeyCode::Back, true);
    Step();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Back));
    Step();
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Back));
    EXPECT_TRUE(input.GetKey(KeyCode::Back));
}

}  // namespace
}  // namespace engine
