/*
 * Checks pools of effect objects that are reached through static calls on one FXMaster. The pools
 * are filled with inactive objects; EmitFX picks one, places it and plays it, and FreeFXInstance
 * or ToggleFXInstance gives it back. A Recycle pool goes round a fixed ring and takes objects
 * still in use, while an Expand pool hands out free objects and makes another when none is left.
 * Each fixture test starts from one ring of three and two growing pools; the last test reads the
 * game's own pool list instead.
 */
#include "game/fx/FXMaster.h"

#include <memory>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/render/ParticleSystem.h"
#include "game/fx/FxTransformFollow.h"
#include "game/ui/PFXLink.h"
#include "tests/support/WorldFixture.h"

namespace {

// Builds a template with the parts the tests read back. The link points at the renderer beside it,
// so an override material can be checked on both.
engine::Prefab Effect(const char* name) {
    return {name, [](engine::GameObject& root) {
                root.AddComponent<engine::ParticleSystem>();
                auto* renderer = root.AddComponent<engine::Renderer>();
                root.AddComponent<PFXLink>()->particleRenderer = renderer;
            }};
}

FXPool Pool(FXTypes type, int size, PoolBehaviourType behaviour) {
    FXPool pool;
    pool.fXType = type;
    pool.prefab = Effect("FX");
    pool.poolSize = size;
    pool.behaviourType = behaviour;
    return pool;
}

class FXMasterTest : public testing_support::WorldFixture {
protected:
    FXMaster* master = nullptr;

    FXMaster* MakeMaster(std::vector<FXPool> pools) {
        engine::GameObject* go = world.CreateGameObject("FXMaster");
        // The object stays inactive until its pools are assigned, so that the component finds the
        // full list when it is switched on.
        go->SetActive(false);
        auto* made = go->AddComponent<FXMaster>();
        made->pools = std::move(pools);
        go->SetActive(true);
        return made;
    }

    void SetUp() override {
        master = MakeMaster({Pool(FXTypes::SmokePuff, 3, PoolBehaviourType::Recycle),
                             Pool(FXTypes::StunSmall, 2, PoolBehaviourType::Expand),
                             Pool(FXTypes::BossCoinDrop, 1, PoolBehaviourType::Expand)});
    }

