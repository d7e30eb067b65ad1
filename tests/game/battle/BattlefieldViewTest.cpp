/*
 * Fills a draw list from a small battlefield and checks the items in it, without putting anything
 * on a screen. The fixture builds two grids of 3 x 2 tiles, a main camera and the view; a test
 * then changes tiles, units or the warp, calls Draw, and counts items by kind and fill colour or
 * reads their texts. Expected colours come from the view's own settings, so the tests hold for
 * other palettes as long as the colours differ. Each Draw starts from an empty list, so whatever
 * an earlier one found has to be used before the next.
 */
#include "game/battle/BattlefieldView.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/content/Resources.h"
#include "engine/core/render/Camera.h"
#include "engine/core/render/DrawList.h"
#include "game/battle/GridElement.h"
#include "game/screens/UI_YearCounter.h"
#include "game/units/Unit.h"
#include "game/world/VortexController.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using engine::DrawItem;
using engine::DrawKind;

class BattlefieldViewTest : public testing_support::BattlefieldFixture {
protected:
    BattlefieldView* view = nullptr;
    engine::DrawList list;

    void SetUp() override {
        BattlefieldFixture::SetUp();
        // The base SetUp has to run first, since it prepares the fight area these grids belong to.
        // Six tiles a side is the total that the tile counts start from.
        PlayerGrid().GenerateGrid({3, 2}, 1.0f);
        EnemyGrid().GenerateGrid({3, 2}, 1.0f);
        engine::GameObject* eye = world.CreateGameObject("Camera");
        eye->SetTag(engine::Camera::MainCameraTag);
        eye->AddComponent<engine::Camera>();
        eye->GetTransform().SetPosition({0.0f, 20.0f, -20.0f});
        eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        view = world.CreateGameObject("View")->AddComponent<BattlefieldView>();
    }

    void Draw() {
        // Without this the counts after a second Draw would include the items of the first.
        list.Clear();
        view->Fill(list);
    }
    [[nodiscard]] std::vector<const DrawItem*> Items(DrawKind kind) const {
        std::vector<const DrawItem*> found;
        for (const DrawItem& item : list.Items()) {
            // The results point into the list and do not copy, so they are good only until the
            // next Draw clears it.
            if (item.kind == kind) found.push_back(&item);
        }
        return found;
    }
    [[nodiscard]] int CountFilled(DrawKind kind, engine::Color fill) const {
        const auto items = Items(kind);
        // Colours are compared exactly, which works because the expected fill is the same settings
        // value that the view draws with.
        return static_cast<int>(std::count_if(items.begin(), items.end(), [&](const DrawItem* i) { return i->fill == fill; }));
    }
    [[nodiscard]] std::vector<std::string> Texts(DrawKind kind) const {
        std::vector<std::string> texts;
        // Copies each text into a string of its own, so unlike the items these outlive the next
        // Draw.
        for (const DrawItem* item : Items(kind)) texts.emplace_back(list.Text(*item));
        return texts;
    }
};

TEST_F(BattlefieldViewTest, TilesShowTheirStateAndAHiddenGridIsNotDrawn) {
    Draw();
    EXPECT_EQ(CountFilled(DrawKind::Polygon, view->settings.playerTiles), 6);
    EXPECT_EQ(CountFilled(DrawKind::Polygon, view->settings.enemyTiles), 6);

    PlayerGrid().Tile({0, 0})->SetState(TileState::Previewing);
    // Each of the two states takes its tile out of the plain colour, so 6 - 2 = 4 player tiles are
    // left.
    PlayerGrid().Tile({1, 0})->SetState(TileState::Merging);
    EnemyGrid().GetGameObject().SetActive(false);
    Draw();
    EXPECT_EQ(CountFilled(DrawKind::Polygon, view->settings.previewTile), 1);
    EXPECT_EQ(CountFilled(DrawKind::Polygon, view->settings.mergeTile), 1);
    EXPECT_EQ(CountFilled(DrawKind::Polygon, view->settings.playerTiles), 4);
    EXPECT_EQ(CountFilled(DrawKind::Polygon, view->settings.enemyTiles), 0);
    // The host's own collider view gives way to the game's while the view lives.
    EXPECT_FALSE(engine::DrawList::Of(world).SceneViewEnabled());
}

