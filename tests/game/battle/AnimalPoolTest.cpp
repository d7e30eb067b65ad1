#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/content/Resources.h"
#include "game/units/UnitMeshContainer.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using testing_support::BattlefieldFixture;

class AnimalPoolTest : public BattlefieldFixture {
protected:
    void SetUp() override {
        BattlefieldFixture::SetUp();
        levels->SetCurrentCampaignLevelIndex(0);
        PlayerGrid().GenerateGrid({5, 4}, 1.0f);
    }

    // An army whose formation holds `inFormation` Caveman squads and a level container whose largest enemy
    // army holds `enemies` of them and `bosses` Tiger bosses.
    void Needs(int inFormation, int enemies, int bosses = 0) {
        std::vector<OwnedUnit> units;
        std::vector<UnitLoccationContainer> formation;
        for (int i = 0; i < inFormation; ++i) {
            units.push_back({Caveman, i});
            formation.push_back(Record(Caveman, i, {i, 0}));
        }
        StartArmy(units, formation);
        Level level;
        for (int i = 0; i < enemies; ++i) level.levelUnits.push_back(Record(Caveman, -1, {0, 0}, GridType::Enemy));
        for (int i = 0; i < bosses; ++i) {
            level.levelUnits.push_back(Record(Tiger, -1, {0, 0}, GridType::Enemy, {0, 0}, 1, true));
        }
        Level smaller;
        smaller.levelIndex = 1;
        smaller.levelUnits.push_back(Record(Caveman, -1, {0, 0}, GridType::Enemy));
        levels->SetLevels({level, smaller});
    }

    std::vector<UnitPrefabContainer*> Squads(int id) const {
        std::vector<UnitPrefabContainer*> squads;
        for (const auto& handle : pool->pool.at(id)) squads.push_back(handle.Get());
        return squads;
    }
};

TEST_F(AnimalPoolTest, PrefillCoversTheFormationInFullAndTheEnemiesUpToTheMaximum) {
    Needs(2, 9, 3);
    pool->Initialise();
    EXPECT_EQ(pool->PooledCount(Caveman), 8);  // 2 + min(9, 6)
    EXPECT_EQ(pool->FreeCount(Caveman), 8);
    EXPECT_EQ(pool->PooledCount(Tiger, true), 3);
    EXPECT_TRUE(pool->bossPool.at(Tiger).front()->IsBoss());
    EXPECT_EQ(pool->bossPool.at(Tiger).front()->GetGameObject().Parent(), &pool->GetGameObject());
    EXPECT_TRUE(pool->pool.contains(Mammoth));  // every catalogue id has its lists
    pool->Initialise();                          // a second start-up adds nothing
    EXPECT_EQ(pool->PooledCount(Caveman), 8);
}

TEST_F(AnimalPoolTest, AfterABattleSurplusSquadsAreQueuedAndDestroyedOnePerFrame) {
    pool->poolMaximum = 13;
    Needs(2, 13);
    pool->Initialise();
    ASSERT_EQ(pool->PooledCount(Caveman), 15);
    const std::vector<UnitPrefabContainer*> before = Squads(Caveman);
    const engine::Handle<Unit> firstUnit = before.front()->GetAnimalScript();

    pool->poolMaximum = 6;
    pool->CullExtraPooledAnimals();
    EXPECT_EQ(pool->PooledCount(Caveman), 8);
    ASSERT_EQ(pool->deletionQueue.size(), 7u);
    EXPECT_EQ(pool->deletionQueue.front().Get(), &before.front()->GetGameObject());  // the oldest first

    std::vector<engine::Handle<engine::GameObject>> queued(pool->deletionQueue.begin(), pool->deletionQueue.end());
    auto destroyed = [&queued] {
        int n = 0;
        for (const auto& handle : queued) n += handle.Get() == nullptr || handle->IsPendingDestroy() ? 1 : 0;
        return n;
    };
    pool->TriggerCull();
    EXPECT_TRUE(Logged("[AnimalPool] Culling 7 animals from animal pool."));
    EXPECT_EQ(destroyed(), 1);  // the first in the frame the cull starts
    for (int frame = 2; frame <= 7; ++frame) {
        Step();
        EXPECT_EQ(destroyed(), frame);
    }
    Step();
    EXPECT_EQ(firstUnit.Get(), nullptr);  // a squad goes with its units
    EXPECT_FALSE(world.IsRoutineRunning(pool->cullingRoutine));
}

