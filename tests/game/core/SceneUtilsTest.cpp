/*
 * Builds small object trees in a test world and checks the scene helpers against them: name
 * lookup, layer changes, collider switching, grid counts, scroll centring and touch queries. The
 * first three tests work on the Root/Mid/Leaf chain, while the scroll test builds its own
 * viewport, content and item. Touch results are read after a Step, which runs the frame that
 * follows the injected input.
 */
#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/ui/RectTransform.h"
#include "game/core/OrvelUtils_Scene.h"
#include "game/core/TWUtilsInput.h"
#include "game/core/TWUtilsOther_Scene.h"
#include "game/core/TWUtilsTransforms.h"
#include "tests/support/WorldFixture.h"

namespace {

using engine::GameObject;
using testing_support::WorldFixture;

class SceneUtilsTest : public WorldFixture {
protected:
    // Initialisers run in declaration order, so each parent must be declared above its child.
    // Reordering these would pass an unset pointer as parent.
    GameObject* root = world.CreateGameObject("Root");
    GameObject* mid = world.CreateGameObject("Mid", root);
    GameObject* leaf = world.CreateGameObject("Leaf", mid);
};

TEST_F(SceneUtilsTest, FullNamesAndSearches) {
    using namespace TWUtils::Transforms;
    EXPECT_EQ(GetFullName(leaf), "Root/Mid/Leaf");
    EXPECT_EQ(GetFullName(root), "Root");
    // The cast names the pointer type, which a bare nullptr would leave open between the
    // overloads.
    EXPECT_EQ(GetFullName(static_cast<const engine::Transform*>(nullptr)), "");
    // The search starts with the given transform itself, not with its children.
    EXPECT_EQ(FindChildRecursive(root->GetTransform(), "Root"), &root->GetTransform());
    EXPECT_EQ(FindChildRecursive(root->GetTransform(), "Leaf"), &leaf->GetTransform());
    EXPECT_EQ(FindChildRecursive(root->GetTransform(), "leaf"), nullptr);
}

TEST_F(SceneUtilsTest, LayersOfDescendants) {
    mid->SetActive(false);
    TWUtils::Other::SetLayerRecursively(*root, 5, false);
    // With the flag false the start object keeps its layer. The inactive Mid and the Leaf below it
    // are still changed.
    EXPECT_EQ(root->Layer(), 0);
    EXPECT_EQ(mid->Layer(), 5);
    EXPECT_EQ(leaf->Layer(), 5);
    // An excluded object shields only itself: Mid stays at 5 while Leaf, below it, moves on to 7.
    TWUtils::Other::SetLayerRecursively(*root, 7, true, {mid});
    EXPECT_EQ(root->Layer(), 7);
    EXPECT_EQ(mid->Layer(), 5);
    EXPECT_EQ(leaf->Layer(), 7);
}

TEST_F(SceneUtilsTest, ColliderSwitchesFollowTheSearchFlags) {
    auto* own = root->AddComponent<engine::Collider>();
    auto* deep = leaf->AddComponent<engine::Collider>();
    mid->SetActive(false);
    auto* host = root->AddComponent<engine::Component>();
    TarnWick::OrvelUtils::SetPhysicsState(*host, false, false, false);
    EXPECT_FALSE(own->Enabled());
    EXPECT_TRUE(deep->Enabled());
    // The second flag extends the search to children, but Leaf sits under the inactive Mid and is
    // reached only once the third flag is set too.
    TarnWick::OrvelUtils::SetPhysicsState(*host, false, true, false);
    EXPECT_TRUE(deep->Enabled());  // under a switched-off object
    TarnWick::OrvelUtils::SetPhysicsState(*host, false, true, true);
    EXPECT_FALSE(deep->Enabled());
}

TEST_F(SceneUtilsTest, GridCellsThatFit) {
    auto* grid = root->AddComponent<engine::GridLayoutGroup>();
    EXPECT_EQ(TarnWick::OrvelUtils::GetFullDimensionElementCount(*grid, TarnWick::LayoutDimension::Horizontal), -1);
    auto* rect = root->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {350.0f, 120.0f};
    grid->cellSize = {100.0f, 50.0f};
    // Whole cells only: 350 / 100 = 3.5 gives 3 columns, and 120 / 50 = 2.4 gives 2 rows.
    EXPECT_EQ(TarnWick::OrvelUtils::GetFullDimensionElementCount(*grid, TarnWick::LayoutDimension::Horizontal), 3);
    EXPECT_EQ(TarnWick::OrvelUtils::GetFullDimensionElementCount(*grid, TarnWick::LayoutDimension::Vertical), 2);
}

TEST_F(SceneUtilsTest, CentringAScrolledElement) {
    GameObject* viewportGo = world.CreateGameObject("Viewport");
    auto* viewport = viewportGo->AddComponent<engine::RectTransform>();
    viewport->sizeDelta = {100.0f, 100.0f};
    GameObject* contentGo = world.CreateGameObject("Content", viewportGo);
    auto* content = contentGo->AddComponent<engine::RectTransform>();
    content->sizeDelta = {1000.0f, 100.0f};
    GameObject* item = world.CreateGameObject("Item", contentGo);
    item->GetTransform().localPosition = {300.0f, 0.0f, 0.0f};
    GameObject* scrollGo = world.CreateGameObject("Scroll");
    auto* scroll = scrollGo->AddComponent<engine::ScrollRect>();
    scroll->content = content;
    scroll->viewport = viewport;
    scroll->vertical = false;

    TarnWick::OrvelUtils::CenterScrollElement(*scroll, item->GetTransform(), false);
    EXPECT_FLOAT_EQ(item->GetTransform().Position().x, 0.0f);

    // Far right: the content's right edge would leave a gap, so it is pulled back.
    item->GetTransform().localPosition = {490.0f, 0.0f, 0.0f};
    // Puts the content back at the origin so the second case does not depend on where the first
    // left it.
    contentGo->GetTransform().localPosition = {};
    TarnWick::OrvelUtils::CenterScrollElement(*scroll, item->GetTransform(), true);
    // Centring x = 490 would need the content at -490, which puts its right edge at 500 - 490 =
    // 10, short of the viewport's edge at 50. The limit is therefore -(500 - 50) = -450.
    EXPECT_FLOAT_EQ(contentGo->GetTransform().localPosition.x, -450.0f);
}

TEST_F(SceneUtilsTest, SingleTouchQueries) {
    engine::InputSystem& input = world.Input();
    // No touch has been injected yet, and that already counts as up.
    EXPECT_TRUE(TWUtils::Input::JustTouchedUp());
    input.InjectTouchBegan(0, {4, 5});
    Step();
    EXPECT_TRUE(TWUtils::Input::JustTouchedDown());
    engine::Vector3 p;
    EXPECT_TRUE(TWUtils::Input::GetTouchPosition(p));
    EXPECT_EQ(p, (engine::Vector3{4, 5, 0}));
    input.InjectTouchBegan(1, {9, 9});
    Step();
    // These queries accept exactly one finger. With two down they report false, and the position
    // passed in keeps its earlier value.
    EXPECT_FALSE(TWUtils::Input::IsTouching());
    EXPECT_FALSE(TWUtils::Input::GetTouchPosition(p));
    EXPECT_EQ(p, (engine::Vector3{4, 5, 0}));
}

}  // namespace
