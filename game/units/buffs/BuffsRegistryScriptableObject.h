#pragma once
// The registry of every buff definition, loaded from one data file:
//
//   data/ScriptableObjects/Buffs Registry.json
//   {"buffs": [{"name": "AttackUp", "id": "attack_up",
//               "statEffects": [{"stat": "Attack", "type": "Multiplicative", "value": 1.25}],
//               "healingEffects": [{"type": "Additive", "value": 5}],
//               "damagingEffects": [{"type": "Multiplicative", "value": 0.03}],
//               "statusEffects": ["Ghost"], "icon": "Buffs/attack_up", "color": [1, 1, 1, 1],
//               "vfxPrefab": "BuffVFX/attack_up"}, ...]}
//
// Every member but one of "name" and "id" may be left out; an empty id takes the name in snake notation.
// Healing and damage values are per second: an additive value is health, a multiplicative one a share of
// the unit's maximum health (several multiply). A bad file gives an empty registry, a bad definition or
// entry is skipped, each after one error line.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/units/buffs/BuffInfoScriptableObject.h"
#include "game/units/buffs/IBuffsDataRegistry.h"

class BuffsRegistryScriptableObject final : public IBuffsDataRegistry, public IBuffsVisualsDataRegistry {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Buffs Registry";

    BuffsRegistryScriptableObject() = default;
    explicit BuffsRegistryScriptableObject(std::vector<std::shared_ptr<BuffInfoScriptableObject>> buffs)
        : _buffs(std::move(buffs)) {}

    [[nodiscard]] static std::shared_ptr<BuffsRegistryScriptableObject> Load(std::string_view path = DefaultPath);
    [[nodiscard]] static std::shared_ptr<BuffsRegistryScriptableObject> FromText(std::string_view text,
                                                                                 std::string_view what);
    [[nodiscard]] static std::shared_ptr<BuffsRegistryScriptableObject> FromJson(const engine::Json& json,
                                                                                 std::string_view what);

    [[nodiscard]] std::shared_ptr<const IBuffData> GetById(std::string_view id) const override;
    [[nodiscard]] std::string GetIcon(std::string_view id) const override;
    [[nodiscard]] engine::Color GetIconColor(std::string_view id) const override;
    [[nodiscard]] std::string GetVfxPrefab(std::string_view id) const override;

    [[nodiscard]] const std::vector<std::shared_ptr<BuffInfoScriptableObject>>& Buffs() const { return _buffs; }

private:
    [[nodiscard]] const BuffInfoScriptableObject* Find(std::string_view id) const;

    std::vector<std::shared_ptr<BuffInfoScriptableObject>> _buffs;
};
