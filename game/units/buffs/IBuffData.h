#pragma once
// A buff definition as the buff system reads it: its id and the effects a unit carries while the buff is
// active. IBuffVisualsData adds what the buff looks like over the unit.

#include <span>
#include <string>

#include "engine/core/render/Color.h"
#include "game/units/Modifier.h"
#include "game/units/status/StatusEffect.h"

class IBuffData {
public:
    virtual ~IBuffData() = default;
    [[nodiscard]] virtual const std::string& Id() const = 0;
    [[nodiscard]] virtual std::span<const StatModifier> StatModifiers() const = 0;
    // Health per second while active.
    [[nodiscard]] virtual std::span<const Modifier> HealingEffects() const = 0;
    // Damage per second while active.
    [[nodiscard]] virtual std::span<const Modifier> DamagingEffects() const = 0;
    [[nodiscard]] virtual std::span<const StatusEffect> StatusEffects() const = 0;
};

class IBuffVisualsData {
public:
    virtual ~IBuffVisualsData() = default;
    // The icon's sprite name; empty: the buff shows no icon.
    [[nodiscard]] virtual const std::string& Icon() const = 0;
    [[nodiscard]] virtual engine::Color IconColor() const = 0;
    // The name of the effect template shown on the unit; empty: none.
    [[nodiscard]] virtual const std::string& VfxPrefab() const = 0;
};
