/*
 * Runs a squad's charge: a random delay, a charge-up on the spot, then a timed run that knocks
 * back enemies in reach. A member whose delay ends asks its squad to start the special, and
 * ChargeRoutine then steps each member once per frame according to its currentSpecialState.
 * Members share one list of enemies already hurt, looked up by squad, so an enemy takes the
 * charge's damage once however many members run into it. Activation empties that list, and a
 * member's destruction drops it.
 */
#include "game/units/perks/Unit_Musketeer.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/navigation/NavAgent.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/units/EnemySweep.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"
#include "game/units/perks/PerkSetup.h"

SquadChargeUnit::HitCounts Unit_Musketeer::perkHitCounts;
SquadChargeUnit::HitCounts Unit_Platoon::perkHitCounts;

namespace {

constexpr float HitDamageDelaySeconds = 0.2f;

}  // namespace

void SquadChargeUnit::Awake() {
    Animal_Ranged::Awake();
    rushFx = perk_setup::MakeEffect(*this, "RushFx");
}

void SquadChargeUnit::ReadPerkValues(const engine::Json& values) {
    perk_setup::Read(values, "chargeRunSpeed", chargeRunSpeed, *this);
    perk_setup::Read(values, "chargeupLength", chargeupLength, *this);
    perk_setup::Read(values, "runningLength", runningLength, *this);
    perk_setup::Read(values, "knockBackDistance", knockBackDistance, *this);
    perk_setup::Read(values, "chargeDelayMin", chargeDelayMin, *this);
    perk_setup::Read(values, "chargeDelayMax", chargeDelayMax, *this);
    perk_setup::ReadSounds(values, *this);
}

std::vector<engine::Handle<Unit>>& SquadChargeUnit::AnimalsHitSoFar() {
    UnitPrefabContainer* squad = PrefabContainer();
    if (squad == nullptr) return _hitWithoutSquad;
    // Another member's destruction may have dropped the squad's entry: it starts again empty.
    SquadHits& entry = PerkHitCounts()[squad];
    // The map's key is a plain pointer, and a new squad may get the address of one that is gone.
    // The handle stored with the entry no longer leads to the old squad, so a mismatch starts a
    // fresh list, as it does for an entry just created.
    if (entry.squad.Get() != squad) entry = SquadHits{squad, {}};
    return entry.units;
}

void SquadChargeUnit::Activate() {
    Animal_Ranged::Activate();
    AnimalsHitSoFar().clear();  // each member's activation empties the squad's list
    currentSpecialState = RhinoSpecialState::None;
    // StartChargingUp leaves the timer alone, so it has to be zeroed here or the next charge-up
    // would begin part-way through.
    specialTimer = 0.0f;
    if (!CanUsePerk()) return;
    // Two routines at once would advance specialTimer twice per frame and halve both the charge-up
    // and the run.
    if (chargeRoutine) StopRoutine(chargeRoutine);
    chargeRoutine = StartRoutine(ChargeRoutine(this));
    (void)StartRoutine(StartSpecialAfterDelay(this));
}

engine::Routine SquadChargeUnit::StartSpecialAfterDelay(SquadChargeUnit* self) {
    co_await engine::WaitForSeconds(engine::Random::Range(self->chargeDelayMin, self->chargeDelayMax));
    // A unit that left the battle meanwhile does not start its squad's charge.
    if (!self->active || self->Dead) co_return;
    // Each member that may use its perk runs its own delay, so the shortest draw asks for the
    // squad's charge first and later ones ask again.
    if (UnitPrefabContainer* squad = self->PrefabContainer()) {
        squad->UseGroupSpecial(0.0f);
    } else {
        self->UseSpecial();
    }
}

engine::Routine SquadChargeUnit::ChargeRoutine(SquadChargeUnit* self) {
    while (self->active) {
        switch (self->currentSpecialState) {
            case RhinoSpecialState::Running: self->UpdateRunning(); break;
            case RhinoSpecialState::ChargeUp: self->UpdateCharge(); break;
            case RhinoSpecialState::None: break;
        }
        co_await engine::NextFrame();
    }
    self->chargeRoutine = {};
}

void SquadChargeUnit::UseSpecial() {
    if (IsBoss()) return;
    Animal_Ranged::UseSpecial();
    SetCurrentState(AnimalStates::UsingSpecial);
    StartChargingUp();
}

void SquadChargeUnit::StartChargingUp() {
    // The timer runs on: a member already charging keeps its time, a runner counts its run as charge-up.
    if (engine::NavAgent* a = Agent()) a->updatePosition = false;
    currentSpecialState = RhinoSpecialState::ChargeUp;
    if (engine::Animator* animator = AnimalAnimator()) animator->SetBool(ChargingHash, true);
    SetEffectActive(rushFx, true);
}

