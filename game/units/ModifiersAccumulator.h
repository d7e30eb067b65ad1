#pragma once
// Gathers the modifiers of one quantity and keeps their sum and product, recomputed only when read after
// a change, so a read without changes costs two field reads.

#include <vector>

#include "game/units/Modifier.h"

class ModifiersAccumulator final {
public:
    // Appends the value to the list of its type. A type outside the two members logs one line and changes
    // no list; the totals are still recomputed at the next read.
    void AddModifier(const Modifier& modifier);
    // Removes the first value of the modifier's type that is approximately equal to its value; no match
    // changes nothing.
    void RemoveModifier(const Modifier& modifier);

    // Sum of the additive values, 0 when there are none.
    [[nodiscard]] float TotalAdditives();
    // Product of the multiplicative values, 1 when there are none.
    [[nodiscard]] float TotalMultiplicatives();

    [[nodiscard]] int AdditiveModifiersCount() const { return static_cast<int>(_additiveModifiers.size()); }
    [[nodiscard]] int MultiplicativeModifiersCount() const { return static_cast<int>(_multiplicativeModifiers.size()); }

private:
    std::vector<float>* ListOf(AccumulationType type);
    void RecalculateIfDirty();

    std::vector<float> _additiveModifiers;
    std::vector<float> _multiplicativeModifiers;
    bool _isDirty = true;
    float _additive = 0.0f;
    float _multiplicative = 1.0f;
};
