#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

struct Noted : Component {
    std::vector<std::string>* events = nullptr;
    std::string id;
    Noted(std::vector<std::string>* e, std::string i) : events(e), id(std::move(i)) {}
    void Awake() override { events->push_back(id + ":Awake"); }
    void OnEnable() override { events->push_back(id + ":OnEnable"); }
    void OnDisable() override { events->push_back(id + ":OnDisable"); }
};

// On waking, adds a component to its object and switches another one off.
struct Rearranging final : Noted {
    Component* switchOff = nullptr;
    using Noted::Noted;
    void Awake() override {
        Noted::Awake();
        GetGameObject().AddComponent<Noted>(events, "added");
        if (switchOff != nullptr) switchOff->SetEnabled(false);
    }
};

// On waking, builds another prefab, which wakes at once (no build is running around it).
struct Spawning final : Noted {
    const Prefab* inner = nullptr;
    using Noted::Noted;
    void Awake() override {
        Noted::Awake();
        GetGameObject().GetWorld().Instantiate(*inner);
    }
};

using WorldWakeTest = testing_support::WorldFixture;

// A build that adds components to an object before and after its children, and switches a child off and on,
// wakes every component once, in the object's order and then its children's.
TEST_F(WorldWakeTest, ABuildWakesEachComponentOnceInHierarchyOrder) {
    Prefab prefab{"Squad", [&](GameObject& root) {
                      root.AddComponent<Noted>(&events, "a");
                      Component* b = root.AddComponent<Noted>(&events, "b");
                      GameObject* child = root.GetWorld().CreateGameObject("Child", &root);
                      child->AddComponent<Noted>(&events, "c");
                      child->SetActive(false);
                      child->SetActive(true);
                      child->AddComponent<Noted>(&events, "c2");
                      root.AddComponent<Rearranging>(&events, "d")->switchOff = b;
                      root.AddComponent<Noted>(&events, "e");
                      GameObject* hidden = root.GetWorld().CreateGameObject("Hidden", &root);
                      hidden->AddComponent<Noted>(&events, "h");
                      hidden->SetActive(false);
                      events.push_back("built");
                  }};
    GameObject* copy = world.Instantiate(prefab);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"built", "a:Awake", "a:OnEnable", "b:Awake", "b:OnEnable", "d:Awake",
                                                "added:Awake", "added:OnEnable", "b:OnDisable", "d:OnEnable", "e:Awake",
                                                "e:OnEnable", "c:Awake", "c:OnEnable", "c2:Awake", "c2:OnEnable"}));
    events.clear();
    copy->Child(1).SetActive(true);
    EXPECT_EQ(events, (std::vector<std::string>{"h:Awake", "h:OnEnable"}));
}

// A build made while another one wakes wakes in the middle of it, and builds after it wake as the first did:
// every object once, in build order, none left for later.
TEST_F(WorldWakeTest, ABuildMadeWhileAnotherWakesWakesAtOnceAndLaterBuildsWakeAsBefore) {
    const Prefab inner{"Inner", [&](GameObject& root) {
                           root.AddComponent<Noted>(&events, "i1");
                           root.GetWorld().CreateGameObject("InnerChild", &root)->AddComponent<Noted>(&events, "i2");
                           events.push_back("inner built");
                       }};
    const Prefab outer{"Outer", [&](GameObject& root) {
                           root.AddComponent<Noted>(&events, "a");
                           root.AddComponent<Spawning>(&events, "s")->inner = &inner;
                           root.GetWorld().CreateGameObject("Child", &root)->AddComponent<Noted>(&events, "c");
                           root.GetWorld().CreateGameObject("Loose")->AddComponent<Noted>(&events, "l");
                           events.push_back("built");
                       }};
    ASSERT_NE(world.Instantiate(outer), nullptr);
    EXPECT_EQ(events, (std::vector<std::string>{"built", "a:Awake", "a:OnEnable", "s:Awake", "inner built", "i1:Awake",
                                                "i1:OnEnable", "i2:Awake", "i2:OnEnable", "s:OnEnable", "c:Awake",
                                                "c:OnEnable", "l:Awake", "l:OnEnable"}));
    for (const char* id : {"x", "y"}) {
        events.clear();
        const Prefab plain{id, [&, id](GameObject& root) {
                               root.AddComponent<Noted>(&events, id);
                               root.GetWorld().CreateGameObject("Child", &root)->AddComponent<Noted>(&events, "k");
                           }};
        ASSERT_NE(world.Instantiate(plain), nullptr);
        EXPECT_EQ(events, (std::vector<std::string>{std::string(id) + ":Awake", std::string(id) + ":OnEnable",
                                                    "k:Awake", "k:OnEnable"}));
    }
}

}  // namespace
}  // namespace engine
