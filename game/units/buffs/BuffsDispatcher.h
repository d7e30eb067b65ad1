#pragma once
// Applies, removes and queries buffs by id on a unit, through the buff list its UnitFacade reaches. An id
// that no definition has is logged and changes nothing.

#include <memory>
#include <optional>
#include <string_view>
#include <tuple>

#include "game/units/buffs/IBuffsDataRegistry.h"
#include "game/units/buffs/IBuffsDispatcher.h"

class IUnitBuffs;

class BuffsDispatcher final : public IBuffsDispatcher {
public:
    using Interfaces = std::tuple<IBuffsDispatcher>;
    using Dependencies = std::tuple<IBuffsDataRegistry>;

    explicit BuffsDispatcher(std::shared_ptr<const IBuffsDataRegistry> buffsRegistry)
        : _buffsRegistry(std::move(buffsRegistry)) {}

    void ApplyBuff(Unit& target, std::string_view buffId, std::optional<float> duration = std::nullopt) override;
    bool RemoveBuff(Unit& target, std::string_view buffId) override;
    // Asks the unit's list only: an id that no definition has gives false without a line.
    [[nodiscard]] bool HasBuff(const Unit& target, std::string_view buffId) const override;

private:
    // The target's buff list; null after one error line when it has no facade or list.
    [[nodiscard]] IUnitBuffs* BuffsOf(const Unit& target) const;

    std::shared_ptr<const IBuffsDataRegistry> _buffsRegistry;
};
