#pragma once
// Battle abilities the player casts on the battlefield: what each does to the units within its radius,
// how it sounds and looks; the list of every ability, loaded from one data file; and the registry that
// finds them by id.
//
//   data/ScriptableObjects/Abilities List.json
//   {"abilities": [{"id": "fireball", "castAudioId": "SFX_Ability_Fireball", "radius": 3,
//                   "vfxPrefab": "AbilityVFX/fireball", "buffId": "poison_over_time", "buffDuration": 4,
//                   "targets": ["Hostile"], "instantDamage": [{"type": "Multiplicative", "value": 0.25}],
//                   "instantHeal": []}, ...]}
//
// "targets" lists "Hostile" (enemy units) and "Ally" (player units). Instant damage and healing are
// summed: the additive values as health, the multiplicative ones as shares of maximum health. A bad file
// gives an empty list and a bad ability is skipped, each after one error line.

#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "game/units/Modifier.h"

// Flags: 3 hits both sides. The reverse numbering of the totems' targets.
#define THORNVALE_ABILITY_TARGETS(X) X(None, 0) X(Hostile, 1) X(Ally, 2)
THORNVALE_ENUM(AbilityTargets, int, THORNVALE_ABILITY_TARGETS)

[[nodiscard]] constexpr bool HasTarget(AbilityTargets targets, AbilityTargets side) {
    return (static_cast<int>(targets) & static_cast<int>(side)) != 0;
}
[[nodiscard]] constexpr AbilityTargets operator|(AbilityTargets a, AbilityTargets b) {
    return static_cast<AbilityTargets>(static_cast<int>(a) | static_cast<int>(b));
}

struct ArealAbilityInfo {
    std::string Id;
    std::string CastAudioId;
    float Radius = 0.0f;
    // The placement and cast visual (an object with an ArealAbilityVFX); none shows nothing.
    std::shared_ptr<const engine::Prefab> VfxPrefab;
    std::string BuffId;
    float BuffDuration = 0.0f;
    AbilityTargets Targets = AbilityTargets::None;
    std::vector<Modifier> InstantDamage;
    std::vector<Modifier> InstantHeal;
};

class AbilitiesListScriptableObject final {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Abilities List";

    AbilitiesListScriptableObject() = default;
    explicit AbilitiesListScriptableObject(std::vector<ArealAbilityInfo> abilities) : _abilities(std::move(abilities)) {}

    [[nodiscard]] static std::shared_ptr<AbilitiesListScriptableObject> Load(std::string_view path = DefaultPath);
    [[nodiscard]] static std::shared_ptr<AbilitiesListScriptableObject> FromText(std::string_view text,
                                                                                 std::string_view what);

    [[nodiscard]] const std::vector<ArealAbilityInfo>& Items() const { return _abilities; }

private:
    std::vector<ArealAbilityInfo> _abilities;
};

class IAbilitiesRegistry {
public:
    virtual ~IAbilitiesRegistry() = default;
    // The first ability with the id (exact), or null.
    [[nodiscard]] virtual const ArealAbilityInfo* GetById(std::string_view id) const = 0;
};

class PlainAbilitiesRegistry final : public IAbilitiesRegistry {
public:
    using Interfaces = std::tuple<IAbilitiesRegistry>;

    explicit PlainAbilitiesRegistry(std::vector<ArealAbilityInfo> abilities) : _abilities(std::move(abilities)) {}

    [[nodiscard]] const ArealAbilityInfo* GetById(std::string_view id) const override;

private:
    const std::vector<ArealAbilityInfo> _abilities;
};
