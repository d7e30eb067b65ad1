/*
 * Runs a unit's part in a battle: set-up, joining and leaving, the fixed step and the state
 * machine. Activate and Deactivate switch the active flag, which gates both callbacks.
 * OnFixedUpdate drives Act, where timers, poison, speed and the current state's handler advance,
 * while OnUpdate passes the speed to the animator, turns an attacker and ticks the battle kernel.
 * State changes go through SetCurrentState, which pairs ExitState with EnterState so that what one
 * state changes on the nav agent, animator or effects is undone or replaced by the next.
 * Components are held by handles that may be empty, hence the repeated null tests.
 */
#include "game/units/Unit.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cassert>
#include <cstdint>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/di/Container.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/physics/Collider.h"
#include "engine/core/render/Renderer.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Global.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/Variables.h"
#include "game/menu/MenuDiorama.h"
#include "game/units/UnitBattleKernel.h"
#include "game/units/UnitDeathDecorationRootOverrider.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/UnitStatsModifiers.h"

std::unique_ptr<std::vector<engine::Handle<Unit>>> Unit::diggingAnimals;
std::map<int, std::shared_ptr<engine::Material>> Unit::enemyMaterialInstances;

float StunSeconds(StunLevels level) {
    try {
        return Variables::GetFloat(Variables::StunTimes, engine::ToUnderlying(level));
    } catch (const MissingTuningValueError& error) {
        // A missing tuning value is logged and becomes a stun of 0 s, so the exception does not
        // travel up into the battle step.
        Logger::DebugLogError("Unit", fmt::format("No stun time for {}: {}", engine::EnumName(level), error.what()));
        return 0.0f;
    }
}

// The registry's environment is taken at once, so a unit that is never injected still uses it;
// Construct and SetEnvironment may replace it later.
Unit::Unit() : _environment(UnitEnvironment::Registry()) { SkipFrameCallbacks(); }

Unit::~Unit() = default;

// ---------------------------------------------------------------- injection and set-up

void Unit::Construct(std::shared_ptr<engine::di::Container> container, std::shared_ptr<IUnitBattleKernel> battleKernel,
                     std::shared_ptr<IUnitDeathOverrider> deathOverrider) {
    _diContainer = std::move(container);
    _battleKernel = std::move(battleKernel);
    // A kernel without tick handlers does nothing when the unit ticks it each frame; another kind of
    // kernel is ticked as before.
    const auto* kernel = dynamic_cast<const UnitBattleKernel*>(_battleKernel.get());
    _battleKernelTicks = _battleKernel && (kernel == nullptr || kernel->TicksInBattle());
    _deathOverrider = std::move(deathOverrider);
    if (_diContainer) {
        // A container that knows no environment leaves the present one in place.
        if (auto environment = _diContainer->TryResolve<UnitEnvironment>()) _environment = std::move(environment);
    }
}

void Unit::SetEnvironment(std::shared_ptr<UnitEnvironment> environment) {
    // Passing null returns the unit to the registry's environment.
    _environment = environment ? std::move(environment) : UnitEnvironment::Registry();
}

// Copies tuning values alone; references, timers and state are not touched. A value added to the
// template reaches the unit only if it is copied here too.
void Unit::CopyTemplate(const UnitTemplate& unitTemplate) {
    meshContainerNameBase = unitTemplate.meshContainerNameBase;
    enemyStatDampener = unitTemplate.enemyStatDampener;
    baseHealths = unitTemplate.baseHealths;
    baseDamages = unitTemplate.baseDamages;
    baseAttackSpeeds = unitTemplate.baseAttackSpeeds;
    baseMoveSpeeds = unitTemplate.baseMoveSpeeds;
    baseAttackRange = unitTemplate.baseAttackRange;
    knockbackImmunityLength = unitTemplate.knockbackImmunityLength;
    stunImmunityLength = unitTemplate.stunImmunityLength;
    baseCurrencyReward = unitTemplate.baseCurrencyReward;
    baseTargetSelectionRange = unitTemplate.baseTargetSelectionRange;
    attackAngle = unitTemplate.attackAngle;
    lookSpeed = unitTemplate.lookSpeed;
    inAngleLookSpeed = unitTemplate.inAngleLookSpeed;
    canAttackAnyFacing = unitTemplate.canAttackAnyFacing;
    movesDuringSpecial = unitTemplate.movesDuringSpecial;
    ReadPerkValues(unitTemplate.perk);
}

