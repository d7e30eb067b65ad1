/*
 * Drives the battle view through three layers: the rig's root is moved by panning, tracking and
 * the end-of-round move, the container takes the posed views, and the camera holds the field of
 * view. LateUpdate advances a running transition or counts down to automatic tracking, then tracks
 * the armies if tracking is on. The transitions share one clock, and the container moves also
 * share one pair of start and end poses, so starting one replaces what another was using. Cutscene
 * moves run apart from this as a coroutine that takes the camera out of its parent and places it
 * in another container. Facts about the battle, level and tutorial come through a replaceable
 * environment object.
 */
#include "game/battle/BattlefieldCamera.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/Random.h"
#include "engine/core/Screen.h"
#include "engine/core/Smoothing.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/content/Resources.h"
#include "engine/core/render/Camera.h"
#include "game/battle/BattleManager.h"
#include "game/core/Logger.h"
#include "game/core/SettingsFile.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/LevelManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/units/UnitEnvironment.h"

namespace {

constexpr std::string_view Tag = "BattlefieldCamera";
constexpr float OpeningCutsceneFov = 45.0f;
constexpr float FromOpeningCutsceneSeconds = 1.0f;

// Unlike std::clamp, defined for a range given the wrong way round (it then gives lo).
float Hold(float value, float lo, float hi) { return std::max(lo, std::min(value, hi)); }

// How far a transition has run; one of no length is done at once.
float Progress(float lifespan, float length) { return length > 0.0f ? lifespan / length : 1.0f; }

// Reports only; the setting survives because the readers return before they assign.
void SettingError(std::string_view name, std::string_view wanted) {
    Logger::DebugLogError(Tag, fmt::format("{}: \"{}\" must be {}; the built-in value stays.",
                                           BattlefieldCamera::SettingsPath, name, wanted));
}

// A missing key keeps the field silently, while a present but unusable one is reported. The
// minimum itself is accepted: with a minimum of 0, a value of 0 passes and -0.5 is refused.
void ReadNumber(const engine::Json& json, const char* name, float minimum, float& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < minimum) {
        return SettingError(name, fmt::format("a number of at least {}", minimum));
    }
    field = it->get<float>();
}

// The form without a lower bound serves offsets, pan limits and signed speeds, where a negative
// value is meaningful.
void ReadNumber(const engine::Json& json, const char* name, float& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    if (!it->is_number() || !std::isfinite(it->get<double>())) return SettingError(name, "a number");
    field = it->get<float>();
}

void ReadInt(const engine::Json& json, const char* name, int& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    const std::optional<int> number = engine::JsonInt(*it);
    if (!number) return SettingError(name, "a whole number");
    field = *number;
}

void ReadVector(const engine::Json& json, const char* name, engine::Vector3& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    // The size is tested before the elements, and one bad element refuses the whole vector, so a
    // field never mixes file values with built-in ones.
    const bool valid = it->is_array() && it->size() == 3 && std::all_of(it->begin(), it->end(), [](const auto& n) {
                           return n.is_number() && std::isfinite(n.template get<double>());
                       });
    if (!valid) return SettingError(name, "a list of three numbers");
    field = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>()};
}

void ReadCurve(const engine::Json& json, const char* name, engine::AnimationCurve& field) {
    auto it = json.find(name);
    if (it == json.end()) return;
    std::optional<engine::AnimationCurve> curve =
        engine::AnimationCurveFromJson(*it, fmt::format("{} \"{}\"", BattlefieldCamera::SettingsPath, name));
    // A curve without keys is passed over, so the transitions keep one they can evaluate.
    if (curve && curve->Length() > 0) field = std::move(*curve);
}

// A range read the wrong way round would hold every value at one end; the pair goes back to what it was.
void KeepOrdered(const char* lowName, float& low, float oldLow, const char* highName, float& high, float oldHigh) {
    // Both ends go back together because either may be the wrong one. If the pair was 20 and 40
    // and the file sets just the low end to 50, 50 > 40 restores 20 and 40. Equal ends are
    // accepted and pin the value.
    if (low <= high) return;
    Logger::DebugLogError(Tag, fmt::format("{}: \"{}\" is above \"{}\"; both keep their built-in values.",
                                           BattlefieldCamera::SettingsPath, lowName, highName));
    low = oldLow;
    high = oldHigh;
}

