#pragma once
// Plays an AnimatorController on a scene object: parameters the game sets, one running state per
// layer, transitions between states, and clip events sent to the listeners beside it.
//
// Each frame, after every component's Update (an Update hook), each layer first takes the first
// transition whose conditions hold (any-state transitions before the current state's own), then
// runs its state on by the frame's game time (Time::DeltaTime, or the unscaled delta) times `speed`
// times the state's speed, sending the clip events it passes. Nothing runs on at time scale 0 or
// while the animator is switched off. A trigger stays set until a transition uses it.

#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentListeners.h"
#include "engine/core/World.h"
#include "engine/core/animation/AnimationClip.h"
#include "engine/core/animation/AnimationEventListener.h"
#include "engine/core/animation/AnimatorController.h"
#include "engine/core/animation/AnimatorStateInfo.h"

namespace engine {

enum class AnimatorUpdateMode : int { Normal = 0, UnscaledTime = 1 };

class Animator final : public Component {
public:
    // It runs from its Update hook, not from per-frame callbacks.
    Animator() { SkipFrameCallbacks(); }

    // Pass as Play's normalised time to keep a state that already plays where it is.
    static constexpr float KeepTime = -std::numeric_limits<float>::infinity();

    [[nodiscard]] static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

    float speed = 1.0f;  // multiplies every layer; below 0 counts as 0
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // When false, deactivating the object puts every layer back in its first state and every
    // parameter back to its default. Switching only the animator off keeps both.
    bool keepStateOnDisable = false;

    // Starts every layer in its first state with the parameters at their defaults; null plays nothing.
    void SetController(std::shared_ptr<const AnimatorController> controller);
    [[nodiscard]] const AnimatorController* Controller() const { return _controller.get(); }
    [[nodiscard]] bool HasController() const { return _controller != nullptr; }

    // Parameters. A name the controller does not declare is kept all the same, typed by its first use.
    void SetFloat(std::string_view name, float value) { SetValue(StringToHash(name), AnimatorParameterType::Float, value); }
    void SetFloat(int hash, float value) { SetValue(hash, AnimatorParameterType::Float, value); }
    void SetInteger(std::string_view name, int value) { SetInteger(StringToHash(name), value); }
    void SetInteger(int hash, int value) { SetValue(hash, AnimatorParameterType::Int, static_cast<float>(value)); }
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int hash, bool value) { SetValue(hash, AnimatorParameterType::Bool, value ? 1.0f : 0.0f); }
    void SetTrigger(std::string_view name) { SetTrigger(StringToHash(name)); }
    void SetTrigger(int hash) { SetValue(hash, AnimatorParameterType::Trigger, 1.0f); }
    void ResetTrigger(std::string_view name) { ResetTrigger(StringToHash(name)); }
    void ResetTrigger(int hash) { SetValue(hash, AnimatorParameterType::Trigger, 0.0f); }
    [[nodiscard]] float GetFloat(std::string_view name) const { return Value(StringToHash(name)); }
    [[nodiscard]] float GetFloat(int hash) const { return Value(hash); }
    [[nodiscard]] int GetInteger(std::string_view name) const { return static_cast<int>(Value(StringToHash(name))); }
    [[nodiscard]] int GetInteger(int hash) const { return static_cast<int>(Value(hash)); }
    // Also true for a trigger that is set and not yet used.
    [[nodiscard]] bool GetBool(std::string_view name) const { return Value(StringToHash(name)) != 0.0f; }
    [[nodiscard]] bool GetBool(int hash) const { return Value(hash) != 0.0f; }

    // Plays a state at once, ending any transition on its layer. Layer -1 takes the first layer that
    // has the state. An unknown state is reported and changes nothing.
    void Play(std::string_view state, int layer = -1, float normalizedTime = KeepTime);
    void Play(int stateHash, int layer = -1, float normalizedTime = KeepTime);

    [[nodiscard]] int LayerCount() const;
    [[nodiscard]] int GetLayerIndex(std::string_view name) const;  // -1 when missing
    // The playing state (the source while a transition runs); empty for a missing layer.
    [[nodiscard]] AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
    // The destination of the running transition; empty when none runs.
    [[nodiscard]] AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;
    [[nodiscard]] bool IsInTransition(int layer) const;
    [[nodiscard]] std::vector<std::pair<const AnimationClip*, const AnimationClip*>> GetClipOverrides() const;

