#pragma once
// The unit's stat modifiers: one accumulator per modifiable stat. The unit reads its effective attack
// damage, attack interval and move speed through it; buff effects add and remove modifiers.

#include <array>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "game/units/Modifier.h"
#include "game/units/ModifiersAccumulator.h"

class UnitStatsModifiers final : public engine::Component {
public:
    UnitStatsModifiers() { SkipFrameCallbacks(); }

    using Accumulators = std::array<ModifiersAccumulator, engine::EnumCount<ModifiableAnimalStats>()>;

    // (stat + additives) × multiplicatives of that stat's accumulator; a stat outside the members comes
    // back unchanged after one error line.
    [[nodiscard]] float ApplyModifiers(ModifiableAnimalStats statType, float stat);
    void AddModifier(ModifiableAnimalStats statType, const Modifier& modifier);
    void RemoveModifier(ModifiableAnimalStats statType, const Modifier& modifier);

    [[nodiscard]] static Accumulators CreateEmptyModifiers() { return {}; }

private:
    ModifiersAccumulator* AccumulatorOf(ModifiableAnimalStats statType);

    Accumulators _modifiers = CreateEmptyModifiers();
};
