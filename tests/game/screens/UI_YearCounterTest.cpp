/*
 * Runs two counts in a row on one counter. 25 frames make half a second, so -1000 to 1000 over one
 * second shows year 0 half way; years below zero read as B.C. without the sign.
 */
#include "game/screens/UI_YearCounter.h"

#include <gtest/gtest.h>

#include "tests/support/WorldFixture.h"

namespace {

class UI_YearCounterTest : public testing_support::WorldFixture {};

TEST_F(UI_YearCounterTest, CountsTheShownYearToTheTargetOverTheTime) {
    auto* counter = world.CreateGameObject("YearCounter")->AddComponent<UI_YearCounter>();
    counter->currentYear = -1000;
    counter->UpdateCounterText();
    EXPECT_EQ(counter->Text(), "1000 B.C.");

    counter->ChangeYear(1000, 1.0f);
    StepFrames(25);  // half way
    EXPECT_EQ(counter->Text(), "0 A.D.");
    counter->ChangeYear(2000, 0.5f);  // a new count starts from the year shown
    StepFrames(25);
    EXPECT_EQ(counter->Text(), "2000 A.D.");
    EXPECT_FALSE(counter->IsCounting());
}

}  // namespace
