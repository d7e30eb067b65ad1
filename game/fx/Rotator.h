#pragma once
// Props that move by themselves: steady and random spinners, a back-and-forth swivel, a pulsing scale
// and a billboard that keeps facing the battlefield camera.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class GameObject;
class ParticleSystem;
}  // namespace engine

enum class RotationSpace : int { World = 0, Self = 1 };

// Spins by vector x speed degrees per second; with randomOffset it starts at a random whole angle.
class Rotator final : public engine::Component {
public:
    float speed = 0.0f;
    engine::Vector3 vector{0.0f, 1.0f, 0.0f};
    bool randomOffset = false;
    RotationSpace space = RotationSpace::Self;

    void Start() override;
    void Update() override;
};

// Spins about an axis drawn at creation; every randomRotationDelay seconds it jumps to a random
// orientation, draws a new speed and plays its effect.
class RotatorRandom final : public engine::Component {
public:
    float minSpeed = 0.0f;
    float maxSpeed = 0.0f;
    engine::Vector3 minVector{};
    engine::Vector3 maxVector{};
    bool randomOffset = false;
    float randomRotationDelay = 0.0f;
    engine::Vector3 vector{};
    RotationSpace space = RotationSpace::Self;
    float speed = 0.0f;
    engine::Handle<engine::ParticleSystem> pfxTarget;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Routine RandomRotations();
};

// Swivels about its up axis: the local angles it had one frame after being enabled, plus
// sin(currentValue) x swivelAmount degrees of yaw, currentValue running on at speed per second.
class RotateBackAndForth final : public engine::Component {
public:
    float speed = 1.0f;
    float swivelAmount = 10.0f;
    engine::Vector3 origEulerAngles{};
    float currentValue = 0.0f;
    float currentSwivel = 0.0f;
    bool readyToSwivel = false;

    void OnEnable() override;
    void Update() override;

private:
    engine::Routine GetReady();
};

// Scales between its own size and scaleMult in every axis and back, sin(progress) of the way.
class PulseScaler final : public engine::Component {
public:
    float speed = 5.0f;
    float scaleMult = 1.1f;
    engine::Vector3 origScale{1.0f, 1.0f, 1.0f};
    engine::Vector3 scaleDiff{};
    float progress = 0.0f;

    void Start() override;
    void Update() override;
};

// Faces the first child of the battlefield camera's object (the main camera's when none is given),
// keeping the local turn it was made with.
class LookingAtCameraRotator final : public engine::Component {
public:
    engine::Handle<engine::GameObject> cameraObject;

    void Awake() override;
    void Update() override;

private:
    engine::Quaternion _initialRotation{};
};
