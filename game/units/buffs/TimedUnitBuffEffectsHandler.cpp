#include "game/units/buffs/TimedUnitBuffEffectsHandler.h"

#include <utility>

#include "engine/core/Time.h"
#include "game/units/buffs/IBuffData.h"

// ---------------------------------------------------------------- the running span

void TimedUnitBuffEffectsHandler::Tick() {
    _currentTimePassed += engine::Time::DeltaTime();
    if (_currentTimePassed <= ApplyEverySeconds) return;
    // Taken before settling: a settlement that kills the unit removes its buffs, which must not settle
    // the same span again.
    const float span = std::exchange(_currentTimePassed, 0.0f);
    if (CanSettle()) ApplyingBuffTick(span);
}

void TimedUnitBuffEffectsHandler::RemoveEffects(const IBuffData& buff) {
    (void)buff;
    const float span = std::exchange(_currentTimePassed, 0.0f);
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
