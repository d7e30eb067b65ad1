/*
 * Runs a pool of components made from a prefab through its whole life: items are placed under a
 * parent, switched on when taken, switched off when returned, and destroyed with the pool's reset.
 * The world fixture supplies the scene, the captured log and the frame step.
 */
#include "game/core/MonoPool.h"

#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace {

struct Flyout final : engine::Component {};

class MonoPoolTest : public testing_support::WorldFixture {};

TEST_F(MonoPoolTest, ItemsSwitchOnAndOffAndAreDestroyedOnReset) {
    engine::GameObject* parent = world.CreateGameObject("Flyouts");
    engine::Prefab prefab{"Flyout", [](engine::GameObject& go) {
                              go.AddComponent<Flyout>();
                              // Any position but the origin will do: the zero checked below then
                              // proves that the pool resets it.
                              go.GetTransform().localPosition = {5, 5, 5};
                          }};
    auto pool = TarnWick::CreateMonoPool<Flyout>(prefab, parent, 2);
    engine::Handle<Flyout> item;
    ASSERT_TRUE(pool->GetNextItem(item));
    ASSERT_NE(item.Get(), nullptr);
    EXPECT_EQ(&item->GetGameObject().Parent()->GetTransform(), &parent->GetTransform());
    EXPECT_EQ(item->GetTransform().localPosition, (engine::Vector3{0, 0, 0}));
    EXPECT_TRUE(item->GetGameObject().ActiveSelf());
    EXPECT_TRUE(pool->ReturnItem(item));
    EXPECT_FALSE(item->GetGameObject().ActiveSelf());

    engine::Handle<Flyout> a, b, c;
    ASSERT_TRUE(pool->GetNextItem(a));
    ASSERT_TRUE(pool->GetNextItem(b));
    // The first item was returned and is reused for a, b is the second one made, and c would
    // exceed the limit of 2.
    EXPECT_FALSE(pool->GetNextItem(c));
    EXPECT_TRUE(logs.Sink().Contains(
        "Unable to create a new pool entry for use. The pool has reached the maximum size of 2"));
    pool->ResetPool(true);
    // The objects are gone only after a step; then the handle reads null and the parent has no
    // children.
    Step();
    EXPECT_EQ(a.Get(), nullptr);
    EXPECT_EQ(parent->ChildCount(), 0);
}

}  // namespace
