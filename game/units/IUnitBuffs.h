#pragma once
// A unit's own list of active buffs, one entry per buff id, in order of addition. The unit's effect
// handlers follow every addition and removal.

#include <memory>

#include "engine/core/reactive/ReactiveCollection.h"

class IActiveBuffInfo;
class IBuffData;

class IUnitBuffs {
public:
    virtual ~IUnitBuffs() = default;

    [[nodiscard]] virtual const engine::rx::IReadOnlyReactiveCollection<std::shared_ptr<IActiveBuffInfo>>&
    ActiveBuffs() const = 0;
    // Without a time limit. An entry of the same id is returned unchanged: a timed one keeps its end.
    virtual std::shared_ptr<IActiveBuffInfo> AddBuff(std::shared_ptr<const IBuffData> buff) = 0;
    // Ends `duration` seconds of game time from now. An entry of the same id gets this timer instead of its
    // own (which may end it sooner, or give a limit to one without); its effects are not applied again.
    virtual std::shared_ptr<IActiveBuffInfo> AddBuff(std::shared_ptr<const IBuffData> buff, float duration) = 0;
    // True when an entry of the buff's id was removed.
    virtual bool RemoveBuff(const IBuffData& buff) = 0;
    // One removal at a time, front first, so that every handler hears each one.
    virtual void RemoveAllBuffs() = 0;
};
