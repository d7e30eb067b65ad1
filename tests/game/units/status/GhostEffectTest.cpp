/*
 * Follows the ghost look from a unit's status list to its renderer: status changes become a stream
 * of on/off values, ghost buffs swap the materials on the unit's body, and a config supplies the
 * ghost material. The buff tests remember the body's materials, apply a buff through the
 * dispatcher and compare once it is gone. Those lists hold shared pointers, so a restored body
 * must wear the very same material objects, not equal copies. A frame here lasts 0.3 s of game
 * time.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/render/Material.h"
#include "engine/core/render/Renderer.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/status/GhostStatusEffectVisualizer.h"
#include "game/units/status/IUnitGhostEffect.h"
#include "game/units/status/UnitGhostEffectConfigScriptableObject.h"
#include "game/units/status/UnitStatusEffectsList.h"
#include "tests/game/units/buffs/BuffFixture.h"

namespace {

using Materials = std::vector<std::shared_ptr<engine::Material>>;

TEST(UnitStatusEffectsList, HoldsEachStatusOnceAndObservingReportsItsComingAndGoing) {
    UnitStatusEffectsList list;
    EXPECT_TRUE(list.Add(StatusEffect::Immortal));
    EXPECT_TRUE(list.Add(StatusEffect::Ghost));
    EXPECT_FALSE(list.Add(StatusEffect::Ghost));
    EXPECT_EQ(list.ActiveStatuses().Count(), 2);

    // Ghost is already in the list when the observer subscribes, yet two values arrive at once:
    // false as the starting state, then true for the status found there.
    std::vector<bool> states;
    auto subscription = GhostStatusEffectVisualizer::ObserveStatusState(StatusEffect::Ghost, list.ActiveStatuses())
                            .Subscribe([&states](bool state) { states.push_back(state); });
    EXPECT_EQ(states, (std::vector<bool>{false, true}));
    EXPECT_TRUE(list.Remove(StatusEffect::Ghost));
    EXPECT_FALSE(list.Remove(StatusEffect::Ghost));
    EXPECT_TRUE(list.Remove(StatusEffect::Immortal));  // another status: nothing
    EXPECT_TRUE(list.Add(StatusEffect::Ghost));
    list.RemoveAll();  // a reset: nothing
    // After the first pair, removing Ghost gave false and adding it again gave true. The refused
    // second removal, the Immortal removal and RemoveAll gave nothing, so after a reset the last
    // reported value is still true although the list is empty.
    EXPECT_EQ(states, (std::vector<bool>{false, true, false, true}));
    EXPECT_EQ(list.ActiveStatuses().Count(), 0);
    // The observer writes to states by reference, and list, declared earlier, outlives states at
    // the end of the scope, so the subscription is ended first.
    subscription.Dispose();
}

class GhostEffectTest : public testing_support::BuffFixture {
protected:
    std::shared_ptr<engine::Material> ghost = UnitGhostEffectConfigScriptableObject::Load()->GhostMaterial();

    // Takes the first material target as the body. The result is null when the unit has no mesh
    // container or the container lists no targets, and a rank change makes a new body, so ask
    // again after SetRank.
    static engine::Renderer* BodyOf(const Unit& unit) {
        const UnitMeshContainer* mesh = unit.MeshContainer();
        return mesh != nullptr && !mesh->materialTargets.empty() ? mesh->materialTargets.front().Get() : nullptr;
    }
    // Compares the first material by name, not by pointer, so a separately loaded ghost material
    // counts too. A renderer without materials is not ghostly.
    bool LooksGhostly(const engine::Renderer& renderer) const {
        return !renderer.SharedMaterials().empty() && renderer.SharedMaterials().front()->Name() == ghost->Name();
    }
};

TEST_F(GhostEffectTest, AGhostBuffShowsTheGhostMaterialAtOnceAndItsRemovalRestoresTheBody) {
    Unit& unit = JoinedUnit();
    engine::Renderer* body = BodyOf(unit);
    ASSERT_NE(body, nullptr);
    // Copied by value, so the list survives the swap made by the buff.
    const Materials original = body->SharedMaterials();
    ASSERT_FALSE(LooksGhostly(*body));

    dispatcher.ApplyBuff(unit, "ghost_a", 2.0f);
    EXPECT_TRUE(LooksGhostly(*body));
    EXPECT_TRUE(unit.DiContainer()->Resolve<IUnitGhostEffect>()->Active());
    Frames(7);  // 2.1 s: the buff ran out
    EXPECT_EQ(body->SharedMaterials(), original);
}

// Calls the effect directly, without buffs. If the second switch-on saved the body's materials
// again, it would save the ghost material as the original and switching off would leave the body
// ghostly. One switch-off is enough, so the calls are not counted.
TEST_F(GhostEffectTest, SwitchingOnTwiceSwitchesOnceSoTheBodyIsStillRestored) {
    Unit& unit = JoinedUnit();
    engine::Renderer* body = BodyOf(unit);
    const Materials original = body->SharedMaterials();
    const auto effect = unit.DiContainer()->Resolve<IUnitGhostEffect>();
    effect->SetState(true);
    effect->SetState(true);
    EXPECT_TRUE(LooksGhostly(*body));
    effect->SetState(false);
    EXPECT_EQ(body->SharedMaterials(), original);
}

// The saved materials must be taken afresh at each switch-on: a copy kept from the first spell
// would bring back the old colour instead of the recoloured material.
TEST_F(GhostEffectTest, SwitchingOffRestoresWhatTheBodyWoreWhenTheLookLastCameOn) {
    Unit& unit = JoinedUnit();
    engine::Renderer* body = BodyOf(unit);
    dispatcher.ApplyBuff(unit, "ghost_a");
    dispatcher.RemoveBuff(unit, "ghost_a");
    // The body is recoloured between two ghost spells (a pooled unit changes sides).
    const auto recoloured = std::make_shared<engine::Material>("enemyMaterial");
    body->SetSharedMaterial(recoloured);
    dispatcher.ApplyBuff(unit, "ghost_b");
    dispatcher.RemoveBuff(unit, "ghost_b");
    EXPECT_EQ(body->SharedMaterials(), (Materials{recoloured}));
}

TEST_F(GhostEffectTest, TheLookFollowsTheBodyAcrossARankChange) {
    Unit& unit = JoinedUnit();
    engine::Renderer* oldBody = BodyOf(unit);
    // The look once on and off on the first body.
    dispatcher.ApplyBuff(unit, "ghost_a");
    dispatcher.RemoveBuff(unit, "ghost_a");

    unit.SetRank(5);  // a new body; the old one goes at the end of the frame
    engine::Renderer* newBody = BodyOf(unit);
    ASSERT_NE(newBody, oldBody);
    // Lets the old body go before the next buff, so a look still tied to the first renderer could
    // not pass unnoticed.
    Frames(1);
    const Materials newOriginal = newBody->SharedMaterials();
    dispatcher.ApplyBuff(unit, "ghost_a");
    EXPECT_TRUE(LooksGhostly(*newBody));

    // A rank change while the look is on: the next body takes it over in the next frame.
    unit.SetRank(8);
    engine::Renderer* lastBody = BodyOf(unit);
    ASSERT_NE(lastBody, newBody);
    // Read before the frame runs, because that frame puts the ghost material on this body and the
    // list would then no longer show what removal has to restore.
    const Materials lastOriginal = lastBody->SharedMaterials();
    Frames(1);
    EXPECT_TRUE(LooksGhostly(*lastBody));
    dispatcher.RemoveBuff(unit, "ghost_a");
    EXPECT_EQ(lastBody->SharedMaterials(), lastOriginal);
    EXPECT_EQ(newOriginal.size(), 1u);
}

// A bad text still yields a config with a usable material, so callers get a non-null pointer
// either way. The built-in material bears the same name as the shipped one, so the name alone does
// not tell them apart; the log does: silent for the shipped file, one reason for a bad text.
TEST(UnitGhostEffectConfig, TheShippedMaterialLoadsAndABadOneFallsBackToTheBuiltInOne) {
    engine::ScopedLogCapture logs;
    const auto shipped = UnitGhostEffectConfigScriptableObject::Load();
    ASSERT_NE(shipped->GhostMaterial(), nullptr);
    EXPECT_EQ(shipped->GhostMaterial()->Name(), "M_Ghost");
    EXPECT_TRUE(logs.Sink().Lines().empty());

    struct Case {
        std::string text;
        std::string reason;
    };
    // The texts fail at successive stages: parsing, the missing object, the shader, then a colour
    // whose first number, 2, lies above 1. The third text has no colour either, but the shader is
    // what gets reported.
    for (const Case& c : {Case{"not json", "it is not JSON"}, Case{"{}", "ghostMaterial is missing"},
                          Case{R"({"ghostMaterial": {"name": "G"}})", "shader must be a text"},
                          Case{R"({"ghostMaterial": {"name": "G", "shader": "S", "color": [2, 0, 0, 1]}})",
                               "color must be four numbers in [0, 1]"}}) {
        SCOPED_TRACE(c.text);
        // Without this, a line left by the previous case could satisfy the check below.
        logs.Sink().Clear();
        const auto config = UnitGhostEffectConfigScriptableObject::FromText(c.text, "test");
        ASSERT_NE(config->GhostMaterial(), nullptr);
        EXPECT_EQ(config->GhostMaterial()->Name(), "M_Ghost");
        EXPECT_TRUE(logs.Sink().Contains("[UnitGhostEffectConfigScriptableObject] The ghost effect \"test\" is "
                                         "unusable: " +
                                         c.reason + "; using the built-in ghost material"));
    }
}

}  // namespace