// Answers the camera's questions from the game's managers. They are looked up at each call and may
// be absent; the answers are then neutral: no battle, a zero point, level 0, and no action for the
// two commands.
class SceneCameraEnvironment final : public IBattlefieldCameraEnvironment {
public:
    explicit SceneCameraEnvironment(std::shared_ptr<UnitEnvironment> environment)
        : _environment(std::move(environment)) {}

    [[nodiscard]] bool BattleInProgress() const override {
        const BattleManager* battle = Units().BattleManager();
        return battle != nullptr && battle->BattleInProgress();
    }
    [[nodiscard]] engine::Vector3 GetCenterPointAndBoundsOfBothArmies(
        engine::Vector2& bounds, const engine::Transform& container) const override {
        // Cleared first so that the caller gets a defined spread even without a battle manager.
        bounds = engine::Vector2{0.0f, 0.0f};
        const BattleManager* battle = Units().BattleManager();
        return battle != nullptr ? battle->GetCenterPointAndBoundsOfBothArmies(bounds, container)
                                 : engine::Vector3::Zero();
    }
    [[nodiscard]] engine::Vector3 GetMidPointOfEnemyArmy(bool isPlayer) const override {
        const BattleManager* battle = Units().BattleManager();
        return battle != nullptr ? battle->GetMidPointOfEnemyArmy(isPlayer) : engine::Vector3::Zero();
    }
    [[nodiscard]] int CurrentCampaignLevelIndex() const override {
        const LevelManager* levels = Units().LevelManager();
        // Level 0 without a level manager counts as early game, so zooming stays locked whenever
        // the lock level is above 0.
        return levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
    }
    [[nodiscard]] bool InFTUECutsceneBattle() const override { return Units().InFTUECutsceneBattle(); }
    void UpdateFlyoutPositions() override {
        if (FlyoutManager* flyouts = Units().FlyoutManager()) flyouts->UpdateFlyoutPositions();
    }
    void EndFTUECutscene() override {
        if (FTUEManager* ftue = Units().FTUEManager()) ftue->EndFTUECutscene();
    }

private:
    [[nodiscard]] const UnitEnvironment& Units() const {
        // Without an environment of its own the object asks the registry at the time of the call,
        // so it follows whatever is registered then.
        return _environment != nullptr ? *_environment : *UnitEnvironment::Registry();
    }

    std::shared_ptr<UnitEnvironment> _environment;
};

}  // namespace

std::shared_ptr<IBattlefieldCameraEnvironment> MakeSceneCameraEnvironment(std::shared_ptr<UnitEnvironment> environment) {
    return std::make_shared<SceneCameraEnvironment>(std::move(environment));
}

// ---------------------------------------------------------------- lifecycle

void BattlefieldCamera::Awake() {
    // One camera is registered at a time. The later one returns before it loads settings or poses
    // anything, and LateUpdate ignores it because it is not the registered instance.
    if (BattlefieldCamera* live = _instance.Get(); live != nullptr && live != this) {
        Logger::DebugLogWarning(*this, "A battlefield camera is already registered; this one removes itself.");
        engine::World::Destroy(&GetGameObject());
        return;
    }
    _instance = this;
    // Settings come before the poses below, which would otherwise use the built-in side view
    // instead of the one in the file.
    LoadSettings();
    _cam = GetGameObject().GetComponentInChildren<engine::Camera>(true);
    engine::Camera* cam = _cam.Get();
    // A container that was not assigned is taken from the camera's parent, but not when that
    // parent is the rig itself: container poses would then overwrite the root position that
    // panning and tracking move.
    if (fightCameraContainer.Get() == nullptr && cam != nullptr && cam->GetGameObject().Parent() != nullptr &&
        cam->GetGameObject().Parent() != &GetGameObject()) {
        fightCameraContainer = cam->GetGameObject().Parent();
    }
    if (cam != nullptr) _zoomLevel = cam->fieldOfView;
    SetContainerPose(sideViewPosition, sideViewRotation);
    // A finishing transition puts the container in its end pose: before the first container transition that
    // is the pose it already has, not the origin.
    StartContainerTransition(sideViewPosition, sideViewRotation, sideViewPosition, sideViewRotation, 0.0f);
}

