/*
 * Drives the reactive helpers against a live fixture world: values pushed into a Subject pass
 * through an operator, and the subscriber's captured variables are checked afterwards. Object
 * removal is observed through handles, which read as null once the object is gone, so those tests
 * step the world between the destroy request and the check. Frame ticks are counted by stepping
 * the fixture with a subscription held and then disposed.
 */
#include "game/core/RxSceneObservableExtensions.h"

#include <gtest/gtest.h>

#include "engine/core/reactive/EveryUpdate.h"
#include "engine/core/reactive/Subject.h"
#include "tests/support/WorldFixture.h"

namespace {

struct Marker final : engine::Component {};

class RxSceneExtensionsTest : public testing_support::WorldFixture {};

TEST_F(RxSceneExtensionsTest, MapsBetweenObjectsAndComponents) {
    engine::GameObject* parent = world.CreateGameObject("P");
    engine::GameObject* child = world.CreateGameObject("C", parent);
    auto* marker = child->AddComponent<Marker>();
    engine::rx::Subject<engine::Handle<engine::GameObject>> objects;
    std::vector<Marker*> own, below;
    auto a = RxSceneObservableExtensions::SelectComponent<Marker>(objects.AsObservable()).Subscribe(
        [&](const engine::Handle<Marker>& m) { own.push_back(m.Get()); });
    auto b = RxSceneObservableExtensions::SelectComponentInChildren<Marker>(objects.AsObservable(), false)
                 .Subscribe([&](const engine::Handle<Marker>& m) { below.push_back(m.Get()); });
    objects.OnNext(parent);
    // The parent has no Marker of its own, yet the stream still emits for it: a null handle comes
    // through instead of the object being skipped. Subscribers therefore have to expect null.
    EXPECT_EQ(own, (std::vector<Marker*>{nullptr}));
    EXPECT_EQ(below, (std::vector<Marker*>{marker}));

    engine::rx::Subject<engine::Handle<Marker>> components;
    engine::GameObject* seen = nullptr;
    auto c = RxSceneObservableExtensions::SelectSceneObject<Marker>(components.AsObservable())
                 .Subscribe([&](const engine::Handle<engine::GameObject>& o) { seen = o.Get(); });
    components.OnNext(marker);
    EXPECT_EQ(seen, child);
}

TEST_F(RxSceneExtensionsTest, DestroyDisposableSkipsAnObjectAlreadyGone) {
    engine::GameObject* go = world.CreateGameObject("Temp");
    engine::Handle<engine::GameObject> handle(go);
    auto release = RxDisposableObjectExtensions::CreateDestroyDisposable(go);
    engine::World::Destroy(go);
    Step();
    // After the step the raw pointer go must not be used again, so the check goes through the
    // handle taken before the destroy.
    EXPECT_EQ(handle.Get(), nullptr);
    release.Dispose();  // nothing left to destroy

    engine::GameObject* other = world.CreateGameObject("Other");
    engine::Handle<engine::GameObject> otherHandle(other);
    RxDisposableObjectExtensions::CreateDestroyDisposable(other).Dispose();
    Step();
    EXPECT_EQ(otherHandle.Get(), nullptr);
}

TEST_F(RxSceneExtensionsTest, EveryUpdateTicksUntilReleased) {
    std::vector<std::int64_t> frames;
    auto subscription = engine::rx::EveryUpdate().Subscribe([&](std::int64_t f) { frames.push_back(f); });
    StepFrames(3);
    subscription.Dispose();
    StepFrames(2);
    // Counting starts at 1 on the first frame after subscribing. The two frames stepped after
    // Dispose add nothing, so the list ends at 3 instead of 5.
    EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2, 3}));
}

}  // namespace
