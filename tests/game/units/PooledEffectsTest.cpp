/*
 * Checks that the recording effect pool reuses a freed object and ignores a second free of it.
 */
#include "game/units/PooledEffects.h"

#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace {

TEST(RecordingPooledEffects, FreeingAnObjectTwiceListsItOnce) {
    engine::World world;
    RecordingPooledEffects effects(world);
    effects.SetPoolBehaviourType(FXTypes::StunLarge, PoolBehaviourType::Expand);
    engine::GameObject* first = effects.EmitFX(FXTypes::StunLarge, {});
    effects.FreeFXInstance(FXTypes::StunLarge, first);
    effects.FreeFXInstance(FXTypes::StunLarge, first);
    EXPECT_EQ(effects.EmitFX(FXTypes::StunLarge, {}), first);
    // Had the second free listed the object again, this emit would hand out one already in use.
    EXPECT_NE(effects.EmitFX(FXTypes::StunLarge, {}), first);
    EXPECT_EQ(effects.ObjectCount(FXTypes::StunLarge), 2);
}

}  // namespace
