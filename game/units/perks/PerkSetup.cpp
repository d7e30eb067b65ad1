/*
 * Copies perk values from JSON straight into a unit's fields, so a field keeps its default unless
 * a value of the right form is found. The Read overloads share one path: Find fetches the value, a
 * missing key returns silently, a wrong form goes to Reject, and a value that passes is assigned.
 * ReadSounds applies the text overload to four keys, and MakeEffect creates the child objects that
 * perks switch.
 */
#include "game/units/perks/PerkSetup.h"

#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "game/core/Logger.h"
#include "game/units/Unit.h"

namespace perk_setup {

namespace {

// Values that are not an object count as holding no keys, so the defaults stay without a message.
// The pointer leads into the given JSON and lasts only as long as it does.
const engine::Json* Find(const engine::Json& values, std::string_view key) {
    if (!values.is_object()) return nullptr;
    const auto found = values.find(std::string(key));
    return found != values.end() ? &*found : nullptr;
}

void Reject(const Unit& unit, std::string_view key, std::string_view form) {
    Logger::DebugLogError(unit, fmt::format("Perk value \"{}\" of {} is not {}; the default stays",
                                            key, unit.GetGameObject().Name(), form));
}

}  // namespace

void Read(const engine::Json& values, std::string_view key, float& field, const Unit& unit) {
    const engine::Json* value = Find(values, key);
    if (value == nullptr) return;
    // The type is tested first, so a text such as "3" is rejected without being converted.
    if (!value->is_number() || !std::isfinite(value->get<double>())) {
        Reject(unit, key, "a finite number");
        return;
    }
    field = value->get<float>();
}

void Read(const engine::Json& values, std::string_view key, std::string& field, const Unit& unit) {
    const engine::Json* value = Find(values, key);
    if (value == nullptr) return;
    if (!value->is_string()) {
        Reject(unit, key, "a text");
        return;
    }
    field = value->get<std::string>();
}

void Read(const engine::Json& values, std::string_view key, StunLevels& field, const Unit& unit) {
    const engine::Json* value = Find(values, key);
    if (value == nullptr) return;
    // A number and an unknown name both end as nullopt and share the rejection below.
    const auto level = value->is_string() ? engine::EnumFromName<StunLevels>(value->get<std::string>()) : std::nullopt;
    if (!level) {
        Reject(unit, key, "a stun level (Light, Moderate or Heavy)");
        return;
    }
    field = *level;
}

void Read(const engine::Json& values, std::string_view key, engine::AnimationCurve& field, const Unit& unit) {
    const engine::Json* value = Find(values, key);
    if (value == nullptr) return;
    // The curve reader writes its own line on a bad form.
    if (auto curve = engine::AnimationCurveFromJson(*value, fmt::format("perk value \"{}\"", key))) {
        field = std::move(*curve);
    } else {
        // A bad curve therefore gives two lines: the reader's, on what is wrong, and this one,
        // which names the unit.
        Reject(unit, key, "a curve");
    }
}

// The keys are read independently, so one bad value does not stop the others.
void ReadSounds(const engine::Json& values, Unit& unit) {
    Read(values, "perkAudio", unit.perkAudio, unit);
    Read(values, "perkSecondaryAudio", unit.perkSecondaryAudio, unit);
    Read(values, "perkLoopAudio", unit.perkLoopAudio, unit);
    Read(values, "perkLoopEndAudio", unit.perkLoopEndAudio, unit);
}

engine::Handle<engine::GameObject> MakeEffect(Unit& unit, std::string name) {
    engine::GameObject* effect = unit.GetWorld().CreateGameObject(std::move(name), &unit.GetGameObject());
    effect->SetActive(false);
    return effect;
}

}  // namespace perk_setup
