#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/core/physics/BoxCollider.h"
#include "engine/core/physics/PhysicsScene.h"
#include "engine/core/physics/ShapeQueries.h"
#include "engine/core/physics/SphereCollider.h"
#include "engine/core/physics/TriggerListener.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

// Writes "<own object> enter|exit <other object>".
struct ContactLog : Component, ITriggerListener {
    explicit ContactLog(std::vector<std::string>* events_) : events(events_) {}
    void OnTriggerEnter(Collider& other) override { Write("enter", other); }
    void OnTriggerExit(Collider& other) override { Write("exit", other); }
    void Write(const char* what, Collider& other) {
        events->push_back(GetGameObject().Name() + " " + what + " " + other.GetGameObject().Name());
    }
    std::vector<std::string>* events;
};

// A projectile that switches itself off on its first contact.
struct OneShot : Component, ITriggerListener {
    explicit OneShot(std::vector<std::string>* events_) : events(events_) {}
    void OnTriggerEnter(Collider& other) override {
        events->push_back("hit " + other.GetGameObject().Name());
        GetGameObject().SetActive(false);
    }
    std::vector<std::string>* events;
};

// On its first enter, gives its object one more listener.
struct Recruiter : Component, ITriggerListener {
    explicit Recruiter(std::vector<std::string>* events_) : events(events_) {}
    void OnTriggerEnter(Collider& other) override {
        events->push_back(GetGameObject().Name() + " recruits for " + other.GetGameObject().Name());
        if (!recruited) GetGameObject().AddComponent<ContactLog>(events);
        recruited = true;
    }
    std::vector<std::string>* events;
    bool recruited = false;
};

class TriggerContactTest : public testing_support::WorldFixture {
protected:
    GameObject* Body(const std::string& name, Vector3 at, bool trigger, bool listens = true) {
        GameObject* go = world.CreateGameObject(name);
        go->GetTransform().localPosition = at;
        go->AddComponent<SphereCollider>()->isTrigger = trigger;
        if (listens) go->AddComponent<ContactLog>(&events);
        return go;
    }
    std::vector<std::string> Take() {
        std::vector<std::string> taken;
        taken.swap(events);
        return taken;
    }
    using Lines = std::vector<std::string>;
};

TEST_F(TriggerContactTest, EnterOnceWhileOverlappingThenExitOnce) {
    GameObject* zone = Body("Zone", {0, 0, 0}, true);
    GameObject* unit = Body("Unit", {5, 0, 0}, false);
    Step();
    EXPECT_TRUE(Take().empty());

    unit->GetTransform().localPosition = {0.8f, 0, 0};
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone enter Unit", "Unit enter Zone"}));
    StepFrames(5);
    EXPECT_TRUE(Take().empty());

    unit->GetTransform().localPosition = {1.2f, 0, 0};
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone exit Unit", "Unit exit Zone"}));
    StepFrames(3);
    EXPECT_TRUE(Take().empty());
    (void)zone;
}

TEST_F(TriggerContactTest, ContactsChangeOnlyInPhysicsSteps) {
    Body("Zone", {0, 0, 0}, true);
    Body("Unit", {0.5f, 0, 0}, false);
    Time::SetTimeScale(0.0f);
    StepFrames(3);
    EXPECT_TRUE(Take().empty());
    Time::SetTimeScale(1.0f);
    Step(0.01f);  // half a step
    EXPECT_TRUE(Take().empty());
    Step(0.01f);
    EXPECT_EQ(Take().size(), 2u);
}

TEST_F(TriggerContactTest, SolidsAloneMakeNoContactsAndTwoTriggersMeetOnce) {
    Body("A", {0, 0, 0}, false);
    Body("B", {0.5f, 0, 0}, false);
    Step();
    EXPECT_TRUE(Take().empty());

    Body("T1", {0, 0, 0.5f}, true);
    Body("T2", {0, 0, 1.2f}, true);
    Step();
    EXPECT_EQ(Take(), (Lines{"A enter T1", "T1 enter A", "B enter T1", "T1 enter B", "T1 enter T2", "T2 enter T1"}));
}

