/*
 * Heals the plane when its shot kills. Attack launches the projectile with a callback, and on a
 * kill control runs back through OnHit and UseSpecial to Scavenge.
 */
#include "game/units/perks/Unit_BiPlane.h"

#include <algorithm>

#include "game/units/Projectile.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

void Unit_BiPlane::Awake() {
    Animal_Ranged::Awake();
    if (!PerkFX) PerkFX = MakeEffectObject(*this, "PerkFX");
}

void Unit_BiPlane::OnDisable() {
    Animal_Ranged::OnDisable();
    SetEffectActive(PerkFX, false);
}

void Unit_BiPlane::Attack() {
    // The shot may land after the plane is gone: the callback holds it by handle.
    engine::Handle<Unit_BiPlane> self = this;
    currentProjectile = LaunchProjectile(*this, projectileType, projectileSpeed, projectilePivot.Get(), ShotTint(),
                                         [self](bool killed) {
                                             // A plane destroyed while its shot was in flight
                                             // yields null here, and the hit is ignored.
                                             if (Unit_BiPlane* plane = self.Get()) plane->OnHit(killed);
                                         });
}

void Unit_BiPlane::OnHit(bool killed) {
    // The plane may still exist but be dead, switched off or out of the battle when the shot
    // lands, so each is tested.
    if (!killed || !GetGameObject().ActiveInHierarchy() || !active || Dead || !CanUsePerk()) return;
    UseSpecial();
}

void Unit_BiPlane::UseSpecial() {
    Animal_Ranged::UseSpecial();
    Scavenge();
}

void Unit_BiPlane::Scavenge() {
    RestartEffect(PerkFX);
    PlayPerkAudio();
    // With full health 200 and a share of 0.5, a plane at 50 goes to 150, while one at 150 would
    // reach 250 and stops at 200.
    health = std::clamp(health + maxHealth * percentHealed, 0.0f, maxHealth);
}

void Unit_BiPlane::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_BiPlane");
    read.Number("percentHealed", percentHealed, 0.0f, 1.0f);
    read.PerkAudio(*this);
}
