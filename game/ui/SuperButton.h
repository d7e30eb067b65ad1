#pragma once
// The button of every screen: a tap plays a short press animation (scale, move up-down, move
// left-right, or none), raises onAnimStart and then onAnimFinish, and a cooldown shared by every such
// button ignores taps while an animation runs and shortly after. The cooldown and the animation run in
// unscaled time where the button says so (the default for the cooldown: buttons keep working while a
// pause holds the game's time at 0). The toolkit's own onClick is never raised by a tap.

#include <limits>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/animation/Animator.h"
#include "engine/core/ui/CanvasGroup.h"
#include "engine/core/ui/RectTransform.h"
#include "engine/core/ui/Selectable.h"
#include "engine/core/ui/UIEvent.h"

class SuperButton : public engine::Button {
public:
    enum class AnimationTypes : int { None = 0, Scale = 1, MoveUpDown = 2, MoveLeftRight = 3 };
    enum class DisableTypes : int { None = 0, CanvasGroupAlpha = 1, HierarchySwap = 2 };

    static constexpr engine::Vector2 vec2Up{0.0f, 1.0f};
    static constexpr engine::Vector2 vec2Right{1.0f, 0.0f};
    static constexpr float Unset = std::numeric_limits<float>::max();

    SuperButton();

    engine::AnimatorUpdateMode updateMethod = engine::AnimatorUpdateMode::Normal;
    engine::Handle<engine::RectTransform> transformToAnimate;
    AnimationTypes animationType = AnimationTypes::Scale;
    engine::AnimationCurve animCurveScale;
    engine::AnimationCurve animCurveMove;
    float animDuration = 0.2f;
    float moveDistance = 10.0f;
    engine::Handle<engine::CanvasGroup> highlightCanvasGroup;
    engine::AnimationCurve animCurveHighlight;
    DisableTypes disableType = DisableTypes::CanvasGroupAlpha;
    engine::Handle<engine::CanvasGroup> disableCanvasGroup;
    float disableCanvasGroupAlpha = 0.5f;
    std::vector<engine::Handle<engine::GameObject>> enableWhenInteractable;
    std::vector<engine::Handle<engine::GameObject>> enableWhenNotInteractable;
    engine::UIEvent onAnimStart;
    engine::UIEvent onAnimFinish;
    bool lockOtherButtonsDuringAnim = true;
    float lockCooldownAfterAnim = 0.3f;
    float animSpeed = 5.0f;
    engine::Vector3 origScale{Unset, Unset, Unset};
    engine::Vector2 origAnchoredPos{Unset, Unset};

    // The cooldown shared by every button: unscaled seconds since start.
    [[nodiscard]] static float CooldownEndTime() { return cooldownEndTime; }
    static void ResetCooldown() { cooldownEndTime = 0.0f; }
    // The clock the cooldown reads: unscaled time, so a pause does not stop it.
    [[nodiscard]] static float Now();

    [[nodiscard]] bool interactable() const { return Interactable(); }
    void SetInteractable(bool value) override;
    void RefreshInteractable(bool isInteractable);
    void OnClick();
    void OnAnimComplete();
    void OnPointerClick(const engine::PointerEventData& data) override;

    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Routine Animate(bool scale);
    [[nodiscard]] float Delta() const;

    static inline float cooldownEndTime = 0.0f;
    engine::RoutineHandle _animation;
    bool _animating = false;
};

// Presses its button when the back (Escape) key goes down, while its panel is shown.
class AndroidBackButton final : public engine::Component {
public:
    engine::Handle<SuperButton> superButton;
    void Update() override;
};

enum class UIAudioTriggerTypes : int { In = 0, Out = 1, Tick = 2, Off = 3, Purchase = 4, Start = 5, Custom = 6, NotSure = 7 };

// Plays the standard UI sounds from scene-bound events.
class TarnwickAudioUITrigger final : public engine::Component {
public:
    TarnwickAudioUITrigger() { SkipFrameCallbacks(); }
    bool ignore = false;
    UIAudioTriggerTypes type = UIAudioTriggerTypes::In;
    std::string customString;
    bool disabled = false;

    // Throws std::logic_error for a type outside the list ("Unhandled audio type!").
    void PlayAudio();
    void StopAudio(const std::string& soundName);
    void OnSetButtonInteractable(bool isInteractable) { disabled = !isInteractable; }
};

// Plays a sound when its panel starts turning on or off.
class PanelAudioListener final : public engine::Component {
public:
    PanelAudioListener() { SkipFrameCallbacks(); }
    std::string onEnableSound;
    std::string onDisableSound;
    void Start() override;
};
