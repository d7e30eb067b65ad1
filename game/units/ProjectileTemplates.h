#pragma once
// The projectile templates of the scene's pool and the pool's sizes, as data.
//
// Data form (data/ScriptableObjects/Projectile Pool.json):
//   {"baseCount": 4, "increaseByAtCapacity": 4,
//    "projectiles": [{"type": "Arrow", "impactFX": "NutImpactSmall", "impactSound": "SFX_ArrowImpact",
//                     "maxLifeSpan": 1.5, "minLifeSpan": 0.25, "maintainUpRotation": false, "radius": 0.3,
//                     "color": [1, 1, 1, 1], "trails": true,
//                     "arcCurve": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}, {"time": 1, "value": -1}]},
//                    ...]}
// one template per projectile type, named by "type" (any order). The arc is the height above the launch
// height over the share of the distance flown; a flight goes on past its aim point at the curve's last
// value. A template that breaks a rule gets the fallback values of its type; a type with no template has
// no pool; each after one error line.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/AnimationCurve.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/render/Color.h"
#include "game/units/PooledEffects.h"
#include "game/units/ProjectileType.h"

struct ProjectileTemplate {
    ProjectileType type = ProjectileType::Arrow;
    FXTypes impactFX = FXTypes::None;
    std::string impactSound;
    engine::AnimationCurve arcCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    float maxLifeSpan = 2.0f;  // seconds
    float minLifeSpan = 0.2f;  // seconds, above 0 and at most maxLifeSpan
    bool maintainUpRotation = true;
    float radius = 0.3f;  // the trigger sphere that touches units and the ground
    engine::Color color = engine::Color::White();
    bool trails = false;  // the model carries a particle trail that a tint colours too

    // A straight, level projectile that lives 2 s.
    [[nodiscard]] static ProjectileTemplate Fallback(ProjectileType type);
    // A copy of the template: an inactive object with the trigger sphere, a model with its own material
    // (and trail), and the projectile with its renderers cached.
    [[nodiscard]] engine::Prefab MakePrefab() const;
};

struct ProjectilePoolData {
    int baseCount = 3;             // copies of each template made at start-up, at least 0
    int increaseByAtCapacity = 2;  // copies added to a type's pool when all are in flight, at least 1
    std::array<std::optional<ProjectileTemplate>, engine::EnumCount<ProjectileType>()> templates{};

    // Every type with its fallback template.
    [[nodiscard]] static ProjectilePoolData Fallback();
    // The data from a text asset's JSON; a text that is not JSON or has no "projectiles" array gives the
    // fallback data after one error line (tag ProjectilePool).
    [[nodiscard]] static ProjectilePoolData FromText(std::string_view text, std::string_view what);
    [[nodiscard]] static ProjectilePoolData FromJson(const engine::Json& json, std::string_view what);
    // From a resource path such as "ScriptableObjects/Projectile Pool"; the fallback data when it cannot
    // be read.
    [[nodiscard]] static ProjectilePoolData Load(std::string_view path);
};
