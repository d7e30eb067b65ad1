/*
 * Moves and zooms the camera rig from one-finger drags, two-finger pinches and the mouse wheel,
 * and glides it to a requested place or zoom. Update runs either one glide step or the input
 * steps, so fingers have no effect while a glide lasts. The one-finger and two-finger steps are
 * separate state machines that go from None to Down to RecentlyUp; in RecentlyUp the averaged
 * recent moves carry on and fade out. Both machines share _oldTouchPositions, and both pan through
 * Pan, which applies the limits and records the move for the later momentum.
 */
#include "game/menu/PinchZoom.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/World.h"
#include "engine/core/render/Camera.h"
#include "game/core/Logger.h"

namespace {

// The primary pointer as a touch also drives it: pressed in the frame a first touch begins, held while
// a touch lasts.
bool PointerPressed(const engine::InputSystem& input) {
    if (input.GetMouseButtonDown(0)) return true;
    return input.TouchCount() > 0 && input.GetTouch(0).phase == engine::TouchPhase::Began;
}

// A touch in its Ended or Canceled phase is still counted by the input system but no longer holds
// the pointer; without the phase test a drag would last a frame too long.
bool PointerHeld(const engine::InputSystem& input) {
    if (input.GetMouseButton(0)) return true;
    if (input.TouchCount() == 0) return false;
    const engine::TouchPhase phase = input.GetTouch(0).phase;
    return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
}

engine::Vector2 PointerPosition(const engine::InputSystem& input) {
    return input.TouchCount() > 0 ? input.GetTouch(0).position : input.MousePosition();
}

// The caller supplies the zero because it both starts the sum and is the answer for a count of 0,
// which would otherwise be a division by zero.
template <typename T, std::size_t N>
T Average(const std::array<T, N>& ring, int written, T zero) {
    const int count = std::min(static_cast<int>(N), written);
    if (count <= 0) return zero;
    T sum = zero;
    for (int i = 0; i < count; ++i) sum = sum + ring[static_cast<std::size_t>(i)];
    return sum / static_cast<float>(count);
}

}  // namespace

// ---------------------------------------------------------------- lifecycle

void PinchZoom::Awake() {
    if (_instance.Get() != nullptr && _instance.Get() != this) {
        // A second rig would fight the first for the same fingers; it stays out of the way.
        Logger::DebugLogError(*this, "Singleton instance already exists");
        return;
    }
    _instance = this;
    if (childCamera.Get() == nullptr) childCamera = GetGameObject().GetComponentInChildren<engine::Camera>(true);
    const engine::Camera* camera = childCamera.Get();
    _orthographic = camera != nullptr && camera->orthographic;
    ClearPanMomentum();
    ClearZoomMomentum();
}

void PinchZoom::OnDestroy() {
    // Only the rig in charge gives up the instance, so destroying a rejected second rig leaves the
    // first one working.
    if (_instance.Get() == this) _instance.Reset();
}

void PinchZoom::Update() {
    // A rig rejected in Awake stays alive, so it has to be kept from reading input here.
    if (_instance.Get() != this) return;
    if (IsSnapping()) {
        GlideStep();
        return;
    }
    // A desktop's wheel pinches: each notch in narrows the view by WheelZoomStep.
    if (const float wheel = GetWorld().Input().ScrollDelta(); wheel != 0.0f && !InputBlocked()) {
        // The notch count is an exponent, so equal turns in and out cancel: one notch multiplies
        // by a factor and the opposite one divides by it, unless a zoom limit cut in between.
        SetCurrentZoom(std::clamp(CurrentZoom() * std::pow(WheelZoomStep, -wheel), minZoom, maxZoom));
    }
    const int touchCount = GetWorld().Input().TouchCount();
    // Both steps run every frame whatever the touch count, because each also has to notice that
    // its fingers have left and then run down its own momentum.
    TwoFingerStep(touchCount);
    OneFingerStep(touchCount);
}

// ---------------------------------------------------------------- zoom and limits

