#include "game/units/Projectile.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/battle/BattleManager.h"
#include "game/core/MasterManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

void Projectile::Initialise(float launchSpeed, engine::Vector3 aimPoint, Unit* shooter, float hitDamage,
                            const engine::Transform* pivot, std::optional<engine::Color> colour, HitCallback onHit) {
    owner = shooter;
    damage = hitDamage;
    distanceTravelled = 0.0f;
    timeAlive = 0.0f;
    startPos = position = pivot != nullptr ? pivot->Position() : GetTransform().Position();
    GetTransform().SetPosition(position);
    endPos = aimPoint;
    distance = engine::Vector3::Distance(startPos, endPos);
    const float slowest = maxLifeSpan > 0.0f ? distance / maxLifeSpan : 0.0f;
    const float fastest = minLifeSpan > 0.0f ? distance / minLifeSpan : launchSpeed;
    speed = launchSpeed < slowest ? slowest : std::min(launchSpeed, fastest);
    engine::Vector3 flat = endPos - startPos;
    flat.y = 0.0f;
    _heading = flat.Normalized();
    if (_heading.SqrMagnitude() > 0.0f) GetTransform().SetRotation(engine::Quaternion::LookRotation(_heading));
    tint = colour;
    hitCallback = std::move(onHit);
    ++_launches;
}

void Projectile::LateUpdate() {
    Unit* shooter = owner.Get();
    if (MasterManager::Paused || shooter == nullptr) return;
    BattleManager* battle = shooter->Environment().BattleManager();
    if (battle == nullptr || !battle->BattleInProgress()) return;
    const float dt = engine::Time::DeltaTime();
    timeAlive += dt;
    if (timeAlive >= maxLifeSpan) {
        GetGameObject().SetActive(false);
        return;
    }
    const engine::Vector3 from = position;
    const engine::Vector3 step = _heading * (dt * speed);
    position.x += step.x;
    position.z += step.z;
    const float stepLength = std::sqrt(step.x * step.x + step.z * step.z);
    distanceTravelled += stepLength;
    GetTransform().SetPosition(position);

    // The first enemy, in army order, that the frame's stretch of flight passed close enough to.
    for (Unit* enemy : battle->EnemiesView(shooter->isPlayer)) {
        const engine::Vector3 at = enemy->Position();
        float along = (at.x - from.x) * _heading.x + (at.z - from.z) * _heading.z;
        along = std::clamp(along, 0.0f, stepLength);
        const float dx = at.x - (from.x + _heading.x * along);
        const float dz = at.z - (from.z + _heading.z * along);
        const float reach = enemy->AnimalRadius + hitRadius;
        if (dx * dx + dz * dz <= reach * reach) {
            Hit(*enemy);  // the hit may end the enemy: the army's view is not read again this frame
            return;
        }
    }
}

void Projectile::Hit(Unit& target) {
    const bool killed = target.DamageFinalHit(damage, nullptr, UnitTypes::Ranged);
    if (hitCallback) hitCallback(killed);
    GetGameObject().SetActive(false);
}
