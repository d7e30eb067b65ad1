/*
 * Runs small interface widgets in a simulated world and reads their fields back after activation,
 * a button press or a number of frames. Widgets that read their setup when they are enabled are
 * built on an inactive object, filled in, and only then activated; doing it the other way round
 * would start them with empty fields. Layout checks need a Step first, because scales and scroll
 * positions are worked out during a frame. The save and the colour registry are shared by the
 * whole process, so the fixtures that touch them reset them before and after each test.
 */
#include "game/ui/CommonWidgets.h"

#include <memory>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/MasterManager.h"
#include "game/screens/UI_YearCounter.h"
#include "game/ui/ColorVariant.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// The hints remember through the save that they were completed, so each test starts with a new
// process state and preferences held in memory, which carry nothing over from another test.
class MiniFTUETest : public WorldFixture {
protected:
    void SetUp() override {
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>());
    }
    void TearDown() override { MasterManager::ResetProcessState(); }
};

TEST_F(MiniFTUETest, OnlyTheFirstHintShowsUntilItIsDismissed) {
    engine::GameObject* screen = world.CreateGameObject("Screen");
    // Inactive until the hierarchy and the hints are assigned, since activating the screen is what
    // shows the first hint.
    screen->SetActive(false);
    engine::GameObject* hierarchy = world.CreateGameObject("Hints", screen);
    auto* ftue = screen->AddComponent<MiniFTUE>();
    ftue->ftueHierarchy = hierarchy;
    for (int i = 0; i < 3; ++i) ftue->ftues.emplace_back(world.CreateGameObject("Hint" + std::to_string(i), hierarchy));
    // Completing needs a current hint, and none exists before the first activation, so the call
    // throws instead of marking the hints as done.
    EXPECT_THROW(ftue->MiniFTUEComplete(), std::logic_error);  // nothing shown yet

    screen->SetActive(true);
    EXPECT_TRUE(hierarchy->ActiveSelf());
    EXPECT_TRUE(ftue->ftues[0].Get()->ActiveSelf());
    EXPECT_FALSE(ftue->ftues[1].Get()->ActiveSelf());
    EXPECT_FALSE(ftue->ftues[2].Get()->ActiveSelf());
    EXPECT_EQ(ftue->currentFTUE.Get(), ftue->ftues[0].Get());

    ftue->MiniFTUEComplete();
    EXPECT_TRUE(MasterManager::SaveManager().GetBool(SavedValueName::MiniFtueComplete));
    EXPECT_FALSE(hierarchy->ActiveSelf());
    EXPECT_EQ(ftue->currentFTUE.Get(), nullptr);
    // Turning the screen off and on repeats the step that showed the first hint. This time the
    // saved flag must keep the hierarchy and all three hints hidden.
    screen->SetActive(false);
    screen->SetActive(true);
    EXPECT_FALSE(hierarchy->ActiveSelf());
    for (const auto& hint : ftue->ftues) EXPECT_FALSE(hint.Get()->ActiveSelf());
    // The key is built from the object's full path, so hints with the same name under different
    // parents get different keys.
    EXPECT_EQ(MiniFTUE::GetPlayerPrefsKey(*ftue->ftues[1].Get()), "MiniFTUE_Shown_Screen/Hints/Hint1");
}

class ScrollShrinkTest : public WorldFixture {};