    // Finds an object by its place in the pool, so a test can name the exact one it expects. The
    // index is not checked and must lie inside the list.
    engine::GameObject* Object(FXTypes type, int index) const {
        return master->PoolOf(type)->objects[static_cast<std::size_t>(index)]->gameObj.Get();
    }
};

TEST_F(FXMasterTest, PoolsAreMadeInactiveUnderThePool) {
    // The pool sizes 3 + 2 + 1 give 6 objects, all made before the first emit.
    EXPECT_EQ(master->GetGameObject().ChildCount(), 6);
    for (const auto& child : master->GetGameObject().Children()) {
        EXPECT_FALSE(child->ActiveSelf());
        // Making an object must not start its effect.
        EXPECT_EQ(child->GetComponent<engine::ParticleSystem>()->PlayCount(), 0);
        EXPECT_NE(child->GetComponent<FxTransformFollow>(), nullptr);
    }
}

TEST_F(FXMasterTest, ARecycleRingStartsAfterItsFirstObjectAndNeverGrows) {
    std::vector<engine::GameObject*> emitted;
    // Four emits on a ring of three use the places 1, 2, 0 and 1: the ring steps on before it
    // takes, and the fourth emit gets the first one's object back although nobody freed it.
    for (int i = 0; i < 4; ++i) emitted.push_back(FXMaster::EmitFX(FXTypes::SmokePuff, {1.0f, 0.0f, 2.0f}));
    EXPECT_EQ(emitted, (std::vector<engine::GameObject*>{Object(FXTypes::SmokePuff, 1), Object(FXTypes::SmokePuff, 2),
                                                         Object(FXTypes::SmokePuff, 0), Object(FXTypes::SmokePuff, 1)}));
    EXPECT_EQ(master->PoolOf(FXTypes::SmokePuff)->objects.size(), 3u);
    EXPECT_TRUE(emitted[0]->ActiveSelf());
    EXPECT_EQ(emitted[0]->GetTransform().Position(), engine::Vector3(1.0f, 0.0f, 2.0f));
    EXPECT_TRUE(emitted[0]->GetComponent<engine::ParticleSystem>()->IsPlaying());

    // A destroyed object is replaced by a new one at the end of the ring.
    engine::World::Destroy(Object(FXTypes::SmokePuff, 2));
    // The frame lets the destruction take effect before the next emit.
    StepFrames(1);
    engine::GameObject* replaced = FXMaster::EmitFX(FXTypes::SmokePuff, {});
    ASSERT_NE(replaced, nullptr);
    // The ring stood at place 1, so place 2 is next. Without the destroyed object two are left,
    // and the new one, added at the end, is place 2 again.
    EXPECT_EQ(replaced, Object(FXTypes::SmokePuff, 2));
    EXPECT_EQ(master->PoolOf(FXTypes::SmokePuff)->objects.size(), 3u);
}

TEST_F(FXMasterTest, AnExpandPoolHandsOutFreeObjectsAndGrowsWhenNoneIsFree) {
    engine::GameObject* a = FXMaster::EmitFX(FXTypes::StunSmall, {});
    engine::GameObject* b = FXMaster::EmitFX(FXTypes::StunSmall, {});
    // Both objects of the pool are in use, so the third emit makes a new one and does not take one
    // back as a ring would.
    engine::GameObject* c = FXMaster::EmitFX(FXTypes::StunSmall, {});
    EXPECT_EQ(std::set<engine::GameObject*>({a, b, c}).size(), 3u);
    EXPECT_EQ(master->PoolOf(FXTypes::StunSmall)->objects.size(), 3u);

    FXMaster::FreeFXInstance(FXTypes::StunSmall, b);
    EXPECT_TRUE(b->ActiveSelf());  // freed, not switched off
    // b is the only free object, so it is handed out again and the pool stays at 3.
    EXPECT_EQ(FXMaster::EmitFX(FXTypes::StunSmall, {}), b);
    EXPECT_EQ(master->PoolOf(FXTypes::StunSmall)->objects.size(), 3u);
}

TEST_F(FXMasterTest, FreeingAnObjectTwiceListsItOnce) {
    // The flag chooses between the two ways of giving an object back; both must ignore the second
    // call.
    for (bool reparent : {true, false}) {
        SCOPED_TRACE(reparent);
        engine::GameObject* a = FXMaster::EmitFX(FXTypes::BossCoinDrop, {});
        for (int i = 0; i < 2; ++i) {
            if (reparent) {
                FXMaster::FreeFXInstance(FXTypes::BossCoinDrop, a);
            } else {
                FXMaster::ToggleFXInstance(FXTypes::BossCoinDrop, a);
            }
        }
        EXPECT_EQ(FXMaster::EmitFX(FXTypes::BossCoinDrop, {}), a);
        // Had the object been listed twice, this emit would return it again while the first caller
        // still holds it.
        engine::GameObject* second = FXMaster::EmitFX(FXTypes::BossCoinDrop, {});
        EXPECT_NE(second, a);  // one object is never handed to two callers
        // Giving back only this one leaves exactly one free object at the end of each round.
        FXMaster::FreeFXInstance(FXTypes::BossCoinDrop, second);
    }
    // An object of another pool, or of none, is not taken in.
    engine::GameObject* stranger = world.CreateGameObject("Stranger");
    FXMaster::FreeFXInstance(FXTypes::BossCoinDrop, stranger);
    FXMaster::FreeFXInstance(FXTypes::BossCoinDrop, Object(FXTypes::SmokePuff, 0));
    // The last round left one free object, so a count of 1 shows that both refused objects stayed
    // out.
    EXPECT_EQ(master->PoolOf(FXTypes::BossCoinDrop)->availableObjects.size(), 1u);
}

TEST_F(FXMasterTest, AttachedEffectsRideTheTargetAndOthersFollowItFromThePool) {
    engine::GameObject* target = world.CreateGameObject("Target");
    target->GetTransform().SetPosition({5.0f, 0.0f, 5.0f});

    // The final true attaches the effect: it becomes a child of the target but keeps the position
    // it was given.
    engine::GameObject* attached =
        FXMaster::EmitFX(FXTypes::SmokePuff, {1.0f, 0.0f, 1.0f}, &target->GetTransform(), std::nullopt, nullptr, true);
    EXPECT_EQ(attached->Parent(), target);
    EXPECT_EQ(attached->GetTransform().Position(), engine::Vector3(1.0f, 0.0f, 1.0f));

    engine::GameObject* following = FXMaster::EmitFX(FXTypes::SmokePuff, {1.0f, 0.0f, 1.0f}, &target->GetTransform());
    // Without attaching, the effect stays under the pool, and the target's position replaces the
    // one passed in.
    EXPECT_EQ(following->Parent(), &master->GetGameObject());
    EXPECT_EQ(following->GetTransform().Position(), engine::Vector3(5.0f, 0.0f, 5.0f));  // snapped to the target

    target->GetTransform().SetPosition({7.0f, 0.0f, 2.0f});
    // Following happens frame by frame, so the effect catches up only after this step.
    StepFrames(1);
    EXPECT_EQ(following->GetTransform().Position(), engine::Vector3(7.0f, 0.0f, 2.0f));
    EXPECT_EQ(attached->Parent(), target);

    // Freeing puts it back under the pool.
    FXMaster::FreeFXInstance(FXTypes::SmokePuff, attached);
    EXPECT_EQ(attached->Parent(), &master->GetGameObject());
}

TEST_F(FXMasterTest, RotationAndOverrideMaterialReachTheEffect) {
    auto material = std::make_shared<engine::Material>("Enemy");
    const engine::Quaternion turn = engine::Quaternion::Euler(0.0f, 90.0f, 0.0f);
    engine::GameObject* effect = FXMaster::EmitFX(FXTypes::SmokePuff, {}, nullptr, turn, material);
    EXPECT_EQ(effect->GetComponent<PFXLink>()->Material(), material);
    // The material has to arrive at the renderer that draws, not just be remembered by the link.
    EXPECT_EQ(effect->GetComponent<engine::Renderer>()->SharedMaterial(), material);
    // Rotations are compared by the angle between them, as rounding may leave small differences in
    // their components.
    EXPECT_NEAR(engine::Quaternion::Angle(effect->GetTransform().Rotation(), turn), 0.0f, 0.01f);
}

TEST_F(FXMasterTest, WithoutAPoolNothingPlays) {
    // SetUp makes no pool for Barrage, and None names no effect; both give null.
    EXPECT_EQ(FXMaster::EmitFX(FXTypes::Barrage, {}), nullptr);
    EXPECT_EQ(FXMaster::EmitFX(FXTypes::None, {}), nullptr);
    // Recycle is also the answer for a type that has no pool, so it does not prove that one
    // exists.
    EXPECT_EQ(FXMaster::GetPoolBehaviourType(FXTypes::Barrage), PoolBehaviourType::Recycle);
    EXPECT_EQ(FXMaster::GetPoolBehaviourType(FXTypes::StunSmall), PoolBehaviourType::Expand);

    // This object offers the same calls as members, and they reach the same pools as the static
    // ones.
    FXMasterEffects effects;
    EXPECT_EQ(effects.GetPoolBehaviourType(FXTypes::StunSmall), PoolBehaviourType::Expand);
    EXPECT_NE(effects.EmitFX(FXTypes::StunSmall, {}), nullptr);

    // The static calls must survive the loss of the master: emits give null, and even StunSmall,
    // an Expand pool until now, answers Recycle.
    engine::World::Destroy(&master->GetGameObject());
    StepFrames(1);
    EXPECT_EQ(FXMaster::Instance(), nullptr);
    EXPECT_EQ(FXMaster::EmitFX(FXTypes::SmokePuff, {}), nullptr);
    EXPECT_EQ(FXMaster::GetPoolBehaviourType(FXTypes::StunSmall), PoolBehaviourType::Recycle);
}

TEST_F(FXMasterTest, ASecondPoolIsReportedAndTheFirstKeepsAnswering) {
    // Its template is never set, so the pool is reported and skipped while the valid one beside it
    // is still built.
    FXPool broken;
    broken.fXType = FXTypes::Shout;
    FXMaster* second = MakeMaster({Pool(FXTypes::Barrage, 1, PoolBehaviourType::Recycle), broken});
    EXPECT_TRUE(logs.Sink().Contains("[FXMaster] Singleton instance already exists!"));
    EXPECT_TRUE(logs.Sink().Contains("[FXMaster] The effect pool of Shout has no template; it is left out."));
    EXPECT_EQ(FXMaster::Instance(), master);
    // Static calls go to the first master, which has no Barrage pool. The second has built its
    // own, as the last check shows, but is not asked.
    EXPECT_EQ(FXMaster::EmitFX(FXTypes::Barrage, {}), nullptr);
    EXPECT_NE(FXMaster::EmitFX(FXTypes::SmokePuff, {}), nullptr);
    EXPECT_EQ(second->PoolOf(FXTypes::Barrage)->objects.size(), 1u);
}

TEST(FXPoolsContent, EveryEffectTypeHasOnePool) {
    // The capture begins before the load, so an error logged while reading the list fails the last
    // check.
    engine::ScopedLogCapture logs;
    std::optional<std::vector<FXPool>> pools = FXMaster::LoadPools();
    ASSERT_TRUE(pools.has_value());
    std::set<FXTypes> types;
    for (const FXPool& pool : *pools) {
        SCOPED_TRACE(pool.Name);
        EXPECT_TRUE(pool.prefab.has_value());
        EXPECT_GT(pool.poolSize, 0);
        // The insert reports false for a type already seen, which catches two pools of one type.
        EXPECT_TRUE(types.insert(pool.fXType).second);
    }
    // None is the one type without a pool, hence the minus one. Together with the check for
    // repeats, this gives every other type exactly one pool.
    EXPECT_EQ(types.size(), engine::EnumCount<FXTypes>() - 1);
    EXPECT_EQ(types.count(FXTypes::None), 0u);
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

}  // namespace
