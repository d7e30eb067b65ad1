/*
 * Builds the ghost material from a JSON text and falls back to a built-in one when that fails.
 * Load fetches the text and passes it to FromText, which parses it and lets ReadMaterial check it
 * and build the material. A failure is logged, and both calls still return a config, so callers
 * never get null.
 */
#include "game/units/status/UnitGhostEffectConfigScriptableObject.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/content/Resources.h"
#include "engine/core/render/Material.h"
#include "game/core/Logger.h"

namespace {

constexpr std::string_view kTag = "UnitGhostEffectConfigScriptableObject";

bool IsUnitNumber(const engine::Json& json) {
    // The type is tested first because get throws on a value that is not a number.
    if (!json.is_number()) return false;
    const float value = json.get<float>();
    return value >= 0.0f && value <= 1.0f;
}

// The reason the material is unusable, or the empty text with it made.
std::string ReadMaterial(const engine::Json& json, std::shared_ptr<engine::Material>& out) {
    // The out parameter is set only after the last check, so a failed read never hands over a
    // half-filled material.
    if (!json.is_object()) return "ghostMaterial must be an object";
    auto name = json.find("name");
    auto shader = json.find("shader");
    if (name == json.end() || !name->is_string() || name->get<std::string>().empty()) return "name must be a text";
    if (shader == json.end() || !shader->is_string() || shader->get<std::string>().empty()) {
        return "shader must be a text";
    }
    auto material = std::make_shared<engine::Material>(name->get<std::string>(), shader->get<std::string>());
    // Color and floats may be left out, and the material then keeps its own defaults; one that is
    // present but malformed rejects the whole material.
    if (auto color = json.find("color"); color != json.end()) {
        // For example [0.5, 1, 1, 0.4] passes, while a list of three numbers or one holding 255 is
        // refused.
        if (!color->is_array() || color->size() != 4 || !std::all_of(color->begin(), color->end(), IsUnitNumber)) {
            return "color must be four numbers in [0, 1]";
        }
        material->SetMainColor({(*color)[0].get<float>(), (*color)[1].get<float>(), (*color)[2].get<float>(),
                                (*color)[3].get<float>()});
    }
    if (auto floats = json.find("floats"); floats != json.end()) {
        if (!floats->is_object()) return "floats must be an object of numbers";
        for (auto it = floats->begin(); it != floats->end(); ++it) {
            // A number too large for a float, such as 1e39, is valid JSON but would turn infinite,
            // so it is refused too.
            if (!it.value().is_number() || !std::isfinite(it.value().get<float>())) {
                return fmt::format("floats.{} must be a number", it.key());
            }
            material->SetFloat(it.key(), it.value().get<float>());
        }
    }
    out = std::move(material);
    return {};
}

std::shared_ptr<UnitGhostEffectConfigScriptableObject> BuiltIn() {
    return std::make_shared<UnitGhostEffectConfigScriptableObject>(
        UnitGhostEffectConfigScriptableObject::BuiltInGhostMaterial());
}

}  // namespace

// Made in code, so the fallback needs no config text; each call gives a new material.
std::shared_ptr<engine::Material> UnitGhostEffectConfigScriptableObject::BuiltInGhostMaterial() {
    auto material = std::make_shared<engine::Material>("M_Ghost", "Thornvale/Ghost");
    material->SetMainColor({0.6f, 0.85f, 1.0f, 0.45f});
    return material;
}

std::shared_ptr<UnitGhostEffectConfigScriptableObject> UnitGhostEffectConfigScriptableObject::Load(
    std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("Could not load the ghost effect \"{}\"; using the built-in ghost "
                                                "material",
                                                path));
        return BuiltIn();
    }
    return FromText(asset->text, path);
}

std::shared_ptr<UnitGhostEffectConfigScriptableObject> UnitGhostEffectConfigScriptableObject::FromText(
    std::string_view text, std::string_view what) {
    std::optional<engine::Json> json = engine::TryParseJson(text, what);
    // This reason stands if parsing fails; otherwise it is replaced below, by an empty text on
    // success.
    std::string reason = "it is not JSON";
    std::shared_ptr<engine::Material> material;
    if (json) {
        auto ghost = json->is_object() ? json->find("ghostMaterial") : json->end();
        reason = !json->is_object() || ghost == json->end() ? std::string("ghostMaterial is missing")
                                                            : ReadMaterial(*ghost, material);
    }
    if (!reason.empty()) {
        Logger::DebugLogError(kTag, fmt::format("The ghost effect \"{}\" is unusable: {}; using the built-in ghost "
                                                "material",
                                                what, reason));
        return BuiltIn();
    }
    // The reason is empty only when ReadMaterial succeeded, so the material is set here.
    return std::make_shared<UnitGhostEffectConfigScriptableObject>(std::move(material));
}