// The ToyReferences component is looked up while its handle is empty, but the four handles are
// copied again on each call. Without the component they keep what they held.
void Unit::GetReferences() {
    if (references.Get() == nullptr) references = GetComponent<ToyReferences>();
    const ToyReferences* refs = references.Get();
    if (refs == nullptr) return;
    designContainer = refs->designContainer;
    statModifier = refs->statModifier;
    prefabContainer = refs->prefabContainer;
    collisionCollider = refs->collisionCollider;
}

engine::Renderer* Unit::BodyRenderer() const { return bodyRenderer.Get(); }

// The result has the length and order of materialTargets, with a null where a renderer is gone, so
// callers must test each pointer.
std::vector<engine::Renderer*> Unit::MaterialTargets() const {
    std::vector<engine::Renderer*> targets;
    targets.reserve(materialTargets.size());
    for (const auto& handle : materialTargets) targets.push_back(handle.Get());
    return targets;
}

// ---------------------------------------------------------------- engine callbacks

void Unit::OnEnable() {
    if (!agent) agent = GetComponent<engine::NavAgent>();
    // A unit without a nav agent stops here and makes no random draw.
    if (agent.Get() == nullptr) return;
    engine::Animator* animator = animalAnimator.Get();
    if (animator == nullptr) {
        // A left-out first body would have been given a start in its idle clip here: the draw is made all
        // the same, so the draws that follow stay as they are with the body.
        if (leftOutBodyLayers > 1) (void)engine::Random::Value();
        return;
    }
    animator->SetFloat(BlendHash, static_cast<float>(blendIndex));
    // Each unit starts its idle clip at a random point, so units enabled together do not move in
    // step. This is the draw that the branch for a left-out body matches.
    if (animator->LayerCount() > 1) animator->Play("Idle", 1, engine::Random::Value());
}

void Unit::OnDisable() {
    if (MasterManager::Quitting()) return;
    if (UnitFXController* fx = fxController.Get()) {
        fx->ResetFX();
        fx->FreeLocalInstances();
    }
}

// A unit that is disabled first and destroyed later runs this clean-up twice, so whatever is added
// to OnDisable has to bear a second call.
void Unit::OnDestroy() { OnDisable(); }

// ---------------------------------------------------------------- joining and leaving

void Unit::Activate() {
    // The old target is dropped before the unit becomes active, so its first step does not begin
    // with one from an earlier battle.
    SetTargetAnimal(nullptr);
    active = true;
    if (engine::NavAgent* a = agent.Get()) a->SetEnabled(true);
    PauseNavMeshAgent(false);
    SetCurrentState(AnimalStates::Moving);
    // Called on its own because SetCurrentState returns early for a unit that is already Moving,
    // and EnterState would then not switch the walk effect on.
    PlayWalkingPFX();
    if (engine::Collider* body = collisionCollider.Get()) body->SetEnabled(true);
    GetGameObject().SetLayer(isPlayer ? Global::PlayerLayer : Global::EnemyLayer);
    if (UnitPrefabContainer* squad = PrefabContainer()) squad->DisableGridCollider();
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetBool(ActiveHash, true);
    // Comes last, so the kernel's handlers meet a unit whose agent, state, collider and layer are
    // already set.
    if (_battleKernel) _battleKernel->FireUnitJoinedBattle();
}

void Unit::Deactivate() {
    // Makes a second call harmless: the kernel is not told twice that the unit left.
    if (!active) return;
    active = false;
    if (engine::NavAgent* a = agent.Get()) a->SetEnabled(false);
    if (useSpecialRoutine) {
        // The special runs as a routine of its own and does not depend on Act, so clearing the
        // active flag would not stop it.
        StopRoutine(useSpecialRoutine);
        useSpecialRoutine = {};
    }
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetBool(ActiveHash, false);
    if (_battleKernel) _battleKernel->FireUnitLeftBattle();
}

// Stops the unit and its nav agent but leaves the animator running, and tells the kernel nothing
// about joining or leaving. Units with a behaviour other than Default ignore it.
void Unit::SetPaused(bool paused) {
    if (unitBehaviour != UnitBehaviour::Default) return;
    engine::NavAgent* a = agent.Get();
    if (paused && active) {
        active = false;
        if (a != nullptr) a->SetEnabled(false);
    } else if (!paused && !active && !Dead) {
        // A dead unit stays out: resuming must not bring it back into the battle.
        active = true;
        if (a != nullptr) a->SetEnabled(true);
    }
}

