/*
 * Checks the dispatcher, which turns a buff id into registry data and passes it to the buff list
 * behind a unit's facade. The tests cover the normal path, an unknown id, a unit without a facade
 * and the scene bindings. Failures show in the captured log and in return values, and the level of
 * a line depends on the call that failed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/di/Container.h"
#include "game/units/buffs/BuffInstaller.h"
#include "game/units/Unit.h"
#include "tests/game/units/buffs/BuffFixture.h"

namespace {

using Lines = std::vector<std::string>;

class BuffsDispatcherTest : public testing_support::BuffFixture {};

TEST_F(BuffsDispatcherTest, AppliesRemovesAndFindsBuffsById) {
    Unit& unit = JoinedUnit();
    dispatcher.ApplyBuff(unit, "attack_a");
    dispatcher.ApplyBuff(unit, "hot20", 4.0f);
    EXPECT_TRUE(dispatcher.HasBuff(unit, "attack_a"));
    EXPECT_TRUE(dispatcher.HasBuff(unit, "hot20"));
    EXPECT_FALSE(dispatcher.HasBuff(unit, "Attack_A"));  // ids are compared exactly
    // A buff applied without a duration has no end; the 4 s given to hot20 make its timer finite.
    EXPECT_TRUE(BuffsOf(unit).ActiveBuffs()[0]->DurationTimer().Value().IsInfinite());
    EXPECT_FALSE(BuffsOf(unit).ActiveBuffs()[1]->DurationTimer().Value().IsInfinite());

    EXPECT_TRUE(dispatcher.RemoveBuff(unit, "attack_a"));
    EXPECT_FALSE(dispatcher.RemoveBuff(unit, "attack_a"));  // known id, not on the unit: no line
    EXPECT_FALSE(dispatcher.HasBuff(unit, "attack_a"));
    EXPECT_TRUE(logs.Sink().Lines().empty());
}

TEST_F(BuffsDispatcherTest, AnUnknownIdIsLoggedAndChangesNothing) {
    Unit& unit = JoinedUnit();
    dispatcher.ApplyBuff(unit, "nope", 3.0f);
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error), (Lines{"[BuffsDispatcher] Buff with id nope was not found"}));
    // Applying an unknown id is an error and also files a crash report. Removing one, below, logs
    // at Info level and files none, and asking for one logs nothing.
    ASSERT_EQ(logs.Crashes().Reports().size(), 1u);
    EXPECT_EQ(logs.Crashes().Reports()[0].message, "[BuffsDispatcher] Buff with id nope was not found");
    EXPECT_EQ(BuffsOf(unit).ActiveBuffs().Count(), 0);
    logs.Sink().Clear();

    EXPECT_FALSE(dispatcher.RemoveBuff(unit, "nope"));
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Info), (Lines{"[BuffsDispatcher] Buff with id nope was not found"}));
    // Still the one report from ApplyBuff: clearing the sink empties the lines but leaves the
    // crash reports.
    EXPECT_EQ(logs.Crashes().Reports().size(), 1u);
    logs.Sink().Clear();

    EXPECT_FALSE(dispatcher.HasBuff(unit, "nope"));
    EXPECT_TRUE(logs.Sink().Lines().empty());
}

TEST_F(BuffsDispatcherTest, AUnitWithoutAFacadeIsLoggedInsteadOfReached) {
    engine::GameObject* go = world.CreateGameObject("Bare");
    Unit* bare = go->AddComponent<Unit>();
    dispatcher.ApplyBuff(*bare, "attack_a");
    EXPECT_FALSE(dispatcher.RemoveBuff(*bare, "attack_a"));
    EXPECT_FALSE(dispatcher.HasBuff(*bare, "attack_a"));
    // Three calls give two lines, because HasBuff answers false without logging. Here the removal
    // logs an error too, unlike a removal with an unknown id.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (Lines{"[BuffsDispatcher] Unit Bare has no buff list", "[BuffsDispatcher] Unit Bare has no buff list"}));
}

TEST_F(BuffsDispatcherTest, TheSceneInstallerBindsOneDispatcherOverTheRegistryGiven) {
    auto scene = engine::di::Container::Create();
    BuffInstaller installer(registry);
    scene->Install(installer);
    scene->InitializeAll();
    const auto sceneDispatcher = scene->Resolve<IBuffsDispatcher>();
    EXPECT_EQ(sceneDispatcher, scene->Resolve<IBuffsDispatcher>());
    EXPECT_EQ(scene->Resolve<IBuffsDataRegistry>()->GetById("dot10"), registry->GetById("dot10"));
    // One registry object serves both interfaces. The cast matters because a base part of an
    // object can have an address of its own.
    EXPECT_EQ(scene->Resolve<IBuffsVisualsDataRegistry>().get(),
              static_cast<IBuffsVisualsDataRegistry*>(registry.get()));

    Unit& unit = JoinedUnit();
    sceneDispatcher->ApplyBuff(unit, "attack_a");
    // The fixture's dispatcher sees a buff that the scene's dispatcher applied, since the active
    // buffs are kept with the unit and not in a dispatcher.
    EXPECT_TRUE(dispatcher.HasBuff(unit, "attack_a"));
}

}  // namespace
