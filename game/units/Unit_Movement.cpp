#include "game/units/Unit.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <cstring>

#include <xmmintrin.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/navigation/NavAgent.h"
#include "engine/core/navigation/NavObstacle.h"
#include "engine/core/navigation/Navigation.h"
#include "game/units/UnitEnvironment.h"
#include "game/units/UnitFXController.h"
#include "game/units/UnitStatsModifiers.h"
#include "game/units/WeightHandler.h"

namespace {

bool AgentCanTakePaths(const engine::NavAgent* agent) {
    return agent != nullptr && agent->Enabled() && agent->GetGameObject().ActiveInHierarchy() &&
           agent->IsOnNavMesh() && !agent->isStopped;
}

bool SameCurve(const engine::AnimationCurve& a, const engine::AnimationCurve& b) {
    const auto& ka = a.Keys();
    const auto& kb = b.Keys();
    if (ka.size() != kb.size()) return false;
    for (std::size_t i = 0; i < ka.size(); ++i) {
        if (ka[i].time != kb[i].time || ka[i].value != kb[i].value || ka[i].inTangent != kb[i].inTangent ||
            ka[i].outTangent != kb[i].outTangent) {
            return false;
        }
    }
    return true;
}

// std::sqrt without its error path: the same square root (sqrtss, what the library's also takes), with no
// call for a negative argument, which these never are (a sum of squares, or NaN, which both pass on).
inline float SquareRoot(float x) { return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(x))); }

// Quaternion::AngleAxis about the up axis, whose normal is exact: the same value without normalising it.
engine::Quaternion TurnAboutUp(float degrees) {
    const float half = degrees * engine::mathf::Deg2Rad * 0.5f;
    const float s = std::sin(half);
    return {0.0f * s, s, 0.0f * s, std::cos(half)};
}

// An upper bound of Quaternion::Angle for rotations whose dot product has the given magnitude in
// [0.9995, 1): the arc cosine of 1 - e is sqrt(2e) (1 + e/12 + ...), and the factor over 2 * Rad2Deg
// (114.59) leaves room for that series and for every rounding of the arc cosine and the products.
float SmallAngleDegreesBound(float magnitude) { return SquareRoot(2.0f * (1.0f - magnitude)) * 114.7f; }

// Quaternion::Normalized, inline.
engine::Quaternion NormalizedInline(engine::Quaternion q) {
    const float m = SquareRoot(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    if (m < 1e-10f) return engine::Quaternion::Identity();
    return {q.x / m, q.y / m, q.z / m, q.w / m};
}

// Quaternion::Lerp(a, b, t), inline, where the turn takes it: there Dot(a, b) is above 0.9995, so the sign
// that Lerp gives b is +1 (and 1 * b is b), and t is already in [0, 1], where Clamp01 leaves it as it is.
engine::Quaternion LerpNear(engine::Quaternion a, engine::Quaternion b, float t) {
    return NormalizedInline({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                             a.w + (b.w - a.w) * t});
}

// Quaternion::Slerp(current, target, t) with t from Quaternion::Angle and maxDegrees, as the turn takes
// them one after the other, but with their shared dot product and arc cosine taken once. The results are
// the same to the bit: both reduce the dot product to the same |dot| before the arc cosine. A turn that
// is surely smaller than maxDegrees has t = 1 without the arc cosine.
engine::Quaternion TurnToward(engine::Quaternion a, engine::Quaternion b, float dot, float maxDegrees) {
    const float magnitude = std::min(std::fabs(dot), 1.0f);
    const bool straight = magnitude > 1.0f - 1e-6f;
    float d = dot;
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    if (d > 0.9995f && (straight || maxDegrees > SmallAngleDegreesBound(magnitude))) {
        return LerpNear(a, b, 1.0f);
    }
    const float theta = straight ? 0.0f : std::acos(magnitude);
    const float remaining = straight ? 0.0f : theta * 2.0f * engine::mathf::Rad2Deg;
    float t = remaining > 0.0f ? std::min(1.0f, maxDegrees / remaining) : 1.0f;
    t = engine::mathf::Clamp01(t);
    if (d > 0.9995f) return LerpNear(a, b, t);
    // Here d = |dot| <= 0.9995, so the clamp of the slerp leaves it and theta is its arc cosine.
    const float s = std::sin(theta);
    const float wa = std::sin((1.0f - t) * theta) / s;
    const float wb = std::sin(t * theta) / s;
    return NormalizedInline({a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb});
}

// rotation * Vector3::Forward(). For a turn about the up axis alone (x and z zero, y and w finite) the
// terms of the general product that the zeros remove are exact zeros, so the same floats come out, up to
// the sign of a zero in x, which the facing cannot see.
engine::Vector3 ForwardOf(engine::Quaternion rotation) {
    if (rotation.x == 0.0f && rotation.z == 0.0f && std::fabs(rotation.y) <= 2.0f && std::fabs(rotation.w) <= 2.0f) {
        const float twiceY = rotation.y * 2.0f;
        return {twiceY * rotation.w, 0.0f, 1.0f - rotation.y * twiceY};
    }
    return rotation * engine::Vector3::Forward();
}

// For the checks of debug builds: the same bits, NaN included.
[[maybe_unused]] bool SameBits(engine::Quaternion a, engine::Quaternion b) {
    return std::memcmp(&a, &b, sizeof(engine::Quaternion)) == 0;
}

// The same facing as the general product: equal components (a zero of either sign counts as equal).
[[maybe_unused]] bool SameForward(engine::Vector3 forward, engine::Quaternion rotation) {
    const engine::Vector3 general = rotation * engine::Vector3::Forward();
    const auto same = [](float a, float b) { return a == b || (std::isnan(a) && std::isnan(b)); };
    return same(forward.x, general.x) && same(forward.z, general.z);
}

// The turn as the quaternion helpers take it.
[[maybe_unused]] bool SameTurn(engine::Quaternion turned, engine::Quaternion current, engine::Quaternion target,
                               float maxDegrees) {
    const float remaining = engine::Quaternion::Angle(current, target);
    const float t = remaining > 0.0f ? std::min(1.0f, maxDegrees / remaining) : 1.0f;
    return SameBits(turned, engine::Quaternion::Slerp(current, target, t));
}

}  // namespace

