#pragma once
// The scene-wide service that applies, removes and queries buffs by id on any battle unit.

#include <optional>
#include <string_view>

class Unit;

class IBuffsDispatcher {
public:
    virtual ~IBuffsDispatcher() = default;
    // No duration: no time limit.
    virtual void ApplyBuff(Unit& target, std::string_view buffId, std::optional<float> duration = std::nullopt) = 0;
    virtual bool RemoveBuff(Unit& target, std::string_view buffId) = 0;
    [[nodiscard]] virtual bool HasBuff(const Unit& target, std::string_view buffId) const = 0;
};
