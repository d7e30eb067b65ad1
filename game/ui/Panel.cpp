/*
 * Runs a panel's on and off transitions and passes scene events on to PanelManager. A transition
 * sets the panel's state, drives the animator, and finishes either at once or when the notifier
 * beside the animator reports that the On or Off state has ended. Finishing runs the stored
 * callbacks and returns the panel to Idle, unless a callback has already started the opposite
 * transition. Buttons reach PanelManager through PanelNotifier.
 */
#include "game/ui/Panel.h"

#include <deque>

#include "engine/core/EnumNames.h"
#include "game/core/Logger.h"
#include "game/ui/PanelManager.h"

void Panel::InitEntity() {
    UIEntity::InitEntity();
    // HasNotifier counts only notifiers that point at this panel, and OnStateExit does nothing
    // without a panel, so this link must be made before animated transitions can complete.
    for (PanelTransitionNotifier* notifier : GetGameObject().GetComponents<PanelTransitionNotifier>()) {
        notifier->panel = this;
    }
}

void Panel::ToggleEntityElements(bool isActive) { UIEntity::ToggleEntityElements(isActive); }

bool Panel::HasNotifier() const {
    for (const PanelTransitionNotifier* notifier : GetGameObject().GetComponents<PanelTransitionNotifier>()) {
        if (notifier->panel.Get() == this && notifier->Enabled()) return true;
    }
    return false;
}

void Panel::TransitionPanelOn(int animHash, bool instant, CompleteCallback completeCallback) {
    if (currentTransitionState == TransitionState::Enable) return;
    // An on transition that was cut short may have left its callbacks here; they must not run when
    // this new one completes.
    if (currentTransitionState == TransitionState::Disable) transitionOnCompleteCallback.clear();
    CheckForRequiredCacheComponenets();
    if (completeCallback) transitionOnCompleteCallback.push_back(std::move(completeCallback));
    ToggleEntityElements(true);
    IsActive = true;
    currentTransitionState = TransitionState::Enable;
    const bool playable = instant || CanAnimate(animHash);
    if (!playable) {
        Logger::DebugLogWarning(*this, "Panel '" + std::string(engine::EnumName(panelID)) +
                                           "' has no animation that reports its end; it turns on at once.");
    }
    // The handle lets the panel be looked up again after the animator call: completing goes ahead
    // only if it still exists and is still turning on.
    engine::Handle<Panel> self(this);
    DriveAnimator(animHash, instant || !playable, usesAnimationTriggers);
    Panel* still = self.Get();
    if (still == nullptr || still->currentTransitionState != TransitionState::Enable) return;
    if (instant || !playable) TransitionOnComplete();
}

void Panel::TransitionOnComplete() {
    // A late end of the On state is ignored once the panel is turning off.
    if (currentTransitionState == TransitionState::Disable) return;
    // Taken first: a callback may start the next transition of this panel.
    auto callbacks = std::move(transitionOnCompleteCallback);
    transitionOnCompleteCallback.clear();
    const PanelID id = panelID;
    engine::Handle<Panel> self(this);
    for (auto& callback : callbacks) callback(id, true);
    PanelManager::TransitionOnCompleted(id);
    // The state stays Enable while the callbacks run, so a repeated on request from one of them
    // returns early.
    if (Panel* p = self.Get(); p != nullptr && p->currentTransitionState == TransitionState::Enable) {
        p->currentTransitionState = TransitionState::Idle;
    }
}

void Panel::TransitionPanelOff(int animHash, bool instant, CompleteCallback completeCallback) {
    if (currentTransitionState == TransitionState::Disable) return;
    if (currentTransitionState == TransitionState::Enable) transitionOffCompleteCallback.clear();
    CheckForRequiredCacheComponenets();
    if (completeCallback) transitionOffCompleteCallback.push_back(std::move(completeCallback));
    // IsActive drops at the start of the transition, but the elements are hidden only in
    // TransitionOffComplete.
    IsActive = false;
    currentTransitionState = TransitionState::Disable;
    const bool playable = instant || CanAnimate(animHash);
    if (!playable) {
        Logger::DebugLogWarning(*this, "Panel '" + std::string(engine::EnumName(panelID)) +
                                           "' has no animation that reports its end; it turns off at once.");
    }
    engine::Handle<Panel> self(this);
    DriveAnimator(animHash, instant || !playable, usesAnimationTriggers);
    Panel* still = self.Get();
    if (still == nullptr || still->currentTransitionState != TransitionState::Disable) return;
    if (instant || !playable) TransitionOffComplete();
}

void Panel::TransitionOffComplete() {
    // Turning the panel on again sets IsActive, so an Off state that ends afterwards cannot hide
    // it.
    if (currentTransitionState == TransitionState::Enable || IsActive) return;
    ToggleEntityElements(false);
    auto callbacks = std::move(transitionOffCompleteCallback);
    transitionOffCompleteCallback.clear();
    const PanelID id = panelID;
    engine::Handle<Panel> self(this);
    for (auto& callback : callbacks) callback(id, false);
    if (Panel* p = self.Get(); p != nullptr && p->currentTransitionState == TransitionState::Disable) {
        p->currentTransitionState = TransitionState::Idle;
    }
}

void PanelTransitionNotifier::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) {
    (void)animator;
    (void)layer;
    Panel* p = panel.Get();
    if (p == nullptr) return;
    if (state.shortNameHash == UIEntityStates::Off()) {
        p->TransitionOffComplete();
    } else if (state.shortNameHash == UIEntityStates::On()) {
        p->TransitionOnComplete();
    }
}

void PanelNotifier::Awake() {
    // The search starts at the component's own object and climbs the parents, so the nearest panel
    // wins. If there is none, the ID already in the field stays.
    for (engine::GameObject* o = &GetGameObject(); o != nullptr; o = o->Parent()) {
        if (const Panel* p = o->GetComponent<Panel>()) {
            panelToSwitchFrom = p->panelID;
            return;
        }
    }
}

void PanelNotifier::SwitchPanels() { PanelManager::SwitchToScreen(panelToSwitchFrom, panelToSwitchTo); }

void PanelNotifier::TransitionMultiple() {
    std::deque<PanelID> disables(panelsToDisable.begin(), panelsToDisable.end());
    std::deque<PanelID> enables(panelsToEnable.begin(), panelsToEnable.end());
    PanelManager::TransitionMultiple(&disables, &enables);
}

void PanelNotifier::NavigateBack() { PanelManager::NavigateBack(); }