void BattlefieldCamera::OnDestroy() {
    // The test keeps a duplicate that removes itself from unregistering the live camera.
    if (_instance.Get() == this) _instance.Reset();
}

void BattlefieldCamera::LoadSettings() {
    std::optional<engine::Json> json = LoadSettingsObject(*this, SettingsPath);
    if (!json) return;
    const engine::Json& j = *json;
    // The old ends of the four ranges are saved before reading, since KeepOrdered needs them after
    // the fields may have been overwritten.
    const float oldZoomIn = maxZoomIn, oldZoomOut = maxZoomOut, oldMinAuto = minAutoFov, oldMaxAuto = maxAutoFov;
    const float oldXMin = xMin, oldXMax = xMax, oldZMin = zMin, oldZMax = zMax;
    ReadNumber(j, "zoomSensitivity", zoomSensitivity);
    ReadNumber(j, "zoomSmoothTime", 0.0f, zoomSmoothTime);
    ReadNumber(j, "maxZoomIn", 0.0f, maxZoomIn);
    ReadNumber(j, "maxZoomOut", 0.0f, maxZoomOut);
    ReadNumber(j, "panSpeed", panSpeed);
    ReadInt(j, "earlyGameFovLockLevel", earlyGameFovLockLevel);
    ReadNumber(j, "xMin", xMin);
    ReadNumber(j, "xMax", xMax);
    ReadNumber(j, "zMin", zMin);
    ReadNumber(j, "zMax", zMax);
    ReadVector(j, "startPosition", startPosition);
    ReadVector(j, "topViewPosition", topViewPosition);
    ReadVector(j, "topViewRotation", topViewRotation);
    ReadVector(j, "sideViewPosition", sideViewPosition);
    ReadVector(j, "sideViewRotation", sideViewRotation);
    ReadVector(j, "startingBattlePosition", startingBattlePosition);
    ReadVector(j, "startingBattleRotation", startingBattleRotation);
    ReadCurve(j, "transitionCurve", transitionCurve);
    ReadCurve(j, "transitionToBattleCurve", transitionToBattleCurve);
    ReadNumber(j, "automaticTransitionLength", 0.0f, automaticTransitionLength);
    ReadNumber(j, "transitionToBattleLength", 0.0f, transitionToBattleLength);
    ReadNumber(j, "moveLerpSpeed", 0.0f, moveLerpSpeed);
    ReadNumber(j, "zoomSpeed", 0.0f, zoomSpeed);
    ReadNumber(j, "padding", padding);
    ReadNumber(j, "zoomOutStepSize", 0.0f, zoomOutStepSize);
    ReadNumber(j, "zoomInStepSize", 0.0f, zoomInStepSize);
    ReadNumber(j, "moveStepSize", 0.0f, moveStepSize);
    ReadNumber(j, "secondsToResume", 0.0f, secondsToResume);
    ReadNumber(j, "maxAutoFov", 0.0f, maxAutoFov);
    ReadNumber(j, "minAutoFov", 0.0f, minAutoFov);
    ReadNumber(j, "eorXOffset", eorXOffset);
    ReadNumber(j, "eorZOffset", eorZOffset);
    // The ranges are checked after all values are read, because the file may give one end, both or
    // neither. Hold and the pan limits depend on low ends not exceeding high ends.
    KeepOrdered("maxZoomIn", maxZoomIn, oldZoomIn, "maxZoomOut", maxZoomOut, oldZoomOut);
    KeepOrdered("minAutoFov", minAutoFov, oldMinAuto, "maxAutoFov", maxAutoFov, oldMaxAuto);
    KeepOrdered("xMin", xMin, oldXMin, "xMax", xMax, oldXMax);
    KeepOrdered("zMin", zMin, oldZMin, "zMax", zMax, oldZMax);
}

IBattlefieldCameraEnvironment& BattlefieldCamera::Env() {
    // Made on first use, so an environment assigned before then is kept.
    if (environment == nullptr) environment = MakeSceneCameraEnvironment();
    return *environment;
}

// Null when no container was found or it has been destroyed; callers have to test the result.
engine::Transform* BattlefieldCamera::Container() const {
    engine::GameObject* container = fightCameraContainer.Get();
    return container != nullptr ? &container->GetTransform() : nullptr;
}

// ---------------------------------------------------------------- per frame