TEST_F(ScrollShrinkTest, ItemsShrinkWithinTheProximityOfTheViewportsEdges) {
    engine::GameObject* list = world.CreateGameObject("List");
    // The shrinker gathers its items when the list is activated, so the list stays inactive until
    // all four exist.
    list->SetActive(false);
    list->AddComponent<engine::RectTransform>();
    auto* scroll = list->AddComponent<engine::ScrollRect>();
    engine::GameObject* viewport = world.CreateGameObject("Viewport", list);
    auto* viewRect = viewport->AddComponent<engine::RectTransform>();
    // At 400 wide the edges lie 200 to either side of the centre, and the item positions below are
    // measured from that centre.
    viewRect->sizeDelta = {400.0f, 200.0f};
    engine::GameObject* content = world.CreateGameObject("Content", viewport);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    scroll->viewport = viewRect;
    scroll->content = contentRect;
    std::vector<ScrollShrinkItem*> items;
    // One item at the centre, one near each edge and one 60 beyond the right edge, so full size,
    // partial shrinking on both sides and the lower limit each have an item.
    for (float x : {0.0f, 150.0f, -150.0f, 260.0f}) {
        engine::GameObject* go = world.CreateGameObject("Item", content);
        go->AddComponent<engine::RectTransform>()->anchoredPosition = {x, 0.0f};
        items.push_back(go->AddComponent<ScrollShrinkItem>());
    }
    auto* shrink = list->AddComponent<ScrollShrink>();
    shrink->minScale = 0.1f;
    list->SetActive(true);
    // Activation moves the content's pivot to its left edge and leaves the viewport's in the
    // middle.
    EXPECT_FLOAT_EQ(contentRect->pivot.x, 0.0f);
    EXPECT_FLOAT_EQ(viewRect->pivot.x, 0.5f);
    ASSERT_EQ(shrink->scrollItems.size(), 4u);
    Step();
    EXPECT_FLOAT_EQ(items[0]->GetTransform().localScale.x, 1.0f);  // at the centre
    // The scale is the distance to the nearer edge divided by 100. At 150 the edges are 350 and 50
    // away, which gives 0.5; from 100 upwards the scale stays at 1.
    EXPECT_FLOAT_EQ(items[1]->GetTransform().localScale.x, 0.5f);  // min(350, 50) / 100
    EXPECT_FLOAT_EQ(items[2]->GetTransform().localScale.y, 0.5f);
    EXPECT_FLOAT_EQ(items[3]->GetTransform().localScale.z, 0.1f);  // beyond the edge: the smallest
    // Moving the content by -150 brings the item at 150 to the centre. Its own position has not
    // changed, so the scale must follow its place in the viewport.
    contentRect->anchoredPosition.x = -150.0f;  // scrolled: the second item is now at the centre
    Step();
    EXPECT_FLOAT_EQ(items[1]->GetTransform().localScale.x, 1.0f);
}

class YearCounterTest : public WorldFixture {};

TEST_F(YearCounterTest, EraNamesAndTheStartingYear) {
    auto* counter = world.CreateGameObject("YearCounter")->AddComponent<UI_YearCounter>();
    Step();
    EXPECT_EQ(counter->Text(), "2500 A.D.");
    // The sign only chooses the era and is not printed: -3000 reads 3000 B.C. Year 0 already
    // counts as A.D.
    for (auto [year, text] : {std::pair{-3000, "3000 B.C."}, std::pair{0, "0 A.D."}, std::pair{12, "12 A.D."}}) {
        counter->currentYear = year;
        counter->UpdateCounterText();
        EXPECT_EQ(counter->Text(), text);
    }
    // With a duration of zero the counter reaches its end year within the call, so no Step is
    // needed before reading the text.
    counter->ChangeYear(-100, 100, 0.0f);  // the start at once, then the end
    EXPECT_EQ(counter->Text(), "100 A.D.");
}

class GridNavigationTest : public WorldFixture {};

