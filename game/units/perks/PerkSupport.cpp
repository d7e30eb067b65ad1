/*
 * Checks perk values before they reach a unit's fields, and supplies small helpers for effects,
 * chance, targets and angles. PerkValueReader notes each name it is asked for, and
 * ReportUnknownMembers compares the object's members with those notes, so it has to run after the
 * last Read. The helpers keep no state of their own, though PerkChancePasses advances the engine's
 * random stream.
 */
#include "game/units/perks/PerkSupport.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"
#include "game/units/Unit.h"

// The values are held by reference, so the JSON must outlive the reader; a temporary would leave
// it dangling.
PerkValueReader::PerkValueReader(const engine::Json& values, std::string tag) : _values(values), _tag(std::move(tag)) {}

const engine::Json* PerkValueReader::Find(std::string_view name) {
    // Noted before the lookup, so a name counts as known even when its value is absent or
    // rejected.
    _asked.emplace_back(name);
    if (!_values.is_object()) return nullptr;
    const auto found = _values.find(std::string(name));
    return found == _values.end() ? nullptr : &*found;
}

void PerkValueReader::Reject(std::string_view name, std::string_view rule) const {
    Logger::DebugLogError(_tag, fmt::format("Perk value \"{}\" must be {}; the default is kept", name, rule));
}

// With a value of 0, NotNegative stores it and Positive refuses it; -2 is stored only under Any.
void PerkValueReader::Read(std::string_view name, float& field, Range range) {
    const engine::Json* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_number()) {
        Reject(name, "a number");
        return;
    }
    const float number = value->get<float>();
    // This test must precede the range tests: NaN compares false with 0 both ways, so it would
    // pass them and be stored.
    if (!std::isfinite(number)) {
        Reject(name, "a finite number");
    } else if (range == Range::NotNegative && number < 0.0f) {
        Reject(name, "a number of at least 0");
    } else if (range == Range::Positive && number <= 0.0f) {
        Reject(name, "a number above 0");
    } else {
        field = number;
    }
}

void PerkValueReader::Read(std::string_view name, bool& field) {
    const engine::Json* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_boolean()) {
        Reject(name, "true or false");
        return;
    }
    field = value->get<bool>();
}

// An empty text is a text, so it replaces the default.
void PerkValueReader::Read(std::string_view name, std::string& field) {
    const engine::Json* value = Find(name);
    if (value == nullptr) return;
    if (!value->is_string()) {
        Reject(name, "a text");
        return;
    }
    field = value->get<std::string>();
}

void PerkValueReader::Read(std::string_view name, StunLevels& field) {
    const engine::Json* value = Find(name);
    if (value == nullptr) return;
    const auto level = value->is_string() ? engine::EnumFromName<StunLevels>(value->get<std::string>()) : std::nullopt;
    if (!level) {
        Reject(name, "one of Light, Moderate, Heavy");
        return;
    }
    field = *level;
}

void PerkValueReader::Read(std::string_view name, engine::AnimationCurve& field) {
    const engine::Json* value = Find(name);
    if (value == nullptr) return;
    // The curve reader writes its own line naming what is wrong.
    std::optional<engine::AnimationCurve> curve =
        engine::AnimationCurveFromJson(*value, fmt::format("{} {}", _tag, name));
    // A curve that parses but has no keys is refused too, so the default is not replaced by an
    // empty curve.
    if (!curve || curve->Length() == 0) {
        Reject(name, "a curve of one key or more");
        return;
    }
    field = std::move(*curve);
}

// If only "chance" was read and the object holds "chance" and "chanse", the line lists "chanse"
// alone. Nothing is logged when every member was asked for.
void PerkValueReader::ReportUnknownMembers() const {
    if (!_values.is_object()) return;
    std::string unknown;
    for (const auto& [key, value] : _values.items()) {
        (void)value;
        if (std::find(_asked.begin(), _asked.end(), key) != _asked.end()) continue;
        unknown += unknown.empty() ? "\"" + key + "\"" : ", \"" + key + "\"";
    }
    if (!unknown.empty()) Logger::DebugLogError(_tag, fmt::format("Unknown perk values are ignored: {}", unknown));
}

// The position is relative to the unit, so the effect follows it. The object stays off until
// RestartEffect or SetEffectActive switches it on.
engine::GameObject* MakePerkEffect(Unit& unit, std::string_view name, engine::Vector3 localPosition) {
    engine::GameObject* effect = unit.GetWorld().CreateGameObject(std::string(name), &unit.GetGameObject());
    effect->GetTransform().localPosition = localPosition;
    effect->SetActive(false);
    return effect;
}

// An effect that is off simply comes on; the first step matters for one that is already on.
void RestartEffect(const engine::Handle<engine::GameObject>& effect) {
    engine::GameObject* go = effect.Get();
    if (go == nullptr) return;
    go->SetActive(false);
    go->SetActive(true);
}

void SetEffectActive(const engine::Handle<engine::GameObject>& effect, bool active) {
    if (engine::GameObject* go = effect.Get()) go->SetActive(active);
}

// The two modes differ only when the draw equals the chance: with both at 0, the inclusive test
// passes and the strict one fails. A number is drawn even for a chance of 0, so each call uses up
// one draw.
bool PerkChancePasses(float chance, bool inclusive) {
    const float draw = engine::Random::Value();
    const float held = Unit::ModifiedChanceForPerk(chance);
    return inclusive ? draw <= held : draw < held;
}

// The unit may still point at a target that has died, so callers need only this one null check.
Unit* LiveTargetOf(const Unit& unit) {
    Unit* target = unit.TargetAnimal();
    return target != nullptr && !target->Dead ? target : nullptr;
}

float AngleBetween(engine::Vector3 a, engine::Vector3 b) {
    // One root of the product of the squared lengths gives the product of the lengths. For (1, 0,
    // 0) and (0, 2, 0) that is the root of 1 * 4, so 2; the dot product is 0, the cosine 0 and the
    // angle 90 degrees.
    const double lengths = std::sqrt(static_cast<double>(a.SqrMagnitude()) * static_cast<double>(b.SqrMagnitude()));
    // A zero vector has no direction, and dividing by its length would give NaN.
    if (lengths < 1e-15) return 0.0f;
    // Rounding can push the cosine of parallel vectors slightly past 1, where acos gives NaN,
    // hence the clamp.
    const double cosine = std::clamp(static_cast<double>(engine::Vector3::Dot(a, b)) / lengths, -1.0, 1.0);
    return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}
