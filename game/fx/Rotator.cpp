/*
 * Turns, swivels, scales or aims the owning object frame by frame. The two spinners add a small
 * turn through Rotate, scaled by the frame's delta time. The swivel and the pulse instead
 * recompute the pose from a base captured earlier plus a sine, so that base must be in place
 * before Update applies it.
 */
#include "game/fx/Rotator.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/render/Camera.h"
#include "engine/core/render/ParticleSystem.h"

namespace {

void Rotate(engine::Transform& transform, engine::Vector3 eulerDegrees, RotationSpace space) {
    const engine::Quaternion turn = engine::Quaternion::Euler(eulerDegrees);
    // The side of the product picks the axes: the turn on the right acts about the object's own
    // axes, on the left about the world's.
    if (space == RotationSpace::Self) {
        transform.localRotation = (transform.localRotation * turn).Normalized();
    } else {
        transform.SetRotation((turn * transform.Rotation()).Normalized());
    }
}

float WholeDegrees() { return static_cast<float>(engine::Random::Range(0, 360)); }

engine::Vector3 RandomDirection() {
    for (;;) {
        const engine::Vector3 v{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                                engine::Random::Range(-1.0f, 1.0f)};
        // Holds the squared length, so the lower bound of 1e-4 means a length of 0.01. Near zero
        // there is no usable direction, and dropping draws outside the unit ball keeps the
        // directions evenly spread instead of favouring the cube's corners.
        const float length = v.SqrMagnitude();
        if (length > 1e-4f && length <= 1.0f) return v.Normalized();
    }
}

}  // namespace

void Rotator::Start() {
    if (randomOffset) Rotate(GetTransform(), vector * WholeDegrees(), space);
}

void Rotator::Update() { Rotate(GetTransform(), vector * (speed * engine::Time::DeltaTime()), space); }

void RotatorRandom::Awake() {
    vector = {engine::Random::Range(minVector.x, maxVector.x), engine::Random::Range(minVector.y, maxVector.y),
              engine::Random::Range(minVector.z, maxVector.z)};
}

void RotatorRandom::OnEnable() {
    if (randomOffset) Rotate(GetTransform(), RandomDirection() * WholeDegrees(), space);
    if (randomRotationDelay > 0.0f) StartRoutine(RandomRotations());
}

engine::Routine RotatorRandom::RandomRotations() {
    for (;;) {
        speed = engine::Random::Range(minSpeed, maxSpeed);
        Rotate(GetTransform(), RandomDirection() * WholeDegrees(), space);
        if (engine::ParticleSystem* effect = pfxTarget.Get()) effect->Play();
        co_await engine::WaitForSeconds(randomRotationDelay);
    }
}

void RotatorRandom::Update() { Rotate(GetTransform(), vector * (speed * engine::Time::DeltaTime()), space); }

void RotateBackAndForth::OnEnable() {
    readyToSwivel = false;
    StartRoutine(GetReady());
}

engine::Routine RotateBackAndForth::GetReady() {
    co_await engine::NextFrame();
    origEulerAngles = GetTransform().LocalEulerAngles();
    currentValue = engine::Random::Range(0.0f, swivelAmount);
    readyToSwivel = true;
}

void RotateBackAndForth::Update() {
    // GetReady captures the base angles a frame after enabling; until then origEulerAngles is not
    // this run's base.
    if (!readyToSwivel) return;
    currentSwivel = std::sin(currentValue) * swivelAmount;
    GetTransform().SetLocalEulerAngles(origEulerAngles + engine::Vector3(0.0f, currentSwivel, 0.0f));
    currentValue += speed * engine::Time::DeltaTime();
}

void PulseScaler::Start() {
    origScale = GetTransform().localScale;
    // With size 1 and scaleMult 1.1 the difference is 0.1, and since the sine runs from -1 to 1
    // the scale runs from 0.9 to 1.1.
    scaleDiff = engine::Vector3::One() * scaleMult - origScale;
}

void PulseScaler::Update() {
    progress += speed * engine::Time::DeltaTime();
    GetTransform().localScale = origScale + scaleDiff * std::sin(progress);
}

void LookingAtCameraRotator::Awake() { _initialRotation = GetTransform().localRotation; }

void LookingAtCameraRotator::Update() {
    engine::GameObject* rig = cameraObject.Get();
    if (rig == nullptr) {
        engine::Camera* main = engine::Camera::Main();
        rig = main != nullptr ? &main->GetGameObject() : nullptr;
    }
    if (rig == nullptr) return;
    const engine::GameObject& target = rig->ChildCount() > 0 ? rig->Child(0) : *rig;
    GetTransform().LookAt(target.GetTransform().Position());
    // LookAt has just replaced the rotation, so the initial turn is applied once per frame and
    // does not accumulate.
    GetTransform().localRotation = GetTransform().localRotation * _initialRotation;
}