// Unlike SetPaused, this freezes the animation and leaves the nav agent as it is.
void Unit::Pause(bool paused) {
    active = !paused;
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetEnabled(!paused);
}

// ---------------------------------------------------------------- the step

void Unit::OnFixedUpdate() {
    if (active) Act();
}

void Unit::OnUpdate() {
    if (!active) return;
    // The animator is read only when there is a new speed to show (most frames there is none).
    if (averageSpeed != _speedShown) {
        if (engine::Animator* animator = animalAnimator.Get()) {
            animator->SetFloat(SpeedHash, averageSpeed);
            // Noted only once an animator has received the value, so a unit whose animator is
            // missing for now tries again in the next frame.
            _speedShown = averageSpeed;
        }
    }
    if (currentState == AnimalStates::Attacking) LookUpdate();
    if (_battleKernelTicks) _battleKernel->FireUnitTickBattle();
}

void Unit::Act() {
    // The target is settled first, so the range and attack tests further down work with this
    // step's choice.
    CheckForTarget();
    UpdateImmunities();
    // UpdatePoison does nothing while the timer is not above zero (the same test, so a NaN timer still goes in).
    if (!(poisonTimer <= 0.0f)) UpdatePoison();
    if (!active || Dead) return;  // the poison may have ended the unit
    SampleSpeed();
    // Runs down in every state, so the wait for the next attack also passes while moving or
    // stunned. With 0.05 s left and steps of 0.02 s it goes 0.03, 0.01, -0.01, and UpdateAttack
    // may strike in that third step.
    if (attackTimer > 0.0f) attackTimer -= StepSeconds();
    // The shadow is only seen: while nothing is drawn there is nothing more to read for it.
    if (GetGameObject().GetWorld().IsDrawn()) UpdateShadow();
    // One handler runs per step. When CheckAttackRange switches to Attacking, UpdateAttack first
    // runs in the following step.
    switch (currentState) {
        case AnimalStates::Moving: CheckAttackRange(); break;
        case AnimalStates::Attacking: UpdateAttack(); break;
        case AnimalStates::UsingSpecial: UpdateSpecial(); break;
        case AnimalStates::GettingKnockedBack: UpdateKnockBack(); break;
        case AnimalStates::Stunned: UpdateStun(); break;
        case AnimalStates::Idle: break;
    }
}

// ExitState sets these counters to 0 when a knockback or stun ends, so they hold the seconds since
// then and stop growing once they reach their length.
void Unit::UpdateImmunities() {
    const float step = StepSeconds();
    if (knockbackImmunity < knockbackImmunityLength) knockbackImmunity += step;
    if (stunImmunity < stunImmunityLength) stunImmunity += step;
}

namespace {

// Adds all samples afresh instead of keeping a running total, so no rounding error builds up and
// equal samples give equal bits, which SampleSpeed relies on.
float AverageOf(const std::array<float, Unit::moveSpeedSampleCount>& samples) {
    float sum = 0.0f;
    for (float sample : samples) sum += sample;
    return sum / static_cast<float>(Unit::moveSpeedSampleCount);
}

}  // namespace

void Unit::SampleSpeed() {
    // The index may rest one past the end between calls, so it is wrapped before use; the samples
    // form a ring in which the oldest is replaced.
    if (moveSpeedSampleIndex > moveSpeedSampleCount - 1) moveSpeedSampleIndex = 0;
    const engine::NavAgent* a = agent.Get();
    const float speed = a != nullptr && a->Enabled() ? a->Velocity().Magnitude() : 0.0f;
    // A share of the unit's own speed, not a speed: 1.5 at a moveSpeed of 3 gives 0.5. A moveSpeed
    // of 0 gives 0 and avoids the division.
    const float sample = moveSpeed > 0.0f ? speed / moveSpeed : 0.0f;
    float& slot = moveSpeedSamples[static_cast<std::size_t>(moveSpeedSampleIndex)];
    // Advanced before the early return below, so the ring moves on even when the sample changes
    // nothing.
    ++moveSpeedSampleIndex;
    // A sample with the bits of the one it replaces leaves every sample, so the average, as it was (a
    // standing unit samples 0 step after step). The average is taken again when it was set from outside.
    const bool unchanged = std::bit_cast<std::uint32_t>(slot) == std::bit_cast<std::uint32_t>(sample) &&
                           std::bit_cast<std::uint32_t>(averageSpeed) == _averagedSpeedBits;
    // Checks the shortcut where asserts are on. Comparing bits instead of using == lets a NaN
    // match itself and tells 0 from -0.
    assert(!unchanged || std::bit_cast<std::uint32_t>(AverageOf(moveSpeedSamples)) == _averagedSpeedBits);
    if (unchanged) return;
    slot = sample;
    averageSpeed = AverageOf(moveSpeedSamples);
    _averagedSpeedBits = std::bit_cast<std::uint32_t>(averageSpeed);
}

