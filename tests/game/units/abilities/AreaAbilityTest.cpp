/*
 * Exercises area abilities from casting to placement by finger. The fixture installs a small
 * ability list, a resource registry and inventory, and a camera, then resolves the caster,
 * placement view model and visualizer from the scene container. Some tests cast directly and read
 * health, buffs and logged hits; others run start, move, confirm or cancel commands and follow the
 * visual through its states until it is destroyed. The tests at the end check the visual's state
 * guard, the shipped data and the refusal of bad entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/World.h"
#include "engine/core/render/Camera.h"
#include "game/screens/AbilityResourcePlacementViewModel.h"
#include "game/screens/GameResources.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/abilities/AbilitiesInstaller.h"
#include "game/units/abilities/AbilityPlacementVisualizer.h"
#include "game/units/abilities/ArealAbilityCaster.h"
#include "game/units/abilities/ArealAbilityInfo.h"
#include "game/units/abilities/ArealAbilityVFX.h"
#include "game/units/buffs/BuffsRegistryScriptableObject.h"
#include "game/units/buffs/IActiveBuffInfo.h"
#include "tests/game/units/totems/TotemFixture.h"

namespace {

using Lines = std::vector<std::string>;

// The entries share a radius of 2 and a buff time of 3 s, so a test can vary one thing at a time:
// the targeted sides, how values add up, an absent or zero damage, or an unknown buff. Just smite
// has a sound and a visual.
constexpr std::string_view TestAbilities = R"({"abilities": [
    {"id": "smite", "castAudioId": "SFX_Smite", "radius": 2, "vfxPrefab": "AbilityVFX/smite", "buffId": "might",
     "buffDuration": 3, "targets": ["Hostile"], "instantDamage": [{"type": "Additive", "value": 10}]},
    {"id": "bless", "radius": 2, "buffId": "might", "buffDuration": 3, "targets": ["Ally"],
     "instantDamage": [{"type": "Additive", "value": 10}]},
    {"id": "storm", "radius": 2, "buffId": "might", "buffDuration": 3, "targets": ["Hostile", "Ally"],
     "instantDamage": [{"type": "Additive", "value": 10}]},
    {"id": "shares", "radius": 2, "buffId": "might", "buffDuration": 3, "targets": ["Hostile"],
     "instantDamage": [{"type": "Multiplicative", "value": 0.1}, {"type": "Multiplicative", "value": 0.2},
                       {"type": "Additive", "value": 5}],
     "instantHeal": [{"type": "Multiplicative", "value": 0.05}, {"type": "Multiplicative", "value": 0.05}]},
    {"id": "touch", "radius": 2, "buffId": "might", "buffDuration": 3, "targets": ["Hostile"],
     "instantDamage": [{"type": "Additive", "value": 0}]},
    {"id": "soothe", "radius": 2, "buffId": "might", "buffDuration": 3, "targets": ["Hostile"]},
    {"id": "unknown_buff", "radius": 2, "buffId": "nope", "buffDuration": 3, "targets": ["Hostile"],
     "instantDamage": [{"type": "Additive", "value": 10}]}
]})";

// The abilities installed in the scene over a test list, a camera over the battlefield, and one ability
// resource of "smite" in stock.
class AreaAbilityTest : public testing_support::SceneUnitFixture {
protected:
    std::shared_ptr<GameResourcesDataRegistry> resources = GameResourcesDataRegistry::FromText(
        R"({"resources": [{"id": 1, "type": "Ability", "abilityId": "smite"}]})", "test resources");
    // Starts empty: the registry above makes the resource known, but a test that wants to confirm
    // a cast must add stock first.
    std::shared_ptr<GameResourcesInventory> inventory = std::make_shared<GameResourcesInventory>();
    engine::Camera* camera = nullptr;

    void SetUp() override {
        SceneUnitFixture::SetUp();
        engine::GameObject* eye = world.CreateGameObject("Battlefield camera");
        // Twelve up and twelve back, looking at the origin, gives a view 45 degrees downwards, so
        // points near the origin can be mapped to the screen and back.
        eye->GetTransform().SetPosition({0.0f, 12.0f, -12.0f});
        eye->GetTransform().LookAt({0.0f, 0.0f, 0.0f});
        camera = eye->AddComponent<engine::Camera>();
        GameResourcesInstaller stock(resources, inventory);
        // The camera is passed as a function that reads the member when called, so it is not fixed
        // at the time of installing.
        AbilitiesInstaller abilities(AbilitiesListScriptableObject::FromText(TestAbilities, "test abilities"),
                                     [this] { return camera; });
        scene->Install(stock);
        scene->Install(abilities);
        // Runs after both installers, so that whatever is initialised can already find the
        // bindings of either.
        scene->InitializeAll();
    }

    // The registry gives null for an unknown id and the result is dereferenced here, so pass an id
    // that is in the test list.
    const ArealAbilityInfo& Ability(std::string_view id) { return *scene->Resolve<IAbilitiesRegistry>()->GetById(id); }
    ArealAbilityCaster& Caster() { return *scene->Resolve<ArealAbilityCaster>(); }
    AbilityResourcePlacementViewModel& Placement() { return *scene->Resolve<AbilityResourcePlacementViewModel>(); }
    AbilityPlacementVisualizer& Visualizer() { return *scene->Resolve<AbilityPlacementVisualizer>(); }
    // The cast to a reference throws if resource 1 is not an ability; the pointer version below
    // would give null instead.
    const AbilityResourceData& Smite() { return dynamic_cast<const AbilityResourceData&>(*resources->GetById(1)); }
    std::shared_ptr<const AbilityResourceData> SmitePtr() {
        return std::dynamic_pointer_cast<const AbilityResourceData>(resources->GetById(1));
    }
    // Drops the depth, leaving the kind of point a finger on the screen would give.
    engine::Vector2 ScreenPointOf(engine::Vector3 ground) const {
        const engine::Vector3 screen = camera->WorldToScreenPoint(ground);
        return {screen.x, screen.y};
    }
    static IUnitBuffs& BuffsOf(const Unit& unit) {
        return *unit.GetGameObject().GetComponent<UnitFacade>()->UnitBuffs();
    }
    // Counts logged hits rather than lost health, because a hit of 0 leaves health unchanged and
    // would otherwise go unseen.
    int HitsOn(const Unit& unit) const {
        const std::vector<BattleEvent>& logged = eventLog.Events();
        return static_cast<int>(std::count_if(logged.begin(), logged.end(), [&](const BattleEvent& e) {
            return e.kind == BattleEventKind::Hit && e.unit == unit.battleId;
        }));
    }
};

TEST_F(AreaAbilityTest, TheCastHitsTheTargetedSidesWithinItsRadiusAndPlaysItsSoundAtHalfVolume) {
    struct Case {
        const char* ability;
        bool allyHit;
        bool enemyHit;
    };
    // The three abilities do the same 10 damage and differ in their targets, so each case must
    // change just the sides it names.
    for (const Case& c : {Case{"smite", false, true}, Case{"bless", true, false}, Case{"storm", true, true}}) {
        SCOPED_TRACE(c.ability);
        Unit& ally = Soldier(true, {0.5f, 0.0f, 0.0f});
        Unit& enemy = Soldier(false, {-0.5f, 0.0f, 0.0f});
        // Six units from the centre, well outside the radius of 2, and on the side that smite and
        // storm aim at.
        Unit& farEnemy = Soldier(false, {6.0f, 0.0f, 0.0f});
        // The empty position is the origin, between the two near soldiers.
        Caster().Cast(Ability(c.ability), {});
        EXPECT_EQ(ally.health, c.allyHit ? 90.0f : 100.0f);
        EXPECT_EQ(enemy.health, c.enemyHit ? 90.0f : 100.0f);
        EXPECT_EQ(HasBuff(ally, "might"), c.allyHit);
        EXPECT_EQ(HasBuff(enemy, "might"), c.enemyHit);
        EXPECT_EQ(farEnemy.health, 100.0f);
        for (Unit* unit : {&ally, &enemy, &farEnemy}) unit->DieImmedietly();  // out of the next case's way
    }
    ASSERT_FALSE(audio->Calls().empty());
    // Smite is cast first and has the sound, so its call must stand ahead of whatever the later
    // cases play.
    EXPECT_EQ(audio->Calls()[0].name, "SFX_Smite");
    EXPECT_EQ(audio->Calls()[0].volume, 0.5f);
}

TEST_F(AreaAbilityTest, InstantDamageAndHealingSumTheirValuesAndAnEmptyListDealsNothing) {
    Unit& enemy = Soldier(false, {});
    enemy.maxHealth = 200.9f;  // counted as 200
    enemy.health = 200.9f;
    Caster().Cast(Ability("shares"), {});
    // 5 + (0.1 + 0.2) x 200 damage, then (0.05 + 0.05) x 200 healing.
    EXPECT_FLOAT_EQ(enemy.health, 200.9f - 65.0f + 20.0f);

    // Taken after the first cast, so the checks below measure just what each further cast adds.
    const int hits = HitsOn(enemy);
    // Soothe has no instantDamage list, which must mean no hit at all, unlike the zero in touch.
    Caster().Cast(Ability("soothe"), {});
    EXPECT_EQ(HitsOn(enemy), hits);
    Caster().Cast(Ability("touch"), {});
    EXPECT_EQ(HitsOn(enemy), hits + 1);  // a damage of 0 is still dealt
    EXPECT_EQ(eventLog.Events().back().value, 0);
}

TEST_F(AreaAbilityTest, TheBuffLastsTheAbilitysTimeAndASecondCastRestartsItsOneEntry) {
    // With 1000 health the enemy lives through all three casts of 10, which keeps the buff checks
    // free of a death.
    Unit& enemy = Soldier(false, {}, 1000.0f);
    Caster().Cast(Ability("smite"), {});
    StepFrames(10, 0.2f);  // 2 s of the 3 s
    Caster().Cast(Ability("smite"), {});
    // The second cast must renew the entry that is there, not add another beside it.
    ASSERT_EQ(BuffsOf(enemy).ActiveBuffs().Count(), 1);
    // This is 4.4 s after the first cast, whose 3 s would be over; the buff can still be there
    // only because the second cast restarted the time.
    StepFrames(12, 0.2f);  // 2.4 s after the second cast
    EXPECT_TRUE(HasBuff(enemy, "might"));
    // Brings the time to 3.2 s after the second cast, just past the end of the buff.
    StepFrames(4, 0.2f);
    EXPECT_FALSE(HasBuff(enemy, "might"));

    // An unknown buff is reported once at info level and does not stop the damage: the three casts
    // take 30 in all.
    Caster().Cast(Ability("unknown_buff"), {});
    EXPECT_EQ(enemy.health, 1000.0f - 30.0f);
    const Lines info = logs.Sink().Lines(engine::LogLevel::Info);
    EXPECT_EQ(std::count(info.begin(), info.end(), "[ArealAbilityCaster] Buff with id nope not found"), 1);
}

TEST_F(AreaAbilityTest, ConfirmSpendsOneResourceCastsUnderTheFingerAndTheVisualGoesOneSecondLater) {
    // One item is enough for one confirm, and the count must be back at 0 afterwards.
    inventory->AddResources(Smite(), 1, GameResourceReceiptSource::Forge);
    Unit& enemy = Soldier(false, {4.0f, 0.0f, 2.0f});
    Placement().StartCommand.Execute(SmitePtr());
    ArealAbilityVFX* vfx = Visualizer().CurrentVfx();
    ASSERT_NE(vfx, nullptr);
    // The handle reads null once the object is destroyed, whereas the plain vfx pointer must not
    // be used after that.
    engine::Handle<engine::GameObject> visual = &vfx->GetGameObject();
    EXPECT_EQ(vfx->CurrentState(), ArealAbilityVFX::State::Placement);
    // The area is drawn at the ability's radius, here 2, so what the player sees matches what will
    // be hit.
    EXPECT_EQ(vfx->_areaObjects[0]->GetTransform().localScale, (engine::Vector3{2.0f, 2.0f, 2.0f}));

    // A ground point is turned into a screen point and must be turned back into the same spot,
    // under the enemy. The small tolerance allows for rounding on the way.
    Placement().PlacementScreenPosition.SetValue(ScreenPointOf({4.0f, 0.0f, 2.0f}));
    const engine::Vector3 at = visual->GetTransform().Position();
    EXPECT_NEAR(at.x, 4.0f, 1e-3f);
    EXPECT_NEAR(at.z, 2.0f, 1e-3f);

    Placement().ConfirmCommand.Execute();
    EXPECT_EQ(inventory->GetCount(Smite()), 0);
    EXPECT_EQ(enemy.health, 90.0f);
    EXPECT_EQ(vfx->CurrentState(), ArealAbilityVFX::State::Cast);
    // The visualizer lets go of the visual as soon as the cast starts, although the object itself
    // lives on for a while.
    EXPECT_EQ(Visualizer().CurrentVfx(), nullptr);
    engine::GameObject* mesh = vfx->_mesh.Get();
    EXPECT_TRUE(mesh->ActiveSelf());
    // Three frames make 0.15 s. By then the mesh must be hidden and back at its resting position.
    StepFrames(3, 0.05f);  // the 0.1 s drop has ended
    EXPECT_FALSE(mesh->ActiveSelf());
    EXPECT_EQ(mesh->GetTransform().localPosition, (engine::Vector3{}));
    StepFrames(16, 0.05f);  // 0.95 s
    EXPECT_NE(visual.Get(), nullptr);
    // Twenty-one frames since the confirm make 1.05 s, so the one second of life is over without
    // resting on a rounding edge.
    StepFrames(2, 0.05f);
    EXPECT_EQ(visual.Get(), nullptr);
}

TEST_F(AreaAbilityTest, ASecondStartIsAnErrorAndCancelClosesTheVisualOneSecondLater) {
    Placement().StartCommand.Execute(SmitePtr());
    ArealAbilityVFX* first = Visualizer().CurrentVfx();
    // The refused start must leave the first visual in place, which the pointer comparison below
    // shows.
    Placement().StartCommand.Execute(SmitePtr());
    EXPECT_EQ(Visualizer().CurrentVfx(), first);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (Lines{"[AbilityPlacementVisualizer] Trying to create ghost while another one is active"}));
    // The refusal is sent to the crash reports as well as to the log.
    EXPECT_EQ(logs.Crashes().Reports().size(), 1u);

    engine::Handle<engine::GameObject> visual = &first->GetGameObject();
    Placement().CancelCommand.Execute();
    // Cancelling takes effect at once in the state and hides both parts; only the destruction of
    // the object waits.
    EXPECT_EQ(first->CurrentState(), ArealAbilityVFX::State::None);
    EXPECT_FALSE(first->_mesh->ActiveSelf());
    EXPECT_FALSE(first->_placementEffect->ActiveSelf());
    // Checked on both sides of the one second: at 0.9 s the object is still there, at 1.1 s it is
    // gone.
    StepFrames(9, 0.1f);
    EXPECT_NE(visual.Get(), nullptr);
    StepFrames(2, 0.1f);
    EXPECT_EQ(visual.Get(), nullptr);
    Placement().CancelCommand.Execute();  // nothing shown: nothing happens
}

TEST_F(AreaAbilityTest, WithoutStockConfirmCastsNothingAndWithoutGroundTheCastGoesToTheOrigin) {
    Unit& atOrigin = Soldier(false, {});
    Placement().StartCommand.Execute(SmitePtr());
    // No stock was added in this test, so the confirm logs an error and the soldier at the origin
    // keeps his 100 health.
    Placement().ConfirmCommand.Execute();
    EXPECT_EQ(atOrigin.health, 100.0f);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (Lines{"[AbilityResourcePlacementViewModel] Not enough resources to cast ability 1"}));

    // From a height of 12 the camera now looks up to 20, so the screen point used below meets no
    // ground.
    camera->GetTransform().LookAt({0.0f, 20.0f, 10.0f});  // above the horizon
    inventory->AddResources(Smite(), 1, GameResourceReceiptSource::Forge);
    StepFrames(11, 0.1f);  // the first visual has gone
    Placement().StartCommand.Execute(SmitePtr());
    Placement().PlacementScreenPosition.SetValue({640.0f, 360.0f});
    Placement().ConfirmCommand.Execute();
    // The soldier stands at the origin, so his loss of 10 shows where a cast without ground ends
    // up.
    EXPECT_EQ(atOrigin.health, 90.0f);
    const Lines info = logs.Sink().Lines(engine::LogLevel::Info);
    // Two lookups in this test found no ground; each leaves an info line, and the cast goes ahead
    // all the same.
    EXPECT_EQ(std::count(info.begin(), info.end(), "[ScreenToGroundPointTransformer] No ground"), 2);
}

TEST(ArealAbilityVFX, AStateThatNamesNoneOfTheThreeIsRefused) {
    engine::World world;
    engine::GameObject* visual = world.Instantiate(ArealAbilityVFX::MakeTemplate("AbilityVFX/test"));
    ArealAbilityVFX& vfx = *visual->GetComponent<ArealAbilityVFX>();
    // A cast from 7 gives a value with no named state. It must throw before the state is changed,
    // so the visual stays in None.
    EXPECT_THROW(vfx.SetState(static_cast<ArealAbilityVFX::State>(7)), std::out_of_range);
    EXPECT_EQ(vfx.CurrentState(), ArealAbilityVFX::State::None);
}

TEST(AbilitiesList, TheShippedAbilitiesLoadWithTheirBuffsAndEveryAbilityResourceNamesOne) {
    engine::ScopedLogCapture logs;
    const auto list = AbilitiesListScriptableObject::Load();
    const auto buffs = BuffsRegistryScriptableObject::Load();
    const auto resources = GameResourcesDataRegistry::Load();
    // Lines of every level count here, so even a warning or a note while loading the three shipped
    // lists fails the test.
    EXPECT_TRUE(logs.Sink().Lines().empty());
    // Stops on an empty list, which would otherwise pass the loop below without checking an
    // ability.
    ASSERT_FALSE(list->Items().empty());
    const PlainAbilitiesRegistry registry(list->Items());
    for (const ArealAbilityInfo& ability : list->Items()) {
        SCOPED_TRACE(ability.Id);
        EXPECT_NE(buffs->GetById(ability.BuffId), nullptr);
        EXPECT_NE(ability.VfxPrefab, nullptr);
        EXPECT_NE(ability.Targets, AbilityTargets::None);
    }
    for (const auto& record : resources->ResourcesDataRegistry()) {
        // Resources of other types are passed over; an ability resource must name an id that the
        // shipped list holds.
        if (const auto* ability = dynamic_cast<const AbilityResourceData*>(record.get())) {
            EXPECT_NE(registry.GetById(ability->AbilityId()), nullptr) << ability->AbilityId();
        }
    }
}

TEST(AbilitiesList, ABadAbilityIsSkippedWithALine) {
    engine::ScopedLogCapture logs;
    // The first entry has no buff, time, sound or visual and is still accepted. The others fail on
    // a radius of 0, an unknown kind of value and a lacking id.
    const auto list = AbilitiesListScriptableObject::FromText(R"({"abilities": [
        {"id": "ok", "radius": 1, "targets": ["Ally"]},
        {"id": "flat", "radius": 0, "targets": ["Ally"]},
        {"id": "odd", "radius": 1, "targets": ["Ally"], "instantHeal": [{"type": "Exponential", "value": 1}]},
        {"radius": 1, "targets": ["Ally"]}
    ]})", "test");
    // A bad entry is dropped by itself and does not take the good one with it.
    ASSERT_EQ(list->Items().size(), 1u);
    EXPECT_EQ(list->Items()[0].Id, "ok");
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 3u);
}

}  // namespace
