/*
 * Drives the two full-screen overlays and the screen registry frame by frame in a test world. The
 * overlays are used through static calls, so the fixture clears leftover fades and pending calls
 * and then builds a canvas with both overlays before each of its tests. NoOverlayTest leaves that
 * step out to cover the same calls with nothing to act on. UIManagerTest builds a scene of three
 * panels, puts screens on two of them and checks what the registry finds and logs.
 */
#include "game/ui/FullscreenBlocker.h"
#include "game/ui/FullscreenTransition.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/ui/RectTransform.h"
#include "game/screens/UI_HUD.h"
#include "game/screens/UI_Nav.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIScene.h"
#include "tests/game/ui/UiFixture.h"
#include "tests/support/WorldFixture.h"

namespace {

class OverlaysTest : public testing_support::WorldFixture {
protected:
    static constexpr float Frame = 1.0f / 60.0f;
    void SetUp() override {
        // Fades and pending calls are static, so they can outlive a test's world; one left over
        // from an earlier test would otherwise run on into this one.
        FullscreenTransition::Fades().clear();
        FullscreenTransition::ClearCalls();
        engine::GameObject* root = world.CreateGameObject("UI");
        root->AddComponent<engine::RectTransform>();
        root->AddComponent<engine::UICanvas>();
        UIScene::BuildOverlays(world, *root);
    }
    // Reads through Instance() without a null check, so it needs the overlays that SetUp builds.
    static float Alpha() { return FullscreenTransition::Instance()->canvasGroup.Get()->alpha; }
    void Frames(int n) { StepFrames(n, Frame); }
};

TEST_F(OverlaysTest, BothOverlaysStartOff) {
    EXPECT_FALSE(FullscreenTransition::Enabled());
    EXPECT_FALSE(FullscreenBlocker::Enabled());
    FullscreenBlocker::Enable();
    EXPECT_TRUE(FullscreenBlocker::Enabled());
    FullscreenBlocker::Disable();
    EXPECT_FALSE(FullscreenBlocker::Enabled());
}

TEST_F(OverlaysTest, AFadeOutHoldsForItsDelayFadesThenTurnsOffBeforeItsCallback) {
    // A fade in of zero length makes the overlay opaque within two frames, which gives the fade
    // out a known start of 1.
    FullscreenTransition::TransitionIn(engine::Color::White(), 0.0f, nullptr, 0.0f);
    Frames(2);
    ASSERT_TRUE(FullscreenTransition::Enabled());
    ASSERT_FLOAT_EQ(Alpha(), 1.0f);

    int called = 0;
    bool canvasOffAtCallback = false;
    FullscreenTransition::TransitionOut(
        0.02f,
        [&] {
            ++called;
            // Recorded inside the callback, because a check after the frame could not tell which
            // of the two came first.
            canvasOffAtCallback = !FullscreenTransition::Enabled();
        },
        0.1f);
    Frames(1);  // 1/60 s: still within the delay
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    std::vector<float> alphas;
    int frames = 1;
    // The limit of 30 frames turns a lost callback into a failed assertion instead of an endless
    // loop.
    while (called == 0 && frames < 30) {
        Frames(1);
        ++frames;
        alphas.push_back(Alpha());
    }
    ASSERT_EQ(called, 1);
    EXPECT_TRUE(canvasOffAtCallback);
    // 0.02 s of delay and 0.1 s of fade at 60 frames a second: the callback comes a frame after the end.
    EXPECT_GE(frames, 8);
    EXPECT_LE(frames, 10);
    for (std::size_t i = 1; i < alphas.size(); ++i) EXPECT_LE(alphas[i], alphas[i - 1]);
    EXPECT_FLOAT_EQ(alphas.back(), 0.0f);
    EXPECT_FLOAT_EQ(alphas[alphas.size() - 2], 0.0f);  // the end value a frame before the callback
    Frames(5);
    EXPECT_EQ(called, 1);
}

TEST_F(OverlaysTest, ANewFadeStopsTheRunningOneWithoutItsCallback) {
    FullscreenTransition::TransitionIn(engine::Color{1.0f, 0.0f, 0.0f, 1.0f}, 0.0f, nullptr, 0.0f);
    Frames(2);
    int outCalled = 0;
    int inCalled = 0;
    FullscreenTransition::TransitionOut(0.0f, [&] { ++outCalled; }, 0.5f);
    // Six frames are 0.1 s of a 0.5 s fade, so alpha must lie strictly between its two ends.
    Frames(6);
    const float midway = Alpha();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);
    FullscreenTransition::TransitionIn(engine::Color::White(), 0.0f, [&] { ++inCalled; }, 0.2f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);  // restarts from transparent
    EXPECT_EQ(FullscreenTransition::Instance()->transitionScreen.Get()->color, engine::Color::White());
    // 40 frames are about 0.67 s, longer than the new 0.2 s fade and the 0.4 s the old one had
    // left, so outCalled staying 0 shows that the old callback was dropped and not merely late.
    Frames(40);
    EXPECT_EQ(outCalled, 0);
    EXPECT_EQ(inCalled, 1);
    EXPECT_TRUE(FullscreenTransition::Enabled());  // a fade in stays up, opaque
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(OverlaysTest, TheDelayRunsInGameTime) {
    engine::Time::SetTimeScale(0.0f);
    int called = 0;
    FullscreenTransition::TransitionIn(engine::Color::White(), 0.1f, [&] { ++called; }, 0.1f);
    // At scale 0 these frames add no game time, so the 0.1 s delay does not run out. At scale 1
    // the next 30 frames give 0.5 s, enough for the delay and the fade together.
    Frames(30);
    EXPECT_FALSE(FullscreenTransition::Enabled());
    engine::Time::SetTimeScale(1.0f);
    Frames(30);
    EXPECT_EQ(called, 1);
}

TEST_F(OverlaysTest, DisableAfterFrameThenEnableInTheSameFrameTurnsOffInTheNext) {
    FullscreenBlocker::Enable();
    FullscreenBlocker::DisableAfterFrame();
    // This second Enable does not cancel the pending turn-off, which still lands in the next
    // frame.
    FullscreenBlocker::Enable();
    EXPECT_TRUE(FullscreenBlocker::Enabled());
    Frames(1);
    EXPECT_FALSE(FullscreenBlocker::Enabled());
}

class NoOverlayTest : public testing_support::WorldFixture {};

TEST_F(NoOverlayTest, WithoutOverlaysEveryCallDoesNothing) {
    int called = 0;
    FullscreenTransition::TransitionIn(engine::Color::White(), 0.0f, [&] { ++called; }, 0.1f);
    FullscreenTransition::Enable();
    FullscreenBlocker::Enable();
    FullscreenBlocker::DisableAfterFrame();
    StepFrames(20, 1.0f / 60.0f);
    EXPECT_EQ(called, 0);
    EXPECT_FALSE(FullscreenTransition::Enabled());
    EXPECT_FALSE(FullscreenBlocker::Enabled());
}

class UIManagerTest : public testing_support::UiFixture {};

TEST_F(UIManagerTest, TheRegistryTakesEachScreenFromItsPanel) {
    UISceneOptions options;
    options.allPanels = false;
    // MainMenu gets a panel but no screen component, so the registry must still list it as
    // missing.
    options.panels = {PanelID::MainMenu, PanelID::HUD, PanelID::Nav};
    Build(options, [] {});
    auto* hud = P(PanelID::HUD).GetGameObject().AddComponent<UI_HUD>();
    auto* nav = P(PanelID::Nav).GetGameObject().AddComponent<UI_Nav>();
    auto* registry = world.CreateGameObject("UIManager")->AddComponent<UIManager>();
    registry->Initialise();
    EXPECT_EQ(registry->UI_HUD(), hud);
    EXPECT_EQ(registry->UI_Nav(), nav);
    EXPECT_EQ(registry->UI_StoreScreen(), nullptr);
    // Sixteen rows have no screen in this scene: one line names them all, in the registry's order.
    int errors = 0;
    for (const auto& line : logs.Sink().Lines(engine::LogLevel::Error)) {
        if (line.starts_with("[UIManager] These screens are not on their panels in the scene: Currency, "
                             "CollectionDetails, Unlock, MainMenu, BattlefieldSetUp,")) {
            ++errors;
            EXPECT_EQ(line.find("HUD,"), std::string::npos);
        }
    }
    EXPECT_EQ(errors, 1);
}

}  // namespace
