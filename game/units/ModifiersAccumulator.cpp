/*
 * Keeps a stat's additive and multiplicative contributions apart and totals them on demand. Adding
 * or removing a modifier just marks the totals stale; the next read works out both.
 */
#include "game/units/ModifiersAccumulator.h"

#include <fmt/format.h>

#include "engine/core/Math.h"
#include "game/core/CollectionsExtensions_Remove.h"
#include "game/core/Logger.h"

std::vector<float>* ModifiersAccumulator::ListOf(AccumulationType type) {
    switch (type) {
        case AccumulationType::Additive: return &_additiveModifiers;
        case AccumulationType::Multiplicative: return &_multiplicativeModifiers;
    }
    Logger::DebugLog("ModifiersAccumulator", fmt::format("Unknown modifier type: {}", engine::ToUnderlying(type)));
    return nullptr;
}

void ModifiersAccumulator::AddModifier(const Modifier& modifier) {
    if (std::vector<float>* list = ListOf(modifier.Type)) list->push_back(modifier.Value);
    _isDirty = true;
}

void ModifiersAccumulator::RemoveModifier(const Modifier& modifier) {
    // Matched by near equality, so a value worked out again with a small rounding difference still
    // finds its entry. No match leaves the list as it was.
    if (std::vector<float>* list = ListOf(modifier.Type)) {
        (void)CollectionsExtensions_Remove::RemoveFirstBy(
            *list, modifier.Value, [](float wanted, float item) { return engine::mathf::Approximately(wanted, item); });
    }
    _isDirty = true;
}

float ModifiersAccumulator::TotalAdditives() {
    RecalculateIfDirty();
    return _additive;
}

float ModifiersAccumulator::TotalMultiplicatives() {
    RecalculateIfDirty();
    return _multiplicative;
}

// Starts afresh from 0 and 1, the totals of empty lists. Multipliers 1.5 and 2 give 3; removing a
// multiplier of 0 also works, which dividing it out could not do.
void ModifiersAccumulator::RecalculateIfDirty() {
    if (!_isDirty) return;
    _additive = 0.0f;
    for (float value : _additiveModifiers) _additive += value;
    _multiplicative = 1.0f;
    for (float value : _multiplicativeModifiers) _multiplicative *= value;
    _isDirty = false;
}