TEST_F(TriggerContactTest, ExitWhenEitherSideIsSwitchedOff) {
    struct Case {
        const char* what;
        void (*switchOff)(GameObject& zone, GameObject& unit);
        void (*switchOn)(GameObject& zone, GameObject& unit);
        Lines exits;
    };
    const Case cases[] = {
        {"unit collider disabled",
         [](GameObject&, GameObject& u) { u.GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject&, GameObject& u) { u.GetComponent<Collider>()->SetEnabled(true); },
         {"Zone exit Unit", "Unit exit Zone"}},
        // The unit's own listener is inactive with its object, so only the zone hears.
        {"unit object deactivated", [](GameObject&, GameObject& u) { u.SetActive(false); },
         [](GameObject&, GameObject& u) { u.SetActive(true); }, {"Zone exit Unit"}},
        {"zone collider disabled",
         [](GameObject& z, GameObject&) { z.GetComponent<Collider>()->SetEnabled(false); },
         [](GameObject& z, GameObject&) { z.GetComponent<Collider>()->SetEnabled(true); },
         {"Zone exit Unit", "Unit exit Zone"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* zone = Body("Zone", {0, 0, 0}, true);
        GameObject* unit = Body("Unit", {0.5f, 0, 0}, false);
        Step();
        ASSERT_EQ(Take().size(), 2u);
        c.switchOff(*zone, *unit);
        EXPECT_EQ(Take(), c.exits);  // at once, not at the next step
        StepFrames(2);
        EXPECT_TRUE(Take().empty());
        c.switchOn(*zone, *unit);
        Step();
        EXPECT_EQ(Take(), (Lines{"Zone enter Unit", "Unit enter Zone"}));
        world.DestroyImmediate(zone);
        world.DestroyImmediate(unit);
        Take();
    }
}

TEST_F(TriggerContactTest, DestroyedColliderExitsOnceWhileStillReadable) {
    Body("Zone", {0, 0, 0}, true);
    GameObject* unit = Body("Unit", {0.5f, 0, 0}, false);
    Step();
    Take();
    World::Destroy(unit);
    EXPECT_TRUE(Take().empty());  // destroyed at the end of the frame
    Step();
    // The dying unit's own listener is left out; the zone reads the collider's object by name.
    EXPECT_EQ(Take(), (Lines{"Zone exit Unit"}));
    StepFrames(2);
    EXPECT_TRUE(Take().empty());
    EXPECT_EQ(PhysicsScene::Find(world)->ContactCount(), 0);
}

TEST_F(TriggerContactTest, AListenerThatSwitchesItselfOffEndsItsOtherNewContacts) {
    GameObject* projectile = world.CreateGameObject("Projectile");
    projectile->AddComponent<SphereCollider>()->isTrigger = true;
    projectile->AddComponent<OneShot>(&events);
    Body("First", {0.5f, 0, 0}, false);
    Body("Second", {-0.5f, 0, 0}, false);
    Step();
    // One hit only; the first unit hears the enter and the exit, the second hears nothing.
    EXPECT_EQ(Take(), (Lines{"hit First", "First exit Projectile"}));
    EXPECT_EQ(PhysicsScene::Find(world)->ContactCount(), 0);
}

TEST_F(TriggerContactTest, DisabledListenersHearNothingAndTheSceneGoesWithItsLastCollider) {
    GameObject* zone = Body("Zone", {0, 0, 0}, true);
    zone->GetComponent<ContactLog>()->SetEnabled(false);
    GameObject* unit = Body("Unit", {0.5f, 0, 0}, false);
    Step();
    EXPECT_EQ(Take(), (Lines{"Unit enter Zone"}));
    ASSERT_NE(PhysicsScene::Find(world), nullptr);
    World::Destroy(zone);
    World::Destroy(unit);
    Step();
    EXPECT_EQ(PhysicsScene::Find(world), nullptr);
    Body("Again", {0, 0, 0}, true);
    EXPECT_NE(PhysicsScene::Find(world), nullptr);
}

TEST_F(TriggerContactTest, ListenersAreHeardAsTheObjectsComponentsStandAtEachContact) {
    Body("Zone", {0, 0, 0}, true);
    GameObject* unit = Body("Unit", {0.5f, 0, 0}, false, false);
    auto away = [&] {
        unit->GetTransform().localPosition = {5, 0, 0};
        Step();
    };
    auto back = [&] {
        unit->GetTransform().localPosition = {0.5f, 0, 0};
        Step();
    };
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone enter Unit"}));
    away();
    EXPECT_EQ(Take(), (Lines{"Zone exit Unit"}));

    // A listener added after its first contacts is heard from the next one.
    auto* log = unit->AddComponent<ContactLog>(&events);
    back();
    EXPECT_EQ(Take(), (Lines{"Zone enter Unit", "Unit enter Zone"}));
    away();
    EXPECT_EQ(Take(), (Lines{"Zone exit Unit", "Unit exit Zone"}));

    // One destroyed is not, once it has gone at the end of its frame.
    World::Destroy(log);
    Step();
    back();
    EXPECT_EQ(Take(), (Lines{"Zone enter Unit"}));
    away();
    Take();

    // A listener that adds another in the middle of a contact: the new one hears that same contact.
    unit->AddComponent<Recruiter>(&events);
    back();
    EXPECT_EQ(Take(), (Lines{"Zone enter Unit", "Unit recruits for Zone", "Unit enter Zone"}));
    away();
    EXPECT_EQ(Take(), (Lines{"Zone exit Unit", "Unit exit Zone"}));
    back();
    EXPECT_EQ(Take(), (Lines{"Zone enter Unit", "Unit recruits for Zone", "Unit enter Zone"}));
}

TEST_F(TriggerContactTest, ContactsAcrossCellsAndWithLargeColliders) {
    Physics::SetBroadPhaseCellSize(1.0f);
    GameObject* ground = world.CreateGameObject("Ground");
    ground->AddComponent<BoxCollider>()->size = {100, 0.2f, 100};
    ground->AddComponent<ContactLog>(&events);
    // A trigger straddling four small cells, touching a unit in another.
    GameObject* zone = Body("Zone", {10.0f, 0.5f, 10.0f}, true);
    zone->GetComponent<SphereCollider>()->radius = 1.5f;
    Body("Unit", {11.9f, 0.5f, 10.0f}, false);
    Step();
    EXPECT_EQ(Take(), (Lines{"Ground enter Zone", "Zone enter Ground", "Zone enter Unit", "Unit enter Zone"}));
    Physics::SetBroadPhaseCellSize(4.0f);
    Step();
    EXPECT_TRUE(Take().empty());  // a new cell size changes nothing
}

// A step brings up to date only the colliders that may touch a trigger; these reach one without their
// root's position coming near it.
TEST_F(TriggerContactTest, CollidersThatTurnGrowOrMoveWithAParentIntoATriggerEnterAtThatStep) {
    Body("Zone", {0, 0, 0}, true, false);
    GameObject* turner = Body("Turner", {5, 0, 0}, false);
    turner->GetComponent<SphereCollider>()->center = {5, 0, 0};  // 10 from the zone until it turns
    GameObject* grower = Body("Grower", {0, 0, 4}, false);
    GameObject* parent = world.CreateGameObject("Parent");
    parent->GetTransform().localPosition = {0, 0, -20};
    GameObject* child = world.CreateGameObject("Child", parent);
    child->AddComponent<SphereCollider>();
    child->AddComponent<ContactLog>(&events);
    StepFrames(3);
    EXPECT_TRUE(Take().empty());

    turner->GetTransform().localRotation = Quaternion::Euler(0, 180, 0);
    Step();
    EXPECT_EQ(Take(), (Lines{"Turner enter Zone"}));
    grower->GetComponent<SphereCollider>()->radius = 4.0f;
    Step();
    EXPECT_EQ(Take(), (Lines{"Grower enter Zone"}));
    parent->GetTransform().localPosition = {0, 0, 0.5f};
    Step();
    EXPECT_EQ(Take(), (Lines{"Child enter Zone"}));
    grower->GetTransform().localPosition = {0, 0, 40};
    Step();
    EXPECT_EQ(Take(), (Lines{"Grower exit Zone"}));
}

// A body far from every trigger is left as it stood; taken under a parent (keeping its local place) or
// back out from under one, it is where the new parent puts it at the next step.
TEST_F(TriggerContactTest, ABodyTakenUnderAParentOrBackOutIsWhereItNowStandsAtTheNextStep) {
    Body("Zone", {0, 0, 0}, true, false);
    GameObject* body = Body("Body", {0, 0, 3}, false);
    GameObject* carrier = world.CreateGameObject("Carrier");
    carrier->GetTransform().localPosition = {0, 0, -3};  // puts the body's local (0, 0, 3) at the zone
    StepFrames(3);
    EXPECT_TRUE(Take().empty());

    body->GetTransform().SetParent(&carrier->GetTransform(), false);
    Step();
    EXPECT_EQ(Take(), (Lines{"Body enter Zone"}));
    StepFrames(2);
    EXPECT_TRUE(Take().empty());

    body->GetTransform().SetParent(nullptr, false);  // a root again, at (0, 0, 3)
    Step();
    EXPECT_EQ(Take(), (Lines{"Body exit Zone"}));
    // The same body at the zone's place, a root: it touches the zone again.
    body->GetTransform().localPosition = {0, 0, 0.5f};
    Step();
    EXPECT_EQ(Take(), (Lines{"Body enter Zone"}));
}

// A sphere near a trigger is brought up to date every step; one that only turns keeps its shape and
// moves its off-centre middle around the pivot, step by step.
TEST_F(TriggerContactTest, AnOffCentreSphereThatOnlyTurnsNearATriggerEntersAndExitsAtThatStep) {
    Body("Zone", {0, 0, 0}, true, false)->GetComponent<SphereCollider>()->radius = 3.0f;
    GameObject* turner = Body("Turner", {4, 0, 0}, false);
    turner->GetComponent<SphereCollider>()->center = {2, 0, 0};  // its middle at (6, 0, 0)
    StepFrames(2);
    EXPECT_TRUE(Take().empty());

    turner->GetTransform().localRotation = Quaternion::Euler(0, 180, 0);  // the middle at (2, 0, 0)
    Step();
    EXPECT_EQ(Take(), (Lines{"Turner enter Zone"}));
    turner->GetTransform().localRotation = Quaternion::Euler(0, 90, 0);  // the middle at (4, 0, -2)
    Step();
    EXPECT_EQ(Take(), (Lines{"Turner exit Zone"}));
    const Vector3 middle = turner->GetComponent<SphereCollider>()->WorldShape().center;
    EXPECT_NEAR(middle.x, 4.0f, 1e-4f);
    EXPECT_NEAR(middle.z, -2.0f, 1e-4f);
    const std::vector<Collider*> found = Physics::OverlapSphere(middle, 0.1f);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->GetGameObject().Name(), "Turner");
    EXPECT_TRUE(Physics::OverlapSphere({6, 0, 0}, 0.1f).empty());
}

// Close enough to a trigger that any turn could bring it in, but turned away where it stands.
TEST_F(TriggerContactTest, AnOffCentreSphereBesideATriggerIsSeenAsOfTheLastStepAndEntersWhenItTurnsIn) {
    Body("Zone", {0, 0, 0}, true)->GetComponent<SphereCollider>()->radius = 3.0f;
    GameObject* turner = Body("Turner", {4, 0, 0}, false);
    turner->GetComponent<SphereCollider>()->center = {2, 0, 0};
    turner->GetTransform().localRotation = Quaternion::Euler(0, 90, 0);  // the middle at (4, 0, -2)
    Step();
    turner->GetTransform().localRotation = Quaternion::Euler(0, 0, 0);  // after the step: at (6, 0, 0)
    Physics::SetAutoSyncTransforms(false);
    EXPECT_EQ(Physics::OverlapSphere({4, 0, -2}, 0.1f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({6, 0, 0}, 0.1f).empty());
    Physics::SetAutoSyncTransforms(true);
    EXPECT_EQ(Physics::OverlapSphere({6, 0, 0}, 0.1f).size(), 1u);
    Step();
    EXPECT_TRUE(Take().empty());

    turner->GetTransform().localRotation = Quaternion::Euler(0, 180, 0);  // the middle at (2, 0, 0)
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone enter Turner", "Turner enter Zone"}));
}

TEST_F(TriggerContactTest, QueriesWithoutAutoSyncSeeCollidersFarFromTriggersAsOfTheLastStep) {
    Body("Zone", {100, 0, 0}, true, false);
    GameObject* solid = Body("Solid", {0, 0, 0}, false, false);
    Step();
    solid->GetTransform().localPosition = {5, 0, 0};
    Step();
    solid->GetTransform().localPosition = {9, 0, 0};  // after the step

    Physics::SetAutoSyncTransforms(false);
    EXPECT_EQ(Physics::OverlapSphere({5, 0, 0}, 1.0f).size(), 1u);
    EXPECT_TRUE(Physics::OverlapSphere({9, 0, 0}, 1.0f).empty());
    EXPECT_TRUE(Physics::Raycast(Ray{{5, 10, 0}, {0, -1, 0}}, 20.0f));
    EXPECT_FALSE(Physics::Raycast(Ray{{9, 10, 0}, {0, -1, 0}}, 20.0f));
    Physics::SetAutoSyncTransforms(true);
    EXPECT_TRUE(Physics::OverlapSphere({5, 0, 0}, 1.0f).empty());
    EXPECT_EQ(Physics::OverlapSphere({9, 0, 0}, 1.0f).size(), 1u);
}

// Many triggers among many colliders (the step looks them up through a grid of the trigger boxes),
// moving, turning and one switching between trigger and solid: every step's enters and exits are
// those of testing every pair where it stands.
// Without auto-sync every step brings every collider up to date, and each of them finds its contacts.
TEST_F(TriggerContactTest, StepsWithoutAutoSyncFindTheContactsOfEveryCollider) {
    Physics::SetAutoSyncTransforms(false);
    Body("Zone", {0, 0, 0}, true);
    GameObject* solid = Body("Solid", {5, 0, 0}, false);
    Step();
    EXPECT_TRUE(Take().empty());
    solid->GetTransform().localPosition = {0.5f, 0, 0};
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone enter Solid", "Solid enter Zone"}));
    solid->GetTransform().localPosition = {5, 0, 0};
    Step();
    EXPECT_EQ(Take(), (Lines{"Zone exit Solid", "Solid exit Zone"}));
    Physics::SetAutoSyncTransforms(true);
}

TEST_F(TriggerContactTest, ACrowdOfTriggersAndCollidersHearsWhatTestingEveryPairGives) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> place(-14.0f, 14.0f);
    std::uniform_real_distribution<float> nudge(-0.6f, 0.6f);
    std::vector<GameObject*> objects;
    for (int i = 0; i < 120; ++i) {  // 40 triggers, and 41 (a part-filled last group of four boxes) for a while
        const bool trigger = i % 3 == 0;
        GameObject* go = Body((trigger ? "T" : "C") + std::to_string(i), {place(random), 0.0f, place(random)}, trigger);
        auto* sphere = go->GetComponent<SphereCollider>();
        sphere->radius = trigger ? 0.4f : 0.6f;
        sphere->center = {0.0f, sphere->radius, 0.2f};  // off centre, so that turning moves it
        objects.push_back(go);
    }
    auto overlapping = [&] {
        std::set<std::pair<std::string, std::string>> pairs;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            for (std::size_t j = i + 1; j < objects.size(); ++j) {
                auto* a = objects[i]->GetComponent<SphereCollider>();
                auto* b = objects[j]->GetComponent<SphereCollider>();
                if (!a->isTrigger && !b->isTrigger) continue;
                Collider* first = a->isTrigger ? static_cast<Collider*>(a) : b;
                Collider* second = first == a ? static_cast<Collider*>(b) : a;
                if (!first->GetBounds().Intersects(second->GetBounds())) continue;
                if (!detail::ShapesOverlap(first->WorldShape(), second->WorldShape())) continue;
                pairs.insert({objects[i]->Name(), objects[j]->Name()});
            }
        }
        return pairs;
    };
    std::set<std::pair<std::string, std::string>> before;
    int contacts = 0;
    for (int step = 0; step < 60; ++step) {
        for (GameObject* go : objects) {
            Transform& t = go->GetTransform();
            t.localPosition = t.localPosition + Vector3{nudge(random), 0.0f, nudge(random)};
            t.localRotation = Quaternion::Euler({0.0f, nudge(random) * 90.0f, 0.0f}) * t.localRotation;
        }
        if (step == 20) objects[1]->GetComponent<SphereCollider>()->isTrigger = true;
        if (step == 40) objects[1]->GetComponent<SphereCollider>()->isTrigger = false;
        const auto now = overlapping();
        Lines expected;
        for (const auto& [a, b] : before) {
            if (now.count({a, b}) == 0) {
                expected.push_back(a + " exit " + b);
                expected.push_back(b + " exit " + a);
            }
        }
        for (const auto& [a, b] : now) {
            if (before.count({a, b}) == 0) {
                expected.push_back(a + " enter " + b);
                expected.push_back(b + " enter " + a);
            }
        }
        Step();
        Lines heard = Take();
        std::sort(heard.begin(), heard.end());
        std::sort(expected.begin(), expected.end());
        ASSERT_EQ(heard, expected) << "at step " << step;
        contacts += static_cast<int>(now.size());
        before = now;
    }
    EXPECT_GT(contacts, 200);  // a crowd, not a few chance meetings
}

}  // namespace
}  // namespace engine
