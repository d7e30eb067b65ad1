/*
 * Carries a unit through dealing damage, taking it, being healed or poisoned, and dying. Attack,
 * the delayed hit and the poison tick all end in DamageFinalHit, which filters out hits that must
 * not count, lowers health and calls Die once health reaches zero. Die may be cancelled by a death
 * overrider; otherwise it marks the unit Dead, reports the death and pays for an enemy kill
 * through PayKill. The Dead flag is the shared guard that keeps a unit from being hit, buffed or
 * killed again. The battle services are fetched as pointers and tested for null before use, so a
 * step whose service is absent is skipped.
 */
#include "game/units/Unit.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/render/Camera.h"
#include "game/battle/AreaManager.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Logger.h"
#include "game/core/Services.h"
#include "game/core/Variables.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/menu/MenuDiorama.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardMath.h"
#include "game/progression/RewardsManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/UI_RectTransformAccessor.h"
#include "game/units/PooledEffects.h"
#include "game/units/UnitBattleKernel.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitStatsModifiers.h"

namespace {

// Light shares the final return with any value outside the enum's named weights, so a sound name
// always comes back.
constexpr std::string_view DeathSoundOf(UnitWeights weight) {
    switch (weight) {
        case UnitWeights::Middle: return "SFX_EnemyDeath2";
        case UnitWeights::Heavy: return "SFX_EnemyDeath3";
        case UnitWeights::Light: break;
    }
    return "SFX_EnemyDeath1";
}

// The rank's kill-coin factor; 1 after an error line when the tuning table lacks it.
float CoinRewardMultiplier(int rank) {
    // Ranks count from 1 and table entries from 0, so rank 1 reads entry 0. Only a missing value
    // is caught here; another exception type would pass through to the caller.
    try {
        return Variables::GetFloat(Variables::CoinRewardMultiplier, rank - 1);
    } catch (const MissingTuningValueError& error) {
        Logger::DebugLogError("Unit", fmt::format("No kill-coin factor for rank {}: {}", rank, error.what()));
        return 1.0f;
    }
}

}  // namespace

// ---------------------------------------------------------------- attacks

void Unit::StartAttack() {
    // Only starts the animation; the damage itself is dealt in Attack.
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetTrigger(AttackHash);
}

// The sound comes before the target test, so an attack whose target has gone is still heard but
// deals nothing and shows no attack effect.
void Unit::Attack() {
    const UnitEnvironment& environment = Environment();
    const bool cutsceneBattle = environment.InFTUECutsceneBattle();
    if (PlaysMenuSounds()) {
        if (IsBoss()) {
            PlaySound("SFX_BossMelee");
        } else if (!isPlayer && cutsceneBattle) {
            PlaySound("SFX_AlienClawBoss");
        } else {
            PlaySound(attackAudio);
        }
    }
    Unit* target = targetAnimal.Get();
    if (target == nullptr) return;
    const float hit = GetModifiedAttackDamage();
    if (!cutsceneBattle) {
        target->Damage(hit, this, UnitTypes::Meelee);
    } else if (target->DamageFinalHit(hit, this, UnitTypes::Meelee)) {
        const UnitFXController* fx = fxController.Get();
        const engine::GameObject* pivot = fx != nullptr ? fx->Pivot(PfxPivots::Attack) : nullptr;
        if (FTUEManager* ftue = environment.FTUEManager()) {
            ftue->DropToxicCloud(pivot != nullptr ? pivot->GetTransform().Position() : Position());
        }
    }
    PlayAttackPFX();
}

// Buffs are applied first, then the difficulty factor, which scales enemies only. With a buffed
// value of 12 and a factor of 0.5, an enemy hits for 6 and a player unit for 12.
float Unit::GetModifiedAttackDamage() const {
    UnitStatsModifiers* modifiers = statModifier.Get();
    float result = modifiers != nullptr ? modifiers->ApplyModifiers(ModifiableAnimalStats::Attack, damage) : damage;
    if (!isPlayer) result *= Environment().DynamicDifficulty().DpsModificator();
    return result;
}