void BattlefieldCamera::LateUpdate() {
    if (_instance.Get() != this) return;
    const float deltaTime = engine::Time::DeltaTime();
    if (AnyTransition()) {
        AdvanceTransition(deltaTime);
    } else if (!_autoTrackingEnabled && Env().BattleInProgress()) {
        // The countdown runs only during a battle and between transitions. Pan sets it to
        // secondsToResume, so tracking returns once that much time has passed without another
        // drag.
        _autoTrackingResumeTimer -= deltaTime;
        if (_autoTrackingResumeTimer < 0.0f) _autoTrackingEnabled = true;
    }
    if (_autoTrackingEnabled) Track(deltaTime);
}

void BattlefieldCamera::AdvanceTransition(float deltaTime) {
    // The move to battle is left out on purpose of this list: it moves the container while
    // tracking may move the root, so the two can run together. The end-of-round move does drive
    // the root, and tracking would pull against it.
    if (_transitioningPreround || _transitioningToEor || _transitioningToFocus) _autoTrackingEnabled = false;
    _transitionLifespan += deltaTime;
    // This is the length tested at the end; the end-of-round branch replaces it with its own.
    float length = _transitionLength;
    // One transition advances per frame, in this order.
    if (_transitioningPreround) {
        ChangeToPosition(transitionCurve.Evaluate(Progress(_transitionLifespan, _transitionLength)), 0.0f);
    } else if (_transitioningToBattle) {
        ChangeToPosition(transitionToBattleCurve.Evaluate(Progress(_transitionLifespan, _transitionLength)), 0.0f);
    } else if (_transitioningToEor) {
        length = _eorLerpLength;
        const float t = engine::mathf::Clamp01(Progress(_transitionLifespan, _eorLerpLength));
        // The end-of-round move is linear and shifts the root, leaving the container's pose alone,
        // unlike the curved moves of the other branches.
        GetTransform().SetPosition(engine::Vector3::Lerp(_eorStartPos, _eorEndPos, t));
    } else {
        const float v = transitionCurve.Evaluate(Progress(_transitionLifespan, _transitionLength));
        // The shake grows with the curve: at a value of 0.5 and a shake of 0.2, each shaken axis
        // is offset by up to 0.1.
        ChangeToPosition(v, v * _currentShake);
    }
    // Tested after the pose is set, so the last frame may overshoot the length; finishing then
    // puts the container exactly in its end pose.
    if (_transitionLifespan >= length) FinishTransitions();
}

void BattlefieldCamera::FinishTransitions() {
    // This also runs after an end-of-round move, where it repeats the end pose of the last
    // container transition. All flags are cleared together, so a transition that was waiting
    // behind another in the order above ends with it.
    SetContainerPose(_currentEndPos, _currentEndRot);
    _transitioningPreround = false;
    _transitioningToBattle = false;
    _transitioningToEor = false;
    _transitioningToFocus = false;
}

void BattlefieldCamera::Track(float deltaTime) {
    _autoTrackingUpdateTimer -= deltaTime;
    // The timer is reduced before the test, so a fresh framing is computed once it drops below
    // zero and the old target serves the frames in between.
    if (_autoTrackingUpdateTimer < 0.0f) {
        // The framing visits every live unit, so it is taken five times a second and approached every frame.
        UpdateFraming();
        _autoTrackingUpdateTimer = autoTrackingUpdateTime;
    }
    if (engine::Camera* cam = _cam.Get()) {
        // Each frame closes a share of the remaining gap: with a zoomSpeed of 2 and a frame of
        // 0.02 s that is 4 percent. The stored _zoomLevel is not changed here.
        cam->fieldOfView = engine::mathf::Lerp(cam->fieldOfView, _targetFov, zoomSpeed * deltaTime);
    }
    engine::Transform& root = GetTransform();
    root.SetPosition(engine::Vector3::Lerp(root.Position(), _targetPosition, moveLerpSpeed * deltaTime));
}

