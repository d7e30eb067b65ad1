/*
 * Checks that a year change does nothing harmful while the screen registry or its year counter is
 * absent, and reaches the counter's text once the UI manager holds one.
 */
#include "game/units/AnimationEventRelay.h"

#include <gtest/gtest.h>

#include "game/core/MasterManager.h"
#include "game/screens/UI_YearCounter.h"
#include "game/ui/UIManager.h"
#include "tests/support/WorldFixture.h"

namespace {

class AnimationEventRelayYearTest : public testing_support::WorldFixture {
protected:
    void SetUp() override { MasterManager::ResetProcessState(); }
    void TearDown() override { MasterManager::ResetProcessState(); }
};

TEST_F(AnimationEventRelayYearTest, ChangeYearCountsTheScreensYearCounterWhenThereIsOne) {
    AnimationEventRelay::ChangeYear(1944, 1.0f);  // no registry, no counter: nothing to do

    engine::GameObject* root = world.CreateGameObject("MasterManager");
    root->SetActive(false);
    auto* registry = root->AddComponent<MasterManager>();
    auto* ui = world.CreateGameObject("UIManager", root)->AddComponent<UIManager>();
    // Set by hand, as is yearCounter below: the relay gets from the registry to the UI manager to
    // the counter.
    registry->uiManager = ui;
    AnimationEventRelay::ChangeYear(1944, 1.0f);  // a screen registry without a counter

    auto* counter = world.CreateGameObject("YearCounter")->AddComponent<UI_YearCounter>();
    ui->yearCounter = counter;
    // Starting from 1900 makes the final text proof that the counter moved.
    counter->currentYear = 1900;
    AnimationEventRelay::ChangeYear(1944, 0.5f);
    StepFrames(25);
    EXPECT_EQ(counter->Text(), "1944 A.D.");
}

}  // namespace
