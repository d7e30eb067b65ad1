#pragma once
// Sets a buff's statuses on the unit's status list while the buff is active. The list holds each status
// once; this handler counts how many active buffs grant each one, so a status stays until the last buff
// granting it has gone.

#include <array>
#include <memory>
#include <tuple>

#include "engine/core/EnumNames.h"
#include "game/units/buffs/BaseUnitBuffEffectsHandler.h"
#include "game/units/status/IUnitStatusEffectsList.h"

class BuffStatusEffectHandler final : public BaseUnitBuffEffectsHandler {
public:
    using Dependencies = std::tuple<IUnitStatusEffectsList>;

    explicit BuffStatusEffectHandler(std::shared_ptr<IUnitStatusEffectsList> statusEffectsList)
        : _statusEffectsList(std::move(statusEffectsList)) {}

    void ApplyEffects(const IBuffData& buff) override;
    void RemoveEffects(const IBuffData& buff) override;

private:
    std::shared_ptr<IUnitStatusEffectsList> _statusEffectsList;
    std::array<int, engine::EnumCount<StatusEffect>()> _grants{};  // by status: active buffs granting it
};