void BattlefieldCamera::UpdateFraming() {
    engine::Vector2 bounds{0.0f, 0.0f};
    const engine::Transform* container = Container();
    // The spread is measured from the container's transform, which carries the view's pose; the
    // root stands in when there is no container.
    const engine::Vector3 centre =
        Env().GetCenterPointAndBoundsOfBothArmies(bounds, container != nullptr ? *container : GetTransform());
    const engine::Vector3 candidate{centre.x + eorXOffset, centre.y, centre.z + eorZOffset};
    const int width = engine::Screen::Width();
    // The yaw spread is widened by the screen's shape so that it compares with the vertical field of view.
    const float yawSpan = width > 0 ? 2.0f * bounds.y * static_cast<float>(engine::Screen::Height()) /
                                          static_cast<float>(width)
                                    : 0.0f;
    const float fov = padding + std::max(yawSpan, 2.0f * bounds.x);
    const bool moved = engine::Vector3::Distance(candidate, _targetPosition) > moveStepSize;
    // Zooming in and out have separate thresholds, which keep small changes from making the view
    // restless. With a target of 40, an in step of 5 and an out step of 2, a framing of 36 is
    // ignored (4 is not above 5) and one of 43 is taken (3 is above 2).
    const bool reframed = fov < _targetFov ? _targetFov - fov > zoomInStepSize : fov - _targetFov > zoomOutStepSize;
    if (!moved && !reframed) return;
    // Either trigger updates both targets, so position and field of view come from the same look
    // at the armies.
    _targetPosition = candidate;
    _targetFov = Hold(fov, minAutoFov, maxAutoFov);
}

// ---------------------------------------------------------------- container poses

void BattlefieldCamera::SetContainerPose(engine::Vector3 position, engine::Vector3 eulerDegrees) {
    // The pose is remembered even without a container, which gives LerpToBattlefieldPosition
    // something to start from.
    _currentPosition = position;
    _currentRotation = eulerDegrees;
    if (engine::Transform* container = Container()) {
        container->localPosition = position;
        container->SetLocalEulerAngles(eulerDegrees);
    }
}

void BattlefieldCamera::ChangeToPosition(float lerpAmount, float shake) {
    // Pre-round and focus moves leave the drag position as it is; the move to battle overwrites it
    // with its curve value.
    if (!_transitioningPreround && !_transitioningToFocus) _startPositionLerpBetween = lerpAmount;
    // A curve that overshoots cannot carry the container past its end: a value of 1.1 is held at
    // 1.
    const float t = engine::mathf::Clamp01(lerpAmount);
    SetContainerPose(engine::Vector3::Lerp(_currentStartPos, _currentEndPos, t),
                     engine::Vector3::Lerp(_currentStartRot, _currentEndRot, t));
    engine::Transform* container = Container();
    // No draw without a shake, so still transitions leave the shared random stream alone.
    if (container == nullptr || lerpAmount >= 1.0f || shake <= 0.0f) return;
    // The shake is added after the pose has been written, and the next frame writes the pose anew,
    // so offsets do not build up. The remembered _currentPosition stays without shake.
    container->localPosition.x += engine::Random::Range(0.0f, shake);
    container->localPosition.y += engine::Random::Range(0.0f, shake);
}

void BattlefieldCamera::StartContainerTransition(engine::Vector3 startPos, engine::Vector3 startRot,
                                                 engine::Vector3 endPos, engine::Vector3 endRot, float length) {
    // Sets poses, length and clock but raises no flag; callers raise theirs, and Awake relies on
    // nothing starting to move. A caller that wants to begin part of the way in must set the
    // lifespan after this call.
    _currentStartPos = startPos;
    _currentStartRot = startRot;
    _currentEndPos = endPos;
    _currentEndRot = endRot;
    _transitionLength = length;
    _transitionLifespan = 0.0f;
}

// ---------------------------------------------------------------- set-up

void BattlefieldCamera::SetToStartPos() {
    // A drag position of 0 stands for the side view and 1 for the top view, so it is reset along
    // with the pose; otherwise the next drag would jump.
    _startPositionLerpBetween = 0.0f;
    GetTransform().SetPosition(startPosition);
    SetContainerPose(sideViewPosition, sideViewRotation);
}

void BattlefieldCamera::ChangePreroundPosition(float deltaLerp) {
    if (_lockPosition) return;
    // The unshaped drag position is stored and the curve is applied only to the pose, so the curve
    // is not applied twice over successive drags.
    _startPositionLerpBetween = Hold(_startPositionLerpBetween + deltaLerp, 0.0f, 1.0f);
    const float c = engine::mathf::Clamp01(transitionCurve.Evaluate(_startPositionLerpBetween));
    SetContainerPose(engine::Vector3::Lerp(sideViewPosition, topViewPosition, c),
                     engine::Vector3::Lerp(sideViewRotation, topViewRotation, c));
}

