#pragma once
// A screen: a UI entity with a PanelID, its navigation and back-key flags, its companion panels, and
// the on and off transitions the screen manager drives.

#include <functional>
#include <vector>

#include "engine/core/animation/AnimationEventListener.h"
#include "engine/core/ui/UIEvent.h"
#include "game/ui/PanelID.h"
#include "game/ui/UIEntity.h"

class Panel final : public UIEntity {
public:
    enum class TransitionState : int { Idle = 0, Enable = 1, Disable = 2 };
    using CompleteCallback = std::function<void(PanelID, bool)>;

    PanelID panelID = PanelID::HUD;
    bool addToNavigationHistory = true;
    bool allowAndroidBackButton = true;
    // When it has a live scene-bound listener it replaces the back navigation for this panel.
    engine::UIEvent OnAndroidBackButton;
    std::vector<PanelID> panelsToShow;
    std::vector<PanelID> panelsNotToShow;
    TransitionState currentTransitionState = TransitionState::Idle;
    std::vector<CompleteCallback> transitionOnCompleteCallback;
    std::vector<CompleteCallback> transitionOffCompleteCallback;

    void InitEntity() override;
    void ToggleEntityElements(bool isActive) override;

    void TransitionPanelOn(int animHash, bool instant, CompleteCallback completeCallback);
    void TransitionPanelOff(int animHash, bool instant, CompleteCallback completeCallback);
    void TransitionOnComplete();
    void TransitionOffComplete();

protected:
    [[nodiscard]] bool HasNotifier() const override;
};

// Beside a panel's animator: reports the end of the "On" and "Off" states to the panel.
class PanelTransitionNotifier final : public engine::Component, public engine::IAnimatorStateListener {
public:
    PanelTransitionNotifier() { SkipFrameCallbacks(); }
    engine::Handle<Panel> panel;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};

// For buttons on a panel: switches screens by the ids set in the scene.
class PanelNotifier final : public engine::Component {
public:
    PanelNotifier() { SkipFrameCallbacks(); }
    PanelID panelToSwitchTo = PanelID::HUD;
    PanelID panelToSwitchFrom = PanelID::HUD;  // the nearest panel above, when the component wakes
    std::vector<PanelID> panelsToEnable;
    std::vector<PanelID> panelsToDisable;

    void Awake() override;
    void SwitchPanels();
    void TransitionMultiple();
    void NavigateBack();
};
