/*
 * Builds a unit from a template made in code, with its own context, installers and container, and
 * checks that services, battle events and deaths travel through that wiring. Two recording
 * handlers are bound in the unit's container and write to one shared log, so a test can activate,
 * tick, kill or deactivate the unit and compare the exact order of lines. The last test builds a
 * squad through the factory instead, to check how unit containers hang under the scene's
 * container.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/di/Container.h"
#include "engine/core/navigation/NavAgent.h"
#include "game/units/AnonymousConditionalDecorator.h"
#include "game/units/IUnitBuffs.h"
#include "game/units/UnitBattleKernel.h"
#include "game/units/UnitContext.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/UnitFacade.h"
#include "game/units/UnitInstallers.h"
#include "game/units/UnitStatsModifiers.h"
#include "tests/game/units/UnitFixture.h"

namespace {

using testing_support::UnitFixture;

using EventLog = std::vector<std::string>;

// Writes one line per battle event under its own name, which makes the order between two handlers
// visible in a shared log.
class RecordingHandler final : public IHandleUnitJoinedBattle, public IHandleUnitLeftBattle, public IHandleUnitTickBattle {
public:
    using Interfaces = std::tuple<IHandleUnitJoinedBattle, IHandleUnitLeftBattle, IHandleUnitTickBattle>;
    RecordingHandler(EventLog* log, std::string name) : _log(log), _name(std::move(name)) {}
    void OnJoinedBattle() override { _log->push_back(_name + " joined"); }
    void OnLeftBattle() override { _log->push_back(_name + " left"); }
    void OnBattleTick() override { _log->push_back(_name + " tick"); }

private:
    // Borrowed: the log belongs to whoever installs the handler, and it is written to without a
    // null check.
    EventLog* _log;
    std::string _name;
};

// An installer component a unit template might carry: the unit's auto-fetch installer runs it.
class HandlersInstaller final : public engine::Component, public engine::di::IInstaller {
public:
    // Has to be set before the bindings are installed, because the pointer is copied into the
    // handlers' arguments at that moment.
    EventLog* log = nullptr;
    void InstallBindings(engine::di::Container& container) override {
        // The same class is bound twice under different names, so both handlers must be kept, and
        // called in this order.
        container.BindInterfacesTo<RecordingHandler>().WithArguments(log, std::string("first")).AsSingle();
        container.BindInterfacesTo<RecordingHandler>().WithArguments(log, std::string("second")).AsSingle();
    }
};

class UnitWiringTest : public UnitFixture {
protected:
    EventLog kernelLog;

    // A unit object built like a template: the unit, its modifiers, its installers and its context.
    Unit& BuildWiredUnit() {
        engine::Prefab prefab;
        prefab.name = "Wired";
        prefab.build = [this](engine::GameObject& go) {
            go.AddComponent<engine::NavAgent>();
            auto* modifiers = go.AddComponent<UnitStatsModifiers>();
            auto* unit = go.AddComponent<Unit>();
            unit->SetEnvironment(environment);
            unit->statModifier = modifiers;
            // Full health is 50 in these tests, so the hits of 60 and 80 further down each kill at
            // one blow.
            unit->baseHealths.fill(50.0f);
            auto* installer = go.AddComponent<UnitInstaller>();
            installer->_animalStatModifier = modifiers;
            go.AddComponent<UnitBuffsInstaller>();
            go.AddComponent<HandlersInstaller>()->log = &kernelLog;
            auto* autoFetch = go.AddComponent<UnitAutoFetchInstaller>();
            auto* context = go.AddComponent<UnitContext>();
            // The context lists the auto-fetch installer alone; the handlers, buffs and unit
            // installers on the same object are reached through it.
            context->installers = {autoFetch};
            autoFetch->_context = context;
        };
        engine::GameObject* go = world.Instantiate(prefab);
        Unit& unit = *go->GetComponent<Unit>();
        // Puts the unit on the enemy side, matching the false that the tests pass when they add it
        // to the battle.
        unit.ResetAnimal(false, UnitBehaviour::Default);
        return unit;
    }
};

TEST_F(UnitWiringTest, TheFacadeReachesTheUnitsOwnServices) {
    Unit& unit = BuildWiredUnit();
    const UnitFacade* facade = unit.GetGameObject().GetComponent<UnitFacade>();
    ASSERT_NE(facade, nullptr);
    EXPECT_EQ(facade->Unit(), &unit);
    EXPECT_EQ(facade->StatsModifiers(), unit.statModifier.Get());
    ASSERT_NE(facade->UnitBuffs(), nullptr);
    EXPECT_EQ(facade->Get<Unit>().get(), &unit);
    // The death root the totems take and the overrider the unit asks are one object.
    auto root = facade->Get<IUnitDeathDecorationRoot>();
    auto overrider = facade->Get<IUnitDeathOverrider>();
    // The two interface pointers have different types, so both are cast to the class that
    // implements them before their addresses are compared.
    EXPECT_EQ(dynamic_cast<UnitDeathDecorationRootOverrider*>(root.get()),
              dynamic_cast<UnitDeathDecorationRootOverrider*>(overrider.get()));
}

TEST_F(UnitWiringTest, BattleEventsReachTheHandlersInBindingOrder) {
    Unit& unit = BuildWiredUnit();
    battle->AddToCurrentAnimals(&unit, false);
    unit.Activate();
    unit.OnUpdate();
    unit.Deactivate();
    // Each event goes to both handlers before the next event starts, so lines are grouped by event
    // and not by handler.
    EXPECT_EQ(kernelLog, (EventLog{"first joined", "second joined", "first tick", "second tick", "first left",
                                   "second left"}));
}

TEST_F(UnitWiringTest, ADeadUnitTakesNoMoreDamageAndDiesOnce) {
    Unit& unit = BuildWiredUnit();
    battle->AddToCurrentAnimals(&unit, false);
    unit.Activate();
    // Drops the two joined lines, leaving just what the death itself logs.
    kernelLog.clear();
    // The result tells whether this hit killed: 60 against 50 does, and the same hit on the dead
    // unit does not.
    EXPECT_TRUE(unit.DamageFinalHit(60.0f, nullptr, UnitTypes::Meelee));
    EXPECT_FALSE(unit.DamageFinalHit(60.0f, nullptr, UnitTypes::Meelee));
    unit.Damage(60.0f, nullptr, UnitTypes::Meelee);
    // Neither plain damage nor a direct call to die may repeat the leaving events, the sound or
    // the logged death.
    unit.Die();
    EXPECT_EQ(kernelLog, (EventLog{"first left", "second left"}));
    // Health stops at 0 rather than going to -10.
    EXPECT_EQ(unit.health, 0.0f);
    EXPECT_EQ(PlayCount("SFX_Death"), 1);
    EXPECT_EQ(eventLog.Count(BattleEventKind::Death), 1);
}

TEST_F(UnitWiringTest, ADeathTheOverriderTakesOverIsNoKill) {
    Unit& unit = BuildWiredUnit();
    battle->AddToCurrentAnimals(&unit, false);
    unit.Activate();
    auto root = unit.GetGameObject().GetComponent<UnitFacade>()->Get<IUnitDeathDecorationRoot>();
    // Returning true means the death was dealt with. The callback heals first, so that the unit is
    // at full health when it stays in battle.
    root->AddOverrider(AnonymousConditionalDecorator::Create([&unit] {
                           unit.HealBackToFull();
                           return true;
                       }),
                       DecorationLifetime::UntilSuccessFullyExecutedOnce);

    // A hit of 80 would kill a unit with 50 health, but a death taken over counts as no kill, and
    // the heal leaves 50.
    EXPECT_FALSE(unit.DamageFinalHit(80.0f, nullptr, UnitTypes::Meelee));
    EXPECT_FALSE(unit.Dead);
    EXPECT_EQ(unit.health, 50.0f);
    EXPECT_TRUE(battle->Drive().Contains(&unit, false));
    // The overrider was used up: the next killing hit kills.
    EXPECT_TRUE(unit.DamageFinalHit(80.0f, nullptr, UnitTypes::Meelee));
    EXPECT_FALSE(battle->Drive().Contains(&unit, false));
}

TEST_F(UnitWiringTest, EveryUnitHasItsOwnSubContainerUnderTheGivenParent) {
    // The environment is bound only in the scene container, so a unit can get it here just by way
    // of its parent.
    auto scene = engine::di::Container::Create();
    scene->BindInstance(environment);
    UnitFactory sceneFactory(nullptr, scene);
    // BuildSquad gets the data by reference; keeping it in the fixture's list makes it last beyond
    // this statement.
    entries.push_back(std::make_unique<UnitData>(testing_support::MakeUnitData({.unitCount = 2})));
    UnitPrefabContainer& squad = sceneFactory.BuildSquad(world, *entries.back(), {0, 0, 0});
    std::vector<Unit*> units = squad.GetAnimals();
    ASSERT_EQ(units.size(), 2u);
    EXPECT_NE(units[0]->DiContainer(), units[1]->DiContainer());
    EXPECT_EQ(units[0]->DiContainer()->Parent(), scene.get());
    // The scene's environment reaches the units through their containers.
    EXPECT_EQ(&units[0]->Environment(), environment.get());
}

}  // namespace