void BattlefieldCamera::LerpToPreroundPosition(float desiredLerpAmount, bool toSortie) {
    _transitioningTarget = desiredLerpAmount;
    if (toSortie) {
        // The barracks open from wherever the drag left the view, so the move takes only what is left of it.
        StartContainerTransition(sideViewPosition, sideViewRotation, topViewPosition, topViewRotation,
                                 automaticTransitionLength);
        // With a length of 1 s and a drag position of 0.25 the clock starts at 0.25 s, leaving
        // 0.75 s. Both the drag and the transition evaluate the same curve at the same progress,
        // so the view carries on without a jump.
        _transitionLifespan = automaticTransitionLength * _startPositionLerpBetween;
    } else {
        StartContainerTransition(topViewPosition, topViewRotation, sideViewPosition, sideViewRotation,
                                 automaticTransitionLength);
        // The way back runs in full from the top view and ends in the side view, whose drag
        // position is 0.
        _startPositionLerpBetween = 0.0f;
    }
    _transitioningPreround = true;
}

// ---------------------------------------------------------------- battle

void BattlefieldCamera::LerpToBattlefieldPosition(float desiredLerpAmount) {
    _transitioningTarget = desiredLerpAmount;
    const engine::Transform* container = Container();
    // Starting from the container's actual pose lets the move begin anywhere, for instance partway
    // through a drag.
    const engine::Vector3 position = container != nullptr ? container->localPosition : _currentPosition;
    engine::Vector3 rotation = container != nullptr ? container->LocalEulerAngles() : _currentRotation;
    // Angles are interpolated as plain numbers. A yaw of 350 heading for 0 becomes -10 and turns
    // 10 degrees instead of 350.
    if (rotation.y > 180.0f) rotation.y -= 360.0f;  // turn the short way
    StartContainerTransition(position, rotation, startingBattlePosition, startingBattleRotation,
                             transitionToBattleLength);
    _transitioningToBattle = true;
}

void BattlefieldCamera::ResetZoom() {
    IBattlefieldCameraEnvironment& env = Env();
    // Early levels get the narrow view, except in the tutorial's cutscene battle, which gets the
    // wide one at any level.
    const bool unlocked = env.CurrentCampaignLevelIndex() >= earlyGameFovLockLevel || env.InFTUECutsceneBattle();
    _zoomLevel = unlocked ? maxZoomOut : maxZoomIn;
    if (engine::Camera* cam = _cam.Get()) cam->fieldOfView = _zoomLevel;
}

void BattlefieldCamera::Zoom(float zoomDelta) {
    IBattlefieldCameraEnvironment& env = Env();
    if (env.CurrentCampaignLevelIndex() < earlyGameFovLockLevel || _transitioningToBattle) return;
    // A level outside the range, such as a camera's own field of view picked up in Awake, is not
    // zoomed from; ResetZoom brings it to one end of the range first.
    if (_zoomLevel < maxZoomIn || _zoomLevel > maxZoomOut) return;
    // The goal is relative to the current level: at 40, with a sensitivity of 0.1 and a delta of
    // 20, it is 38. SmoothDamp goes part of the way and keeps its speed in _zoomVelocity, which
    // therefore has to persist between calls.
    _zoomLevel = engine::mathf::SmoothDamp(_zoomLevel, _zoomLevel - zoomSensitivity * zoomDelta, _zoomVelocity,
                                           zoomSmoothTime, engine::Time::DeltaTime());
    _zoomLevel = Hold(_zoomLevel, maxZoomIn, maxZoomOut);
    if (engine::Camera* cam = _cam.Get()) cam->fieldOfView = _zoomLevel;
    // The flyouts are updated in the same call, after the field of view has changed, so they match
    // the new view.
    env.UpdateFlyoutPositions();
}

