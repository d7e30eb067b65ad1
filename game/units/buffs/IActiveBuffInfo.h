#pragma once
// One buff active on a unit: its definition and its timer, which is replaced when the buff is applied
// again with a duration.

#include <memory>

#include "engine/core/reactive/ReactiveProperty.h"
#include "game/units/buffs/TimerInfo.h"

class IBuffData;

class IActiveBuffInfo {
public:
    virtual ~IActiveBuffInfo() = default;
    [[nodiscard]] virtual const std::shared_ptr<const IBuffData>& Data() const = 0;
    [[nodiscard]] virtual const engine::rx::IReadOnlyReactiveProperty<TimerInfo>& DurationTimer() const = 0;
};
