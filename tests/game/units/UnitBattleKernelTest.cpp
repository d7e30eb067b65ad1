/*
 * Checks that a battle kernel passes joined, left and tick events on to its handlers. One test
 * binds handlers and kernel in a unit's sub-container and fires the kernel through its interface;
 * the other two build the kernel by hand from handler lists. A log shared by the handlers records
 * who was called and in what order.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/di/Container.h"
#include "game/units/UnitBattleKernel.h"

namespace {

using Log = std::vector<std::string>;

// Hears all three events and writes its name and the event into the log it was given.
class Handler final : public IHandleUnitJoinedBattle, public IHandleUnitLeftBattle, public IHandleUnitTickBattle {
public:
    using Interfaces = std::tuple<IHandleUnitJoinedBattle, IHandleUnitLeftBattle, IHandleUnitTickBattle>;
    Handler(Log& log, std::string name) : _log(&log), _name(std::move(name)) {}
    void OnJoinedBattle() override { _log->push_back(_name + " joined"); }
    void OnLeftBattle() override { _log->push_back(_name + " left"); }
    void OnBattleTick() override { _log->push_back(_name + " tick"); }

private:
    // Not owned: the log has to outlive the handler.
    Log* _log;
    std::string _name;
};

class Throwing final : public IHandleUnitTickBattle {
public:
    void OnBattleTick() override { throw std::runtime_error("tick failed"); }
};

TEST(UnitBattleKernel, EventsReachTheHandlersOfTheSubContainerInBindingOrder) {
    Log log;
    auto scene = engine::di::Container::Create();
    scene->Bind<IHandleUnitTickBattle>().FromMethod([&log] { return std::make_shared<Handler>(log, "scene"); });
    auto unit = scene->CreateSubContainer();
    // std::ref hands the binding a reference to the test's log, the one compared at the end.
    unit->BindInterfacesTo<Handler>().WithArguments(std::ref(log), std::string("first")).AsSingle();
    unit->BindInterfacesTo<Handler>().WithArguments(std::ref(log), std::string("second")).AsSingle();
    unit->BindInterfacesTo<UnitBattleKernel>().AsSingle().NonLazy();
    unit->InitializeAll();

    auto kernel = unit->Resolve<IUnitBattleKernel>();
    kernel->FireUnitJoinedBattle();
    kernel->FireUnitTickBattle();
    kernel->FireUnitLeftBattle();
    // The scene's own tick handler is not the unit's.
    EXPECT_EQ(log, (Log{"first joined", "second joined", "first tick", "second tick", "first left", "second left"}));
    // A tick handler is bound, so the kernel reports that it needs ticking; the interface is cast
    // down to ask.
    EXPECT_TRUE(dynamic_cast<const UnitBattleKernel&>(*kernel).TicksInBattle());
}

TEST(UnitBattleKernel, KernelWithoutHandlersFiresWithNoEffect) {
    UnitBattleKernel kernel({}, {}, {});
    EXPECT_FALSE(kernel.TicksInBattle());  // a unit need not tick it
    kernel.FireUnitTickBattle();
    kernel.FireUnitJoinedBattle();
    kernel.FireUnitLeftBattle();
}

TEST(UnitBattleKernel, AHandlersExceptionEndsTheLoopAndReachesTheCaller) {
    Log log;
    auto after = std::make_shared<Handler>(log, "after");
    // The third list takes the tick handlers. The throwing one comes first, so the second would
    // write to the log only if the loop went on.
    UnitBattleKernel kernel({}, {}, {std::make_shared<Throwing>(), after});
    EXPECT_THROW(kernel.FireUnitTickBattle(), std::runtime_error);
    EXPECT_TRUE(log.empty());
}

}  // namespace