void BattlefieldCamera::Pan(engine::Vector2 direction) {
    if (_lockPosition) return;
    // Tracking is put off before the transition test, so a drag during the move to battle pans
    // nothing but still delays tracking. A locked camera returns earlier and keeps tracking as it
    // was.
    _autoTrackingEnabled = false;
    _autoTrackingResumeTimer = secondsToResume;
    if (_transitioningToBattle) return;
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    if (width <= 0 || height <= 0) return;
    // Dividing by the screen size makes a drag across the same share of the screen pan equally at
    // any resolution: 100 pixels of 1000 count as 0.1.
    const float x = direction.x / static_cast<float>(width);
    const float y = direction.y / static_cast<float>(height);
    engine::Transform& root = GetTransform();
    const engine::Vector3 old = root.Position();
    const engine::Vector3 moved = old + engine::Vector3{x * panSpeed, 0.0f, y * panSpeed};
    // The step is scaled by frame time, capped at 1 so that a very long frame cannot move beyond
    // the intended point.
    engine::Vector3 next = old + (moved - old) * engine::mathf::Clamp01(engine::Time::DeltaTime());
    // The narrower the view, the further it may pan.
    const engine::Camera* cam = _cam.Get();
    const float fov = cam != nullptr ? cam->fieldOfView : maxZoomOut;
    // With a maxZoomOut of 60 and a field of view of 30 the factor is 2, so an xMin of -5 allows
    // 10 units to the left of startPosition.x. A field of view of zero falls back to a factor of
    // 1.
    const float k = fov > 0.0f ? maxZoomOut / fov : 1.0f;
    next.x = Hold(next.x, startPosition.x + k * xMin, startPosition.x + k * xMax);
    next.z = Hold(next.z, startPosition.z + k * zMin, startPosition.z + k * zMax);
    root.SetPosition(next);
    Env().UpdateFlyoutPositions();
}

// ---------------------------------------------------------------- end of round and focus

void BattlefieldCamera::SetEorPosition(bool isPlayer, float length) {
    _eorStartPos = GetTransform().Position();
    _eorEndPos = Env().GetMidPointOfEnemyArmy(isPlayer) + engine::Vector3{eorXOffset, 0.0f, eorZOffset};
    _eorLerpLength = length;
    // The shared clock restarts, but the length is kept apart in _eorLerpLength and the
    // container's start and end poses are not touched.
    _transitionLifespan = 0.0f;
    _transitioningToEor = true;
}

void BattlefieldCamera::FocusOnPoint(engine::Vector3 point, float distance, float time, float shake) {
    engine::Transform* container = Container();
    if (container == nullptr) {
        Logger::DebugLogError(*this, "No fight camera container to focus with.");
        return;
    }
    // The world position before the move is kept so that ReleaseFocus can return to it.
    _cachedFocusPosition = container->Position();
    const engine::Vector3 angles = container->LocalEulerAngles();
    // The point is in the world; the container's pose is local to the rig.
    const engine::Vector3 worldEnd = point - container->Forward() * distance;
    const engine::Transform* parent = container->Parent();
    // Without a parent, local and world positions are the same and no conversion is needed.
    const engine::Vector3 end = parent != nullptr ? parent->InverseTransformPoint(worldEnd) : worldEnd;
    StartContainerTransition(container->localPosition, angles, end, angles, time);
    _currentShake = shake;
    _transitioningToFocus = true;
}

// A distance of 0 makes the cached position itself the end. The point must be passed by value,
// since FocusOnPoint overwrites _cachedFocusPosition before it uses the point. The cache then
// holds the place the release started from.
void BattlefieldCamera::ReleaseFocus(float time) { FocusOnPoint(_cachedFocusPosition, 0.0f, time, 0.0f); }

// ---------------------------------------------------------------- cutscene

void BattlefieldCamera::TransitionToContainer(engine::Transform& container, float time, std::function<void()> onComplete,
                                              std::optional<float> fov) {
    if (_cam.Get() == nullptr) {
        Logger::DebugLogError(*this, "No camera to move into " + container.GetGameObject().Name() + ".");
        // The completion still runs without a camera, so a sequence waiting on the move can go on.
        if (onComplete) onComplete();
        return;
    }
    StartRoutine(TransitionToContainerRoutine(this, &container.GetGameObject(), time, std::move(onComplete), fov));
}

