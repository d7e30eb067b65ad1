/*
 * Flies a projectile and settles its impact. Initialise fixes start, speed and facing, and the
 * other Initialise calls must follow it because it clears their flags. LateUpdate then moves the
 * projectile along its facing until its life runs out or OnTriggerEnter leads to HitUnit or
 * Explode. Every flight ends by deactivating the object, never by destroying it. The owner
 * supplies side, battle and effects, so a flight cannot go on without one.
 */
#include "game/units/Projectile.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/ParticleSystem.h"
#include "engine/core/render/Renderer.h"
#include "game/battle/BattleManager.h"
#include "game/core/Global.h"
#include "game/core/MasterManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/units/PoisonCloud.h"
#include "game/units/UnitEnvironment.h"

namespace {

constexpr float kRadiansToDegrees = 57.29578f;

// Leaves height out, so a projectile high on its arc reaches as far as one at ground level.
float HorizontalDistance(engine::Vector3 a, engine::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

// ---------------------------------------------------------------- launch

void Projectile::Initialise(float launchSpeed, engine::Vector3 aimPoint, Unit* shooter, float hitDamage,
                            const engine::Transform* pivot, std::optional<engine::Color> colour, HitCallback onHit) {
    owner = shooter;
    damage = hitDamage;
    // Only the flags are cleared. Radius, stun level, durations and effects keep the values of an
    // earlier launch, and the impact code reads them only behind their flags.
    stunOnImpact = false;
    explodesOnImpact = false;
    poisonOnImpact = false;
    poisonPoolOnImpact = false;
    distanceTravelled = 0.0f;
    timeAlive = 0.0f;

    engine::Transform& transform = GetTransform();
    startPos = position = pivot != nullptr ? pivot->Position() : transform.Position();
    transform.SetPosition(position);
    endPos = aimPoint;

    distance = engine::Vector3::Distance(startPos, endPos);
    // With a distance of 10 and life spans of 0.2 and 2, the speed is held between 5 and 50: a
    // launch speed of 3 becomes 5, and 80 becomes 50. A life span of 0 or less drops its bound.
    const float slowest = maxLifeSpan > 0.0f ? distance / maxLifeSpan : 0.0f;
    const float fastest = minLifeSpan > 0.0f ? distance / minLifeSpan : launchSpeed;
    speed = launchSpeed < slowest ? slowest : std::min(launchSpeed, fastest);

    transform.SetRotation(engine::Quaternion::Identity());
    const engine::Vector3 toAim = endPos - startPos;
    if (maintainUpRotation) {
        // atan2 counts from the x axis, yaw from the z axis in the other direction. An aim along
        // +z gives 90 - 90 = 0, one along +x gives 90 - 0 = 90.
        const float yaw = 90.0f - std::atan2(toAim.z, toAim.x) * kRadiansToDegrees;
        transform.SetRotation(engine::Quaternion::AngleAxis(yaw, engine::Vector3::Up()));
    } else if (toAim.SqrMagnitude() > 0.0f) {
        // Skipped when start and aim coincide, as there is no direction to look in; the identity
        // rotation then stays.
        transform.LookAt(endPos);
    }

    if (colour) {
        tint = colour;
        Tint(*colour);
    }
    // Assigned even when empty, so a reused copy never reports to the callback of its previous
    // launch.
    hitCallback = std::move(onHit);
}

// The chance matters only in Explode, where each enemy is rolled for; a direct hit stuns without a
// roll.
void Projectile::InitialiseStun(StunLevels level, float chance) {
    stunLevel = level;
    chanceToStun = chance;
    stunOnImpact = true;
}

void Projectile::InitialiseExploding(float radius, FXTypes effect) {
    explosionRadius = radius;
    explosionPFX = effect;
    explodesOnImpact = true;
}

void Projectile::InitialisePoison(float duration) {
    poisonOnImpact = true;
    poisonDuration = duration;
}

// Shares poisonDuration with InitialisePoison, so when both are used the later call decides how
// long a direct hit poisons. The pool itself poisons for poisonPoolPoisonSeconds.
void Projectile::InitialisePoisonPool(engine::Prefab poolTemplate, FXTypes effect, float duration, float poolLifespan,
                                      float range) {
    poisonPrefab = std::move(poolTemplate);
    poisonPoolOnImpact = true;
    poisonPFX = effect;
    poisonDuration = duration;
    poisonPoolLifespan = poolLifespan;
    poisonRange = range;
}

// Works on the renderers list, so it colours nothing until that list has been filled, for instance
// by CacheRenderers.
void Projectile::Tint(engine::Color colour) {
    for (const auto& handle : renderers) {
        engine::Renderer* renderer = handle.Get();
        if (renderer == nullptr) continue;
        if (std::shared_ptr<engine::Material> material = renderer->GetMaterial()) material->SetMainColor(colour);
        if (auto* particles = renderer->GetComponent<engine::ParticleSystem>()) {
            particles->trails.colorMin = {colour.r, colour.g, colour.b, particles->trails.colorMin.a};
            particles->trails.colorMax = {colour.r, colour.g, colour.b, particles->trails.colorMax.a};
        }
    }
}

void Projectile::CacheRenderers() {
    renderers.clear();
    for (engine::Renderer* renderer : GetGameObject().GetComponentsInChildren<engine::Renderer>(true)) {
        renderers.emplace_back(renderer);
    }
}

// ---------------------------------------------------------------- flight

void Projectile::LateUpdate() {
    Unit* shooter = owner.Get();
    if (shooter == nullptr) {
        // Nothing left to tell its side or its battle: the flight ends.
        GetGameObject().SetActive(false);
        return;
    }
    const BattleManager* battle = shooter->Environment().BattleManager();
    // While paused or out of battle the projectile hangs where it is. Its age stands still too,
    // since timeAlive is only advanced below.
    if (MasterManager::Paused || battle == nullptr || !battle->BattleInProgress()) return;

    const float dt = engine::Time::DeltaTime();
    timeAlive += dt;
    // Running out of life ends the flight silently, with no impact effect and no explosion.
    if (timeAlive >= maxLifeSpan) {
        GetGameObject().SetActive(false);
        return;
    }
    engine::Transform& transform = GetTransform();
    // Only x and z of the facing move the projectile; its height comes from the arc alone.
    const engine::Vector3 forward = transform.Forward();
    const float stepX = forward.x * dt * speed;
    const float stepZ = forward.z * dt * speed;
    position.x += stepX;
    position.z += stepZ;
    distanceTravelled += std::sqrt(stepX * stepX + stepZ * stepZ);
    // A launch at its own aim point has no distance to share out: it keeps the arc's end height.
    const float share = distance > 0.0f ? distanceTravelled / distance : 1.0f;
    // After 4 of 10 units the curve is read at 0.4 and its value added to the starting height.
    // Past the aim point the share exceeds 1.
    position.y = startPos.y + arcCurve.Evaluate(share);
    transform.SetPosition(position);
}

// ---------------------------------------------------------------- impact

void Projectile::OnTriggerEnter(engine::Collider& other) {
    // A hit deactivates the object, so a further contact reported for the same flight is ignored
    // here.
    if (!GetGameObject().ActiveInHierarchy() || owner.Get() == nullptr) return;
    engine::GameObject& touched = other.GetGameObject();
    if (touched.CompareTag("Animal")) {
        Unit* unit = touched.GetComponent<Unit>();
        // Units of the owner's side do not stop the projectile; it flies on through them.
        if (unit == nullptr || unit->isPlayer == OwnerIsPlayer()) return;
        if (!explodesOnImpact) {
            HitUnit(*unit);
            PlayImpact(impactFX);
        } else {
            PlayImpact(explosionPFX);
            Explode();
        }
        return;
    }
    if (touched.Layer() != Global::GroundLayer) return;
    // Deactivating before the explosion is fine, because Explode works from position and owner and
    // does not ask whether the object is active.
    GetGameObject().SetActive(false);
    if (!explodesOnImpact) {
        PlayImpact(impactFX);
    } else {
        PlayImpact(explosionPFX);
        Explode();
    }
}

void Projectile::HitUnit(Unit& unit) {
    // Stun and poison are applied before the blow, which may kill the unit.
    if (stunOnImpact) unit.Stun(StunSeconds(stunLevel));
    if (poisonOnImpact) unit.Poison(poisonDuration);
    if (poisonPoolOnImpact && poisonPrefab.build) {
        engine::GameObject* pool = GetWorld().Instantiate(poisonPrefab);
        if (auto* cloud = pool->GetComponent<PoisonCloud>()) {
            // Placed before Initialise, which emits the effect at the cloud's current position.
            // The height is set to 0 whatever the height of the hit.
            pool->GetTransform().SetPosition({position.x, 0.0f, position.z});
            // Must precede Initialise, which would otherwise fall back on the registry's
            // environment instead of the shooter's.
            cloud->UseEnvironment(owner->Environment());
            cloud->Initialise(poisonPoolPoisonSeconds, poisonPoolLifespan, poisonRange, poisonPFX, OwnerIsPlayer());
        }
    }
    const bool killed = unit.DamageFinalHit(damage, nullptr, UnitTypes::Ranged);
    // The callback may launch again; hand it over first so that a new one is not lost.
    if (HitCallback callback = hitCallback) callback(killed);
    ShowDamageNumber(unit);
    GetGameObject().SetActive(false);
}

// Applies damage and stun only: poison, poison pool and hitCallback belong to HitUnit. Without a
// battle nobody is hurt, but the flight still ends.
void Projectile::Explode() {
    Unit* shooter = owner.Get();
    BattleManager* battle = shooter != nullptr ? shooter->Environment().BattleManager() : nullptr;
    if (battle != nullptr) {
        const float stunSeconds = stunOnImpact ? StunSeconds(stunLevel) : 0.0f;
        // A copy: a blow may end a unit, which leaves its army.
        for (Unit* enemy : battle->GetEnemies(OwnerIsPlayer())) {
            if (enemy == nullptr || enemy->Dead) continue;
            // The edge is outside: with a radius of 3 an enemy at 2.9 is hit and one at exactly 3
            // is spared. A radius of 0 hits nobody.
            if (HorizontalDistance(enemy->Position(), position) >= explosionRadius) continue;
            if (stunOnImpact && engine::Random::Value() <= chanceToStun) enemy->Stun(stunSeconds);
            enemy->Damage(damage, nullptr, UnitTypes::Meelee);
            ShowDamageNumber(*enemy);
        }
    }
    GetGameObject().SetActive(false);
}

void Projectile::ShowDamageNumber(const Unit& unit) const {
    const Unit* shooter = owner.Get();
    if (shooter == nullptr) return;
    const UnitEnvironment& environment = shooter->Environment();
    if (!environment.DamageToggleOn()) return;
    FlyoutManager* flyouts = environment.FlyoutManager();
    if (flyouts == nullptr) return;
    const engine::Vector3 at = unit.GetDamageFlyoutLocalPos();
    // Shows the projectile's own damage cut to a whole number, so 12.9 appears as 12.
    flyouts->GetNewDamageFlyout().Initialize({at.x, at.y}, std::to_string(static_cast<int>(damage)),
                                             OwnerIsPlayer() ? Unit::playersDamageColor : Unit::enemiesDamageColor);
}

void Projectile::PlayImpact(FXTypes effect) const {
    // The sound needs neither owner nor effect, so it comes before those checks.
    if (!impactSound.empty()) engine::Audio::Player().Play(impactSound);
    const Unit* shooter = owner.Get();
    if (shooter == nullptr || effect == FXTypes::None) return;
    if (IPooledEffects* effects = shooter->Environment().effects.get()) effects->EmitFX(effect, position);
}

bool Projectile::OwnerIsPlayer() const {
    const Unit* shooter = owner.Get();
    // Without an owner the answer is false, the same as for an enemy shooter, so the callers here
    // make sure of the owner first.
    return shooter != nullptr && shooter->isPlayer;
}