float Unit::GetModifiedAttackSpeed() const {
    UnitStatsModifiers* modifiers = statModifier.Get();
    return modifiers != nullptr ? modifiers->ApplyModifiers(ModifiableAnimalStats::AttackSpeed, attackSpeed)
                                : attackSpeed;
}

float Unit::GetCurrentDPS() const {
    // A unit with no attack interval does no damage over time rather than an infinite amount.
    return attackSpeed > 0.0f ? GetModifiedAttackDamage() / attackSpeed : 0.0f;
}

// Either part may be left out, and passing neither changes nothing. On an attack of 10 with no
// other modifiers, an additive 5 and a multiplicative 1.2 give (10 + 5) × 1.2 = 18. Bosses and
// dead units take no buffs.
void Unit::SetBuff(ModifiableAnimalStats stat, std::optional<float> additive, std::optional<float> multiplicative) {
    if (IsBoss() || Dead) return;
    UnitStatsModifiers* modifiers = statModifier.Get();
    if (modifiers == nullptr) return;
    if (additive) modifiers->AddModifier(stat, {AccumulationType::Additive, *additive});
    if (multiplicative) modifiers->AddModifier(stat, {AccumulationType::Multiplicative, *multiplicative});
}

// ---------------------------------------------------------------- damage

void Unit::Damage(float damageAmount, Unit* aggressor, UnitTypes damageType) {
    (void)DamageFinalHit(damageAmount, aggressor, damageType);
}

// Returns true only when this very hit left the unit dead. The early returns below all come before
// health changes and before the hit is logged, so a refused hit leaves no trace in the event log
// and shows no number.
bool Unit::DamageFinalHit(float damageAmount, Unit* aggressor, UnitTypes damageType) {
    (void)damageType;
    // A dead unit takes nothing: a second Die would fire death perks twice.
    if (Dead) return false;
    UnitEnvironment& environment = Environment();
    BattleManager* battle = environment.BattleManager();
    const int playerArmySize = battle != nullptr ? battle->PlayerArmySize() : 0;
    // This unit never loses health. A hit on it ends the battle instead, once the player has at
    // most one unit left; a missing battle manager counts as an army of 0, so the explosion and
    // sound still play.
    if (finalFtueCutsceneUnit) {
        if (playerArmySize <= 1) {
            if (IPooledEffects* effects = environment.effects.get()) effects->EmitFX(FXTypes::FtueExplosion, Position());
            PlaySound("FTUE_Transition");
            if (battle != nullptr) battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
        }
        return false;
    }
    const LevelManager* levels = environment.LevelManager();
    const int levelIndex = levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
    // The player's last unit cannot be hurt at level indices 0 to 2. Without a level manager the
    // index is 0, so the protection holds then too.
    if (isPlayer && levelIndex <= 2 && playerArmySize == 1) return false;
    if (isPlayer && isMenuAnimal()) return false;
    if (currentState == AnimalStates::UsingSpecial) return false;

    health -= damageAmount;
    // A hit without an aggressor, such as a poison tick, is logged with attacker id -1.
    if (BattleEventLog* log = EventLog()) log->AddHit(battleId, aggressor != nullptr ? aggressor->battleId : -1, damageAmount);
    if (environment.DamageToggleOn()) {
        if (FlyoutManager* flyouts = environment.FlyoutManager()) {
            const engine::Vector3 at = GetDamageFlyoutLocalPos();
            // The cast drops the fraction, so a hit of 12.9 shows as 12.
            flyouts->GetNewDamageFlyout().Initialize({at.x, at.y}, std::to_string(static_cast<int>(damageAmount)),
                                                     isPlayer ? enemiesDamageColor : playersDamageColor);
        }
    }
    // Must follow the subtraction so that the squad sees the new health. On a killing blow it runs
    // before Die, while health can still be below zero.
    if (!isMenuAnimal() && IsBoss()) {
        if (UnitPrefabContainer* squad = PrefabContainer()) squad->UpdateBossHealth();
    }
    if (health <= 0.0f) {
        Die();
        // A death overrider (a resurrection) may have kept the unit alive: that is no kill.
        return Dead;
    }
    // A unit on the move turns on the melee unit that hit it. The test reads the aggressor's own
    // type, not damageType, and units in other states keep their target.
    if (currentState == AnimalStates::Moving && aggressor != nullptr && aggressor->AnimalType == UnitTypes::Meelee) {
        SetTargetAnimal(aggressor);
    }
    return false;
}