    // Back to the first states and the default parameters.
    void Rebind();
    // Runs the animator on by `seconds` of its own time (before `speed`). The frame loop calls this;
    // tools may call it to pose a preview.
    void Advance(float seconds);
    // Also called with each event's index, after the listeners.
    void SetEventCallback(std::function<void(int index)> callback) { _eventCallback = std::move(callback); }

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Playing {
        int state = -1;
        float time = 0.0f;      // seconds into the clip
        float lastTime = 0.0f;  // before the last advance, for exit times
        bool fresh = true;      // events at the start time are still due
    };
    struct LayerRun {
        Playing current;
        Playing next;
        bool inTransition = false;
        float transitionElapsed = 0.0f;
        float transitionDuration = 0.0f;
        // Changes whenever a parameter that a condition of this layer's transitions reads changes.
        std::uint64_t version = 0;
        // Which transitions from the current state have conditions that hold, as of the layer's
        // version below: while neither changes, only their exit times need a look each frame.
        int checkedState = -1;  // -1: not worked out yet
        std::uint64_t checkedVersion = 0;
        bool conditionsStart = false;  // one without an exit time holds: a transition starts
        std::vector<int> exitTimeCandidates;  // those with an exit time, in the order they are tried
        // The current state's definition and clip, for the state they were looked up for.
        int lookedUpState = -1;
        const AnimatorState* state = nullptr;
        const AnimationClip* clip = nullptr;
        // For the checked state and version: nothing can start and the clip has no events, so a frame
        // only moves the clock on (while no transition runs).
        bool steady = false;
        // For a state with exit times or clip events, worked out on a quiet frame: until the time
        // reaches exitAt no exit time is reached, and a frame that ends before nextEventAt (from a time
        // at or after eventFrom) passes no event. Valid for clockState at clockVersion (of the layer).
        int clockState = -1;
        std::uint64_t clockVersion = 0;
        // By transition, the least time at which its exit time is reached in the clip it was worked out
        // for (it depends on nothing else): SetClock needs it again after every parameter change.
        struct ExitClockMemo {
            bool known = false;
            const AnimationClip* clip = nullptr;
            float at = 0.0f;
        };
        std::vector<ExitClockMemo> exitClocks;
        float exitAt = 0.0f;
        float eventFrom = 0.0f;
        float nextEventAt = 0.0f;
        // The frame's whole check while the animator's fast frames hold (see PrepareFastFrames): the
        // layer runs on quietly when its time is below fastExitAt before the step and below fastEventAt
        // after it; fastSpeed is its state's speed.
        float fastExitAt = 0.0f;
        float fastEventAt = 0.0f;
        float fastSpeed = 0.0f;
    };
    struct Parameter {
        int hash = 0;
        AnimatorParameterType type = AnimatorParameterType::Float;
        float value = 0.0f;
        // The layers whose transitions' conditions read it: bit l for layer l, the last bit for every
        // layer from ReadMaskLayers - 1 on.
        std::uint32_t readByLayers = 0;
    };
    static constexpr int ReadMaskLayers = 32;

