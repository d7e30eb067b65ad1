#include "game/units/buffs/TimedUnitBuffEffectsHandler.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/units/buffs/IBuffData.h"

// ---------------------------------------------------------------- the running span

TimedUnitBuffEffectsHandler::TimedUnitBuffEffectsHandler() : engine::di::ITickable(ApplyEverySeconds) {
    SetTickIdle(true);  // nothing to settle yet
}

void TimedUnitBuffEffectsHandler::Tick() {
    float& span = IdleSpan();
    span += engine::Time::DeltaTime();
    if (span <= ApplyEverySeconds) return;
    // Taken before settling: a settlement that kills the unit removes its buffs, which must not settle
    // the same span again.
    const float settled = std::exchange(span, 0.0f);
    if (CanSettle()) ApplyingBuffTick(settled);
}

void TimedUnitBuffEffectsHandler::RemoveEffects(const IBuffData& buff) {
    (void)buff;
    const float span = std::exchange(IdleSpan(), 0.0f);
    const ::Unit* unit = Unit();
    // Out of the battle (dead, or deactivated while leaving it) the pending span is dropped.
    if (!CanSettle() || !unit->active) return;
    ApplyingBuffTick(span);
}

bool TimedUnitBuffEffectsHandler::CanSettle() const {
    const ::Unit* unit = Unit();
    return unit != nullptr && !unit->Dead;
}

float TimedUnitBuffEffectsHandler::RatePerSecond(ModifiersAccumulator& modifiers) const {
    float rate = modifiers.TotalAdditives();
    if (modifiers.MultiplicativeModifiersCount() > 0) {
        const ::Unit* unit = Unit();
        const int maxHealth = unit != nullptr ? unit->CurrentMaxHP() : 0;
        rate += modifiers.TotalMultiplicatives() * static_cast<float>(maxHealth);
    }
    return rate;
}
