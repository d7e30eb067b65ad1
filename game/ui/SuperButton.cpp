/*
 * Turns a tap or the back key into a press: both end in OnClick, which checks the gates, raises
 * onAnimStart and starts the Animate routine. The routine plays the curves frame by frame and ends
 * in OnAnimComplete, which raises onAnimFinish. The static cooldownEndTime ties the buttons
 * together, since a press on one makes OnClick on the others return early. OnDisable puts back
 * what an interrupted animation had changed. The remaining components play named sounds, either on
 * request or when a panel announces a change.
 */
#include "game/ui/SuperButton.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/ui/Panel.h"
#include "game/ui/PanelManager.h"

SuperButton::SuperButton()
    : animCurveScale({{0.0f, 1.0f, 1.0f, 1.0f}, {0.1f, 1.2f, 0.0f, 0.0f}, {1.0f, 1.0f, -0.5f, -0.5f}}),
      animCurveMove({{0.0f, 0.0f, 1.0f, 1.0f}, {0.1f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, -0.5f, -0.5f}}),
      animCurveHighlight({{0.0f, 1.0f, 0.0f, 0.0f}, {0.5f, 0.0f, -0.5f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}) {}

float SuperButton::Now() { return engine::Time::UnscaledTime(); }

// In Normal mode a paused game gives a delta of 0, so the animation stands still and onAnimFinish
// waits, while the cooldown, read from Now(), still runs out.
float SuperButton::Delta() const {
    return updateMethod == engine::AnimatorUpdateMode::Normal ? engine::Time::DeltaTime() : engine::Time::UnscaledDeltaTime();
}

void SuperButton::SetInteractable(bool value) {
    engine::Button::SetInteractable(value);
    RefreshInteractable(value);
}

// Only changes the look; whether a press counts is decided in OnClick. HierarchySwap drives the
// two lists in opposite directions, and an object in both ends as the second loop leaves it.
void SuperButton::RefreshInteractable(bool isInteractable) {
    switch (disableType) {
        case DisableTypes::CanvasGroupAlpha:
            if (engine::CanvasGroup* group = disableCanvasGroup.Get()) group->alpha = isInteractable ? 1.0f : disableCanvasGroupAlpha;
            break;
        case DisableTypes::HierarchySwap:
            for (auto& o : enableWhenInteractable) {
                if (engine::GameObject* go = o.Get()) go->SetActive(isInteractable);
            }
            for (auto& o : enableWhenNotInteractable) {
                if (engine::GameObject* go = o.Get()) go->SetActive(!isInteractable);
            }
            break;
        case DisableTypes::None: break;
    }
}

void SuperButton::OnPointerClick(const engine::PointerEventData& data) {
    (void)data;
    OnClick();
}

void SuperButton::OnClick() {
    if (!Interactable() || !IsInteractable() || Now() < cooldownEndTime) return;
    // A listener of onAnimStart may destroy this button, so no member may be touched after the
    // event until the handle has been checked.
    engine::Handle<SuperButton> self(this);
    onAnimStart.Invoke();
    if (self.Get() == nullptr) return;
    // Progress runs from 0 to 1, so a duration of 0.2 s gives a speed of 5 per second.
    animSpeed = 1.0f / animDuration;
    // Holds until the animation should be over: a press at 10.0 with 0.2 s locks until 10.22.
    // OnAnimComplete then replaces this value, so with a 0.3 s cooldown and an end at 10.2 the
    // lock lasts until 10.5.
    if (lockOtherButtonsDuringAnim) cooldownEndTime = Now() + animDuration + 0.02f;
    // A listener may have hidden the button. Then no routine starts and onAnimFinish is not raised
    // for this press.
    if (!GetGameObject().ActiveInHierarchy()) return;
    switch (animationType) {
        case AnimationTypes::Scale:
            StopRoutine(_animation);
            _animation = StartRoutine(Animate(true));
            break;
        case AnimationTypes::MoveUpDown:
        case AnimationTypes::MoveLeftRight:
            StopRoutine(_animation);
            _animation = StartRoutine(Animate(false));
            break;
        // Without an animation both events are raised within the same call.
        case AnimationTypes::None: OnAnimComplete(); break;
    }
}

void SuperButton::OnAnimComplete() {
    // The flag and the cooldown are settled before the event, so a listener that disables the
    // button finds OnDisable with nothing to restore.
    _animating = false;
    cooldownEndTime = Now() + lockCooldownAfterAnim;
    onAnimFinish.Invoke();
}

engine::Routine SuperButton::Animate(bool scale) {
    _animating = true;
    engine::RectTransform* rect = transformToAnimate.Get();
    // Without transformToAnimate a scale press acts on the button's own transform, while a move
    // press changes only the highlight.
    engine::Transform& transform = rect != nullptr ? rect->GetTransform() : GetTransform();
    float progress = 0.0f;
    engine::Vector2 offset{};
    if (scale) {
        origScale = transform.localScale;
    } else if (rect != nullptr) {
        origAnchoredPos = rect->anchoredPosition;
        offset = (animationType == AnimationTypes::MoveUpDown ? vec2Up : vec2Right) * moveDistance;
    }
    while (true) {
        // Tested before the step, so the last pose stays for a frame before completion. With speed
        // 5 and frames of 0.05 s, progress goes 0.25, 0.5, 0.75, 1.0, and the fifth pass
        // completes.
        if (progress >= 1.0f) {
            OnAnimComplete();
            co_return;
        }
        progress += animSpeed * Delta();
        if (scale) {
            const float s = animCurveScale.Evaluate(progress);
            transform.localScale = {origScale.x * s, origScale.y * s, origScale.z * s};
        } else if (engine::RectTransform* r = transformToAnimate.Get()) {
            // Worked out from the recorded rest position, not from the current one, so steps do
            // not add up to a drift.
            r->anchoredPosition = origAnchoredPos + offset * animCurveMove.Evaluate(progress);
        }
        if (engine::CanvasGroup* group = highlightCanvasGroup.Get()) group->alpha = animCurveHighlight.Evaluate(progress);
        co_await engine::NextFrame();
    }
}

void SuperButton::OnEnable() { RefreshInteractable(Interactable()); }

void SuperButton::OnDisable() {
    if (!_animating) return;
    StopRoutine(_animation);
    _animating = false;
    engine::RectTransform* rect = transformToAnimate.Get();
    engine::Transform& transform = rect != nullptr ? rect->GetTransform() : GetTransform();
    // Unset marks a value that no press has recorded yet; restoring it would throw the element far
    // off.
    if (origScale.x < Unset) transform.localScale = origScale;
    if (rect != nullptr && origAnchoredPos.x < Unset) rect->anchoredPosition = origAnchoredPos;
    if (engine::CanvasGroup* group = highlightCanvasGroup.Get()) {
        const auto& keys = animCurveHighlight.Keys();
        // Takes the highlight to the end of its curve, as if the animation had played out.
        group->alpha = animCurveHighlight.Evaluate(keys.empty() ? 0.0f : keys.back().time);
    }
}

void AndroidBackButton::Update() {
    SuperButton* button = superButton.Get();
    // Goes through OnClick, so the key obeys the same interactable and cooldown checks as a tap.
    if (button != nullptr && GetWorld().Input().GetKeyDown(engine::KeyCode::Escape)) button->OnClick();
}

void TarnwickAudioUITrigger::PlayAudio() {
    if (ignore) return;
    engine::IAudioPlayer& audio = engine::Audio::Player();
    // Takes precedence over the type, so a disabled control gives the off sound even for NotSure.
    if (disabled) {
        audio.Play("UI_Off");
        return;
    }
    switch (type) {
        case UIAudioTriggerTypes::In: audio.Play("UI_In"); return;
        case UIAudioTriggerTypes::Out: audio.Play("UI_Out"); return;
        case UIAudioTriggerTypes::Tick: audio.Play("UI_Tick"); return;
        case UIAudioTriggerTypes::Off: audio.Play("UI_Off"); return;
        case UIAudioTriggerTypes::Purchase: audio.Play("UI_Purchase"); return;
        case UIAudioTriggerTypes::Start: audio.Play("UI_Start"); return;
        case UIAudioTriggerTypes::Custom: audio.Play(customString); return;
        case UIAudioTriggerTypes::NotSure: return;
    }
    // Each listed type returns above, so only a value cast from outside the enum gets here.
    throw std::logic_error("Unhandled audio type!");
}

void TarnwickAudioUITrigger::StopAudio(const std::string& soundName) {
    if (!ignore) engine::Audio::Player().Stop(soundName);
}

void PanelAudioListener::Start() {
    const Panel* panel = GetComponent<Panel>();
    if (panel == nullptr) return;
    // The callbacks hold a handle instead of this, because the panel may announce a change after
    // the listener is gone. The sound name is read again at that moment, but a name that is empty
    // now gets no subscription.
    engine::Handle<PanelAudioListener> self(this);
    if (!onEnableSound.empty()) {
        PanelManager::SubscribePreEnable(panel->panelID, [self] {
            if (PanelAudioListener* l = self.Get(); l != nullptr && !l->onEnableSound.empty()) {
                engine::Audio::Player().Play(l->onEnableSound);
            }
        });
    }
    if (!onDisableSound.empty()) {
        PanelManager::SubscribePreDisable(panel->panelID, [self] {
            if (PanelAudioListener* l = self.Get(); l != nullptr && !l->onDisableSound.empty()) {
                engine::Audio::Player().Play(l->onDisableSound);
            }
        });
    }
}