TEST_F(AnimalPoolTest, TrimsTakeOnlyFreeSquadsAndFinishOnceTheOthersComeBack) {
    pool->poolMaximum = 15;
    Needs(0, 15);
    pool->Initialise();
    const std::vector<UnitPrefabContainer*> squads = Squads(Caveman);
    // The ten oldest squads are in use: five on the grid, in the formation and in the live army, five shown
    // on the menu shelf.
    for (int i = 0; i < 10; ++i) {
        UnitPrefabContainer& squad = *squads[static_cast<std::size_t>(i)];
        squad.GetGameObject().SetActive(true);
        squad.Reset(true, 1, i, UnitBehaviour::Default);
        if (i < 5) {
            ASSERT_TRUE(PlayerGrid().PlaceAnimalInGap(squad));
        }
    }
    ASSERT_EQ(battle->PlayerArmySize(), 5);

    pool->poolMaximum = 3;
    pool->CullExtraPooledAnimals();  // allowed 3 + 5: only the 5 free squads can go
    EXPECT_EQ(pool->PooledCount(Caveman), 10);
    EXPECT_EQ(pool->deletionQueue.size(), 5u);
    pool->TriggerCull();
    StepFrames(6);
    const std::vector<UnitPrefabContainer*> kept = Squads(Caveman);
    EXPECT_EQ(kept, std::vector<UnitPrefabContainer*>(squads.begin(), squads.begin() + 10));
    EXPECT_EQ(Occupancy(PlayerGrid()), "01234|.....|.....|.....");
    EXPECT_EQ(battle->PlayerArmySize(), 5);

    // Back from the menu the shelf squads are free again: the next cull finishes the trim.
    for (int i = 5; i < 10; ++i) squads[static_cast<std::size_t>(i)]->GetGameObject().SetActive(false);
    pool->TriggerCull();
    EXPECT_EQ(pool->PooledCount(Caveman), 8);
    StepFrames(3);
    EXPECT_EQ(Occupancy(PlayerGrid()), "01234|.....|.....|.....");

    // A new level container's needs are applied the same way: the squads on the grid stay.
    Needs(0, 0);
    pool->UpdateForNewContainer();
    EXPECT_EQ(pool->PooledCount(Caveman), 5);
    pool->TriggerCull();
    StepFrames(4);
    EXPECT_EQ(Occupancy(PlayerGrid()), "01234|.....|.....|.....");
    EXPECT_EQ(battle->PlayerArmySize(), 5);
}

TEST_F(AnimalPoolTest, ABorrowerFindsTheRankItAsksForElseTheLastFreeSquadElseANewOne) {
    Needs(0, 3);
    pool->Initialise();
    const std::vector<UnitPrefabContainer*> squads = Squads(Caveman);
    for (std::size_t i = 0; i < squads.size(); ++i) {
        squads[i]->GetGameObject().SetActive(true);
        squads[i]->Reset(true, std::vector<int>{3, 1, 2}[i], -1, UnitBehaviour::Default);
        squads[i]->GetGameObject().SetActive(false);
    }
    EXPECT_EQ(pool->GetAnimalFromPool(Caveman, 1), squads[1]);
    EXPECT_EQ(pool->GetAnimalFromPool(Caveman, 4), squads[2]);

    for (UnitPrefabContainer* squad : squads) squad->GetGameObject().SetActive(true);
    UnitPrefabContainer* grown = pool->GetAnimalFromPool(Caveman, 1);
    EXPECT_TRUE(Logged("[AnimalPool] Animal pool 2 has reached capacity, increasing size by 2"));
    EXPECT_EQ(pool->PooledCount(Caveman), 5);
    EXPECT_EQ(grown, Squads(Caveman)[3]);
    EXPECT_FALSE(grown->GetGameObject().ActiveSelf());  // handed out inactive

    UnitPrefabContainer* boss = pool->GetBossFromPool(Tiger);
    boss->GetGameObject().SetActive(true);
    EXPECT_NE(pool->GetBossFromPool(Tiger), boss);
    EXPECT_TRUE(Logged("[AnimalPool] Boss pool 0 has reached capacity, increasing size by 1"));
}

// A squad lent only to be reset at once may be built without the body of rank 1: once reset it has the
// same body and values, and the same random draws behind it, as a squad built with that body.
TEST_F(AnimalPoolTest, ASquadBuiltWithoutItsFirstBodyIsTheSameOnceReset) {
    struct Outcome {
        bool bodyBeforeReset;
        engine::RandomSource::State random;
        float attackSpeed;
        std::string body;
        int layers;
    };
    pool->increaseByAtCapacity = 1;
    const auto lend = [&](bool leaveOut) {
        pool->leaveOutFirstBodies = leaveOut;
        engine::Random::InitState(11);
        UnitPrefabContainer* squad = pool->GetAnimalFromPool(Caveman, 3);  // the earlier one is out
        Unit* unit = squad->GetAnimalScript();
        Outcome outcome{unit->GetCurrentMeshContainer() != nullptr, {}, 0.0f, {}, -1};
        squad->Reset(true, 3, -1, UnitBehaviour::Default);
        squad->GetGameObject().SetActive(true);
        outcome.random = engine::Random::Global().GetState();
        outcome.attackSpeed = unit->attackSpeed;
        if (const UnitMeshContainer* mesh = unit->GetCurrentMeshContainer()) outcome.body = mesh->GetGameObject().Name();
        if (const engine::Animator* animator = unit->AnimalAnimator()) outcome.layers = animator->LayerCount();
        return outcome;
    };
    const Outcome built = lend(false);
    const Outcome leftOut = lend(true);
    EXPECT_TRUE(built.bodyBeforeReset);
    EXPECT_FALSE(leftOut.bodyBeforeReset);
    EXPECT_EQ(leftOut.random, built.random);
    EXPECT_EQ(leftOut.attackSpeed, built.attackSpeed);
    EXPECT_EQ(leftOut.body, built.body);
    EXPECT_FALSE(built.body.empty());
    EXPECT_GT(built.layers, 1);  // so the draw of the body's idle start is made in both
    EXPECT_EQ(leftOut.layers, built.layers);
}

