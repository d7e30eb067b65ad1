/*
 * Checks the scene-wide dependency container and the loading popup helper by stepping the
 * fixture's world and clock by hand, then covers two small account helpers. The download tests
 * hand a load task to the helper, finish, fail or hold back the load through a fake loader, and
 * watch the returned task and the active popup. How far the clock has moved when the load ends
 * decides whether a popup appears, so the step counts are part of what is tested.
 */
#include <gtest/gtest.h>

#include "engine/core/content/FakeContentLoader.h"
#include "engine/core/di/Lifecycle.h"
#include "game/core/DownloadHelper.h"
#include "game/core/GlobalSceneContext.h"
#include "game/core/OtherExtensions_Backend.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

struct Counter final : engine::di::ITickable {
    int ticks = 0;
    void Tick() override { ++ticks; }
};

struct CounterInstaller final : engine::di::IInstaller {
    // AsSingle makes the instance the test resolves the same one the container ticks. With a new
    // instance per resolve, the test would look at a counter that never moves.
    void InstallBindings(engine::di::Container& c) override { c.Bind<Counter>().AsSingle(); }
};

class GlobalSceneContextTest : public WorldFixture {};

TEST_F(GlobalSceneContextTest, PublishesItsContainerWhileAlive) {
    EXPECT_EQ(GlobalSceneContext::SceneContainer(), nullptr);
    engine::GameObject* go = world.CreateGameObject("Context");
    // Kept inactive while the component is added, so the installer list can be filled before
    // activation builds the container from it.
    go->SetActive(false);
    auto* context = go->AddComponent<GlobalSceneContext>();
    context->installers.push_back(std::make_shared<CounterInstaller>());
    go->SetActive(true);
    ASSERT_NE(GlobalSceneContext::SceneContainer(), nullptr);
    // Held as a shared pointer, so the counter can be read without asking the container again.
    auto counter = GlobalSceneContext::SceneContainer()->Resolve<Counter>();
    StepFrames(2);
    EXPECT_EQ(counter->ticks, 2);
    engine::World::Destroy(go);
    // The container is withdrawn when the object really goes, which the test looks for after the
    // step and not straight after Destroy.
    Step();
    EXPECT_EQ(GlobalSceneContext::SceneContainer(), nullptr);
}

struct Font {
    int size = 0;
};

class DownloadHelperTest : public WorldFixture {
protected:
    engine::FakeContentLoader loader;
    // The popup state is static and outlives a test, so it is cleared before and after; a popup
    // left open would otherwise show up in the next test.
    void SetUp() override { PopupManager::ClearStaticValues(); }
    void TearDown() override { PopupManager::ClearStaticValues(); }
};

TEST_F(DownloadHelperTest, ContentThatArrivesInTimeShowsNoPopup) {
    loader.Register("font", std::make_shared<Font>(Font{12}));
    auto done = DownloadHelper::TryShowLoadingPopup(loader.LoadAsync<Font>("font"), false);
    Step();
    ASSERT_TRUE(done.IsCompleted());
    EXPECT_EQ(done.Result()->size, 12);

    loader.RegisterPending("late", std::make_shared<Font>(Font{3}));
    auto late = DownloadHelper::TryShowLoadingPopup(loader.LoadAsync<Font>("late"), false);
    // 7 steps of 0.02 s make 0.14 s, still inside the grace time. The slow test below takes 11
    // steps, 0.22 s, and gets its popup, so the limit lies between the two.
    StepFrames(7, 0.02f);  // 0.14 s
    loader.Complete("late");
    Step();
    ASSERT_TRUE(late.IsCompleted());
    EXPECT_EQ(late.Result()->size, 3);
    EXPECT_FALSE(PopupManager::PopupActive());
}

TEST_F(DownloadHelperTest, FailedLoadShowsConnectionIssues) {
    loader.RegisterFailure("missing", "not found");
    auto task = DownloadHelper::TryShowLoadingPopup(loader.LoadAsync<Font>("missing"), true);
    Step();
    ASSERT_TRUE(task.IsCompleted());
    // A failed load completes the task with null instead of throwing, so callers have to check the
    // result before using it.
    EXPECT_EQ(task.Result(), nullptr);
    ASSERT_TRUE(PopupManager::PopupActive());
    EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::ConnectionIssues);
    // The true passed to the helper comes out here, as the popup's darkening flag.
    EXPECT_EQ(PopupManager::ActivePopup()->showDarkenator, std::optional<bool>(true));
}

TEST_F(DownloadHelperTest, SlowLoadWaitsForTheButton) {
    loader.RegisterPending("slow", std::make_shared<Font>(Font{9}));
    auto task = DownloadHelper::TryShowLoadingPopup(loader.LoadAsync<Font>("slow"), false);
    StepFrames(11, 0.02f);
    ASSERT_TRUE(PopupManager::PopupActive());
    EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::Loading);
    loader.Complete("slow");
    Step();
    EXPECT_FALSE(task.IsCompleted());  // until the player presses the button
    // The press alone finishes the task, with no further step. Once the loading popup is up, the
    // loaded content is held back until then.
    PopupManager::PressButton(0);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result()->size, 9);
}

TEST_F(DownloadHelperTest, FailureWhileTheLoadingPopupIsUpEndsWithNull) {
    loader.RegisterPending("flaky", std::make_shared<Font>(Font{1}));
    auto task = DownloadHelper::TryShowLoadingPopup(loader.LoadAsync<Font>("flaky"), false);
    StepFrames(11, 0.02f);
    loader.Fail("flaky", "offline");
    // Unlike a success, a failure under the popup does not wait for the button: the task is
    // complete as soon as the load fails.
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.Result(), nullptr);
}

TEST_F(DownloadHelperTest, NoGraceRunsOutWhileTimeStands) {
    // With time standing still, 100 steps of 0.02 s would be 2 s, well past the grace time, yet no
    // popup appears. The grace is counted in scaled game time, not in frames.
    engine::Time::SetTimeScale(0.0f);
    loader.RegisterPending("frozen", std::make_shared<Font>(Font{1}));
    auto task = DownloadHelper::TryShowLoadingPopup(loader.LoadAsync<Font>("frozen"), false);
    StepFrames(100, 0.02f);
    EXPECT_FALSE(PopupManager::PopupActive());
    loader.Complete("frozen");
    Step();
    ASSERT_TRUE(task.IsCompleted());
}

TEST(OtherExtensionsBackend, NonDeviceAccounts) {
    using P = services::backend::LoginIdentityProvider;
    EXPECT_FALSE(OtherExtensions::HaveNonDeviceAccounts({P::AndroidDevice}));
    // One provider other than the device is enough for true, even beside a device login; a device
    // alone or an empty list gives false.
    EXPECT_TRUE(OtherExtensions::HaveNonDeviceAccounts({P::AndroidDevice, P::SocialNetwork}));
    EXPECT_FALSE(OtherExtensions::HaveNonDeviceAccounts({}));
    services::backend::GetUserDataResult result;
    result.Data["Coins"] = {"12"};
    // GetValues reduces each record to its text, giving a plain map from key to string.
    EXPECT_EQ(OtherExtensions::GetValues(result).at("Coins"), "12");
}

}  // namespace
