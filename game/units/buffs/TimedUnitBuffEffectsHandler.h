#pragma once
// Base of the handlers that act over time (damage and healing per second). Every frame adds the frame's
// game time to a running span; once the span passes one second, the whole span is settled at once and
// the count restarts. A removed buff settles the span first, while its own modifiers still count.
//
// Nothing is settled on a dead unit, and a removal while the unit is out of the battle (it died or left)
// drops the span instead: the battle clean-up must not heal a corpse or kill a unit that has left.
//
// With no effects to settle the handler is idle: its container then moves the span on for it, with the
// same float additions, so the span (and with it the first settlement of a later buff) stays the same.

#include "engine/core/di/Lifecycle.h"
#include "game/units/ModifiersAccumulator.h"
#include "game/units/buffs/BaseUnitBuffEffectsHandler.h"

class TimedUnitBuffEffectsHandler : public BaseUnitBuffEffectsHandler, public engine::di::ITickable {
public:
    static constexpr float ApplyEverySeconds = 1.0f;

    TimedUnitBuffEffectsHandler();

    void RemoveEffects(const IBuffData& buff) override;
    void Tick() override;
    [[nodiscard]] float PendingSeconds() const { return IdleSpan(); }

protected:
    // Settles the effect over the given span of seconds.
    virtual void ApplyingBuffTick(float elapsedSeconds) = 0;

    // The rate per second of an accumulator: its additives, plus the product of its multiplicatives times
    // the unit's whole maximum health when it has any.
    [[nodiscard]] float RatePerSecond(ModifiersAccumulator& modifiers) const;
    // The unit is alive and may take the settlement.
    [[nodiscard]] bool CanSettle() const;
    // Idle while the accumulator holds no modifier: a settlement then does nothing.
    void RefreshTickIdle(const ModifiersAccumulator& modifiers) {
        SetTickIdle(modifiers.AdditiveModifiersCount() == 0 && modifiers.MultiplicativeModifiersCount() == 0);
    }
};
