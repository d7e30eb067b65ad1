#pragma once
// A unit's battle events and the handlers bound in its sub-container: the unit fires "joined" when it
// activates for a battle, "left" when it deactivates or dies, and "tick" every frame of the battle.

#include <memory>
#include <tuple>
#include <vector>

#include "engine/core/di/Inject.h"

class IHandleUnitJoinedBattle {
public:
    virtual ~IHandleUnitJoinedBattle() = default;
    virtual void OnJoinedBattle() = 0;
};

class IHandleUnitLeftBattle {
public:
    virtual ~IHandleUnitLeftBattle() = default;
    virtual void OnLeftBattle() = 0;
};

class IHandleUnitTickBattle {
public:
    virtual ~IHandleUnitTickBattle() = default;
    virtual void OnBattleTick() = 0;
};

class IUnitBattleKernel {
public:
    virtual ~IUnitBattleKernel() = default;
    virtual void FireUnitJoinedBattle() = 0;
    virtual void FireUnitLeftBattle() = 0;
    virtual void FireUnitTickBattle() = 0;
};

// Calls every handler of the matching list in binding order; a handler's exception ends the loop and
// reaches the unit. The lists are fixed when the kernel is made.
class UnitBattleKernel final : public IUnitBattleKernel {
public:
    using Interfaces = std::tuple<IUnitBattleKernel>;
    using Dependencies = std::tuple<engine::di::InjectAllLocal<IHandleUnitJoinedBattle>,
                                    engine::di::InjectAllLocal<IHandleUnitLeftBattle>,
                                    engine::di::InjectAllLocal<IHandleUnitTickBattle>>;

    UnitBattleKernel(std::vector<std::shared_ptr<IHandleUnitJoinedBattle>> battleJoinedHandlers,
                     std::vector<std::shared_ptr<IHandleUnitLeftBattle>> battleLeftHandlers,
                     std::vector<std::shared_ptr<IHandleUnitTickBattle>> battleTickHandlers);

    void FireUnitJoinedBattle() override;
    void FireUnitLeftBattle() override;
    void FireUnitTickBattle() override;
    // Whether FireUnitTickBattle calls anything.
    [[nodiscard]] bool TicksInBattle() const { return !_battleTickHandlers.empty(); }

private:
    std::vector<std::shared_ptr<IHandleUnitJoinedBattle>> _battleJoinedHandlers;
    std::vector<std::shared_ptr<IHandleUnitLeftBattle>> _battleLeftHandlers;
    std::vector<std::shared_ptr<IHandleUnitTickBattle>> _battleTickHandlers;
};
