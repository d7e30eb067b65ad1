#pragma once
// A pooled projectile in flight; a stand-in until the projectiles land. It keeps the launch contract
// (speed clamped by its life spans, aim point, owner, damage, start pivot, tint, hit callback) and flies
// straight on along the ground towards its aim point and beyond, until it touches an enemy of its owner
// (a single hit through the final damage step, type Ranged) or its life ends.

#include <functional>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/render/Color.h"
#include "game/units/ProjectileType.h"

namespace engine {
class Transform;
}

class Unit;

class Projectile final : public engine::Component {
public:
    using HitCallback = std::function<void(bool killed)>;

    ProjectileType type = ProjectileType::Arrow;
    float maxLifeSpan = 2.0f;  // seconds; also the longest time to reach the aim point
    float minLifeSpan = 0.2f;  // the shortest time to reach the aim point
    float hitRadius = 0.25f;   // how near a unit's edge the projectile must pass to touch it

    float distance = 0.0f;
    float speed = 0.0f;
    float distanceTravelled = 0.0f;
    float timeAlive = 0.0f;
    float damage = 0.0f;
    engine::Handle<Unit> owner;
    engine::Vector3 position{};
    engine::Vector3 startPos{};
    engine::Vector3 endPos{};
    std::optional<engine::Color> tint;
    HitCallback hitCallback;

    void Initialise(float launchSpeed, engine::Vector3 aimPoint, Unit* shooter, float hitDamage,
                    const engine::Transform* pivot, std::optional<engine::Color> colour = std::nullopt,
                    HitCallback onHit = {});

    // The flight step, after the other per-frame updates.
    void LateUpdate() override;

    [[nodiscard]] int LaunchCount() const { return _launches; }

private:
    void Hit(Unit& target);

    engine::Vector3 _heading{};
    int _launches = 0;
};
