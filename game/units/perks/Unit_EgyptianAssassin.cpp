/*
 * Runs the burrow as a small state machine inside the unit's special state: digging, waiting,
 * emerging, then back to moving. Activate starts a random delay that ends in UseSpecial, and from
 * there UpdateSpecial advances one timer that each sub-state restarts at zero. The body object is
 * sunk and raised apart from the unit, whose position is detached from its nav agent until
 * FinishEmerging. Burrowers compare their targetPos through the shared diggingAnimals list, so
 * finishing, dying and being disabled all take the unit off it.
 */
#include "game/units/perks/Unit_EgyptianAssassin.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/Navigation.h"
#include "game/battle/BattleManager.h"
#include "game/core/Logger.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitMeshContainer.h"
#include "game/units/perks/PerkSetup.h"

namespace {

constexpr int NavMeshTries = 5;
constexpr float NavMeshSearchRadius = 1.0f;
// A shift away from the exact spot of another burrower lands this much past the clash distance, so
// rounding cannot make it count as a clash again.
constexpr float ClashGap = 0.1f;

// Ignores height, because a waiting burrower's targetPos.y holds the height of its sunken body and
// would distort a comparison of spots on the ground.
float HorizontalDistance(engine::Vector3 a, engine::Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

bool IsFinite(engine::Vector3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

void Unit_EgyptianAssassin::Awake() {
    Unit::Awake();
    enterFX = perk_setup::MakeEffect(*this, "EnterFX");
    exitFX = perk_setup::MakeEffect(*this, "ExitFX");
}

void Unit_EgyptianAssassin::ReadPerkValues(const engine::Json& values) {
    perk_setup::Read(values, "burrowTime", burrowTime, *this);
    perk_setup::Read(values, "waitTime", waitTime, *this);
    perk_setup::Read(values, "emergeTime", emergeTime, *this);
    perk_setup::Read(values, "distanceBehindEnemy", distanceBehindEnemy, *this);
    perk_setup::Read(values, "emergeCurve", emergeCurve, *this);
    perk_setup::Read(values, "burrowDelayMin", burrowDelayMin, *this);
    perk_setup::Read(values, "burrowDelayMax", burrowDelayMax, *this);
    perk_setup::Read(values, "digDepth", digDepth, *this);
    perk_setup::ReadSounds(values, *this);
}

// ---------------------------------------------------------------- joining and leaving

void Unit_EgyptianAssassin::Activate() {
    Unit::Activate();
    // The handle is not kept, so the routine itself checks after its wait whether the unit may
    // still burrow.
    if (CanUsePerk()) (void)StartRoutine(StartSpecialAfterDelay(this));
}

engine::Routine Unit_EgyptianAssassin::StartSpecialAfterDelay(Unit_EgyptianAssassin* self) {
    co_await engine::WaitForSeconds(engine::Random::Range(self->burrowDelayMin, self->burrowDelayMax));
    // A unit that left the battle meanwhile does not burrow on its own.
    if (self->active && !self->Dead) self->UseSpecial();
}

void Unit_EgyptianAssassin::Deactivate() {
    // Brings up a unit that is in the special state; one still in its random delay is left to the
    // check at the end of that delay.
    if (currentState == AnimalStates::UsingSpecial) FinishEmerging(true);
    Unit::Deactivate();
}

void Unit_EgyptianAssassin::Die() {
    Unit::Die();
    // A burrower killed underground must not keep its spot from later burrowers.
    if (Dead) RemoveFromDiggingAnimals();
}

void Unit_EgyptianAssassin::OnDisable() {
    Unit::OnDisable();
    // Erased with the armies or gone with its squad while underground: its spot is free again.
    RemoveFromDiggingAnimals();
    SetEffectActive(enterFX, false);
    SetEffectActive(exitFX, false);
}

// ---------------------------------------------------------------- the burrow

void Unit_EgyptianAssassin::UseSpecial() {
    if (IsBoss()) return;
    Unit::UseSpecial();
    if (!diggingAnimals) diggingAnimals = std::make_unique<std::vector<engine::Handle<Unit>>>();
    // Lists the unit once even if the special is used again during a burrow, which then simply
    // restarts the digging.
    const bool listed = std::any_of(diggingAnimals->begin(), diggingAnimals->end(),
                                    [this](const engine::Handle<Unit>& h) { return h.Get() == this; });
    if (!listed) diggingAnimals->emplace_back(this);
    SetTargetable(false);
    SetCurrentState(AnimalStates::UsingSpecial);
    StartDigging();
    PlayPerkAudio();
}

void Unit_EgyptianAssassin::StartDigging() {
    // Detaches the unit's position from the agent for the length of the burrow; FinishEmerging
    // attaches it again.
    if (engine::NavAgent* a = Agent()) a->updatePosition = false;
    currentSpecialState = FoxSpecialState::Digging;
    timer = 0.0f;
    RestartEffect(enterFX);
    if (engine::Animator* animator = AnimalAnimator()) animator->SetBool(ChargingHash, true);
}

void Unit_EgyptianAssassin::UpdateSpecial() {
    switch (currentSpecialState) {
        case FoxSpecialState::Digging: UpdateDigging(); break;
        case FoxSpecialState::Waiting: UpdateWaiting(); break;
        case FoxSpecialState::Emerging: UpdateEmerging(); break;
    }
}

void Unit_EgyptianAssassin::UpdateDigging() {
    timer += StepSeconds();
    // A burrowTime of zero counts as fully sunk at once, which also avoids dividing by zero.
    // Otherwise the body sinks evenly: with a burrowTime of 0.6 and a digDepth of -2, 0.3 seconds
    // give a share of 0.5 and a height of -1.
    const float share = burrowTime > 0.0f ? std::clamp(timer / burrowTime, 0.0f, 1.0f) : 1.0f;
    SetBodyHeight(digDepth * share);
    if (timer >= burrowTime) StartWaiting();
}

void Unit_EgyptianAssassin::StartWaiting() {
    timer = 0.0f;
    if (const engine::GameObject* body = Body()) {
        // The sunken height is put back into targetPos.y at the end, since the sampled ground
        // supplies x and z alone. Without a body targetPos keeps its old value, and StartEmerging
        // does not move the unit either.
        const float height = body->GetTransform().Position().y;
        targetPos = ChooseEmergingPoint();
        const engine::Vector3 own = Position();
        // Looks for navigable ground near the chosen point and after a miss steps one search
        // radius back toward the unit. A point 3.5 away is tried at 3.5, 2.5, 1.5 and 0.5, then at
        // the unit's own position. Five misses starting from 10 away leave the point that is 5
        // away.
        for (int attempt = 0; attempt < NavMeshTries; ++attempt) {
            engine::NavMeshHit hit;
            if (engine::NavMesh::SamplePosition(targetPos, hit, NavMeshSearchRadius)) {
                targetPos.x = hit.position.x;
                targetPos.z = hit.position.z;
                break;
            }
            const engine::Vector3 toOwn = own - targetPos;
            const float distance = toOwn.Magnitude();
            targetPos = distance <= NavMeshSearchRadius ? own : targetPos + toOwn / distance * NavMeshSearchRadius;
        }
        targetPos.y = height;
    }
    currentSpecialState = FoxSpecialState::Waiting;
}

void Unit_EgyptianAssassin::UpdateWaiting() {
    timer += StepSeconds();
    if (timer >= waitTime) StartEmerging();
}

void Unit_EgyptianAssassin::StartEmerging() {
    if (engine::Animator* animator = AnimalAnimator()) animator->SetBool(ChargingHash, false);
    timer = 0.0f;
    if (engine::GameObject* body = Body()) {
        // The unit moves first and the body is then set back onto it, so that LookAt turns the
        // body from the new spot and not from the old one.
        ChangePosition({targetPos.x, Position().y, targetPos.z});
        body->GetTransform().localPosition = engine::Vector3::Zero();
        if (const Unit* target = TargetAnimal()) body->GetTransform().LookAt(target->Position());
    }
    RestartEffect(exitFX);
    currentSpecialState = FoxSpecialState::Emerging;
    PlayPerkSecondaryAudio();
}

void Unit_EgyptianAssassin::UpdateEmerging() {
    timer += StepSeconds();
    // With the default curve and an emergeTime of 0.5, 0.25 seconds give a share of 0.5 and a
    // height of -1. The share is not clamped, so the last step can ask the curve for slightly more
    // than 1.
    SetBodyHeight(emergeCurve.Evaluate(emergeTime > 0.0f ? timer / emergeTime : 1.0f));
    if (timer >= emergeTime) FinishEmerging(false);
}

// Ends the burrow from whichever sub-state it is in, because Deactivate may call it while the unit
// is still digging. That is why it clears the animator flag again, although StartEmerging has done
// so in a burrow that ran its full course.
void Unit_EgyptianAssassin::FinishEmerging(bool isDeactivating) {
    engine::NavAgent* a = Agent();
    if (a != nullptr) a->updatePosition = true;
    if (engine::GameObject* body = Body()) {
        // Read before the unit moves, as moving the unit may carry the body along. The body's x
        // and z become the unit's own, at height 0.
        const engine::Vector3 at = body->GetTransform().Position();
        ChangePosition({at.x, 0.0f, at.z});
        body->GetTransform().localPosition = engine::Vector3::Zero();
        body->GetTransform().localRotation = engine::Quaternion::Identity();
    }
    if (const Unit* target = TargetAnimal()) GetTransform().LookAt(target->Position());
    if (engine::Animator* animator = AnimalAnimator()) animator->SetBool(ChargingHash, false);
    RemoveFromDiggingAnimals();
    SetEffectActive(enterFX, false);
    SetTargetable(true);
    const BattleManager* battle = Environment().BattleManager();
    // GetTarget ends the battle when it finds no one, so a unit that is being deactivated, or
    // whose battle is not in progress, must not call it.
    if (battle != nullptr && battle->BattleInProgress() && !isDeactivating) GetTarget();
    SetCurrentState(AnimalStates::Moving);
}

// ---------------------------------------------------------------- the emerging point

engine::Vector3 Unit_EgyptianAssassin::ChooseEmergingPoint() {
    const engine::Vector3 own = Position();
    const engine::Vector3 whereItBurrowed{own.x, 0.0f, own.z};
    BattleManager* battle = Environment().BattleManager();
    if (battle == nullptr) return whereItBurrowed;
    engine::Vector3 point = battle->GetPointBehindEnemyArmy(isPlayer, distanceBehindEnemy);
    const auto [minX, maxX] = battle->GetEnemyArmyXBounds(isPlayer);
    // An empty enemy army has no extent (its bounds are infinite and the point behind it is not a
    // number): with no one to get behind, the unit comes up where it went down.
    if (!IsFinite(point) || !std::isfinite(minX) || !std::isfinite(maxX)) return whereItBurrowed;

    static const std::vector<engine::Handle<Unit>> none;
    const std::vector<engine::Handle<Unit>>& burrowers = diggingAnimals ? *diggingAnimals : none;
    // Remembers which burrowers have clashed before. A first clash shifts the point sideways along
    // x; a second with the same burrower also moves it in z, to a new row. With a reach of 1,
    // bounds from 0 to 1 and a burrower at x 0, a point at x 0 goes to 1.1, wraps to 0, clashes
    // again and ends at x 0, one unit further in z.
    std::vector<bool> marked(burrowers.size(), false);
    int shifts = 0;
    bool clashed = true;
    while (clashed) {
        clashed = false;
        for (std::size_t i = 0; i < burrowers.size(); ++i) {
            const auto* other = dynamic_cast<const Unit_EgyptianAssassin*>(burrowers[i].Get());
            // The cast gives null both for an entry whose unit is gone and for a burrower of
            // another type, so both are skipped.
            if (other == nullptr || other == this) continue;
            const float reach = AnimalRadius + other->AnimalRadius;
            if (HorizontalDistance(point, other->targetPos) >= reach) continue;
            if (marked[i]) point.z += isPlayer ? reach : -reach;
            marked[i] = true;
            point.x += reach + ClashGap;
            if (point.x > maxX) point.x = minX;
            if (++shifts > MaxEmergingPointShifts) {
                Logger::DebugLogError(*this, "Had to exit out of while loop.");
                return point;
            }
            clashed = true;
            // The scan starts over after each shift, because the new spot may clash with a
            // burrower that was already passed.
            break;
        }
    }
    if (shifts == MaxEmergingPointShifts) Logger::DebugLogError(*this, "Had to exit out of while loop.");
    return point;
}

// ---------------------------------------------------------------- targeting

void Unit_EgyptianAssassin::GetTarget() {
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
    // When FinishEmerging calls this the state is still UsingSpecial, so the change to Moving is
    // left to that method.
    if (currentState == AnimalStates::Moving || currentState == AnimalStates::UsingSpecial) return;
    if (engine::Vector3::Distance(Position(), target->Position()) > targetAttackRange) {
        SetCurrentState(AnimalStates::Moving);
    }
}

// ---------------------------------------------------------------- helpers

engine::GameObject* Unit_EgyptianAssassin::Body() const {
    const UnitMeshContainer* body = MeshContainer();
    return body != nullptr ? &body->GetGameObject() : nullptr;
}

// Sets a world height, so digDepth and the values of emergeCurve count from the world's zero and
// not from the unit.
void Unit_EgyptianAssassin::SetBodyHeight(float height) {
    engine::GameObject* body = Body();
    if (body == nullptr) return;
    engine::Transform& t = body->GetTransform();
    const engine::Vector3 at = t.Position();
    t.SetPosition({at.x, height, at.z});
}

void Unit_EgyptianAssassin::RemoveFromDiggingAnimals() {
    if (!diggingAnimals) return;
    std::erase_if(*diggingAnimals, [this](const engine::Handle<Unit>& h) { return h.Get() == this; });
}