// ---------------------------------------------------------------- paths

void Unit::CheckForMovementModifiers() {
    engine::NavAgent* a = agent.Get();
    if (a == nullptr) return;
    UnitStatsModifiers* modifiers = statModifier.Get();
    a->speed = modifiers != nullptr ? modifiers->ApplyModifiers(ModifiableAnimalStats::MoveSpeed, moveSpeed) : moveSpeed;
}

void Unit::Move() {
    CheckForMovementModifiers();
    engine::NavAgent* a = agent.Get();
    if (a == nullptr || !a->Enabled() || a->isStopped || a->PathPending()) return;
    if (a->HasPath() && a->PathStatus() != engine::NavPathStatus::Invalid && a->RemainingDistance() >= AnimalRadius) {
        return;
    }
    TryResetPath();
    const engine::Vector3 toTarget = targetPosition - Position();
    const float d = toTarget.Magnitude();
    const engine::Vector3 direction = d > 0.00001f ? toTarget / d : engine::Vector3::Zero();
    engine::NavMeshHit hit;
    if (engine::NavMesh::SamplePosition(Position() + direction * (pathLeadFraction * d), hit, pathSampleDistance)) {
        TrySetDestination(hit.position);
    }
}

void Unit::TryResetPath() {
    engine::NavAgent* a = agent.Get();
    if (AgentCanTakePaths(a)) a->ResetPath();
}

void Unit::TrySetDestination(engine::Vector3 position) {
    engine::NavAgent* a = agent.Get();
    if (AgentCanTakePaths(a)) (void)a->SetDestination(position);
}

void Unit::PauseNavMeshAgent(bool paused) {
    if (IsBoss()) {
        if (pauseNavMeshRoutine) StopRoutine(pauseNavMeshRoutine);
        pauseNavMeshRoutine = {};
        if (active && IsActiveAndEnabled()) pauseNavMeshRoutine = StartRoutine(PauseBoss(this, paused));
        return;
    }
    engine::NavAgent* a = agent.Get();
    if (a == nullptr || !a->Enabled() || !a->IsOnNavMesh()) return;
    a->isStopped = paused;
    a->avoidancePriority = paused ? 1000 : 50;
}

// A boss swaps between its agent and its carving obstacle, with a short gap so the two never overlap.
engine::Routine Unit::PauseBoss(Unit* self, bool paused) {
    if (!self->active || self->Dead) {
        self->pauseNavMeshRoutine = {};
        co_return;
    }
    engine::NavAgent* a = self->agent.Get();
    engine::NavObstacle* obstacle = self->navMeshObstacle.Get();
    if (paused) {
        if (a != nullptr) a->SetEnabled(false);
        co_await engine::WaitForSeconds(0.1f);
        if (engine::NavObstacle* o = self->navMeshObstacle.Get()) o->SetEnabled(true);
    } else {
        if (obstacle != nullptr) obstacle->SetEnabled(false);
        co_await engine::WaitForSeconds(0.1f);
        if (engine::NavAgent* later = self->agent.Get()) later->SetEnabled(true);
    }
    self->pauseNavMeshRoutine = {};
}