void SquadChargeUnit::UpdateCharge() {
    specialTimer += engine::Time::DeltaTime();
    if (specialTimer >= chargeupLength) StartRunning();
}

void SquadChargeUnit::StartRunning() {
    specialTimer = 0.0f;
    currentSpecialState = RhinoSpecialState::Running;
    ToggleFX(AnimalPFX::Walk, true);
    if (engine::NavAgent* a = Agent()) {
        a->updatePosition = true;
        a->speed = chargeRunSpeed;
    }
    if (engine::Animator* animator = AnimalAnimator()) animator->SetBool(ChargingHash, false);
    PlayPerkAudio();
}

void SquadChargeUnit::UpdateRunning() {
    TrySetDestination(targetPosition);
    specialTimer += engine::Time::DeltaTime();
    // The frame that ends the run returns before the sweep below, so this member hits no one in
    // it.
    if (specialTimer >= runningLength) {
        ToggleFX(AnimalPFX::Walk, false);
        SetCurrentState(AnimalStates::Moving);
        currentSpecialState = RhinoSpecialState::None;
        SetEffectActive(rushFx, false);
        return;
    }
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return;
    const engine::Vector3 own = Position();
    // Every enemy in reach is hit, in army order, each measured after the hits before it (a hit may move,
    // kill or knock back enemies). The battle's own list is read up to the first one in reach; from there
    // on a hit may change the armies, so the rest is copied first, as the whole list always was.
    const std::vector<Unit*>& view = battle->EnemiesView(isPlayer);
    assert(view == battle->GetEnemies(isPlayer));
    const int first = unit_sweep::FirstWithin(own, view.data(), 0, static_cast<int>(view.size()), knockBackDistance);
    if (first == static_cast<int>(view.size())) return;
    _enemies.assign(view.begin() + first, view.end());
    const int count = static_cast<int>(_enemies.size());
    // The copy begins with the first enemy in reach, so index 0 needs no test. With five enemies
    // and a first index of 2, the copy holds the last three; the loop hits 0 at once and searches
    // on from 1.
    for (int i = 0; i < count; i = unit_sweep::FirstWithin(own, _enemies.data(), i + 1, count, knockBackDistance)) {
        Hit(*_enemies[static_cast<std::size_t>(i)]);
    }
}

void SquadChargeUnit::Hit(Unit& enemy) {
    // Without this an enemy that stays in reach would be knocked back afresh on every frame of the
    // run.
    if (enemy.IsGettingKnockedBack()) return;
    PlayAttackPFX();
    const engine::Vector3 away = enemy.Position() - Position();
    const float distance = away.Magnitude();
    // The push comes before the list check, so an enemy that was already hurt can be knocked back
    // again later without taking more damage. An enemy at practically the same spot gives no
    // usable direction and gets a zero vector, which avoids dividing by almost nothing.
    enemy.KnockBackByWeight(distance > 1e-5f ? away / distance : engine::Vector3::Zero(), WeightClass);
    std::vector<engine::Handle<Unit>>& hit = AnimalsHitSoFar();
    if (std::any_of(hit.begin(), hit.end(), [&](const engine::Handle<Unit>& h) { return h.Refers(&enemy); })) return;
    hit.emplace_back(&enemy);
    enemy.DelayDamage(GetModifiedAttackDamage(), this, UnitTypes::Meelee, HitDamageDelaySeconds);
}

void SquadChargeUnit::GetTarget() {
    SetTargetAnimal(FindTarget());
    const Unit* target = TargetAnimal();
    if (target == nullptr) {
        if (isMenuAnimal()) return;
        if (BattleManager* battle = Environment().BattleManager()) {
            battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
        }
        SetCurrentState(AnimalStates::Idle);
        return;
    }
    // A member that is charging up keeps its special state even when the target is out of range;
    // switching to Moving here would break into the charge-up.
    if (currentSpecialState != RhinoSpecialState::ChargeUp && currentState != AnimalStates::Moving &&
        engine::Vector3::Distance(Position(), target->Position()) > targetAttackRange) {
        SetCurrentState(AnimalStates::Moving);
    }
}

void SquadChargeUnit::OnDisable() {
    Animal_Ranged::OnDisable();
    SetEffectActive(rushFx, false);
}

void SquadChargeUnit::OnDestroy() {
    Animal_Ranged::OnDestroy();
    // The squad's entry goes, and so do entries of squads already gone (destroyed before their units).
    const UnitPrefabContainer* own = prefabContainer.Get();
    // When the squad was destroyed first, its handle gives null and matches no key, since
    // AnimalsHitSoFar adds no entry without a squad; the second test then removes the entry.
    std::erase_if(PerkHitCounts(), [own](const auto& entry) {
        return entry.first == own || entry.second.squad.Get() == nullptr;
    });
}