    // The Update hook: runs the animator on by the frame's time. After a frame whose layers all keep
    // their fast frames, and while the world's frames keep their delta and the animator its speed and
    // update mode, the hook sleeps through the frames that would only move the clocks on (as many as the
    // limits allow); those frames' sums are made, the same additions in the same order, when the
    // animator is next called or read.
    static void RunFrame(void* animator);
    // Runs every layer on by `delta` (the speed applied); false when a listener destroyed the animator.
    bool AdvanceBy(float delta);
    // The frames the hook slept through up to now, into the layers' times.
    void CatchUp();
    // Catches up and has the hook called again from its next place in a pass.
    void Wake() {
        if (_asleep) WakeNow();
    }
    void WakeNow();
    // Puts the hook to sleep after a frame that left the fast frames in place, for the frames every
    // layer's limits allow at `delta` (the frame's delta at the speed and update mode now set).
    void SleepAfterFastFrame(float delta);
    // How many frames from now on, up to `cap`, keep the layer within its fast limits at `delta`.
    [[nodiscard]] static std::uint64_t FastFramesAhead(const LayerRun& run, float delta, std::uint64_t cap);
    static constexpr std::uint64_t MaxSleepFrames = 512;
    // Advance from `layer` on, the layers before it done: the frames where some layer is not steady.
    // False when a listener destroyed the animator.
    bool AdvanceFrom(int layer, float delta);
    // The frame from `layer` on, the layers before it done, by the layers' own checks; then the fast
    // frames are prepared for the next frame. False when a listener destroyed the animator.
    bool AdvanceChecked(std::size_t layer, float delta);
    // True when every layer is steady or read from its clock, with each layer's fast limits set: until
    // the parameters' version or the generation changes, or a frame finds a limit reached, a frame is
    // a compare and the clock's sum per layer.
    [[nodiscard]] bool PrepareFastFrames();
    void SetValue(int hash, AnimatorParameterType type, float value);
    [[nodiscard]] float Value(int hash) const;
    [[nodiscard]] const Parameter* FindParameter(int hash) const;
    [[nodiscard]] const AnimatorState* StateOf(int layer, int state) const;
    [[nodiscard]] float LengthOf(const AnimatorState& state) const;
    [[nodiscard]] AnimatorStateInfo InfoOf(int layer, const Playing& playing) const;
    void PlayState(int layer, int state, float normalizedTime);
    void EvaluateTransitions(int layer);
    [[nodiscard]] std::uint32_t ReadingLayers(int hash) const;
    // A parameter that `readByLayers` read changed: their versions and the animator's move on.
    void ParameterChanged(std::uint32_t readByLayers);
    // True when no transition of the layer can start this frame.
    [[nodiscard]] bool NoTransitionDue(int layer);
    // Works out which transitions from the layer's current state have conditions that hold.
    void CheckConditions(int layer);
    // What RunOn would make of `playing`, into `after`; false when it would send an event.
    [[nodiscard]] bool RunsQuietly(int layer, const Playing& playing, float delta, Playing& after) const;
    // Runs a layer on by a frame in which it sends nothing and starts nothing, as Advance would; false
    // (with nothing changed) when something is due, for Advance's full run.
    [[nodiscard]] bool QuietStep(int layer, float delta);
    // Works out the layer's clock after a quiet frame of its current state (left unset when the clip
    // loops with events or an exit time inside the loop).
    void SetClock(int layer);
    // A quiet frame of a layer whose clock says nothing is due, as QuietStep would run it; false (with
    // nothing changed) when the clock does not tell.
    [[nodiscard]] bool QuietByClock(LayerRun& run, float delta) const;
    [[nodiscard]] bool SteadyNow(const LayerRun& run) const;
    static void MoveClockOn(LayerRun& run, float delta);
    [[nodiscard]] bool ConditionsHold(const AnimatorTransition& transition) const;
    [[nodiscard]] bool ExitTimeReached(int layer, const AnimatorTransition& transition) const;
    [[nodiscard]] static bool ExitTimeReached(const Playing& playing, const AnimationClip* clip,
                                              const AnimatorTransition& transition);
    void StartTransition(int layer, const AnimatorTransition& transition);
    // Runs a state on by `delta` seconds and sends its events; false when a listener changed the
    // animator so that this frame's work on the layer must stop.
    bool RunOn(int layer, Playing& playing, float delta);
    void SendEvent(int index);
    void NotifyState(int layer, const Playing& playing, bool enter);

    // The same calls as a walk over every component of the object, through the listeners found last time.
    template <typename Listener, typename Call>
    void CallListeners(ComponentListeners<Listener>& cache, Call&& call);

    std::shared_ptr<const AnimatorController> _controller;
    std::vector<Parameter> _parameters;
    // By the low bits of a hash, 1 + the index of the first declared parameter with that hash (0: none
    // noted; a hash not found there is looked for in the whole list).
    static constexpr std::size_t ParameterSlots = 16;
    std::array<std::uint8_t, ParameterSlots> _parameterSlots{};
    std::vector<LayerRun> _layers;
    std::function<void(int)> _eventCallback;
    ComponentListeners<IAnimationEventListener> _eventListeners;
    ComponentListeners<IAnimatorStateListener> _stateListeners;
    HookId _hook;
    std::uint64_t _generation = 0;  // changes whenever a state starts outside the run of a layer
    std::uint64_t _parameterVersion = 0;  // changes whenever a parameter a transition reads changes
    // The generation plus the parameters' version at which PrepareFastFrames last held (both only
    // grow, so the sum changes whenever either does); NoFastFrames when it did not.
    static constexpr std::uint64_t NoFastFrames = ~std::uint64_t{0};
    std::uint64_t _fastStamp = NoFastFrames;
    // While the hook sleeps, each Update pass that passes over it is a frame in which every layer moves
    // its time on by _asleepDelta times its fast speed; _donePasses of those passes are in the times.
    bool _asleep = false;
    std::uint64_t _donePasses = 0;
    float _asleepDelta = 0.0f;
};

}  // namespace engine