void Unit::ChangePosition(engine::Vector3 position) {
    if (engine::NavAgent* a = agent.Get(); a != nullptr && a->Enabled()) {
        (void)a->Warp(position);
    } else {
        GetTransform().SetPosition(position);
    }
}

engine::Vector3 Unit::GetRandomPositionOnNavMesh() const {
    // A uniform point inside the unit sphere, by rejection.
    engine::Vector3 offset;
    do {
        offset = {engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                  engine::Random::Range(-1.0f, 1.0f)};
    } while (offset.SqrMagnitude() > 1.0f);
    engine::NavMeshHit hit;
    (void)engine::NavMesh::SamplePosition(Position() + offset * 6.0f, hit, 6.0f);
    return hit.position;
}

// ---------------------------------------------------------------- knockback

void Unit::KnockBack(engine::Vector3 direction, float distance, float speed) {
    KnockBack(direction, distance, speed, defaultKnockbackYCurve);
}

void Unit::KnockBack(engine::Vector3 direction, float distance, float speed, const engine::AnimationCurve& heightCurve) {
    if (currentState == AnimalStates::UsingSpecial || IsBoss()) return;
    if (knockbackImmunity < knockbackImmunityLength) return;
    if (IsGettingKnockedBack() && !knockbackUsesDefaultCurve) return;
    knockbackDistance = 0.0f;
    knockbackElapsed = 0.0f;
    knockbackYCurve = heightCurve;
    knockbackUsesDefaultCurve = SameCurve(heightCurve, defaultKnockbackYCurve);
    knockbackOrigYPos = Position().y;
    currentKnockbackTargetDistance = distance;
    knockbackSpeed = currentKnockbackSpeed = speed;
    currentKnockbackTargetDirection = direction;
    // The knockback takes the table's time, or longer when its own distance and speed say so.
    const float tableTime = Environment().Weights().GetKnockbackTime(WeightClass);
    knockbackTimeLimit = speed > 0.0f ? std::max(tableTime, distance / speed) : tableTime;
    // A second knockback while one runs starts over from here.
    if (IsGettingKnockedBack()) return;
    SetCurrentState(AnimalStates::GettingKnockedBack);
}

void Unit::KnockBackByWeight(engine::Vector3 direction, UnitWeights attackerWeight) {
    const WeightHandler& weights = Environment().Weights();
    const float distance = weights.GetKnockbackDistance(attackerWeight, WeightClass);
    const float time = weights.GetKnockbackTime(WeightClass);
    KnockBack(direction, distance, time > 0.0f ? distance / time : 0.0f);
}

bool Unit::KnockbackFinished() const {
    // A knockback with no distance, no time or a curve worth nothing would never reach its distance:
    // it ends when the distance is not positive, when it is travelled, or when its time is up.
    return currentKnockbackTargetDistance <= 0.0f || knockbackDistance > currentKnockbackTargetDistance ||
           knockbackElapsed >= knockbackTimeLimit;
}

void Unit::UpdateKnockBack() {
    if (KnockbackFinished()) {
        SetCurrentState(AnimalStates::Moving);
        return;
    }
    const float step = StepSeconds();
    const float progress = knockbackDistance / currentKnockbackTargetDistance;
    const float curve = Environment().Weights().EvaluateCurve(progress, WeightClass);
    currentKnockbackSpeed = std::max(knockbackSpeed * curve, knockbackSpeed * minimumKnockbackSpeedFraction);
    const engine::Vector3 move = currentKnockbackTargetDirection * (step * currentKnockbackSpeed);
    knockbackDistance += move.Magnitude();
    knockbackElapsed += step;
    if (!knockbackUsesDefaultCurve) {
        const engine::Vector3 p = Position();
        const float height = knockbackOrigYPos + knockbackYCurve.Evaluate(knockbackDistance / currentKnockbackTargetDistance);
        GetTransform().SetPosition({p.x + move.x, height, p.z + move.z});
    } else if (engine::NavAgent* a = agent.Get(); a != nullptr && a->Enabled() && a->IsOnNavMesh()) {
        a->Move(move);
    }
    if (KnockbackFinished()) SetCurrentState(AnimalStates::Moving);
}