float PinchZoom::CurrentZoom() const {
    const engine::Camera* camera = childCamera.Get();
    if (camera == nullptr) return 0.0f;
    // The unit depends on the camera, a view size or a view angle, so minZoom, maxZoom and the
    // glide targets must be given in the same one. In both, a smaller value shows less of the
    // scene.
    return _orthographic ? camera->orthographicSize : camera->fieldOfView;
}

void PinchZoom::SetCurrentZoom(float zoom) {
    engine::Camera* camera = childCamera.Get();
    // The value is stored as given; callers that work from input clamp it first, while a glide may
    // go to a zoom outside minZoom and maxZoom.
    if (camera == nullptr) return;
    (_orthographic ? camera->orthographicSize : camera->fieldOfView) = zoom;
}

void PinchZoom::SetCameraLimits(const CameraLimits& limits, bool overrideOnly) {
    (void)overrideOnly;
    // New limits do not move the rig by themselves; they take effect at the next pan or momentum
    // step.
    panLimitsLeft = limits.left;
    panLimitsRight = limits.right;
    panLimitsTop = limits.top;
    panLimitsBottom = limits.bottom;
}

engine::Vector3 PinchZoom::LimitPos(engine::Vector3 position) const {
    // std::clamp needs its lower bound first, so left must not exceed right, and top must not
    // exceed bottom: top is the smaller z. The height is left as it is.
    position.x = std::clamp(position.x, panLimitsLeft, panLimitsRight);
    position.z = std::clamp(position.z, panLimitsTop, panLimitsBottom);
    return position;
}

// Stops both momenta and forgets the stored finger positions; a glide in progress keeps its
// destination and zoom.
void PinchZoom::Reset() {
    ClearPanMomentum();
    ClearZoomMomentum();
}

// ---------------------------------------------------------------- gliding

void PinchZoom::StartSnappingTo(std::optional<engine::Vector3> position, float zoom) {
    _snapToDestination = position;
    _snapToZoom = zoom;
    _zoomBeforeSnapping = CurrentZoom();
}

void PinchZoom::RestorePreSnapZoom(std::optional<engine::Vector3> position) {
    _snapToDestination = position;
    // The saved zoom is used up here. A second call without a new StartSnappingTo passes on 0,
    // which GlideStep takes as no zoom change.
    _snapToZoom = _zoomBeforeSnapping;
    _zoomBeforeSnapping = 0.0f;
}

void PinchZoom::GlideStep() {
    const engine::Camera* camera = childCamera.Get();
    if (_snapToDestination && camera != nullptr) {
        // The viewport's centre is (0.5, 0.5), so the offset from it tells which way to move. A
        // destination seen at (0.8, 0.5) gives a step of 0.3 to the right; the step shrinks as the
        // destination nears the centre, so the glide slows down towards its end.
        const engine::Vector3 v = camera->WorldToViewportPoint(*_snapToDestination);
        const engine::Vector3 step = panPlane == PanPlanes::LocalXZRelative
                                         ? engine::Vector3(v.x - 0.5f, 0.0f, v.y - 0.5f)
                                         : engine::Vector3(v.x - 0.5f, v.y - 0.5f, 0.0f);
        // The threshold is compared with a squared length: an offset of 0.3 counts as 0.09.
        if (step.SqrMagnitude() < snapToThreshold) {
            _snapToDestination.reset();
        } else {
            engine::Transform& rig = GetTransform();
            rig.SetPosition(rig.Position() + ToWorld(step) * snapToPanSpeed);
        }
    } else {
        // Without a camera the destination can't be projected, so it is dropped rather than left
        // pending.
        _snapToDestination.reset();
    }
    if (_snapToZoom != 0.0f) {
        const float target = _snapToZoom;
        float zoom = CurrentZoom();
        const bool rising = zoom < target;
        zoom += rising ? snapToZoomSpeed : -snapToZoomSpeed;
        // Passing the target ends the glide exactly on it. From 5 to 6 at a speed of 0.4 the zoom
        // goes 5.4, 5.8, then 6.2, which is set back to 6. A zoom already at the target takes the
        // falling branch and ends at once.
        if (rising ? zoom >= target : zoom <= target) {
            zoom = target;
            _snapToZoom = 0.0f;
        }
        SetCurrentZoom(zoom);
    }
}