// The shadow is only seen: no rule reads where it stands, so it is left alone while nothing is drawn
// (Act asks the world first).
void Unit::UpdateShadow() {
    AnimalShadow* s = shadow.Get();
    if (s == nullptr || !GetGameObject().GetWorld().IsDrawn()) return;
    const bool flying = AnimalType == UnitTypes::Flying;
    // Only bosses and flying units have their shadow moved from here.
    if (!IsBoss() && !flying) return;
    s->UpdatePostition(Position(), flying);
}

void Unit::CheckAttackRange() {
    const Unit* target = targetAnimal.Get();
    if (target == nullptr || !target->Targetable()) return;
    // Meeting the range exactly is enough to attack, and UpdateAttack gives up only beyond it, so
    // a unit standing right at the limit does not flip between the two states.
    if (engine::Vector3::Distance(Position(), target->Position()) <= targetAttackRange) {
        SetCurrentState(AnimalStates::Attacking);
    }
}

void Unit::UpdateAttack() {
    // While the timer runs, nothing else is looked at: a unit whose target has walked away stays
    // in Attacking until the wait is over.
    if (attackTimer > 0.0f) return;
    const Unit* target = targetAnimal.Get();
    if (target == nullptr || engine::Vector3::Distance(Position(), target->Position()) > targetAttackRange) {
        SetCurrentState(AnimalStates::Moving);
        return;
    }
    engine::Animator* animator = animalAnimator.Get();
    if ((!facingTarget && !canAttackAnyFacing) || animator == nullptr) return;
    // A swing still playing on layer 1 holds back the next one, unless the animator is already
    // blending. The timer stays at or below 0 meanwhile, so the test is repeated each step.
    if (animator->LayerCount() > 1 && animator->GetCurrentAnimatorStateInfo(1).IsName("Attack") &&
        !animator->IsInTransition(1)) {
        return;
    }
    StartAttack();
    // The value is used as seconds until the next attack, so a larger one means a slower attacker.
    attackTimer = GetModifiedAttackSpeed();
}

void Unit::UpdateStun() {
    // Tested before the step is added: with a length of 0.05 and steps of 0.02 the timer goes
    // 0.02, 0.04, 0.06, and the fourth step ends the stun. Neither EnterState nor ExitState resets
    // stunTimer.
    if (stunTimer >= currentStunLength) {
        SetCurrentState(AnimalStates::Moving);
    } else {
        stunTimer += StepSeconds();
    }
}

// ---------------------------------------------------------------- states

void Unit::SetCurrentState(AnimalStates newState) {
    // Setting the present state again does nothing, so it neither restarts the state nor logs a
    // change.
    if (newState == currentState) return;
    // The old state is undone before the new one is set up. In the other order, leaving Moving
    // would clear the walking flag that entering Attacking has just set.
    ExitState(currentState);
    currentState = newState;
    EnterState(newState);
    if (BattleEventLog* log = EventLog()) log->AddStateChange(battleId, engine::ToUnderlying(newState));
}

void Unit::ExitState(AnimalStates state) {
    engine::NavAgent* a = agent.Get();
    engine::Animator* animator = animalAnimator.Get();
    switch (state) {
        case AnimalStates::Idle: break;
        case AnimalStates::Moving:
            if (animator != nullptr) animator->SetBool(WalkingHash, false);
            ToggleFX(AnimalPFX::Walk, false);
            if (a != nullptr) a->updateRotation = false;
            break;
        case AnimalStates::Attacking: PauseNavMeshAgent(false); break;
        case AnimalStates::UsingSpecial:
            if (!movesDuringSpecial) PauseNavMeshAgent(false);
            break;
        case AnimalStates::GettingKnockedBack: {
            engine::Transform& t = GetTransform();
            const engine::Vector3 p = t.Position();
            // Puts the unit back at the height stored in knockbackOrigYPos and keeps the ground it
            // was pushed across in x and z.
            t.SetPosition({p.x, knockbackOrigYPos, p.z});
            knockbackImmunity = 0.0f;
            // A special curve lasts for one knockback; the next one starts from the default unless
            // it is given another.
            knockbackYCurve = defaultKnockbackYCurve;
            knockbackUsesDefaultCurve = true;
            break;
        }
        case AnimalStates::Stunned:
            stunImmunity = 0.0f;
            if (a != nullptr) a->updatePosition = true;
            ToggleFX(AnimalPFX::Stunned, false);
            // The agent did not move the unit during the stun, so its own position may differ by
            // now. Warping it to where the unit stands keeps the unit from being pulled back.
            if (a != nullptr && a->Enabled()) (void)a->Warp(Position());
            break;
    }
}

