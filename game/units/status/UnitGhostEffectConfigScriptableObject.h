#pragma once
// The ghost look's settings as data:
//
//   data/ScriptableObjects/Unit Ghost Effect.json
//   {"ghostMaterial": {"name": "M_Ghost", "shader": "Thornvale/Ghost", "color": [0.6, 0.85, 1.0, 0.45],
//                      "floats": {"_Fresnel": 2.0}}}
//
// A file that cannot be read, or a material that breaks the form, gives the built-in ghost material after
// one error line, so the look still shows.

#include <memory>
#include <string_view>

#include "engine/core/Json.h"
#include "game/units/status/IUnitGhostEffect.h"

class UnitGhostEffectConfigScriptableObject final : public IUnitGhostEffectConfig {
public:
    static constexpr std::string_view DefaultPath = "ScriptableObjects/Unit Ghost Effect";

    explicit UnitGhostEffectConfigScriptableObject(std::shared_ptr<engine::Material> ghostMaterial)
        : _ghostMaterial(std::move(ghostMaterial)) {}

    [[nodiscard]] static std::shared_ptr<UnitGhostEffectConfigScriptableObject> Load(
        std::string_view path = DefaultPath);
    [[nodiscard]] static std::shared_ptr<UnitGhostEffectConfigScriptableObject> FromText(std::string_view text,
                                                                                         std::string_view what);
    // A pale, half-clear material named "M_Ghost".
    [[nodiscard]] static std::shared_ptr<engine::Material> BuiltInGhostMaterial();

    [[nodiscard]] std::shared_ptr<engine::Material> GhostMaterial() const override { return _ghostMaterial; }

private:
    std::shared_ptr<engine::Material> _ghostMaterial;
};
