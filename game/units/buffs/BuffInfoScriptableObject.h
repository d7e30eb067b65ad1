#pragma once
// One buff definition as data: its id, the stat modifiers, healing and damage per second and statuses a
// unit carries while the buff is active, and its icon, tint and effect. The registry file holds them all
// (see BuffsRegistryScriptableObject.h for the form).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/render/Color.h"
#include "game/units/Modifier.h"
#include "game/units/buffs/IBuffData.h"
#include "game/units/status/StatusEffect.h"

class BuffInfoScriptableObject final : public IBuffData, public IBuffVisualsData {
public:
    BuffInfoScriptableObject() = default;
    BuffInfoScriptableObject(std::string assetName, std::string id);

    // The asset's name; an asset validated with an empty id takes it in snake notation.
    std::string name;
    std::string _id;
    std::vector<StatModifier> _statEffects;
    std::vector<Modifier> _healingEffects;
    std::vector<Modifier> _damagingEffects;
    std::vector<StatusEffect> _statusEffects;
    std::string _icon;
    engine::Color _color = engine::Color::White();
    std::string _vfxPrefab;

    // An empty id becomes the asset name in snake notation ("HealOverTime" gives "heal_over_time").
    void OnValidate();

    // One definition of the registry file, validated; a bad member is skipped and a definition with neither
    // name nor id is refused, each after one error line naming `what`.
    [[nodiscard]] static std::optional<BuffInfoScriptableObject> FromJson(const engine::Json& json,
                                                                          std::string_view what);

    [[nodiscard]] const std::string& Id() const override { return _id; }
    [[nodiscard]] std::span<const StatModifier> StatModifiers() const override { return _statEffects; }
    [[nodiscard]] std::span<const Modifier> HealingEffects() const override { return _healingEffects; }
    [[nodiscard]] std::span<const Modifier> DamagingEffects() const override { return _damagingEffects; }
    [[nodiscard]] std::span<const StatusEffect> StatusEffects() const override { return _statusEffects; }

    [[nodiscard]] const std::string& Icon() const override { return _icon; }
    [[nodiscard]] engine::Color IconColor() const override { return _color; }
    [[nodiscard]] const std::string& VfxPrefab() const override { return _vfxPrefab; }
};
