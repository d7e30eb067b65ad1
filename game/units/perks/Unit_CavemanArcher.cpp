/*
 * Adds a timed muzzle flash to each attack and a toxic cloud to the archer's death. StartAttack
 * refills muzzleTimer, which a single countdown routine runs down before switching the flash off.
 * Die calls UseSpecial ahead of the base death, and UseSpecial builds the cloud from the template
 * and hands it the perk values.
 */
#include "game/units/perks/Unit_CavemanArcher.h"

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"
#include "game/units/ToxicCloud.h"
#include "game/units/perks/ProjectilePerkSupport.h"

using namespace projectile_perks;

Unit_CavemanArcher::Unit_CavemanArcher() : toxicCloudPrefab(ToxicCloud::Template()) {}

void Unit_CavemanArcher::Awake() {
    Animal_Ranged::Awake();
    if (!muzzleFlashFX) muzzleFlashFX = MakeEffectObject(*this, "MuzzleFlashFX");
}

void Unit_CavemanArcher::StartAttack() {
    Animal_Ranged::StartAttack();
    RestartEffect(muzzleFlashFX);
    muzzleTimer = timeMuzzleFxActive;
    // One routine serves all shots, since a running one sees the refilled timer: with 0.5 seconds
    // and a second shot after 0.3, the flash ends about 0.8 seconds after the first. A
    // switched-off archer starts none.
    if (!GetWorld().IsRoutineRunning(_muzzleRoutine) && GetGameObject().ActiveInHierarchy()) {
        _muzzleRoutine = StartRoutine(MuzzleCountdown(this));
    }
}

engine::Routine Unit_CavemanArcher::MuzzleCountdown(Unit_CavemanArcher* self) {
    while (self->muzzleTimer > 0.0f) {
        co_await engine::NextFrame();
        self->muzzleTimer -= engine::Time::DeltaTime();
        if (self->muzzleTimer <= 0.0f) SetEffectActive(self->muzzleFlashFX, false);
    }
}

void Unit_CavemanArcher::Activate() {
    Animal_Ranged::Activate();
    SetEffectActive(muzzleFlashFX, false);
    // A countdown still waiting finds the timer at or below zero on its next frame and ends.
    muzzleTimer = 0.0f;
}

void Unit_CavemanArcher::Die() {
    // A second death of a dead archer must not leave a second cloud.
    if (Dead) return;
    // Must come before the base death, while the archer does not yet count as dead.
    if (CanUsePerk()) UseSpecial();
    Animal_Ranged::Die();
}

void Unit_CavemanArcher::UseSpecial() {
    Animal_Ranged::UseSpecial();
    if (toxicCloudPrefab.build) {
        engine::GameObject* go = GetWorld().Instantiate(toxicCloudPrefab);
        if (auto* cloud = go->GetComponent<ToxicCloud>()) {
            // Placed and given its environment before Initialise starts it with its values and
            // side.
            go->GetTransform().SetPosition(Position());
            cloud->UseEnvironment(Environment());
            cloud->Initialise(toxicCloudDPS, toxicCloudLifespan, toxicCloudRange, toxicCloudFX, isPlayer, false);
        } else {
            Logger::DebugLogError("Unit_CavemanArcher", "The toxic cloud template makes no cloud");
            // The object already exists in the world at this point, so it is removed instead of
            // staying behind without a cloud.
            engine::World::Destroy(go);
        }
    }
    PlayPerkAudio();
}

void Unit_CavemanArcher::ReadPerkValues(const engine::Json& values) {
    const PerkValueReader read(values, "Unit_CavemanArcher");
    read.Enum("toxicCloudFX", toxicCloudFX);
    read.Number("toxicCloudDPS", toxicCloudDPS, 0.0f);
    read.Number("toxicCloudRange", toxicCloudRange, 0.0f);
    read.Number("toxicCloudLifespan", toxicCloudLifespan, 0.0f);
    read.Number("timeMuzzleFxActive", timeMuzzleFxActive, 0.0f);
    read.PerkAudio(*this);
}
