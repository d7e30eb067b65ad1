#pragma once
// The battlefield's camera rig. The rig's root moves over the field in world space (start position, pans,
// auto tracking, the end-of-round move); a child, the fight camera container, holds the view in its local
// pose (side view in set-up, top view while the barracks are open, the battle view, a close focus), and the
// camera inside it zooms by its field of view. In combat the rig frames both armies on its own; a pan
// suspends that for a few seconds. For the first-run cutscene the camera can be lifted into another
// container and back.

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {
class Animator;
class Camera;
class GameObject;
class Transform;
}  // namespace engine

class UnitEnvironment;

// What the rig asks of the rest of the game: the battle, the campaign position, the first-run cutscene and
// the flyouts. The scene's managers by default; tests hand in their own.
class IBattlefieldCameraEnvironment {
public:
    virtual ~IBattlefieldCameraEnvironment() = default;
    [[nodiscard]] virtual bool BattleInProgress() const = 0;
    // The middle of both live armies on the ground, and the largest pitch (x) and yaw (y) in degrees at which
    // a live unit is seen from `container`.
    [[nodiscard]] virtual engine::Vector3 GetCenterPointAndBoundsOfBothArmies(
        engine::Vector2& bounds, const engine::Transform& container) const = 0;
    // The middle of the army opposing `isPlayer`.
    [[nodiscard]] virtual engine::Vector3 GetMidPointOfEnemyArmy(bool isPlayer) const = 0;
    [[nodiscard]] virtual int CurrentCampaignLevelIndex() const = 0;
    [[nodiscard]] virtual bool InFTUECutsceneBattle() const = 0;
    virtual void UpdateFlyoutPositions() = 0;
    virtual void EndFTUECutscene() = 0;
};

// The managers of a unit environment (the registry's when none is given).
[[nodiscard]] std::shared_ptr<IBattlefieldCameraEnvironment> MakeSceneCameraEnvironment(
    std::shared_ptr<UnitEnvironment> environment = nullptr);

class BattlefieldCamera final : public engine::Component {
public:
    static constexpr std::string_view SettingsPath = "Battle/BattlefieldCamera";
    static constexpr float autoTrackingUpdateTime = 0.2f;

    // --- scene values (read from SettingsPath when the component is made) ---
    engine::Handle<engine::GameObject> fightCameraContainer;  // empty: the camera's parent
    engine::Handle<engine::GameObject> cutsceneContainer;
    engine::Handle<engine::GameObject> cutsceneContainerPivot;
    engine::Handle<engine::Animator> cutsceneAnimator;
    float zoomSensitivity = 2.0f;
    float zoomSmoothTime = 0.2f;
    float maxZoomIn = 15.0f;
    float maxZoomOut = 90.0f;
    float panSpeed = 20.0f;
    int earlyGameFovLockLevel = 0;
    float xMin = 0.0f;
    float xMax = 0.0f;
    float zMin = 0.0f;
    float zMax = 0.0f;
    engine::Vector3 startPosition{};
    engine::Vector3 topViewPosition{};
    engine::Vector3 topViewRotation{};
    engine::Vector3 sideViewPosition{};
    engine::Vector3 sideViewRotation{};
    engine::Vector3 startingBattlePosition{};
    engine::Vector3 startingBattleRotation{};
    engine::AnimationCurve transitionCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    engine::AnimationCurve transitionToBattleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
    float automaticTransitionLength = 0.5f;
    float transitionToBattleLength = 1.0f;
    float moveLerpSpeed = 2.0f;
    float zoomSpeed = 6.0f;
    float padding = 12.0f;
    float zoomOutStepSize = 4.0f;
    float zoomInStepSize = 6.0f;
    float moveStepSize = 3.0f;
    float secondsToResume = 3.0f;
    float maxAutoFov = 26.0f;
    float minAutoFov = 10.0f;
    float eorXOffset = 0.0f;
    float eorZOffset = 0.0f;
    // Held for the scene; nothing here reads them.
    float xDirectionVelocity = 0.0f;
    float yDirectionVelocity = 0.0f;
    engine::Vector3 previousDirection{};

    // Null: the scene's managers.
    std::shared_ptr<IBattlefieldCameraEnvironment> environment;

    [[nodiscard]] static BattlefieldCamera* Instance() { return _instance.Get(); }

    // Reads the scene values; a second rig destroys its own object, the first registers, takes the first
    // camera among its children and puts the container in the side view.
    void Awake() override;
    void OnDestroy() override;
    // The transitions, the resume after a pan and the tracking, after all other per-frame work.
    void LateUpdate() override;

    // Reads the scene values from their file; a bad member keeps its built-in value after an error line.
    void LoadSettings();

    // --- set-up ---
    void SetToStartPos();
    // Drags the set-up view between side (0) and top (1); ignored while locked.
    void ChangePreroundPosition(float deltaLerp);
    // toSortie: the barracks open (to the top view, from where the drag left the view); else back to the side.
    void LerpToPreroundPosition(float desiredLerpAmount, bool toSortie);
    void SetCameraLock(bool locked) { _lockPosition = locked; }