// ---------------------------------------------------------------- stun

void Unit::Stun(float seconds) {
    if (IsBoss() || currentState == AnimalStates::UsingSpecial || currentState == AnimalStates::Stunned) return;
    if (stunImmunity < stunImmunityLength) return;
    currentStunLength = seconds;
    stunTimer = 0.0f;
    ToggleFX(AnimalPFX::Stunned, true);
    SetCurrentState(AnimalStates::Stunned);
}

void Unit::StunWithDelay(float seconds, float delay) {
    if (GetGameObject().ActiveInHierarchy()) (void)StartRoutine(StunAfter(this, seconds, delay));
}

engine::Routine Unit::StunAfter(Unit* self, float seconds, float delay) {
    co_await engine::WaitForSeconds(delay);
    self->Stun(seconds);
}

// ---------------------------------------------------------------- turning

void Unit::LookUpdate() {
    const Unit* target = targetAnimal.Get();
    if (target == nullptr) return;
    const engine::Vector3 own = Position();
    const engine::Vector3 at = target->Position();
    const float flatX = at.x - own.x;
    const float flatZ = at.z - own.z;
    // One read of the rotation serves the facing and the turn: nothing in between moves the unit.
    engine::GameObject& object = GetGameObject();
    engine::Transform& transform = object.GetTransform();
    const bool root = object.Parent() == nullptr;
    const engine::Quaternion current = root ? transform.localRotation : transform.Rotation();
    const engine::Vector3 forward = ForwardOf(current);
    assert(SameForward(forward, current));
    const float flatLength = SquareRoot(flatX * flatX + flatZ * flatZ);
    const float forwardLength = SquareRoot(forward.x * forward.x + forward.z * forward.z);
    // The angle between facing and target against attackAngle, by their cosines; a zero-length pair
    // counts as angle 0.
    float cosine = 1.0f;
    if (flatLength > 0.0f && forwardLength > 0.0f) {
        cosine = std::clamp((forward.x * flatX + forward.z * flatZ) / (flatLength * forwardLength), -1.0f, 1.0f);
    }
    if (attackAngle != _cosineAngle) {
        _cosineAngle = attackAngle;
        _attackAngleCosine = std::cos(attackAngle * engine::mathf::Deg2Rad);
    }
    facingTarget = attackAngle >= 180.0f || cosine >= _attackAngleCosine;
    // Already turned (the rotations' dot product above 0.999999 is an angle below about 0.16 degrees).
    // Tested before the agent, which is only read when there is a turn to make: both tests only return.
    if (cosine > 0.999996f || flatLength <= 0.0f) return;
    const engine::NavAgent* a = agent.Get();
    if (a != nullptr && a->updateRotation) return;  // the agent turns the unit

    // The aim follows from the offset's bits alone: an offset that did not change keeps it.
    const auto aimX = std::bit_cast<std::uint32_t>(flatX);
    const auto aimZ = std::bit_cast<std::uint32_t>(flatZ);
    if (!_hasTurnAim || aimX != _turnAimX || aimZ != _turnAimZ) {
        const float degrees = std::atan2(flatX, flatZ) * engine::mathf::Rad2Deg;
        _turnAim = TurnAboutUp(degrees);
        assert(SameBits(_turnAim, engine::Quaternion::AngleAxis(degrees, engine::Vector3::Up())));
        _hasTurnAim = true;
        _turnAimX = aimX;
        _turnAimZ = aimZ;
    }
    targetRotation = _turnAim;
    // The rotation is read again rather than kept across the trigonometry above: the same value, since
    // nothing since the first read moved or turned the unit (the aim's functions are pure).
    const engine::Quaternion from = root ? transform.localRotation : transform.Rotation();
    assert(SameBits(from, current));
    const float dot = engine::Quaternion::Dot(from, targetRotation);
    if (std::fabs(dot) > 0.999999f) return;
    const float maxDegrees = (facingTarget ? inAngleLookSpeed : lookSpeed) * engine::Time::DeltaTime();
    currentRotation = TurnToward(from, targetRotation, dot, maxDegrees);
    assert(SameTurn(currentRotation, from, targetRotation, maxDegrees));
    // A root's SetRotation writes its local rotation; nothing since the read above moved it under a parent.
    if (root) {
        transform.localRotation = currentRotation;
    } else {
        transform.SetRotation(currentRotation);
    }
}