TEST_F(GridNavigationTest, TwoQuickPressesMoveTwoStepsFromWhereTheFirstWasHeading) {
    engine::GameObject* go = world.CreateGameObject("Grid");
    go->AddComponent<engine::RectTransform>();
    auto* scroll = go->AddComponent<engine::ScrollRect>();
    // Only the horizontal axis scrolls, so the vertical position plays no part in the steps.
    scroll->vertical = false;
    engine::GameObject* viewport = world.CreateGameObject("Viewport", go);
    auto* viewRect = viewport->AddComponent<engine::RectTransform>();
    viewRect->sizeDelta = {200.0f, 100.0f};
    engine::GameObject* content = world.CreateGameObject("Content", viewport);
    auto* contentRect = content->AddComponent<engine::RectTransform>();
    // Twelve cells of 100 in a viewport of 200 leave 1000 to scroll, so one cell is 0.1 of the
    // normalised range.
    contentRect->sizeDelta = {1200.0f, 100.0f};
    auto* grid = content->AddComponent<engine::GridLayoutGroup>();
    grid->cellSize = {100.0f, 100.0f};
    grid->spacing = {0.0f, 0.0f};
    scroll->viewport = viewRect;
    scroll->content = contentRect;
    auto* right = world.CreateGameObject("Right", go)->AddComponent<engine::Button>();
    auto* nav = go->AddComponent<UI_GridNavigation>();
    nav->_scroll = scroll;
    nav->_viewport = viewRect;
    nav->_grid = grid;
    nav->_rightButton = right;
    // Lets the new components start up and the layout settle before the first press.
    Step();
    right->Press();
    // Two frames leave the first animation well short of its target of 0.1. Counting the second
    // step from the current position would therefore end below 0.2.
    StepFrames(2, 1.0f / 60.0f);
    right->Press();  // the first animation is still running
    ASSERT_TRUE(nav->_animatingScrollNormalized.has_value());
    EXPECT_FLOAT_EQ(nav->_animatingScrollNormalized->x, 0.2f);  // two cells of 100 over a span of 1000
    StepFrames(60, 1.0f / 60.0f);
    // The target is held only while an animation runs; an empty value means the scroll is at rest.
    EXPECT_FALSE(nav->_animatingScrollNormalized.has_value());
    EXPECT_NEAR(scroll->NormalizedPosition().x, 0.2f, 1e-4f);
}

// The manager keeps its selected indices and its list of widgets in static state, so without these
// resets one test's choice would decide the colours of the next.
class ColorVariantTest : public WorldFixture {
protected:
    void SetUp() override { ColorVariantManager::Reset(); }
    void TearDown() override { ColorVariantManager::Reset(); }
};

TEST_F(ColorVariantTest, VariantsShowTheSelectedColourOfTheirCategory) {
    const engine::Color red{1.0f, 0.0f, 0.0f, 1.0f};
    const engine::Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    engine::GameObject* go = world.CreateGameObject("Gem");
    // The variants must be in place before activation, because that is when the image takes the
    // colour of the selected index, 0 after the reset.
    go->SetActive(false);
    auto* image = go->AddComponent<engine::Image>();
    auto* variant = go->AddComponent<ImageColorVariant>();
    variant->variants = {{0, red}, {1, blue}};
    go->SetActive(true);
    EXPECT_EQ(image->color, red);
    ASSERT_EQ(ColorVariantManager::Registered(ColorVariantCategories::GemColorTypes).size(), 1u);
    ColorVariantManager::SetColorIndex(ColorVariantCategories::GemColorTypes, 1);
    EXPECT_EQ(image->color, blue);
    // An index without a matching variant leaves the image as it was, so it stays blue and does
    // not fall back to the first colour.
    ColorVariantManager::SetColorIndex(ColorVariantCategories::GemColorTypes, 7);  // no such colour: kept
    EXPECT_EQ(image->color, blue);
    // Switching off and on must not add the widget a second time.
    go->SetActive(false);
    go->SetActive(true);  // registered once
    EXPECT_EQ(ColorVariantManager::Registered(ColorVariantCategories::GemColorTypes).size(), 1u);
    engine::World::Destroy(go);
    // The registry is read only after a frame, which gives the destruction time to run and the
    // widget time to take itself off the list.
    Step();
    EXPECT_TRUE(ColorVariantManager::Registered(ColorVariantCategories::GemColorTypes).empty());
}

}  // namespace