// ---------------------------------------------------------------- fingers

void PinchZoom::TwoFingerStep(int touchCount) {
    if (touchCount != 2 || InputBlocked()) {
        // The frame in which the fingers leave only works out the momentum; the view starts to
        // coast on the next frame.
        if (_touchStateTwoFingers == TouchStates::RecentlyUp) {
            ZoomMomentumStep();
        } else if (_touchStateTwoFingers == TouchStates::Down) {
            StartZoomMomentum();
        }
        return;
    }
    const engine::InputSystem& input = GetWorld().Input();
    const engine::Vector2 p0 = input.GetTouch(0).position;
    const engine::Vector2 p1 = input.GetTouch(1).position;
    if (_touchStateTwoFingers != TouchStates::Down) {
        // Earlier one-finger moves are forgotten so they don't count towards the momentum after
        // the pinch. Both clears must come before the lines below, since ClearZoomMomentum empties
        // the stored positions and sets the state to None. This first frame only stores a starting
        // point and moves nothing.
        ClearPanHistory();
        ClearZoomMomentum();
        _touchStateTwoFingers = TouchStates::Down;
        _oldTouchPositions = {p0, p1};
        _oldTouchVector = p0 - p1;
        _oldTouchDistance = _oldTouchVector.Magnitude();
        _oldTouchMidPos = (p0 + p1) / 2.0f;
        return;
    }
    if (!_oldTouchPositions[0] || !_oldTouchPositions[1]) return;

    // The pan runs a frame behind: from the midpoint stored last time to last frame's midpoint.
    const engine::Vector2 mid = (*_oldTouchPositions[0] + *_oldTouchPositions[1]) / 2.0f;
    Pan(_oldTouchMidPos - mid);
    _oldTouchMidPos = mid;

    const float distance = (p0 - p1).Magnitude();
    const float previous = CurrentZoom();
    // Fingers on one spot give no ratio; the zoom holds for that frame.
    if (distance > 0.0f && _oldTouchDistance > 0.0f) {
        // The zoom changes by the inverse ratio of the distances: fingers going from 200 to 400
        // pixels apart turn a zoom of 10 into 5.
        const float zoom = std::clamp(previous * (_oldTouchDistance / distance), minZoom, maxZoom);
        SetCurrentZoom(zoom);
        // Records the change after clamping, so pinching on against a limit adds 0 and builds up
        // no momentum.
        RecordZoom(zoom - previous);
    } else {
        RecordZoom(0.0f);
    }
    _oldTouchPositions = {p0, p1};
    _oldTouchVector = p0 - p1;
    _oldTouchDistance = distance;
}

void PinchZoom::OneFingerStep(int touchCount) {
    const engine::InputSystem& input = GetWorld().Input();
    switch (_touchStateOneFinger) {
        case TouchStates::None:
            if (InputBlocked()) return;
            if (touchCount == 1 && PointerPressed(input)) {
                ClearPanMomentum();
                _touchStateOneFinger = TouchStates::Down;
            }
            return;
        case TouchStates::Down:
            // Blocking the input ends a drag just as lifting the finger does, and the rig coasts
            // on from there.
            if (!PointerHeld(input) || InputBlocked()) {
                StartPanMomentum();
            } else if (touchCount == 1) {
                const engine::Vector2 p = PointerPosition(input);
                // The stored position is empty after a press, and also once zoom momentum has been
                // cleared. Starting from the current point makes the first pan zero instead of a
                // jump.
                if (!_oldTouchPositions[0]) _oldTouchPositions[0] = p;
                Pan(*_oldTouchPositions[0] - p);
                _oldTouchPositions[0] = p;
            }
            return;
        case TouchStates::RecentlyUp:
            if (PointerPressed(input)) {
                ClearPanMomentum();
                _touchStateOneFinger = TouchStates::Down;
            } else {
                PanMomentumStep();
            }
            return;
    }
    Logger::DebugLogError(*this, "Unhandled One Finger state " + std::string(engine::EnumName(_touchStateOneFinger)));
}