// When every loan is known before the first (a simulated battle), a squad the pool would add at capacity
// and never lend is not built, and the squads built keep the battle ids they had beside it.
TEST_F(AnimalPoolTest, WithEveryLoanKnownTheSquadsNeverLentAreLeftOutAndTheIdsKept) {
    pool->increaseByAtCapacity = 2;
    pool->knownLoans = std::map<int, int>{{Caveman, 3}, {Tiger, 1}};
    // At capacity the pool makes two squads, the second of which waits for the next loan: the third
    // Caveman loan's partner and the Tiger loan's would never be lent.
    std::vector<UnitPrefabContainer*> lent;
    for (int id : {Caveman, Caveman, Caveman, Tiger}) {
        UnitPrefabContainer* squad = pool->GetAnimalFromPool(id, 1);
        ASSERT_NE(squad, nullptr);
        squad->GetGameObject().SetActive(true);
        lent.push_back(squad);
    }
    EXPECT_EQ(pool->PooledCount(Caveman), 3);  // four when the loans are not known
    EXPECT_EQ(pool->PooledCount(Tiger), 1);    // two
    const auto firstId = [](const UnitPrefabContainer* squad) { return squad->GetAnimals().front()->battleId; };
    const int size = static_cast<int>(lent[0]->GetAnimals().size());
    EXPECT_EQ(firstId(lent[1]), firstId(lent[0]) + size);
    EXPECT_EQ(firstId(lent[2]), firstId(lent[0]) + 2 * size);
    // The left-out squad took its ids without being built.
    EXPECT_EQ(firstId(lent[3]), firstId(lent[0]) + 4 * size);
    EXPECT_FALSE(Logged("[AnimalPool] Unit 2 was lent more often than announced"));

    // Unknown loans build as before.
    pool->knownLoans.reset();
    lent.push_back(pool->GetAnimalFromPool(Caveman, 1));
    EXPECT_EQ(pool->PooledCount(Caveman), 5);
}

TEST_F(AnimalPoolTest, UnknownIdsYieldNoSquadAndAFreeSquadNeedsNoNewOne) {
    EXPECT_EQ(pool->GetAnimalFromPool(99, 1), nullptr);
    EXPECT_TRUE(Logged("[AnimalPool] Animal pool doesn't contain 99"));
    EXPECT_TRUE(Logged("[AnimalPool] Can't get animal with ID 99 from pool, make sure it exists."));
    EXPECT_EQ(pool->GetBossFromPool(99), nullptr);
    EXPECT_TRUE(Logged("[AnimalPool] Boss pool doesn't contain boss with ID 99."));

    EXPECT_TRUE(pool->TryAddToAnimalPool(Caveman));
    EXPECT_FALSE(pool->TryAddToAnimalPool(Caveman));
    EXPECT_EQ(pool->PooledCount(Caveman), 1);
}

TEST_F(AnimalPoolTest, DisableAllReturnsEverySquadWithItsUnits) {
    UnitPrefabContainer& squad = PlayerSquad(Raiders, 1);
    UnitPrefabContainer& boss = *pool->GetBossFromPool(Tiger);
    boss.GetGameObject().SetActive(true);
    boss.Reset(false, 1, -1, UnitBehaviour::Default);
    pool->DisableAll();
    EXPECT_FALSE(squad.GetGameObject().ActiveSelf());
    EXPECT_FALSE(boss.GetGameObject().ActiveSelf());
    for (const Unit* unit : squad.GetAnimals()) EXPECT_FALSE(unit->GetGameObject().ActiveSelf());
}

TEST_F(AnimalPoolTest, ASecondPoolGoesAndABadSettingKeepsItsDefault) {
    engine::Handle<engine::GameObject> second = world.CreateGameObject("Second pool");
    second->AddComponent<AnimalPool>();
    Step();
    EXPECT_EQ(second.Get(), nullptr);
    EXPECT_EQ(AnimalPool::Instance(), pool);

    world.DestroyImmediate(&pool->GetGameObject());
    engine::Resources::Register("Battle/AnimalPool", R"({"increaseByAtCapacity": 0, "poolMaximum": 4})");
    AnimalPool* fresh = world.CreateGameObject("Fresh pool")->AddComponent<AnimalPool>();
    engine::Resources::ClearOverrides();
    EXPECT_EQ(fresh->increaseByAtCapacity, 1);
    EXPECT_EQ(fresh->poolMaximum, 4);
    EXPECT_TRUE(Logged("[AnimalPool] increaseByAtCapacity in Battle/AnimalPool must be a whole number of at least 1; "
                       "keeping 1."));
}

}  // namespace