void Unit::DelayDamage(float damageAmount, Unit* aggressor, UnitTypes damageType, float delay) {
    // Routines are started only on an active object, so a delayed hit on an inactive unit is
    // dropped.
    if (GetGameObject().ActiveInHierarchy()) {
        (void)StartRoutine(DamageAfter(this, damageAmount, aggressor, damageType, delay));
    }
}

engine::Routine Unit::DamageAfter(Unit* self, float damageAmount, engine::Handle<Unit> aggressor, UnitTypes type,
                                  float delay) {
    // The aggressor travels as a handle and is resolved only after the wait. The hit then passes
    // through the guards of DamageFinalHit, so a unit that died in the meantime ignores it.
    co_await engine::WaitForSeconds(delay);
    self->Damage(damageAmount, aggressor.Get(), type);
}

void Unit::Heal(float value) {
    // Healing stops at the maximum: 95 of 100 plus 20 gives 100.
    health = std::min(health + value, maxHealth);
    UnitEnvironment& environment = Environment();
    if (!environment.DamageToggleOn()) return;
    if (FlyoutManager* flyouts = environment.FlyoutManager()) {
        const engine::Vector3 at = GetDamageFlyoutLocalPos();
        flyouts->GetNewDamageFlyout().Initialize({at.x, at.y}, fmt::format("+{}", static_cast<int>(value)), healColor);
    }
}

void Unit::Poison(float seconds) {
    // A new dose never adds to the old one; the longer time wins. With 3 seconds left, a dose of 2
    // changes nothing and a dose of 5 sets 5.
    poisonTimer = std::max(poisonTimer, seconds);
    ToggleFXOrWarn(AnimalPFX::Poison, true);
}

void Unit::UpdatePoison() {
    if (poisonTimer <= 0.0f) return;
    poisonTimer -= StepSeconds();
    // The step that uses up the timer only switches the effect off; it deals no tick.
    if (poisonTimer <= 0.0f) {
        ToggleFXOrWarn(AnimalPFX::Poison, false);
        return;
    }
    const float now = engine::Time::TimeSinceStart();
    // Ticks are spaced by the global clock, not by the poison timer, and a new dose does not reset
    // the last tick's time. Each tick takes a fixed share of maximum health, whatever health is
    // left.
    if (now > LastPoisonUpdateTime + Global::poisonTickInterval) {
        LastPoisonUpdateTime = now;
        Damage(maxHealth * Global::poisonHealthPercentage, nullptr, UnitTypes::Meelee);
    }
}

void Unit::SetAsFinalFtueCutsceneUnit() {
    finalFtueCutsceneUnit = true;
    SetTargetable(false);
}

// ---------------------------------------------------------------- death

void Unit::Die() {
    if (Dead) return;
    // Asked before anything is changed, so a successful override leaves the unit in its battle
    // lists, not Dead, and unpaid for. DamageFinalHit then reports no kill.
    if (_deathOverrider && _deathOverrider->TryExecuteOverride()) return;
    UnitEnvironment& environment = Environment();
    BattleManager* battle = environment.BattleManager();
    if (!isMenuAnimal() && battle != nullptr) battle->RemoveFromCurrentAnimals(this, isPlayer, true);
    // Set before the log and the kernel are told, so that anything they trigger which hits this
    // unit again is turned away by the Dead tests.
    Dead = true;
    health = 0.0f;
    if (BattleEventLog* log = EventLog()) log->AddDeath(battleId);
    if (_battleKernel) _battleKernel->FireUnitLeftBattle();

    if (isPlayer) {
        PlaySound("SFX_FriendlyDeath");
    } else if (isMenuAnimal()) {
        if (MenuDiorama::ShouldPlayDioramaAudio()) {
            PlaySound(DeathSoundOf(WeightClass));
            const RewardsManager* rewards = environment.RewardsManager();
            if (rewards == nullptr || !rewards->IdleChestAtCapacity()) PlaySound("UI_MMChestFillAnim");
        }
    } else {
        // In larger fights enemy deaths skip this sound; it plays only when the enemy army size,
        // read after the removal above, is 5 or less.
        if (battle == nullptr || battle->EnemyArmySize() <= 5) PlaySound(DeathSoundOf(WeightClass));
        PayKill();
    }

    if (UnitPrefabContainer* squad = PrefabContainer()) squad->CheckToDisable();
    PlayDeathPFX();
    if (isMenuAnimal()) {
        if (MenuDiorama* diorama = environment.MenuDiorama()) {
            diorama->ShowCoinFX(Position());
            diorama->OnEnemyDie();
            diorama->UpdateTargets();
        }
        // Menu units leave here and stay active; only battle units are switched off below.
        return;
    }
    PlaySound("SFX_Death");
    // Comes last because the steps above still use the unit's transform and effect pivot.
    GetGameObject().SetActive(false);
}

