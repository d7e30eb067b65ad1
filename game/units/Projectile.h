#pragma once
// A pooled projectile. Launched from a shooter's pivot towards an aim point, it flies in an arc (the
// template's curve over the share of the distance flown) and on past the aim point until its trigger
// touches an enemy unit of its owner or the ground, or its life ends. It hits one unit, or explodes and
// hurts every enemy within its radius, and may stun, poison and leave a poison pool. The optional
// behaviours last one flight: every launch switches them off and the shooter switches them on again.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/physics/TriggerListener.h"
#include "engine/core/render/Color.h"
#include "game/units/PooledEffects.h"
#include "game/units/ProjectileType.h"
#include "game/units/Unit.h"

namespace engine {
class Collider;
class Renderer;
class Transform;
}  // namespace engine

class Projectile final : public engine::Component, public engine::ITriggerListener {
public:
    using HitCallback = std::function<void(bool killed)>;

    // --- from the template ---
    ProjectileType type = ProjectileType::Arrow;
    FXTypes impactFX = FXTypes::None;
    std::string impactSound;
    engine::AnimationCurve arcCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
    float maxLifeSpan = 2.0f;  // seconds; also the longest time to reach the aim point
    float minLifeSpan = 0.2f;  // the shortest time to reach the aim point
    bool maintainUpRotation = true;
    std::vector<engine::Handle<engine::Renderer>> renderers;

    // --- the flight ---
    float distance = 0.0f;
    float speed = 0.0f;
    float distanceTravelled = 0.0f;  // horizontally
    float timeAlive = 0.0f;
    float damage = 0.0f;
    engine::Handle<Unit> owner;
    engine::Vector3 position{};
    bool explodesOnImpact = false;
    float explosionRadius = 0.0f;
    FXTypes explosionPFX = FXTypes::None;
    bool stunOnImpact = false;
    StunLevels stunLevel = StunLevels::Light;
    float chanceToStun = 0.0f;
    bool poisonOnImpact = false;
    bool poisonPoolOnImpact = false;
    engine::Prefab poisonPrefab;
    float poisonDuration = 0.0f;
    float poisonPoolLifespan = 0.0f;
    float poisonRange = 0.0f;
    FXTypes poisonPFX = FXTypes::None;
    engine::Vector3 startPos{};
    engine::Vector3 endPos{};
    HitCallback hitCallback;
    // The tint of the last launch that gave one.
    std::optional<engine::Color> tint;

    // The seconds a poison pool left by a hit poisons each unit for, whatever the projectile's own poison.
    static constexpr float poisonPoolPoisonSeconds = 6.0f;

    // Every call resets the optional behaviours. The speed is clamped so that reaching the aim point
    // takes between minLifeSpan and maxLifeSpan.
    void Initialise(float launchSpeed, engine::Vector3 aimPoint, Unit* shooter, float hitDamage,
                    const engine::Transform* pivot, std::optional<engine::Color> colour = std::nullopt,
                    HitCallback onHit = {});
    void InitialiseStun(StunLevels level, float chance);
    void InitialiseExploding(float radius, FXTypes effect);
    void InitialisePoison(float duration);
    void InitialisePoisonPool(engine::Prefab poolTemplate, FXTypes effect, float duration, float poolLifespan,
                              float range);
    // Colours the renderers' materials and the trails of their particle systems (each keeping its alpha).
    void Tint(engine::Color colour);
    // Every renderer on the projectile and its children, inactive ones included.
    void CacheRenderers();

    // The flight step, after the other per-frame updates.
    void LateUpdate() override;
    void OnTriggerEnter(engine::Collider& other) override;
    // The side of the unit that shot it.
    [[nodiscard]] bool OwnerIsPlayer() const;

private:
    void HitUnit(Unit& unit);
    void Explode();
    void ShowDamageNumber(const Unit& unit) const;
    void PlayImpact(FXTypes effect) const;
};
