#pragma once
// A camera rig the player moves with the fingers: one finger drags the rig over a plane of its local
// axes, two fingers pinch the child camera's zoom and drag the rig by their midpoint, and both coast
// to a stop with the average of their last moves when the fingers lift. Pans stay inside four limits
// and the zoom inside its range. The rig can also glide to a point and a zoom on request; gliding
// takes the place of input until it arrives. Input is blocked while any block is held.

#include <array>
#include <optional>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Camera;
}

#define THORNVALE_PAN_PLANES(X) X(LocalXZRelative, 0) X(LocalXYRelative, 1)
THORNVALE_ENUM(PanPlanes, int, THORNVALE_PAN_PLANES)

#define THORNVALE_PINCH_TOUCH_STATES(X) X(None, 0) X(Down, 1) X(RecentlyUp, 2)
THORNVALE_ENUM(TouchStates, int, THORNVALE_PINCH_TOUCH_STATES)

class PinchZoom final : public engine::Component {
public:
    static constexpr int HistoryLength = 10;
    // The zoom's ratio for one notch of a mouse wheel (the desktop's pinch).
    static constexpr float WheelZoomStep = 1.1f;

    struct CameraLimits {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        float bottom = 0.0f;
    };

    engine::Handle<engine::Camera> childCamera;
    PanPlanes panPlane = PanPlanes::LocalXZRelative;
    engine::Vector2 panSpeed{1.0f, 2.0f};
    float panDecelRate = 0.85f;
    float minZoom = 12.0f;
    float maxZoom = 30.0f;
    float zoomDecelRate = 0.85f;
    float snapToPanSpeed = 10.0f;
    float snapToZoomSpeed = 1.0f;
    float snapToThreshold = 0.001f;  // squared viewport distance
    // World x range [left, right] and world z range [top, bottom].
    float panLimitsLeft = -3.4028235e38f;
    float panLimitsRight = 3.4028235e38f;
    float panLimitsTop = -3.4028235e38f;
    float panLimitsBottom = 3.4028235e38f;

    [[nodiscard]] static PinchZoom* Instance() { return _instance.Get(); }

    void BlockInput() { ++_inputBlockers; }
    void UnblockInput() { _inputBlockers = _inputBlockers > 0 ? _inputBlockers - 1 : 0; }
    [[nodiscard]] int InputBlockers() const { return _inputBlockers; }
    [[nodiscard]] bool IsSnapping() const { return _snapToDestination.has_value() || _snapToZoom != 0.0f; }
    // The child camera's orthographic size when it is orthographic, else its field of view.
    [[nodiscard]] float CurrentZoom() const;
    void SetCurrentZoom(float zoom);
    // Stops both coasts.
    void Reset();
    // Glides to the position (when given) and to the zoom (0: no zoom glide), remembering the zoom now.
    void StartSnappingTo(std::optional<engine::Vector3> position, float zoom);
    // Glides to the position (when given) and back to the zoom remembered by StartSnappingTo.
    void RestorePreSnapZoom(std::optional<engine::Vector3> position);
    // overrideOnly changes nothing: the four limits are always copied.
    void SetCameraLimits(const CameraLimits& limits, bool overrideOnly);
    [[nodiscard]] engine::Vector3 LimitPos(engine::Vector3 position) const;

    [[nodiscard]] TouchStates OneFingerState() const { return _touchStateOneFinger; }
    [[nodiscard]] TouchStates TwoFingerState() const { return _touchStateTwoFingers; }
    [[nodiscard]] engine::Vector3 PanVelocity() const { return _avePanVel; }
    [[nodiscard]] float ZoomVelocity() const { return _aveZoomVel; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

private:
    void GlideStep();
    void TwoFingerStep(int touchCount);
    void OneFingerStep(int touchCount);
    void Pan(engine::Vector2 screenDelta);
    [[nodiscard]] engine::Vector3 ToWorld(engine::Vector3 local) const;
    void RecordPan(engine::Vector3 move);
    void RecordZoom(float change);
    void StartPanMomentum(std::optional<engine::Vector3> velocity = std::nullopt);
    void PanMomentumStep();
    void StartZoomMomentum();
    void ZoomMomentumStep();
    void ClearPanHistory();
    void ClearPanMomentum();
    void ClearZoomMomentum();
    [[nodiscard]] bool InputBlocked() const { return _inputBlockers > 0; }

    static inline engine::Handle<PinchZoom> _instance;

    TouchStates _touchStateOneFinger = TouchStates::None;
    TouchStates _touchStateTwoFingers = TouchStates::None;
    std::array<std::optional<engine::Vector2>, 2> _oldTouchPositions;
    engine::Vector2 _oldTouchVector{};
    float _oldTouchDistance = 0.0f;
    engine::Vector2 _oldTouchMidPos{};
    std::array<engine::Vector3, HistoryLength> _panVels{};
    int _panVelsSaved = 0;
    engine::Vector3 _avePanVel{};
    std::array<float, HistoryLength> _zoomVels{};
    int _zoomVelsSaved = 0;
    float _aveZoomVel = 0.0f;
    int _inputBlockers = 0;
    std::optional<engine::Vector3> _snapToDestination;
    float _snapToZoom = 0.0f;
    float _zoomBeforeSnapping = 0.0f;
    bool _orthographic = false;
};

// Holds a block on the pinch-zoom rig's input while enabled (for a screen that covers the view).
class PinchZoomLock final : public engine::Component {
public:
    PinchZoomLock() { SkipFrameCallbacks(); }

    void OnEnable() override {
        if (PinchZoom* zoom = PinchZoom::Instance()) zoom->BlockInput();
    }
    void OnDisable() override {
        if (PinchZoom* zoom = PinchZoom::Instance()) zoom->UnblockInput();
    }
};