    // --- battle ---
    void LerpToBattlefieldPosition(float desiredLerpAmount);
    void ResetZoom();
    void StartAutoTracking() { _autoTrackingEnabled = true; }
    void StopAutoTracking() { _autoTrackingEnabled = false; }
    // direction in screen pixels.
    void Pan(engine::Vector2 direction);
    // A spread of the fingers (positive) narrows the view.
    void Zoom(float zoomDelta);

    // --- end of round ---
    // Moves the rig over `length` seconds to the army opposing `isPlayer` (the winners when the battle passes
    // true exactly on a loss).
    void SetEorPosition(bool isPlayer, float length);

    // --- focus ---
    // Moves the container to `distance` in front of the world point over `time` seconds, jittering by up to
    // `shake` until it arrives.
    void FocusOnPoint(engine::Vector3 point, float distance, float time, float shake);
    void ReleaseFocus(float time);

    // --- cutscene ---
    // Lifts the camera out, glides it into `container` over `time` seconds (to `fov` when given) and parents
    // it there; onComplete runs when it arrives.
    void TransitionToContainer(engine::Transform& container, float time, std::function<void()> onComplete,
                               std::optional<float> fov = std::nullopt);
    void TransitionToOpeningCutscene();
    void TransitionFromOpeningCutscene();
    void MoveCutsceneContainer(engine::Vector3 position);

    // --- state ---
    [[nodiscard]] engine::Camera* Cam() const { return _cam.Get(); }
    [[nodiscard]] engine::Transform* Container() const;
    [[nodiscard]] bool LockPosition() const { return _lockPosition; }
    [[nodiscard]] float StartPositionLerpBetween() const { return _startPositionLerpBetween; }
    [[nodiscard]] float ZoomLevel() const { return _zoomLevel; }
    [[nodiscard]] bool AutoTrackingEnabled() const { return _autoTrackingEnabled; }
    [[nodiscard]] float AutoTrackingResumeTimer() const { return _autoTrackingResumeTimer; }
    [[nodiscard]] float TargetFov() const { return _targetFov; }
    [[nodiscard]] engine::Vector3 TargetPosition() const { return _targetPosition; }
    [[nodiscard]] bool TransitioningPreround() const { return _transitioningPreround; }
    [[nodiscard]] bool TransitioningToBattle() const { return _transitioningToBattle; }
    [[nodiscard]] bool TransitioningToEor() const { return _transitioningToEor; }
    [[nodiscard]] bool TransitioningToFocus() const { return _transitioningToFocus; }
    [[nodiscard]] bool AnyTransition() const {
        return _transitioningPreround || _transitioningToBattle || _transitioningToEor || _transitioningToFocus;
    }
    [[nodiscard]] engine::Vector3 EorStartPos() const { return _eorStartPos; }
    [[nodiscard]] engine::Vector3 EorEndPos() const { return _eorEndPos; }
    [[nodiscard]] float EorLerpLength() const { return _eorLerpLength; }
    [[nodiscard]] engine::Vector3 CurrentPosition() const { return _currentPosition; }
    [[nodiscard]] engine::Vector3 CurrentRotation() const { return _currentRotation; }

private:
    static engine::Routine TransitionToContainerRoutine(BattlefieldCamera* self, engine::Handle<engine::GameObject> target,
                                                        float time, std::function<void()> onComplete,
                                                        std::optional<float> fov);
    [[nodiscard]] IBattlefieldCameraEnvironment& Env();
    void ChangeToPosition(float lerpAmount, float shake);
    void SetContainerPose(engine::Vector3 position, engine::Vector3 eulerDegrees);
    void StartContainerTransition(engine::Vector3 startPos, engine::Vector3 startRot, engine::Vector3 endPos,
                                  engine::Vector3 endRot, float length);
    void AdvanceTransition(float deltaTime);
    void FinishTransitions();
    void Track(float deltaTime);
    void UpdateFraming();

    static inline engine::Handle<BattlefieldCamera> _instance;

    engine::Handle<engine::Camera> _cam;
    float _startPositionLerpBetween = 0.0f;
    engine::Vector3 _currentPosition{};
    engine::Vector3 _currentRotation{};
    float _zoomLevel = 0.0f;
    float _zoomVelocity = 0.0f;
    engine::Vector3 _currentStartPos{};
    engine::Vector3 _currentEndPos{};
    engine::Vector3 _currentStartRot{};
    engine::Vector3 _currentEndRot{};
    float _transitionLength = 0.0f;
    bool _lockPosition = false;
    float _transitionLifespan = 0.0f;
    bool _transitioningPreround = false;
    bool _transitioningToBattle = false;
    bool _transitioningToEor = false;
    bool _transitioningToFocus = false;
    float _transitioningTarget = 0.0f;  // stored only
    float _eorLerpLength = 0.0f;
    engine::Vector3 _eorStartPos{};
    engine::Vector3 _eorEndPos{};
    engine::Vector3 _cachedFocusPosition{};
    float _currentShake = 0.0f;
    float _targetFov = 20.0f;
    engine::Vector3 _targetPosition{};
    float _autoTrackingUpdateTimer = 0.0f;
    bool _autoTrackingEnabled = false;
    float _autoTrackingResumeTimer = 0.0f;
};
