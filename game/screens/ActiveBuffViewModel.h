#pragma once
// One active buff as its views see it: the buff and its timer, and its icon, tint and effect template,
// looked up by the buff's id on every read.

#include <memory>
#include <string>
#include <tuple>

#include "engine/core/di/Factory.h"
#include "engine/core/render/Color.h"
#include "game/units/buffs/IActiveBuffInfo.h"
#include "game/units/buffs/IBuffsDataRegistry.h"

class ActiveBuffViewModel final {
public:
    using Dependencies = std::tuple<IBuffsVisualsDataRegistry>;

    // The container's factory: one view model from an active buff.
    class Factory final : public engine::di::Factory<ActiveBuffViewModel, std::shared_ptr<IActiveBuffInfo>> {
    public:
        using engine::di::Factory<ActiveBuffViewModel, std::shared_ptr<IActiveBuffInfo>>::Factory;
    };

    ActiveBuffViewModel(std::shared_ptr<IActiveBuffInfo> info, std::shared_ptr<const IBuffsVisualsDataRegistry> visuals)
        : _info(std::move(info)), _visuals(std::move(visuals)) {}

    [[nodiscard]] const std::shared_ptr<IActiveBuffInfo>& Info() const { return _info; }
    // Empty: the buff shows no icon.
    [[nodiscard]] std::string Icon() const;
    [[nodiscard]] engine::Color IconColor() const;
    // Empty: the buff shows no effect.
    [[nodiscard]] std::string VfxPrefab() const;

private:
    std::shared_ptr<IActiveBuffInfo> _info;
    std::shared_ptr<const IBuffsVisualsDataRegistry> _visuals;
};