TEST_F(BattlefieldViewTest, UnitsStandInTheirSideColourWithHealthBarsAndASquadLabel) {
    UnitPrefabContainer& raiders = PlayerSquad(Raiders, 0, 3);
    // Taken from the pool by hand because the fixture's helper readies player squads only; the
    // first argument of Reset puts this one on the enemy side.
    UnitPrefabContainer* enemy = pool->GetAnimalFromPool(Caveman, 1);
    enemy->GetGameObject().SetActive(true);
    enemy->Reset(false, 1, -1, UnitBehaviour::Default);
    ASSERT_EQ(raiders.GetAnimals().size(), 3u);
    Unit& hurt = *raiders.GetAnimals()[0];
    hurt.health = hurt.maxHealth / 4.0f;
    Unit& dead = *raiders.GetAnimals()[1];
    // Leaves two living raiders. With the enemy caveman, the four boxes split into 2, 1 and 1 by
    // colour.
    dead.Dead = true;

    Draw();
    EXPECT_EQ(CountFilled(DrawKind::Box, view->settings.playerColor), 2);
    EXPECT_EQ(CountFilled(DrawKind::Box, view->settings.enemyColor), 1);
    EXPECT_EQ(CountFilled(DrawKind::Box, view->settings.deadColor), 1);
    // Out of a battle only a hurt unit has a bar, filled by its share of health; the dead one has none.
    const auto bars = Items(DrawKind::Bar);
    ASSERT_EQ(bars.size(), 1u);
    // A bar carries its filled share in the radius field: a quarter of the health left gives 0.25.
    EXPECT_FLOAT_EQ(bars[0]->radius, 0.25f);
    // One label a squad, over its living units.
    const std::vector<std::string> labels = Texts(DrawKind::Label);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_NE(std::find(labels.begin(), labels.end(), BattlefieldView::SquadLabel(raiders)), labels.end());
    // The 3 at the end is not a count of the living, who are two by now.
    EXPECT_TRUE(BattlefieldView::SquadLabel(raiders).ends_with(" 3"));
    // The label is worked out from the squad on each call, so the change shows without another
    // Draw.
    raiders.isBoss = true;
    EXPECT_TRUE(BattlefieldView::SquadLabel(raiders).starts_with("Boss "));
}

TEST_F(BattlefieldViewTest, TheWarpShowsItsSpiralAndTheYearsInPlaceOfTheField) {
    // Stands on the field so that the missing boxes below mean something: there is a unit to draw,
    // and the warp keeps it out.
    PlayerSquad(Caveman, 0);
    engine::GameObject* warp = world.CreateGameObject("Vortex");
    auto* counter = warp->AddComponent<UI_YearCounter>();
    counter->ChangeYear(1944, 0.0f);
    auto* vortex = warp->AddComponent<VortexController>();
    vortex->yearCounter = counter;
    vortex->SetAreas(Areas::Medieval, Areas::WW2);

    Draw();
    EXPECT_TRUE(Items(DrawKind::Box).empty());
    EXPECT_FALSE(Items(DrawKind::Polygon).empty());
    const std::vector<std::string> texts = Texts(DrawKind::ScreenText);
    EXPECT_NE(std::find(texts.begin(), texts.end(), counter->Text()), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Medieval to WW2"), texts.end());

    // With the warp inactive the field is drawn again, and the caveman's single box returns.
    warp->SetActive(false);
    Draw();
    EXPECT_EQ(CountFilled(DrawKind::Box, view->settings.playerColor), 1);
}

TEST_F(BattlefieldViewTest, BadSettingsKeepTheBuiltInValuesAfterAnErrorLine) {
    // Registered after the view was made, so it takes the explicit LoadSettings to read it. The
    // override goes again right after, as it is static.
    engine::Resources::Register(std::string(BattlefieldView::SettingsPath),
                                R"({"playerColor": [2, 0, 0], "labelSize": -1, "enemyColor": [0, 0, 1]})");
    // A default-made copy supplies the expected values, so no colour or size has to be repeated
    // here.
    const BattlefieldViewSettings builtIn;
    view->LoadSettings();
    engine::Resources::ClearOverrides();
    EXPECT_EQ(view->settings.playerColor, builtIn.playerColor);
    EXPECT_EQ(view->settings.labelSize, builtIn.labelSize);
    // Three numbers are enough for a colour, and the alpha is then 1. This entry is taken although
    // the other two in the same text are refused.
    EXPECT_EQ(view->settings.enemyColor, (engine::Color{0.0f, 0.0f, 1.0f, 1.0f}));
    EXPECT_TRUE(Logged("[BattlefieldView] Battle/BattlefieldView: playerColor must be three or four numbers in "
                       "[0, 1]; the built-in value stays."));
    EXPECT_TRUE(Logged("[BattlefieldView] Battle/BattlefieldView: labelSize must be a number of at least 0; the "
                       "built-in value stays."));
}

}  // namespace