void PinchZoom::Pan(engine::Vector2 screenDelta) {
    const engine::Camera* camera = childCamera.Get();
    if (camera == nullptr || camera->PixelHeight() <= 0) return;
    // For an orthographic camera this is the world length of one pixel: a zoom of 5 on 1000 pixels
    // gives 0.01, so a drag of 100 pixels moves the rig 1 unit at a panSpeed of 1.
    const float f = CurrentZoom() / static_cast<float>(camera->PixelHeight()) * 2.0f;
    const float across = panSpeed.x * screenDelta.x * f;
    const float along = panSpeed.y * screenDelta.y * f;
    const engine::Vector3 local = panPlane == PanPlanes::LocalXYRelative ? engine::Vector3(across, along, 0.0f)
                                                                         : engine::Vector3(across, 0.0f, along);
    engine::Transform& rig = GetTransform();
    const engine::Vector3 old = rig.Position();
    const engine::Vector3 next = LimitPos(old + ToWorld(local));
    rig.SetPosition(next);
    // Stores the move that really took place. Dragging against a limit records nothing in that
    // direction, so the rig doesn't coast into the edge after release.
    RecordPan(next - old);
}

engine::Vector3 PinchZoom::ToWorld(engine::Vector3 local) const { return GetTransform().Rotation() * local; }

// ---------------------------------------------------------------- history and momentum

void PinchZoom::RecordPan(engine::Vector3 move) {
    _panVels[static_cast<std::size_t>(_panVelsSaved)] = move;
    // The index names the slot to write next and wraps to 0 at HistoryLength, so the newest move
    // overwrites an old one and the write above stays in range.
    _panVelsSaved = _panVelsSaved + 1 >= HistoryLength ? 0 : _panVelsSaved + 1;
}

void PinchZoom::RecordZoom(float change) {
    _zoomVels[static_cast<std::size_t>(_zoomVelsSaved)] = change;
    _zoomVelsSaved = _zoomVelsSaved + 1 >= HistoryLength ? 0 : _zoomVelsSaved + 1;
}

void PinchZoom::StartPanMomentum(std::optional<engine::Vector3> velocity) {
    // A given velocity is in the rig's own axes and has to be turned; the recorded moves are
    // differences of rig positions and are averaged as they are.
    _avePanVel = velocity ? ToWorld(*velocity) : Average(_panVels, _panVelsSaved, engine::Vector3::Zero());
    _touchStateOneFinger = TouchStates::RecentlyUp;
}

void PinchZoom::PanMomentumStep() {
    _avePanVel *= panDecelRate;
    engine::Transform& rig = GetTransform();
    rig.SetPosition(LimitPos(rig.Position() + _avePanVel));
    // Compared squared, so coasting ends below 0.1 units a frame. With a rate of 0.5, a velocity
    // of 0.3 moves the rig by 0.15, then by 0.075, and then stops.
    if (_avePanVel.SqrMagnitude() < 0.01f) ClearPanMomentum();
}

void PinchZoom::StartZoomMomentum() {
    _aveZoomVel = Average(_zoomVels, _zoomVelsSaved, 0.0f);
    _touchStateTwoFingers = TouchStates::RecentlyUp;
}

void PinchZoom::ZoomMomentumStep() {
    _aveZoomVel *= zoomDecelRate;
    // Clamped each step, so the coasting zoom rests at a limit until its momentum has faded below
    // the cut-off.
    SetCurrentZoom(std::clamp(CurrentZoom() + _aveZoomVel, minZoom, maxZoom));
    if (std::fabs(_aveZoomVel) < 0.001f) ClearZoomMomentum();
}

void PinchZoom::ClearPanHistory() {
    _panVels.fill(engine::Vector3::Zero());
    _panVelsSaved = 0;
}

void PinchZoom::ClearPanMomentum() {
    _oldTouchPositions = {};
    ClearPanHistory();
    _avePanVel = engine::Vector3::Zero();
    _touchStateOneFinger = TouchStates::None;
}

void PinchZoom::ClearZoomMomentum() {
    _zoomVelsSaved = 0;
    _aveZoomVel = 0.0f;
    _oldTouchPositions = {};
    _zoomVels.fill(1.0f);
    _touchStateTwoFingers = TouchStates::None;
}