void Unit::PayKill() {
    UnitEnvironment& environment = Environment();
    if (environment.InFTUECutscene()) return;
    const bool boss = IsBoss();
    // Scaled as exact decimals: a plain float product pays 1949 for 1500 coins at a factor of 1.3.
    const int base = boss ? RemoteSettingsManager::GetInt("BossCoinReward", 0)
                          : RewardMath::ScaleCurrency(baseCurrencyReward, CoinRewardMultiplier(Rank()));
    // The test multiplier applies on top of both bases, the boss's configured reward and the
    // rank-scaled one. An amount of zero or less skips the payout, but the kill still counts for
    // the missions below.
    const int amount = RewardMath::ScaleCurrency(base, ABTestingManager::BattleCoinRewardMultiplier());
    if (amount > 0) {
        FlyoutManager* flyouts = environment.FlyoutManager();
        if (flyouts != nullptr && flyouts->GetGameObject().ActiveInHierarchy()) {
            flyouts->ShowCurrencyFlyout(GetTransform(), Currency::Coins, amount);
        }
        // A boss pays through its health sections instead.
        if (!boss) {
            if (InventoryManager* inventory = environment.InventoryManager()) {
                inventory->AddToRewardsThisRound(amount, Currency::Coins, true);
            }
        }
    }
    AddToMission(engine::ToUnderlying(Missions::KillAnimals), 1);
    const MissionManager* missions = environment.MissionManager();
    if (missions != nullptr && missions->CurrentTarget() == animalEnum) {
        AddToMission(engine::ToUnderlying(Missions::KillSpecificAnimals), 1);
    }
}

void Unit::AddToMission(int mission, int amount) {
    if (MissionManager* missions = Environment().MissionManager()) {
        missions->AddToMissionProgress(static_cast<Missions>(mission), amount, false);
    }
}

// Turns the unit's place on the second area camera into an offset from the centre of the UI area.
// A viewport x of 0.75 on a width of 1000 gives 750 - 500 = 250. Without that camera the result is
// zero, the centre.
engine::Vector3 Unit::GetDamageFlyoutLocalPos() const {
    const AreaManager* areas = Environment().AreaManager();
    const engine::Camera* camera =
        areas != nullptr && areas->areaCameras.size() > 1 ? areas->areaCameras[1].Get() : nullptr;
    if (camera == nullptr) return engine::Vector3::Zero();
    const engine::Vector3 viewport = camera->WorldToViewportPoint(Position());
    const engine::Vector2 size = UI_RectTransformAccessor::Size();
    return {viewport.x * size.x - size.x / 2.0f, viewport.y * size.y - size.y / 2.0f, 0.0f};
}

void Unit::PlayDeathPFX() {
    const UnitFXController* fx = fxController.Get();
    if (fx == nullptr) return;
    const engine::GameObject* pivot = fx->Pivot(PfxPivots::Death);
    if (pivot == nullptr || !Environment().effects) return;
    Environment().effects->EmitFX(fx->GetFXType(AnimalPFX::Death), pivot->GetTransform().Position());
}
