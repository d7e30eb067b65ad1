/*
 * Flies pooled shots frame by frame against units that stand still, and checks their launch,
 * flight, hits, explosions and the clouds they leave. A shot is taken from the pool, activated and
 * initialised with a speed, an aim point and a shooter; it then moves while a battle runs and the
 * game is not paused. A hit, the ground or the end of its life deactivates its object, which is
 * also what makes it free for the pool again. The template tests read the pool's data from text
 * without a world, and the cloud tests reuse the projectile fixture.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/physics/BoxCollider.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/render/Renderer.h"
#include "game/core/Global.h"
#include "game/core/MasterManager.h"
#include "game/units/Animal_Ranged.h"
#include "game/units/PoisonCloud.h"
#include "game/units/Projectile.h"
#include "game/units/ProjectilePool.h"
#include "game/units/ProjectileTemplates.h"
#include "game/units/ToxicCloud.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;

// A level template that lives long, so flights can be watched to their end.
ProjectileTemplate Level(ProjectileType type, float minLife = 0.1f, float maxLife = 5.0f) {
    ProjectileTemplate t = ProjectileTemplate::Fallback(type);
    t.minLifeSpan = minLife;
    t.maxLifeSpan = maxLife;
    return t;
}

// Gives each test a small pool with templates for Arrow and BallistaBolt alone; a request for
// another type, such as Bullet, gets null. The effects recorder is shared with the environment, so
// tests can count what the shots emit.
class ProjectileTest : public UnitFixture {
protected:
    std::shared_ptr<RecordingPooledEffects> effects = std::make_shared<RecordingPooledEffects>(world);

    void SetUp() override {
        UnitFixture::SetUp();
        environment->effects = effects;
        ProjectilePoolData data;
        // Three copies to a type and a growth step of two: a fourth shot in the air at once brings
        // a type to five copies.
        data.baseCount = 3;
        data.increaseByAtCapacity = 2;
        data.templates[engine::ToUnderlying(ProjectileType::Arrow)] = Level(ProjectileType::Arrow);
        ProjectileTemplate bolt = Level(ProjectileType::BallistaBolt);
        bolt.impactFX = FXTypes::NutImpactSmall;
        bolt.impactSound = "SFX_BoltImpact";
        data.templates[engine::ToUnderlying(ProjectileType::BallistaBolt)] = bolt;
        projectiles->Configure(data);
        projectiles->Initialise();
    }

    void TearDown() override {
        // The flag is static and outlives the fixture, so a test that stopped while paused would
        // freeze the flights of the tests after it.
        MasterManager::Paused = false;
        UnitFixture::TearDown();
    }

    // A launch point.
    const engine::Transform& Pivot(engine::Vector3 at) {
        engine::GameObject* go = world.CreateGameObject("Pivot");
        go->GetTransform().SetPosition(at);
        return go->GetTransform();
    }

    // The pool's next copy of the type, launched for the shooter from the point with damage 25.
    Projectile& Launch(Unit& shooter, engine::Vector3 from, engine::Vector3 aim, float speed = 10.0f,
                       ProjectileType type = ProjectileType::Arrow) {
        Projectile* p = projectiles->GetProjectileFromPool(type);
        // The pool hands out inactive copies and regards a copy as taken while its object is
        // active. Without this line the next request could return the same copy.
        p->GetGameObject().SetActive(true);
        p->Initialise(speed, aim, &shooter, 25.0f, &Pivot(from));
        return *p;
    }

    Unit& Still(bool isPlayer, engine::Vector3 at, float health = 100.0f) {
        Unit& unit = Spawn({.id = 10 + static_cast<int>(entries.size()), .health = health, .moveSpeed = 0.0f},
                           isPlayer, at);
        unit.collisionCollider->SetEnabled(true);  // as when it joins
        return unit;
    }

    engine::Collider& Ground() {
        engine::GameObject* go = world.CreateGameObject("Ground");
        go->SetLayer(Global::GroundLayer);
        auto* box = go->AddComponent<engine::BoxCollider>();
        // The box is 1 high and centred at -0.5, so its top face lies at height 0, where the units
        // stand. It is the layer, not the shape, that makes it ground to a projectile.
        box->size = {100.0f, 1.0f, 100.0f};
        box->center = {0.0f, -0.5f, 0.0f};
        return *box;
    }
};

TEST_F(ProjectileTest, TheSpeedIsClampedSoTheAimPointIsReachedWithinTheLifeSpans) {
    Unit& shooter = Still(true, {0, 0, 0});
    struct Case {
        float asked;
        float expected;
    };
    // 10 units to the aim point, lives 0.5 to 2 s: 5 to 20 units per second.
    for (const Case c : {Case{100.0f, 20.0f}, Case{1.0f, 5.0f}, Case{12.0f, 12.0f}}) {
        SCOPED_TRACE(c.asked);
        Projectile* p = projectiles->GetProjectileFromPool(ProjectileType::Arrow);
        p->minLifeSpan = 0.5f;
        p->maxLifeSpan = 2.0f;
        p->Initialise(c.asked, {0, 0, 10}, &shooter, 1.0f, &Pivot({0, 0, 0}));
        EXPECT_FLOAT_EQ(p->distance, 10.0f);
        EXPECT_FLOAT_EQ(p->speed, c.expected);
    }
}

TEST_F(ProjectileTest, ALaunchFacesItsAimPointLevelOrStraight) {
    Unit& shooter = Still(true, {0, 0, 0});
    struct Case {
        std::string name;
        bool maintainUp;
        engine::Vector3 aim;
        engine::Vector3 forward;
    };
    // From the pivot at height 1 to the aim point at (0, -4, 5) the offset is (0, -5, 5), which
    // normalises to (0, -0.707, 0.707). A level launch drops the height difference and faces (0,
    // 0, 1) for the same aim.
    const float tilt = 1.0f / std::sqrt(2.0f);
    for (const Case& c : {Case{"level, ahead", true, {0, 1, 5}, {0, 0, 1}},
                          Case{"level, to the side", true, {5, 1, 0}, {1, 0, 0}},
                          Case{"level, aim below", true, {0, -4, 5}, {0, 0, 1}},
                          Case{"straight, aim below", false, {0, -4, 5}, {0, -tilt, tilt}}}) {
        SCOPED_TRACE(c.name);
        Projectile* p = projectiles->GetProjectileFromPool(ProjectileType::Arrow);
        p->maintainUpRotation = c.maintainUp;
        p->Initialise(10.0f, c.aim, &shooter, 1.0f, &Pivot({0, 1, 0}));
        const engine::Vector3 forward = p->GetTransform().Forward();
        EXPECT_NEAR(forward.x, c.forward.x, 1e-4f);
        EXPECT_NEAR(forward.y, c.forward.y, 1e-4f);
        EXPECT_NEAR(forward.z, c.forward.z, 1e-4f);
    }
}

TEST_F(ProjectileTest, AFlightFollowsTheArcPastItsAimPointAndEndsWithItsLife) {
    Unit& shooter = Still(true, {0, 0, 0});
    battle->SetBattleInProgress(true);
    Projectile& p = Launch(shooter, {0, 1, 0}, {0, 1, 4});
    // The arc adds twice the covered share of the distance to the launch height of 1. At 10 units
    // per second a 0.1 s frame covers 1 unit, so after 2 of 4 units the share is 0.5 and the
    // height 1 + 1 = 2. Past the aim point the share stays at 1, which gives 1 + 2 = 3.
    p.arcCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    p.maxLifeSpan = 0.75f;
    StepFrames(2, 0.1f);  // 2 of the 4 units
    EXPECT_NEAR(p.position.z, 2.0f, 1e-4f);
    EXPECT_NEAR(p.position.y, 2.0f, 1e-4f);
    StepFrames(3, 0.1f);  // on past the aim point at the arc's last height
    EXPECT_NEAR(p.position.z, 5.0f, 1e-4f);
    EXPECT_NEAR(p.GetTransform().Position().y, 3.0f, 1e-4f);
    EXPECT_TRUE(p.GetGameObject().ActiveSelf());
    // Eight frames make 0.8 s, beyond the life of 0.75 s. Seven of them moved the shot, hence the
    // 7 units below.
    StepFrames(3, 0.1f);
    EXPECT_FALSE(p.GetGameObject().ActiveSelf());
    EXPECT_NEAR(p.position.z, 7.0f, 1e-4f);  // the frame its life ran out it did not move
}

TEST_F(ProjectileTest, AFlightHoldsWhileTheGameIsPausedOrNoBattleRuns) {
    Unit& shooter = Still(true, {0, 0, 0});
    Projectile& p = Launch(shooter, {0, 1, 0}, {0, 1, 4});
    StepFrames(3, 0.1f);
    EXPECT_EQ(p.position.z, 0.0f);
    battle->SetBattleInProgress(true);
    // The battle runs from here on, so the pause alone holds the shot. Its life stands still too,
    // so a pause does not shorten the flight.
    MasterManager::Paused = true;
    StepFrames(3, 0.1f);
    EXPECT_EQ(p.position.z, 0.0f);
    EXPECT_EQ(p.timeAlive, 0.0f);
    MasterManager::Paused = false;
    StepFrames(1, 0.1f);
    EXPECT_NEAR(p.position.z, 1.0f, 1e-4f);
}

TEST_F(ProjectileTest, ASingleHitStrikesTheFirstEnemyAndStunsAndPoisonsWhateverTheStunChance) {
    save->SetBool(SavedValueName::DamageToggleOn, true);
    Unit& shooter = Still(true, {0, 0, 0});
    Unit& friendInTheWay = Still(true, {0, 0, 2});
    Unit& enemy = Still(false, {0, 0, 4});
    battle->SetBattleInProgress(true);
    Projectile& p = Launch(shooter, {0, 1, 0}, {0, 1, 6});
    // A chance of 0 still stuns here, because a single hit does not consult the chance; an
    // explosion is where it counts.
    p.InitialiseStun(StunLevels::Moderate, 0.0f);
    p.InitialisePoison(3.0f);
    std::vector<bool> told;
    p.hitCallback = [&told](bool killed) { told.push_back(killed); };
    // At 10 units per second this covers 6 units, enough to pass the friend at 2 and reach the
    // enemy at 4.
    RunSeconds(0.6f);

    EXPECT_FLOAT_EQ(friendInTheWay.health, 100.0f);
    EXPECT_FLOAT_EQ(enemy.health, 75.0f);
    EXPECT_TRUE(enemy.IsStunned());
    EXPECT_FLOAT_EQ(enemy.currentStunLength, 1.0f);
    EXPECT_FLOAT_EQ(enemy.poisonTimer, 3.0f);
    // One entry shows that the callback ran once, and false that the victim lived on with 75
    // health.
    EXPECT_EQ(told, std::vector<bool>{false});
    EXPECT_FALSE(p.GetGameObject().ActiveSelf());
    // The hit counts as no one's: the victim's event names no aggressor.
    ASSERT_EQ(eventLog.Count(BattleEventKind::Hit), 1);
    EXPECT_EQ(eventLog.Events().back().other, -1);
    // The victim's own number and the shot's, in the player's colour.
    ASSERT_EQ(flyouts->DamageFlyouts().size(), 2u);
    EXPECT_EQ(flyouts->DamageFlyouts().back()->Text(), "25");
    EXPECT_EQ(flyouts->DamageFlyouts().back()->GetColor(), Unit::playersDamageColor);
}

TEST_F(ProjectileTest, AKillingHitTellsItsCallbackAndLeavesAPoisonPoolOnTheGround) {
    Unit& shooter = Still(true, {0, 0, 0});
    // With 20 health the unit cannot survive the shot's 25 damage, so the callback must report a
    // kill.
    Unit& enemy = Still(false, {0, 0, 4}, 20.0f);
    battle->SetBattleInProgress(true);
    Projectile& p = Launch(shooter, {0, 1, 0}, {0, 1, 6}, 10.0f, ProjectileType::BallistaBolt);
    p.InitialisePoisonPool(PoisonCloud::Template(), FXTypes::PoisonPoolSmall, 2.0f, 5.0f, 1.5f);
    std::vector<bool> told;
    p.hitCallback = [&told](bool killed) { told.push_back(killed); };
    RunSeconds(0.6f);

    EXPECT_TRUE(enemy.Dead);
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_EQ(PlayCount("SFX_BoltImpact"), 1);
    EXPECT_EQ(effects->EmitCount(FXTypes::NutImpactSmall), 1);
    auto* pool = world.FindObjectOfType<PoisonCloud>();
    ASSERT_NE(pool, nullptr);
    // The shot flew at height 1, but its pool is laid on the ground at 0.
    EXPECT_EQ(pool->GetTransform().Position().y, 0.0f);
    EXPECT_FLOAT_EQ(pool->poisonDuration, Projectile::poisonPoolPoisonSeconds);
    EXPECT_FLOAT_EQ(pool->lifeSpan, 5.0f);
    EXPECT_TRUE(pool->isPlayer);  // the shooter's side
}

TEST_F(ProjectileTest, OnlyEnemyUnitsAndTheGroundStopAFlight) {
    Unit& shooter = Still(false, {0, 0, 0});
    Unit& ally = Still(false, {3, 0, 0});
    engine::GameObject* wall = world.CreateGameObject("Wall");
    wall->AddComponent<engine::BoxCollider>();
    engine::Collider& ground = Ground();
    // No battle is in progress, so the shot stays put and the contacts below are fed to it by
    // hand, one at a time.
    Projectile& p = Launch(shooter, {0, 1, 0}, {0, 1, 4});
    p.OnTriggerEnter(*ally.collisionCollider);
    p.OnTriggerEnter(*wall->GetComponent<engine::BoxCollider>());
    EXPECT_TRUE(p.GetGameObject().ActiveSelf());
    // The same kind of box collider as the wall ends the flight here, because it is on the ground
    // layer.
    p.OnTriggerEnter(ground);
    EXPECT_FALSE(p.GetGameObject().ActiveSelf());
    EXPECT_FLOAT_EQ(ally.health, 100.0f);
}

TEST_F(ProjectileTest, AnExplosionReachesStrictlyWithinItsHorizontalRadius) {
    struct Case {
        std::string name;
        float chanceToStun;
        bool stunned;
    };
    // The value -1 marks the case in which InitialiseStun is not called at all; it is not passed
    // on as a chance.
    for (const Case& c : {Case{"sure stun", 1.0f, true}, Case{"no stun", -1.0f, false}}) {
        SCOPED_TRACE(c.name);
        Unit& shooter = Still(true, {0, 0, -5});
        Unit& near = Still(false, {1.9f, 0, 0});
        // The horizontal distance of 1.9 is inside the radius of 2, although the straight distance
        // is about 3.6. The other unit stands at exactly 2 and is spared.
        near.GetTransform().SetPosition({1.9f, 3.0f, 0});  // height does not count
        Unit& edge = Still(false, {0, 0, 2.0f});
        engine::Collider& ground = Ground();
        Projectile& p = Launch(shooter, {0, 1, -5}, {0, 0, 0});
        // The transform and the projectile's own position are separate values, so both are moved
        // to put the burst at the origin without flying there.
        p.GetTransform().SetPosition({0, 0, 0});
        p.position = {0, 0, 0};
        p.InitialiseExploding(2.0f, FXTypes::BarrelBurstMedium);
        if (c.chanceToStun >= 0.0f) p.InitialiseStun(StunLevels::Heavy, c.chanceToStun);
        bool told = false;
        p.hitCallback = [&told](bool) { told = true; };
        p.OnTriggerEnter(ground);

        EXPECT_FLOAT_EQ(near.health, 75.0f);
        EXPECT_FLOAT_EQ(edge.health, 100.0f);
        EXPECT_EQ(near.IsStunned(), c.stunned);
        EXPECT_FALSE(edge.IsStunned());
        // An explosion does not report to the hit callback, even though it hurt a unit.
        EXPECT_FALSE(told);
        EXPECT_FALSE(p.GetGameObject().ActiveSelf());
        // The recorder keeps its count across both cases, so the second case sees the first one's
        // burst as well.
        EXPECT_GE(effects->EmitCount(FXTypes::BarrelBurstMedium), 1);
        // Removes this case's units, which would otherwise stand within the next case's blast.
        battle->EraseArmies();
    }
}

TEST_F(ProjectileTest, ATintColoursTheModelAndItsTrailKeepingTheTrailsAlpha) {
    ProjectileTemplate t = Level(ProjectileType::Bullet);
    t.trails = true;
    // Bullet has no template in the fixture's pool, so this copy is made straight from a prefab.
    engine::GameObject* go = world.Instantiate(t.MakePrefab());
    go->SetActive(true);
    auto* p = go->GetComponent<Projectile>();
    ASSERT_EQ(p->renderers.size(), 1u);
    engine::Renderer* model = p->renderers.front().Get();
    auto* trail = model->GetComponent<engine::ParticleSystem>();
    // A value unlike the tint's 0.5 shows which alpha wins: the trail takes the tint's red, green
    // and blue and keeps 0.25 and 1, while the model takes the tint whole.
    trail->trails.colorMin.a = 0.25f;
    p->Tint({1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(model->GetMaterial()->MainColor(), engine::Color(1.0f, 0.0f, 0.0f, 0.5f));
    EXPECT_EQ(trail->trails.colorMin, engine::Color(1.0f, 0.0f, 0.0f, 0.25f));
    EXPECT_EQ(trail->trails.colorMax, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(ProjectileTest, AShotWithNoTargetLeavesTheLastFlightsCopyInThePool) {
    // The cast is dereferenced unchecked, so the recipe must yield an Animal_Ranged; its
    // currentProjectile is what the test follows.
    auto& shooter = *dynamic_cast<Animal_Ranged*>(
        &Spawn({.id = 6, .type = UnitTypes::Ranged, .moveSpeed = 0.0f, .shoots = true}, true, {0, 0, -3}));
    Unit& target = Still(false, {0, 0, 3});
    battle->SetBattleInProgress(true);
    shooter.SetTargetAnimal(&target);
    shooter.Attack();
    Projectile* first = shooter.currentProjectile.Get();
    ASSERT_NE(first, nullptr);
    RunSeconds(1.0f);
    ASSERT_FALSE(first->GetGameObject().ActiveSelf());
    // Read after the first shot has landed, so the later comparison covers the second attack
    // alone.
    const float health = target.health;

    shooter.SetTargetAnimal(nullptr);
    shooter.Attack();
    RunSeconds(1.0f);
    // The pointer must be cleared, not left on the first shot's copy: that copy is back in the
    // pool and may belong to another shooter by then.
    EXPECT_EQ(shooter.currentProjectile.Get(), nullptr);
    EXPECT_EQ(projectiles->ActiveCount(), 0);
    EXPECT_FLOAT_EQ(target.health, health);
}

// ---------------------------------------------------------------- the pool

TEST_F(ProjectileTest, AFullPoolGrowsByItsStepAndSaysSo) {
    std::vector<Projectile*> taken;
    for (int i = 0; i < 3; ++i) {
        taken.push_back(projectiles->GetProjectileFromPool(ProjectileType::Arrow));
        // Activating each copy marks it as taken, which is what empties the pool of three.
        taken.back()->GetGameObject().SetActive(true);
    }
    EXPECT_EQ(taken[0]->GetGameObject().Parent(), &projectiles->GetGameObject());
    EXPECT_NE(taken[0], taken[1]);
    EXPECT_FALSE(logs.Sink().Contains("reached capacity"));

    Projectile* fourth = projectiles->GetProjectileFromPool(ProjectileType::Arrow);
    ASSERT_NE(fourth, nullptr);
    EXPECT_FALSE(fourth->GetGameObject().ActiveSelf());
    EXPECT_EQ(projectiles->CopyCount(ProjectileType::Arrow), 5);
    EXPECT_TRUE(logs.Sink().Contains("Projectile pool Arrow has reached capacity, increasing size by 2"));

    // A copy back in the pool is the first one handed out again.
    taken[1]->GetGameObject().SetActive(false);
    // The copies added by the growth are idle too, as the fourth was not activated, yet the older
    // copy comes first.
    EXPECT_EQ(projectiles->GetProjectileFromPool(ProjectileType::Arrow), taken[1]);

    // Deactivating returns the copies to the pool without destroying them, so the grown size of 5
    // stays.
    projectiles->DisableAll();
    EXPECT_EQ(projectiles->ActiveCount(), 0);
    EXPECT_EQ(projectiles->CopyCount(ProjectileType::Arrow), 5);
}

TEST_F(ProjectileTest, ATypeWithoutATemplateHasNoPool) {
    EXPECT_EQ(projectiles->GetProjectileFromPool(ProjectileType::Bullet), nullptr);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              std::vector<std::string>{"[ProjectilePool] Projectile pool doesn't contain Bullet."});
    EXPECT_EQ(projectiles->CopyCount(ProjectileType::Bullet), 0);
}

TEST_F(ProjectileTest, ASecondPoolInTheSceneDestroysItsOwnObject) {
    engine::GameObject* second = world.CreateGameObject("Second pool");
    second->AddComponent<ProjectilePool>();
    // The duplicate's object is gone after one frame, and the instance still points to the
    // fixture's pool.
    Step();
    EXPECT_EQ(world.Find("Second pool"), nullptr);
    EXPECT_EQ(ProjectilePool::Instance(), projectiles);
}

TEST(ProjectilePoolData, TheShippedTemplatesServeEveryType) {
    engine::ScopedLogCapture logs;
    const ProjectilePoolData data = ProjectilePoolData::Load(ProjectilePool::DataPath);
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
    EXPECT_GE(data.baseCount, 1);
    for (const auto& entry : engine::EnumEntries<ProjectileType>()) {
        SCOPED_TRACE(entry.name);
        const auto& t = data.templates[static_cast<std::size_t>(engine::ToUnderlying(entry.value))];
        // This check is fatal because the lines below read through the optional.
        ASSERT_TRUE(t.has_value());
        EXPECT_EQ(t->type, entry.value);
        // A launch limits the speed to between distance / maxLifeSpan and distance / minLifeSpan.
        // A shortest life of 0 would leave no finite upper limit, and reversed lives would put the
        // lower limit above the upper one.
        EXPECT_GT(t->minLifeSpan, 0.0f);
        EXPECT_LE(t->minLifeSpan, t->maxLifeSpan);
    }
}

// Broken data does not throw: each case yields usable data plus one log line naming the problem. A
// malformed entry costs that type its own values, whereas text without a readable list puts every
// type on the fallback. A type that is absent from a good list gets no template and so no pool.
TEST(ProjectilePoolData, TextsThatBreakTheFormFallBackWithALine) {
    struct Case {
        std::string name;
        std::string text;
        bool arrowIsFallback;  // else the arrow has no template
        std::string line;
    };
    const std::string malformed = "[ProjectilePool] The projectile template Arrow of \"test\" is malformed ";
    const std::string whole = "; every projectile uses the fallback template";
    for (const Case& c :
         {Case{"not JSON", "{", true, "[ProjectilePool] The projectile templates \"test\" are not JSON" + whole},
          Case{"no list", R"({"baseCount": 2})", true,
               "[ProjectilePool] The projectile templates \"test\" have no projectiles array" + whole},
          Case{"lives reversed", R"({"projectiles": [{"type": "Arrow", "minLifeSpan": 3, "maxLifeSpan": 1}]})", true,
               malformed + "(minLifeSpan must not exceed maxLifeSpan); using the fallback template"},
          Case{"unknown effect", R"({"projectiles": [{"type": "Arrow", "impactFX": "Sparkles"}]})", true,
               malformed + "(impactFX must name an effect type); using the fallback template"},
          Case{"missing", R"({"projectiles": [{"type": "Bullet"}]})", false,
               "[ProjectilePool] The projectile templates \"test\" have none for Arrow; it has no pool"},
          Case{"bad growth", R"({"increaseByAtCapacity": 0, "projectiles": [{"type": "Arrow"}]})", true,
               "[ProjectilePool] increaseByAtCapacity of \"test\" must be a whole number of at least 1; using 2"}}) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case keeps a line logged by an earlier one from satisfying the
        // check below.
        engine::ScopedLogCapture logs;
        const ProjectilePoolData data = ProjectilePoolData::FromText(c.text, "test");
        const auto& arrow = data.templates[static_cast<std::size_t>(engine::ToUnderlying(ProjectileType::Arrow))];
        EXPECT_EQ(arrow.has_value(), c.arrowIsFallback);
        if (arrow) {
            EXPECT_FLOAT_EQ(arrow->maxLifeSpan, ProjectileTemplate::Fallback(ProjectileType::Arrow).maxLifeSpan);
        }
        // This holds in every case: five texts leave the step out and get the default of 2, and
        // the last one's 0 is rejected in favour of it.
        EXPECT_EQ(data.increaseByAtCapacity, 2);
        EXPECT_TRUE(logs.Sink().Contains(c.line));
    }
}

// ---------------------------------------------------------------- clouds

class CloudTest : public ProjectileTest {};

TEST_F(CloudTest, APoisonPoolPoisonsEachEnemyInReachOnceForItsLife) {
    Unit& inside = Still(false, {0, 0, 1});
    Unit& atTheEdge = Still(false, {0, 0, 2});
    Unit& outside = Still(false, {0, 0, 2.5f});
    Unit& ally = Still(true, {0, 0, 0});
    battle->SetBattleInProgress(true);
    engine::GameObject* go = world.Instantiate(PoisonCloud::Template());
    auto* pool = go->GetComponent<PoisonCloud>();
    // The environment must be in place before Initialise, which plays the sound and takes the
    // effect object at once.
    pool->UseEnvironment(*environment);
    // Poisons for 4 s, lives 1 s and reaches 2 units, for the player's side. The unit at exactly 2
    // is caught, unlike at the edge of an explosion.
    pool->Initialise(4.0f, 1.0f, 2.0f, FXTypes::PoisonPoolSmall, true);
    EXPECT_EQ(PlayCount("SFX_PoisonPool"), 1);
    // Fetched now because the pool will be destroyed before the effect is checked. The effect
    // object outlives it and is just deactivated.
    engine::GameObject* fx = pool->fxGO.Get();
    ASSERT_NE(fx, nullptr);

    StepFrames(1, 0.1f);
    EXPECT_FLOAT_EQ(inside.poisonTimer, 4.0f);
    EXPECT_FLOAT_EQ(atTheEdge.poisonTimer, 4.0f);
    EXPECT_EQ(outside.poisonTimer, 0.0f);
    EXPECT_EQ(ally.poisonTimer, 0.0f);
    inside.poisonTimer = 0.5f;  // staying in the pool does not poison it again
    StepFrames(5, 0.1f);
    // A second poisoning would have set the timer back to 4.
    EXPECT_FLOAT_EQ(inside.poisonTimer, 0.5f);
    EXPECT_EQ(pool->targets.size(), 2u);

    // Eleven frames of 0.1 s make 1.1 s, past the life of 1 s.
    StepFrames(5, 0.1f);  // its life is over
    EXPECT_EQ(world.FindObjectOfType<PoisonCloud>(), nullptr);
    EXPECT_FALSE(fx->ActiveSelf());
}

TEST_F(CloudTest, ADamageCloudHurtsTheEnemiesInReachByTheTimeSinceItsLastPass) {
    Unit& inside = Still(true, {0, 0, 1.5f});
    Unit& outside = Still(true, {0, 0, 2.5f});
    Unit& ally = Still(false, {0, 0, 0});
    battle->SetBattleInProgress(true);
    engine::GameObject* go = world.Instantiate(ToxicCloud::Template());
    auto* cloud = go->GetComponent<ToxicCloud>();
    cloud->UseEnvironment(*environment);
    cloud->Initialise(10.0f, 2.5f, 2.0f, FXTypes::ToxicCloudSmall, false, false);
    engine::GameObject* fx = cloud->fxGO.Get();
    ASSERT_NE(fx, nullptr);

    // Five frames make 0.85 s, short of the one second between passes, so there is no damage yet.
    StepFrames(5, 0.17f);
    EXPECT_FLOAT_EQ(inside.health, 100.0f);
    StepFrames(1, 0.17f);  // 1.02 s since it came
    // The pass multiplies 10 damage per second by the 1.02 s that really went by, giving 10.2
    // instead of a flat 10.
    EXPECT_NEAR(inside.health, 100.0f - 10.2f, 1e-3f);
    EXPECT_FLOAT_EQ(outside.health, 100.0f);
    EXPECT_FLOAT_EQ(ally.health, 100.0f);
    EXPECT_EQ(cloud->targets.size(), 1u);

    // At 1.19 s the cloud is well within its life of 2.5 s, so its removal is due to the battle's
    // end. It goes without dealing a last part of its damage.
    battle->SetBattleInProgress(false);  // the battle's end clears it
    StepFrames(1, 0.17f);
    EXPECT_EQ(world.FindObjectOfType<ToxicCloud>(), nullptr);
    EXPECT_FALSE(fx->ActiveSelf());
    EXPECT_NEAR(inside.health, 100.0f - 10.2f, 1e-3f);
}

TEST_F(CloudTest, AnInstantCloudDealsOneSecondsDamageInItsFirstFrameAndGoes) {
    // Health of twice the damage lets the unit survive, so the exact loss can be read.
    Unit& inside = Still(true, {0, 0, 1.0f}, 20000.0f);
    battle->SetBattleInProgress(true);
    engine::GameObject* go = world.Instantiate(ToxicCloud::Template());
    go->GetComponent<ToxicCloud>()->UseEnvironment(*environment);
    go->GetComponent<ToxicCloud>()->Initialise(10000.0f, 0.5f, 2.0f, FXTypes::None, false, true);
    StepFrames(1, 0.02f);
    // The loss is 10000 for a full second, not the 200 that a frame of 0.02 s would give.
    EXPECT_FLOAT_EQ(inside.health, 10000.0f);
    StepFrames(3, 0.02f);
    EXPECT_FLOAT_EQ(inside.health, 10000.0f);
    // Only 0.08 s of the 0.5 s life has passed, so an instant cloud leaves after its one pass
    // without waiting for its life to end.
    EXPECT_EQ(world.FindObjectOfType<ToxicCloud>(), nullptr);
}

}  // namespace
