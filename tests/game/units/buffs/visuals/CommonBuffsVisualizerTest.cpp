/*
 * Checks that a unit's active buffs show over its current mesh, as icons below the status pivot
 * and as effects below the buff effect pivot. The scene tests spawn a Samurai whose class hook
 * adds a CommonBuffsVisualizer, change its buffs through Buffs(), and read the views back with
 * Icons() and Effects(). A buff change is checked straight after the call, while a new mesh or a
 * switch to a drawn world is given a Step() first. The last test needs no scene and holds the
 * loaded buffs against the default effect library.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/screens/ActiveBuffViewModel.h"
#include "game/screens/UI_ActiveBuff.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/UnitMeshLibrary.h"
#include "game/units/buffs/visuals/BuffVfxLibrary.h"
#include "game/units/buffs/visuals/CommonBuffsVisualizer.h"
#include "tests/game/units/totems/TotemFixture.h"

namespace {

using Names = std::vector<std::string>;

// Units whose objects carry the buff visualiser, with effect templates of their own.
class CommonBuffsVisualizerTest : public testing_support::SceneUnitFixture {
protected:
    std::shared_ptr<BuffVfxLibrary> effects = BuffVfxLibrary::FromText(
        R"({"effects": [{"name": "BuffVFX/might"}, {"name": "BuffVFX/glow"}]})", "test effects");

    void SetUp() override {
        SceneUnitFixture::SetUp();
        // The hook captures the fixture and reads effects when a unit is built, so each spawned
        // Samurai shares the one library of this test.
        classes.Add(Animals::Samurai, [this](engine::GameObject& go) -> Unit* {
            go.AddComponent<CommonBuffsVisualizer>()->_vfxLibrary = effects;
            return go.AddComponent<Unit>();
        });
    }

    // The kind has to be Samurai, since SetUp() registers the visualiser for that kind alone.
    Unit& Shown() {
        Unit& unit = Spawn({.id = 400, .moveSpeed = 0.0f, .kind = Animals::Samurai}, true, {});
        unit.Activate();
        return unit;
    }

    // The sprites of the icons over the mesh and the names of the effects on it, leaving out what goes at the
    // end of this frame.
    static Names Icons(const UnitMeshContainer& mesh) {
        // The names keep the order of the hierarchy, so comparing with a list also checks that
        // icons stand in the order the buffs were applied.
        Names sprites;
        for (UI_ActiveBuff* icon : mesh.pivots->_statusPivot->GetComponentsInChildren<UI_ActiveBuff>()) {
            if (!icon->GetGameObject().IsPendingDestroy()) sprites.push_back(icon->_iconImage->sprite);
        }
        return sprites;
    }
    static Names Effects(const UnitMeshContainer& mesh) {
        Names names;
        const engine::GameObject& pivot = *mesh.pivots->_buffVfxPivot;
        // Looks at direct children only, while Icons() searches the whole subtree, because icons
        // sit in a row object below their pivot.
        for (const auto& child : pivot.Children()) {
            if (!child->IsPendingDestroy()) names.push_back(child->Name());
        }
        return names;
    }
};

TEST_F(CommonBuffsVisualizerTest, IconsAndEffectsFollowTheActiveBuffsInTheFrameTheyChange) {
    Unit& unit = Shown();
    Step();  // the visualiser takes on the unit's mesh
    const UnitMeshContainer& mesh = *unit.GetCurrentMeshContainer();
    EXPECT_TRUE(Icons(mesh).empty());

    // No frame is stepped between this call and the checks, so the views have to be made within
    // ApplyBuff itself.
    Buffs().ApplyBuff(unit, "might");
    EXPECT_EQ(Icons(mesh), (Names{"Buffs/might"}));
    EXPECT_EQ(Effects(mesh), (Names{"BuffVFX/might"}));
    const auto* icon = mesh.pivots->_statusPivot->GetComponentInChildren<UI_ActiveBuff>();
    EXPECT_EQ(icon->_iconImage->color, (engine::Color{1.0f, 0.5f, 0.5f, 1.0f}));

    Buffs().ApplyBuff(unit, "glow");  // an effect, no icon
    Buffs().ApplyBuff(unit, "haste", 1.0f);  // an icon, no effect
    EXPECT_EQ(Icons(mesh), (Names{"Buffs/might", "Buffs/haste"}));
    EXPECT_EQ(Effects(mesh), (Names{"BuffVFX/might", "BuffVFX/glow"}));

    (void)Buffs().RemoveBuff(unit, "might");
    EXPECT_EQ(Icons(mesh), (Names{"Buffs/haste"}));
    EXPECT_EQ(Effects(mesh), (Names{"BuffVFX/glow"}));
    // Six frames of 0.2 s make 1.2 s, which is past the 1 s haste was given.
    StepFrames(6, 0.2f);  // haste runs out
    EXPECT_TRUE(Icons(mesh).empty());
    ASSERT_EQ(mesh.pivots->_statusPivot->ChildCount(), 1);  // the row stays for the buffs to come
}

TEST_F(CommonBuffsVisualizerTest, ANewMeshShowsTheBuffsActiveThenAndTheOldViewsGoWithTheOldMesh) {
    Unit& unit = Shown();
    Step();
    Buffs().ApplyBuff(unit, "might");
    // Handles are kept instead of pointers because the old mesh is destroyed below, and Get() then
    // gives null where a raw pointer would dangle.
    engine::Handle<UnitMeshContainer> old = unit.GetCurrentMeshContainer();
    engine::Handle<UI_ActiveBuff> oldIcon = old->pivots->_statusPivot->GetComponentInChildren<UI_ActiveBuff>();
    // Without a live icon here, the null check at the end would pass even if no icon had ever been
    // made.
    ASSERT_NE(oldIcon.Get(), nullptr);

    // The buff is not applied again, so the new mesh's views can only come from what the
    // visualiser already tracks.
    unit.SetMeshContainer(UnitMeshLibrary::PlainBody("Upgraded", nullptr));
    Step();
    const UnitMeshContainer& mesh = *unit.GetCurrentMeshContainer();
    ASSERT_NE(&mesh, old.Get());
    EXPECT_EQ(Icons(mesh), (Names{"Buffs/might"}));
    EXPECT_EQ(Effects(mesh), (Names{"BuffVFX/might"}));
    EXPECT_EQ(old.Get(), nullptr);
    EXPECT_EQ(oldIcon.Get(), nullptr);

    (void)Buffs().RemoveBuff(unit, "might");
    // The removal has to reach the views on the new mesh, not just those that went with the old
    // one.
    EXPECT_TRUE(Icons(mesh).empty());
}

TEST_F(CommonBuffsVisualizerTest, AUnitWithoutAMeshShowsNothingUntilItsFirstMeshExists) {
    // Has to be replaced before the spawn, as the unit would otherwise get a body from the
    // fixture's library.
    environment->meshLibrary = std::make_shared<UnitMeshLibrary>(false);  // no bodies at all
    Unit& unit = Shown();
    Buffs().ApplyBuff(unit, "might");
    Step();
    ASSERT_EQ(unit.GetCurrentMeshContainer(), nullptr);
    const auto* visualizer = unit.GetGameObject().GetComponent<CommonBuffsVisualizer>();
    // The view model exists without a mesh, and this is what lets the first mesh show a buff
    // applied before it.
    EXPECT_EQ(visualizer->BuffViewModels().Count(), 1);

    unit.SetMeshContainer(UnitMeshLibrary::PlainBody("First", nullptr));
    Step();
    EXPECT_EQ(Icons(*unit.GetCurrentMeshContainer()), (Names{"Buffs/might"}));
}

TEST_F(CommonBuffsVisualizerTest, AWorldThatNothingDrawsGetsNoViewsUntilItIsDrawn) {
    world.SetDrawn(false);
    Unit& unit = Shown();
    Buffs().ApplyBuff(unit, "might");
    StepFrames(3, 0.02f);
    const UnitMeshContainer& mesh = *unit.GetCurrentMeshContainer();
    // Counts children instead of icons, so that not even the empty row may be made while nothing
    // is drawn.
    EXPECT_EQ(mesh.pivots->_statusPivot->ChildCount(), 0);
    EXPECT_TRUE(Effects(mesh).empty());
    const auto* visualizer = unit.GetGameObject().GetComponent<CommonBuffsVisualizer>();
    EXPECT_EQ(visualizer->BuffViewModels().Count(), 1);  // the view models follow the buffs all the same

    // Ten seconds outlast the test, so haste cannot run out between the checks.
    Buffs().ApplyBuff(unit, "haste", 10.0f);
    world.SetDrawn(true);
    Step();
    EXPECT_EQ(Icons(mesh), (Names{"Buffs/might", "Buffs/haste"}));
    EXPECT_EQ(Effects(mesh), (Names{"BuffVFX/might"}));
    (void)Buffs().RemoveBuff(unit, "might");
    EXPECT_EQ(Icons(mesh), (Names{"Buffs/haste"}));
    EXPECT_TRUE(Effects(mesh).empty());
}

TEST(BuffVisuals, EveryEffectTheShippedBuffsNameHasATemplate) {
    // The capture starts before the registry and the library are asked for, so anything logged
    // while they load fails the test.
    engine::ScopedLogCapture logs;
    const auto buffs = BuffsRegistryScriptableObject::Load();
    const auto& library = BuffVfxLibrary::Default();
    EXPECT_TRUE(logs.Sink().Lines().empty());
    for (const auto& buff : buffs->Buffs()) {
        // A buff with an empty prefab name has no effect to look up.
        if (buff->VfxPrefab().empty()) continue;
        EXPECT_NE(library->Find(buff->VfxPrefab()), nullptr) << buff->Id();
    }
}

}  // namespace
