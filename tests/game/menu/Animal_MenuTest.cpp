/*
 * Runs two menu creatures, a player defender and an enemy, in a live diorama and checks striking,
 * falling, respawning and letting go of targets. Hit passes the striker's damage to its target;
 * when an enemy falls, a death effect plays, a coin joins the diorama's list and the enemy returns
 * to its spawn at full health. Some tests call these steps directly, others step frames and let
 * the walk and attack animations lead to them. Sounds are counted by a recording player and depend
 * on the main menu panel being enabled.
 */
#include "game/menu/Animal_Menu.h"

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/audio/RecordingAudioPlayer.h"
#include "engine/core/navigation/Navigation.h"
#include "engine/core/render/ParticleSystem.h"
#include "game/fx/FXMaster.h"
#include "game/menu/MenuDiorama.h"
#include "game/progression/RewardsManager.h"
#include "game/ui/PFXLink.h"
#include "game/ui/PanelManager.h"
#include "game/units/UnitEnvironment.h"
#include "tests/support/WorldFixture.h"

namespace {

// Builds a pool whose prefab creates a renderer and hands it to the PFXLink, so a test can read
// back which material an effect was given.
FXPool EffectPool(FXTypes type, PoolBehaviourType behaviour) {
    FXPool pool;
    pool.fXType = type;
    pool.prefab = engine::Prefab{"FX", [](engine::GameObject& root) {
                                     auto* renderer = root.AddComponent<engine::Renderer>();
                                     root.AddComponent<PFXLink>()->particleRenderer = renderer;
                                 }};
    // With a single object per pool, the first effect played is the one at objects[0].
    pool.poolSize = 1;
    pool.behaviourType = behaviour;
    return pool;
}

// A live diorama with an effect pool and two creatures a test places: a player defender and an enemy,
// each with its own spawn point. The creatures' values are the game's data.
class Animal_MenuTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<engine::RecordingAudioPlayer> audio = std::make_shared<engine::RecordingAudioPlayer>();
    // Must be declared after audio: members are initialised in declaration order, and the scope
    // takes the recorder when it is built.
    engine::ScopedAudioPlayer audioScope{audio};
    std::shared_ptr<engine::Material> playerMaterial = std::make_shared<engine::Material>("Player");
    std::shared_ptr<engine::Material> enemyMaterial = std::make_shared<engine::Material>("Enemy");
    FXMaster* effects = nullptr;
    MenuDiorama* diorama = nullptr;
    Animal_Menu* player = nullptr;
    Animal_Menu* enemy = nullptr;

    void SetUp() override {
        engine::Navigation::Of(world).SetWalkableArea({engine::NavRect{-20.0f, -20.0f, 20.0f, 20.0f}});
        PanelManager::ClearPanelRequests();
        engine::GameObject* fx = world.CreateGameObject("FXMaster");
        // The object stays inactive until its pools are filled, so FXMaster does not start with an
        // empty list. The diorama below follows the same order with its environment.
        fx->SetActive(false);
        effects = fx->AddComponent<FXMaster>();
        effects->pools = {EffectPool(FXTypes::MenuCoinDeath, PoolBehaviourType::Expand),
                          EffectPool(FXTypes::EnemyDeathSmall, PoolBehaviourType::Recycle)};
        fx->SetActive(true);

        auto environment = std::make_shared<UnitEnvironment>();
        environment->fallBackToRegistry = false;
        environment->rewardsManager = world.CreateGameObject("Rewards")->AddComponent<RewardsManager>();
        engine::GameObject* dioramaObject = world.CreateGameObject("Diorama");
        dioramaObject->SetActive(false);
        diorama = dioramaObject->AddComponent<MenuDiorama>();
        diorama->environment = environment;
        dioramaObject->SetActive(true);
        diorama->Activate();

        player = Creature("Defender", true, {0.0f, 0.0f, 0.0f});
        enemy = Creature("Raider", false, {1.2f, 0.0f, 0.0f});
    }

    void TearDown() override { PanelManager::ClearPanelRequests(); }

