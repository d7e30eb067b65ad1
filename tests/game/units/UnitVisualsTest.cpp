/*
 * Checks what a unit shows to the player: pooled effects, the merge effect, materials, preview
 * poses, eyes, galaxy and shadow. The unit tests share a fixture whose environment is given a
 * recording effects pool, so a test spawns units, drives them through their controllers or the
 * battle, and then counts emits or reads objects back. The last test runs the animation event
 * relay with a world and log of its own.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/physics/BoxCollider.h"
#include "engine/core/render/Renderer.h"
#include "game/core/Global.h"
#include "game/units/AnimationEventRelay.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitMeshContainer.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;

class UnitVisualsTest : public UnitFixture {
protected:
    // The world belongs to the base fixture, which is constructed before this member, so it can be
    // handed over here.
    std::shared_ptr<RecordingPooledEffects> effects = std::make_shared<RecordingPooledEffects>(world);

    void SetUp() override {
        UnitFixture::SetUp();
        // This has to be in place before a test spawns a unit, because the emit counts come from
        // this recorder.
        environment->effects = effects;
    }
};

TEST_F(UnitVisualsTest, AGrowingPoolsEffectRestartsTheSameInstanceAndARecyclingOneEmitsAfresh) {
    Unit& unit = Spawn({.id = 3}, true, {0, 0, 0});
    UnitFXController& fx = *unit.fxController;
    // Pool behaviour is set per effect type: Charm expands, while Taunt further down keeps the
    // recorder's default.
    effects->SetPoolBehaviourType(fx.GetFXType(AnimalPFX::Charm), PoolBehaviourType::Expand);
    fx.ToggleFX(AnimalPFX::Charm, true);
    fx.ToggleFX(AnimalPFX::Charm, true);
    // Switched on twice but emitted once: the second call restarts the instance the controller
    // holds.
    EXPECT_EQ(effects->EmitCount(FXTypes::CharmMedium), 1);
    fx.ToggleFX(AnimalPFX::Charm, false);
    EXPECT_TRUE(fx.HasInstance(AnimalPFX::Charm));

    fx.ToggleFX(AnimalPFX::Taunt, true);
    fx.ToggleFX(AnimalPFX::Taunt, true);
    fx.ToggleFX(AnimalPFX::Taunt, false);  // a recycling effect is not looked up: nothing to turn off
    EXPECT_EQ(effects->EmitCount(FXTypes::TauntMedium), 2);

    // Switching Charm off left its instance held; this call is what lets it go.
    fx.FreeLocalInstances();
    EXPECT_FALSE(fx.HasInstance(AnimalPFX::Charm));
}

TEST_F(UnitVisualsTest, AStunShowsItsEffectWhileItLasts) {
    // Weight picks the size of the effect: Heavy leads to StunLarge, where the default recipe of
    // the test above led to the Medium types.
    Unit& unit = Spawn({.id = 3, .weight = UnitWeights::Heavy}, true, {0, 0, 0});
    Spawn({.id = 4}, false, {0, 0, 10});
    effects->SetPoolBehaviourType(FXTypes::StunLarge, PoolBehaviourType::Expand);
    battle->StartBattle();
    unit.Stun(0.1f);
    ASSERT_TRUE(unit.fxController->HasInstance(AnimalPFX::Stunned));
    // Runs well past the 0.1 s stun, so the unit must be walking towards the enemy again.
    RunSeconds(0.3f);
    EXPECT_EQ(unit.currentState, AnimalStates::Moving);
    EXPECT_EQ(effects->EmitCount(FXTypes::StunLarge), 1);
}

TEST_F(UnitVisualsTest, TheMergeEffectFollowsTheRarityOnEveryReset) {
    testing_support::UnitRecipe recipe{.id = 9};
    UnitData legendary = testing_support::MakeUnitData(recipe);
    legendary.rarity = AnimalRarity::Legendary;
    auto* catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
    catalogue->SetCatalogue({legendary}, {});
    catalogue->Initialise();
    // The catalogue must be in the environment before the spawn, since the Legendary effect is
    // expected straight after it.
    environment->animalsContainer = catalogue;
    Unit& unit = Spawn(recipe, true, {0, 0, 0});
    EXPECT_EQ(unit.fxController->GetFXType(AnimalPFX::Merge), FXTypes::AnimalMergeLegendary);
    // Spoils the rarity by hand, so the reset has to fetch it again for the last check to hold.
    unit.fxController->SetRarity(AnimalRarity::Normal);
    unit.PrefabContainer()->Reset(true, 2, -1, UnitBehaviour::Default);
    EXPECT_EQ(unit.fxController->GetFXType(AnimalPFX::Merge), FXTypes::AnimalMergeLegendary);
}

TEST_F(UnitVisualsTest, EnemiesOfOneIdShareOneTintedMaterialAndBossesKeepThePlainOne) {
    Unit& a = Spawn({.id = 3}, false, {0, 0, 0});
    Unit& b = Spawn({.id = 3}, false, {2, 0, 0});
    Unit& player = Spawn({.id = 3}, true, {0, 0, -5});
    Unit& boss = Spawn({.id = 3}, false, {5, 0, 0}, 1, true);
    // Shared pointers compare by address, so equality below means one material object, not two
    // with equal contents.
    const auto shared = a.MaterialTargets().front()->SharedMaterial();
    EXPECT_EQ(shared, b.MaterialTargets().front()->SharedMaterial());
    EXPECT_EQ(shared->Name(), "enemyMaterial");
    EXPECT_EQ(shared->GetInt("_EnemyToggle"), 1);
    EXPECT_EQ(player.MaterialTargets().front()->SharedMaterial(), player.playerMaterials.front());
    EXPECT_EQ(boss.MaterialTargets().front()->SharedMaterial(), boss.playerMaterials.front());

    auto gold = std::make_shared<engine::Material>("gold");
    army->SetMaterialForRank(2, gold);
    // The reset to rank 2 is what puts the army's new rank material on a unit already spawned.
    player.PrefabContainer()->Reset(true, 2, -1, UnitBehaviour::Default);
    EXPECT_EQ(player.MaterialTargets().front()->SharedMaterial(), gold);
}

TEST_F(UnitVisualsTest, MaterialErrors) {
    Unit& unit = Spawn({.id = 3}, true, {0, 0, 0});
    unit.materialTargets.clear();
    unit.UpdateMaterial();
    EXPECT_TRUE(logs.Sink().Contains("Toy has no renderers: 3, recache renderers"));
    unit.playerMaterials.clear();
    unit.UpdateMaterial();
    EXPECT_TRUE(logs.Sink().Contains("Missing material for unit 3"));
}

TEST_F(UnitVisualsTest, PreviewPosesAreHeldToTheList) {
    Unit& unit = Spawn({.id = 3}, true, {0, 0, 0});
    UnitMeshContainer& mesh = *unit.MeshContainer();
    EXPECT_FALSE(mesh.GetPreviewPose(0).has_value());
    mesh.previewPoses = {Pose(1, 0, 0, 0, 90, 0), Pose(2, 0, 0, 0, 0, 0)};
    // The index is clamped to the list: -3 becomes 0 and gives x = 1, 7 becomes 1 and gives x = 2.
    EXPECT_EQ(mesh.GetPreviewPose(-3)->position.x, 1.0f);
    EXPECT_EQ(mesh.GetPreviewPose(7)->position.x, 2.0f);
    unit.GoToPreviewPose(0);
    EXPECT_EQ(unit.GetTransform().localPosition, (engine::Vector3{1, 0, 0}));
}

TEST_F(UnitVisualsTest, EyesShowOnEnemiesAndTheGalaxyAtRankTen) {
    Unit& unit = Spawn({.id = 3}, true, {0, 0, 0});
    UnitMeshContainer& mesh = *unit.MeshContainer();
    mesh.eyes = world.CreateGameObject("Eyes", &mesh.GetGameObject());
    mesh.galaxyPFX = world.CreateGameObject("Galaxy", &mesh.GetGameObject());
    // Rank 9 is the last one without the galaxy; the second call flips both the side and the
    // threshold.
    mesh.Init(false, 9);
    EXPECT_TRUE(mesh.eyes->ActiveSelf());
    EXPECT_FALSE(mesh.galaxyPFX->ActiveSelf());
    mesh.Init(true, 10);
    EXPECT_FALSE(mesh.eyes->ActiveSelf());
    EXPECT_TRUE(mesh.galaxyPFX->ActiveSelf());
}

TEST_F(UnitVisualsTest, AFlyingUnitsShadowTakesTheGroundsHeight) {
    engine::GameObject* ground = world.CreateGameObject("Ground");
    ground->SetLayer(Global::GroundLayer);
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    Unit& flyer = Spawn({.id = 3, .type = UnitTypes::Flying}, true, {0, 0, 0});
    Spawn({.id = 4}, false, {0, 0, 10});
    battle->StartBattle();
    // Moved off the unit in every axis, so the checks pass only if the shadow is placed anew.
    flyer.shadow->GetTransform().SetPosition({9, 3, 9});
    StepPhysics();
    const engine::Vector3 at = flyer.shadow->GetTransform().Position();
    EXPECT_NEAR(at.x, flyer.Position().x, 1e-4f);
    // The box is 1 high around -0.5 and so reaches up to 0; the expected height is that of the
    // ground object's position, not of its upper face.
    EXPECT_NEAR(at.y, -0.5f, 1e-4f);
}

TEST(AnimationEventRelay, RunsTheIndexsActionsAndWarnsOutOfRange) {
    engine::ScopedLogCapture logs;
    engine::World world;
    auto* relay = world.CreateGameObject("Body")->AddComponent<AnimationEventRelay>();
    std::vector<int> heard;
    // Negated, so that entries of the general callback can be told from those of the subscribed
    // actions.
    relay->onTriggered = [&](int index) { heard.push_back(-index); };
    relay->SubcribeToEvent(1, [&] { heard.push_back(1); });
    relay->SubcribeToEvent(1, [&] { heard.push_back(11); });
    relay->RelayEvent(1);
    relay->RelayEvent(0);  // inside the list, no action
    relay->RelayEvent(5);
    // Index 1 gives -1 and then its two actions in order of subscription. Indexes 0 and 5 run no
    // action, yet the general callback hears both.
    EXPECT_EQ(heard, (std::vector<int>{-1, 1, 11, 0, -5}));
    EXPECT_TRUE(logs.Sink().Contains("Event Relay index [5] out of range!"));
}

}  // namespace