void Unit::EnterState(AnimalStates state) {
    engine::NavAgent* a = agent.Get();
    engine::Animator* animator = animalAnimator.Get();
    switch (state) {
        case AnimalStates::Moving:
            ToggleFX(AnimalPFX::Walk, true);
            if (animator != nullptr) animator->SetBool(WalkingHash, true);
            if (a != nullptr) {
                // A moveSpeed changed during another state reaches the agent here, on the next
                // entry into Moving.
                a->speed = moveSpeed;
                a->updateRotation = true;
            }
            break;
        case AnimalStates::Attacking:
            // A boss is given its own position as destination, so no old path is left to follow.
            if (IsBoss()) TrySetDestination(Position());
            if (animator != nullptr) animator->SetBool(WalkingHash, true);
            PauseNavMeshAgent(true);
            break;
        case AnimalStates::Stunned:
            // Detaches the unit's position from the agent until ExitState attaches it again.
            if (a != nullptr) a->updatePosition = false;
            break;
        case AnimalStates::Idle:
        case AnimalStates::UsingSpecial:
        case AnimalStates::GettingKnockedBack: break;
    }
}

// ---------------------------------------------------------------- readers and helpers

UnitPrefabContainer* Unit::PrefabContainer() {
    // Fills the handle on first use. Rank and IsBoss are const and read the handle as it is, so
    // until it is filled they answer 1 and false.
    if (prefabContainer.Get() == nullptr) GetReferences();
    return prefabContainer.Get();
}

int Unit::Rank() const {
    const UnitPrefabContainer* squad = prefabContainer.Get();
    // Held between 1 and Global::maxRank, so a squad rank of 0 reads as 1.
    return squad != nullptr ? std::clamp(squad->Rank(), 1, Global::maxRank) : 1;
}

bool Unit::IsBoss() const {
    const UnitPrefabContainer* squad = prefabContainer.Get();
    return squad != nullptr && squad->IsBoss();
}

UnitStatsModifiers* Unit::StatModifier() const { return statModifier.Get(); }

// The timers in Act count in this fixed step, so their pace does not follow the frame rate; code
// called from OnUpdate needs the frame's time instead.
float Unit::StepSeconds() const { return engine::Time::FixedDeltaTime(); }

// Null when there is no battle or the battle keeps no log, so callers test it before each entry.
BattleEventLog* Unit::EventLog() const {
    const BattleManager* battle = Environment().BattleManager();
    return battle != nullptr ? battle->eventLog : nullptr;
}

void Unit::PlaySound(std::string_view sound) const {
    if (!sound.empty()) engine::Audio::Player().Play(sound);
}

bool Unit::PlaysMenuSounds() const { return !isMenuAnimal() || MenuDiorama::ShouldPlayDioramaAudio(); }

void Unit::ToggleFX(AnimalPFX type, bool on) {
    if (UnitFXController* fx = fxController.Get()) fx->ToggleFX(type, on);
}

// For callers that expect a controller to be there: its absence gives a warning, where ToggleFX
// stays silent.
void Unit::ToggleFXOrWarn(AnimalPFX type, bool on) {
    UnitFXController* fx = fxController.Get();
    if (fx == nullptr) {
        Logger::DebugLogWarning("Animal", "sharedFXController is null on animal " + GetGameObject().Name() + " ");
        return;
    }
    fx->ToggleFX(type, on);
}

void Unit::TriggerCelebration() {
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetTrigger(CelebrateHash);
}

void Unit::PlayCutsceneLand() {
    if (engine::Animator* animator = animalAnimator.Get()) animator->SetTrigger(CutsceneLandHash);
}