    Animal_Menu* Creature(const std::string& name, bool isPlayer, engine::Vector3 at) {
        engine::GameObject* spawn = world.CreateGameObject(name + " spawn");
        spawn->GetTransform().SetPosition(at);
        engine::GameObject* go = world.CreateGameObject(name);
        go->GetTransform().SetPosition(at);
        go->AddComponent<engine::NavAgent>();
        go->AddComponent<engine::Animator>();
        auto* creature = go->AddComponent<Animal_Menu>();
        // Materials and targets are set before Initialise and Activate, because the renderer is
        // expected to show the material of the creature's side once both have run.
        creature->playerMaterial = playerMaterial;
        creature->enemyMaterial = enemyMaterial;
        creature->materialTargets.emplace_back(go->AddComponent<engine::Renderer>());
        creature->Initialise(isPlayer, diorama, spawn);
        creature->Activate();
        return creature;
    }

    static engine::Vector3 At(const Animal_Menu& creature) { return creature.GetGameObject().GetTransform().Position(); }
    // Distance on the ground plane; height is left out, so a difference in y cannot fail a
    // position check.
    static float Ground(engine::Vector3 a, engine::Vector3 b) {
        return engine::Vector3::Distance({a.x, 0.0f, a.z}, {b.x, 0.0f, b.z});
    }
};

TEST_F(Animal_MenuTest, AnEnemyHitBelowZeroHealthStartsAgainAtItsSpawnWithACoinForTheChest) {
    ASSERT_EQ(enemy->currentHealth, enemy->health);
    EXPECT_EQ(enemy->materialTargets[0]->SharedMaterial(), enemyMaterial);
    EXPECT_EQ(player->materialTargets[0]->SharedMaterial(), playerMaterial);
    const engine::Vector3 spawn = enemy->spawnPoint->GetTransform().Position();
    // Moves the enemy away from its spawn, so that the place where it falls and the place where it
    // starts again can be told apart.
    enemy->GetGameObject().GetComponent<engine::NavAgent>()->Warp({4.0f, 0.0f, 4.0f});
    player->target = enemy;
    // With a health of 30 a strike takes 10.01: 9.98 is left after two, and the third brings it to
    // -0.03.
    player->damage = enemy->health / 3.0f + 0.01f;

    // Two strikes leave it standing, the third takes it below 0.
    player->Hit();
    player->Hit();
    EXPECT_NEAR(enemy->currentHealth, enemy->health / 3.0f - 0.02f, 1e-4f);
    EXPECT_TRUE(diorama->activeCoinFX.empty());
    EXPECT_EQ(player->target.Get(), enemy);
    player->Hit();

    EXPECT_EQ(enemy->currentHealth, enemy->health);
    EXPECT_LT(Ground(At(*enemy), spawn), 1e-4f);
    ASSERT_EQ(diorama->activeCoinFX.size(), 1u);
    // The coin lies where the enemy fell, so its position has to be taken before the enemy is
    // moved back to its spawn.
    EXPECT_LT(Ground(diorama->activeCoinFX[0]->GetTransform().Position(), {4.0f, 0.0f, 4.0f}), 1e-4f);
    const FXPool& deaths = *effects->PoolOf(FXTypes::EnemyDeathSmall);
    EXPECT_TRUE(deaths.objects[0]->gameObj->ActiveSelf());
    // The effect wears the fallen creature's material, not one of its own.
    EXPECT_EQ(deaths.objects[0]->pfxLink->Material(), enemyMaterial);
    // The striker lets go and waits before it walks home.
    EXPECT_EQ(player->target.Get(), nullptr);
    // The timer starts at its full length on the kill; it counts the wait before the walk home.
    EXPECT_EQ(player->retreatTimer, player->retreatTime);
    EXPECT_FALSE(player->attacking);
    EXPECT_EQ(audio->PlayCount("SFX_Melee"), 0);  // no main menu on screen
    EXPECT_EQ(audio->PlayCount("UI_MMChestFillAnim"), 0);
}

