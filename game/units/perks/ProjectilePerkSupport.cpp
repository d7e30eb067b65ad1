/*
 * Reads typed perk values out of JSON and provides the effect objects and target checks that
 * shooting units share. A read looks its key up through Find, tests the kind and, for numbers, the
 * range, and writes the caller's variable only when the tests pass; otherwise Reject logs the
 * value that stays. The reader keeps a pointer to the JSON it is given and no copy, so that JSON
 * must outlive it.
 */
#include "game/units/perks/ProjectilePerkSupport.h"

#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/core/render/ParticleSystem.h"
#include "game/core/Logger.h"
#include "game/units/Unit.h"

namespace projectile_perks {

// Values that are not a JSON object leave the pointer null: each lookup then finds nothing and the
// defaults stay, with no error line.
PerkValueReader::PerkValueReader(const engine::Json& values, std::string_view typeName)
    : _values(values.is_object() ? &values : nullptr), _typeName(typeName) {}

const engine::Json* PerkValueReader::Find(const char* key) const {
    if (_values == nullptr) return nullptr;
    auto it = _values->find(key);
    return it == _values->end() ? nullptr : &*it;
}

void PerkValueReader::Reject(const char* key, std::string_view expected, const std::string& kept) const {
    Logger::DebugLogError(_typeName,
                          fmt::format("The perk value {} must be {}; keeping {}", key, expected, kept));
}

void PerkValueReader::Number(const char* key, float& out, float minimum, std::optional<float> maximum) const {
    const engine::Json* value = Find(key);
    if (value == nullptr) return;
    if (value->is_number()) {
        const float read = value->get<float>();
        // Both bounds are inclusive: from 0 to 1, a read of 1.0 is taken and 1.5 is refused.
        // Without a maximum only the lower bound and finiteness count.
        if (std::isfinite(read) && read >= minimum && (!maximum || read <= *maximum)) {
            out = read;
            return;
        }
    }
    const std::string expected = maximum ? fmt::format("a number from {} to {}", minimum, *maximum)
                                         : fmt::format("a number of at least {}", minimum);
    Reject(key, expected, fmt::format("{}", out));
}

void PerkValueReader::Count(const char* key, int& out, int minimum) const {
    const engine::Json* value = Find(key);
    if (value == nullptr) return;
    if (const std::optional<int> number = engine::JsonInt(*value); number && *number >= minimum && *number <= 1000000) {
        out = *number;
        return;
    }
    Reject(key, fmt::format("a whole number of at least {}", minimum), fmt::format("{}", out));
}

void PerkValueReader::Text(const char* key, std::string& out) const {
    const engine::Json* value = Find(key);
    if (value == nullptr) return;
    if (value->is_string()) {
        out = value->get<std::string>();
        return;
    }
    Reject(key, "a text", "\"" + out + "\"");
}

void PerkValueReader::PerkAudio(Unit& unit) const { Text("perkAudio", unit.perkAudio); }

engine::GameObject* MakeEffectObject(Unit& unit, std::string_view name) {
    engine::GameObject* effect = unit.GetWorld().CreateGameObject(std::string(name), &unit.GetGameObject());
    // Switched off before the particle system is added, so that the effect does not start playing
    // while it is being built.
    effect->SetActive(false);
    effect->AddComponent<engine::ParticleSystem>();
    return effect;
}

Unit* LiveTarget(const Unit& unit) {
    Unit* target = unit.TargetAnimal();
    if (target == nullptr || target->Dead || !target->GetGameObject().ActiveInHierarchy()) return nullptr;
    return target;
}

}  // namespace projectile_perks