// The arguments are taken by value because they have to outlive the caller across the waits. The
// component is used only before the first wait; from then on the routine works through handles,
// which show when an object has been destroyed.
engine::Routine BattlefieldCamera::TransitionToContainerRoutine(BattlefieldCamera* self,
                                                                engine::Handle<engine::GameObject> target, float time,
                                                                std::function<void()> onComplete,
                                                                std::optional<float> fov) {
    const engine::Handle<engine::Camera> camHandle = self->_cam;
    engine::Transform& camTransform = camHandle.Get()->GetTransform();
    const engine::Handle<engine::GameObject> formerParent = camTransform.GetGameObject().Parent();
    const engine::Vector3 startPosition = camTransform.Position();
    const engine::Quaternion startRotation = camTransform.Rotation();
    // Out of its parent, the camera is no longer carried by it, and the world pose set in each
    // frame is the one that holds.
    camTransform.SetParent(nullptr, true);
    const float startFov = camHandle.Get()->fieldOfView;
    const float targetFov = fov.value_or(startFov);
    float timer = 0.0f;
    // A time of 0 skips the loop, which avoids dividing by zero and places the camera at once.
    while (timer < time) {
        engine::Camera* cam = camHandle.Get();
        engine::GameObject* to = target.Get();
        if (cam == nullptr || to == nullptr) co_return;
        const engine::GameObject* from = formerParent.Get();
        const float t = engine::mathf::Clamp01(timer / time);
        // Both ends are read afresh each frame, so the move stays right while the containers
        // themselves move. The saved start pose serves when there was no former parent or it has
        // gone.
        cam->GetTransform().SetPosition(engine::Vector3::Lerp(
            from != nullptr ? from->GetTransform().Position() : startPosition, to->GetTransform().Position(), t));
        cam->GetTransform().SetRotation(engine::Quaternion::Lerp(
            from != nullptr ? from->GetTransform().Rotation() : startRotation, to->GetTransform().Rotation(), t));
        cam->fieldOfView = startFov + t * (targetFov - startFov);
        // Advanced after the pose, so the first frame shows the start. With a time of 1 s and
        // frames of 0.25 s the loop shows 0, 0.25, 0.5 and 0.75; the code after it sets the exact
        // end.
        timer += engine::Time::DeltaTime();
        co_await engine::WaitForEndOfFrame();
    }
    engine::Camera* cam = camHandle.Get();
    engine::GameObject* to = target.Get();
    if (cam == nullptr || to == nullptr) {
        Logger::DebugLogError(Tag, "The camera's target container went away during its move.");
        co_return;
    }
    engine::Transform& placed = cam->GetTransform();
    // As a child with a zero local pose, the camera takes the container's pose exactly and follows
    // it from here on.
    placed.SetParent(&to->GetTransform(), false);
    placed.localPosition = engine::Vector3::Zero();
    placed.localRotation = engine::Quaternion::Identity();
    cam->fieldOfView = targetFov;
    // Runs last, so the callback finds the camera already in its new parent with its final field
    // of view.
    if (onComplete) onComplete();
}

void BattlefieldCamera::TransitionToOpeningCutscene() {
    engine::GameObject* container = cutsceneContainer.Get();
    if (container == nullptr) {
        Logger::DebugLogError(*this, "No cutscene container for the opening cutscene.");
        return;
    }
    // A time of 0 makes this a cut instead of a glide, and nothing has to run afterwards.
    TransitionToContainer(container->GetTransform(), 0.0f, nullptr, OpeningCutsceneFov);
    if (engine::Animator* animator = cutsceneAnimator.Get()) animator->SetTrigger("CrashLanding");
}

void BattlefieldCamera::TransitionFromOpeningCutscene() {
    engine::Transform* container = Container();
    if (container == nullptr) {
        Logger::DebugLogError(*this, "No fight camera container to return the camera to.");
        // The cutscene is ended even if the camera cannot be returned, so the tutorial does not
        // wait for a move that will not happen.
        Env().EndFTUECutscene();
        return;
    }
    // The cutscene ends once the camera is back in the fight container. The callback captures
    // this, so the component has to live until then.
    TransitionToContainer(*container, FromOpeningCutsceneSeconds, [this] { Env().EndFTUECutscene(); }, maxZoomIn);
}

void BattlefieldCamera::MoveCutsceneContainer(engine::Vector3 position) {
    // Moves the pivot in world space and does nothing when there is none.
    if (engine::GameObject* pivot = cutsceneContainerPivot.Get()) pivot->GetTransform().SetPosition(position);
}