TEST_F(Animal_MenuTest, APlayerCreatureTakesNoDamage) {
    enemy->target = player;
    // Strikes are heard only while the main menu is shown, so the panel is enabled to count them:
    // five strikes sound even though no health is lost.
    PanelManager::EnablePanel(PanelID::MainMenu);
    for (int i = 0; i < 5; ++i) enemy->Hit();
    EXPECT_EQ(player->currentHealth, player->health);
    EXPECT_EQ(enemy->target.Get(), player);
    EXPECT_EQ(audio->PlayCount("SFX_Melee"), 5);
    // A direct blow of 1000 also reports false and leaves no coin, so a caller does not treat the
    // player creature as fallen.
    EXPECT_FALSE(player->Damage(1000.0f));
    EXPECT_TRUE(diorama->activeCoinFX.empty());
}

TEST_F(Animal_MenuTest, CheckTargetDropsATargetFartherThanTheDistanceFromItsSpawn) {
    struct Case {
        float distance;
        bool kept;
    };
    // The enemy stands 1.2 from the player's spawn: a limit of 1.5 keeps it, while 1.0 drops it
    // and starts the retreat timer.
    for (const Case& c : {Case{1.5f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.distance);
        player->target = enemy;
        // Cleared for each case, so the timer checked below can only have been started by this
        // call of CheckTarget.
        player->retreatTimer = 0.0f;
        player->CheckTarget(c.distance);
        EXPECT_EQ(player->target.Get() != nullptr, c.kept);
        EXPECT_EQ(player->retreatTimer, c.kept ? 0.0f : player->retreatTime);
    }
}

TEST_F(Animal_MenuTest, AnAttackStartsOnlyDuringTheWalkWithTheTargetInRange) {
    struct Case {
        std::string_view state;
        float centres;  // apart; the radii take 1 of it
        bool attacks;
    };
    engine::NavAgent& agent = *enemy->GetGameObject().GetComponent<engine::NavAgent>();
    // Taking 1 for the radii, centres 1.2 apart leave a gap of 0.2, within reach, and 3.0 leaves
    // 2.0, out of reach. The last case is near enough but in the idle state, so no attack may
    // start.
    for (const Case& c : {Case{"CH_Walk_CLP", 1.2f, true}, Case{"CH_Walk_CLP", 3.0f, false},
                          Case{"CH_Idle_CLP", 1.2f, false}}) {
        SCOPED_TRACE(testing::Message() << c.state << " " << c.centres);
        player->GetGameObject().GetComponent<engine::NavAgent>()->Warp({0.0f, 0.0f, 0.0f});
        agent.Warp({c.centres, 0.0f, 0.0f});
        // The enemy's spawn moves with it, so the enemy is at home in each case whatever the
        // distance.
        enemy->spawnPoint->GetTransform().SetPosition({c.centres, 0.0f, 0.0f});
        // The first case ends with the player attacking. Without a fresh start that attack would
        // carry over into the next cases, which expect none.
        player->Resume();
        player->target = enemy;
        player->animator->Play(c.state, 1);
        Step();
        EXPECT_EQ(player->attacking, c.attacks);
    }
}

TEST_F(Animal_MenuTest, ACreatureStrikesThroughItsAttackAnimationUntilTheEnemyFalls) {
    PanelManager::EnablePanel(PanelID::MainMenu);
    // At 0.6 of the enemy's health the first strike leaves 0.4 and the second ends at -0.2, hence
    // the two melee sounds below.
    player->damage = enemy->health * 0.6f;
    player->target = enemy;
    // The striker drops its target when the enemy falls, which ends the loop; 200 frames is the
    // limit if that never happens.
    for (int frame = 0; frame < 200 && player->target.Get() != nullptr; ++frame) Step();
    EXPECT_EQ(player->target.Get(), nullptr);
    EXPECT_EQ(audio->PlayCount("SFX_Melee"), 2);
    // One enemy fell, so there is one chest sound and one coin. The same fall without the main
    // menu makes no sound.
    EXPECT_EQ(audio->PlayCount("UI_MMChestFillAnim"), 1);
    EXPECT_EQ(diorama->activeCoinFX.size(), 1u);
    EXPECT_EQ(enemy->currentHealth, enemy->health);
}

}  // namespace
