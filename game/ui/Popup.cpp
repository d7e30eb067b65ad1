/*
 * Fills, opens and closes one popup. TransitionPopupOn takes a request record, writes its texts,
 * button events, labels and image into the scene objects, then plays the opening animation. A
 * close begins in TransitionPopupOff and ends in TransitionOffComplete, which is called when the
 * notifier sees the Off state exit, or directly by the manager when no animation can report the
 * end. That second step hides the elements and runs the disabled callback, through which the
 * manager moves on to its next request, so a close left uncompleted holds up the queue.
 */
#include "game/ui/Popup.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "game/core/Logger.h"
#include "game/ui/UILocLabel.h"

namespace {

std::string IdName(PopupIDs id) { return std::string(engine::EnumName(id)); }

void SetActive(engine::Handle<engine::Button>& button, bool active) {
    if (engine::Button* b = button.Get()) b->GetGameObject().SetActive(active);
}

}  // namespace

void Popup::InitEntity() {
    UIEntity::InitEntity();
    for (PopupTransitionNotifier* notifier : GetGameObject().GetComponents<PopupTransitionNotifier>()) {
        notifier->popup = this;
    }
}

void Popup::ToggleEntityElements(bool isActive) { UIEntity::ToggleEntityElements(isActive); }

// A notifier counts when it is enabled and bound to this very popup. InitEntity does the binding,
// so it has to run before the answer means anything.
bool Popup::HasNotifier() const {
    for (const PopupTransitionNotifier* notifier : GetGameObject().GetComponents<PopupTransitionNotifier>()) {
        if (notifier->popup.Get() == this && notifier->Enabled()) return true;
    }
    return false;
}

// Has to run before the first showing: the close listener on each button ends in DefaultCancelled,
// which does nothing while its callback is empty.
void Popup::InitPopup(std::function<void()> defaultConfirm, std::function<void()> defaultCancel) {
    InitEntity();
    for (PopupButtonInfo& info : popupButtonInfo) {
        if (UILocLabelBase* label = info.buttonText.Get()) label->isTranslated = true;
    }
    DefaultConfirmCallback = std::move(defaultConfirm);
    DefaultCancelledCallback = std::move(defaultCancel);
}

// The record is changed as well as read: an unset showDarkenator takes this popup's own setting,
// and the manager reads the result from the same record afterwards. An empty popupDisabledCallback
// leaves the stored one in place.
Popup* Popup::TransitionPopupOn(int animHash, PopupInfo& info, std::function<void()> popupDisabledCallback) {
    CheckForRequiredCacheComponenets();
    if (popupDisabledCallback) onPopupDisabledCallback = std::move(popupDisabledCallback);
    ++_showCount;
    _closesAtOnce = false;
    ToggleEntityElements(true);
    IsActive = true;
    if (!info.showDarkenator) info.showDarkenator = showDarkenator;
    AssignAllPopupInfo(info);
    onPopupEnabledCallback.Invoke();
    if (engine::Animator* animator = entityAnimator.Get(); animator != nullptr && animator->HasController()) {
        animator->Play(animHash, 0, 0.0f);
    }
    return this;
}

// OnAssignEnd runs last, so its handlers find texts, buttons and image already set and can
// override them. The image object is active just when the request names a sprite.
void Popup::AssignAllPopupInfo(PopupInfo& info) {
    AssignPopupText(info);
    AssignEvents(info);
    AssignButtonTexts(info);
    if (engine::Image* image = popupImage.Get()) {
        if (info.popupImage) image->sprite = *info.popupImage;
        image->GetGameObject().SetActive(info.popupImage.has_value());
    }
    OnAssignEnd.Run(info);
}

// A text id wins over a literal. With neither, the label keeps its text and its active state.
void Popup::AssignPopupText(const PopupInfo& info) {
    if (UILocLabelBase* title = titleText.Get()) {
        if (info.titleLocID != LocIDs::None) {
            title->GetGameObject().SetActive(true);
            title->SetNewLocID(info.titleLocID);
        } else if (!info.popupTitleText.empty()) {
            title->GetGameObject().SetActive(true);
            title->SetTextDirectly(info.popupTitleText);
        }
    }
    if (UILocLabelBase* body = bodyText.Get()) {
        if (info.bodyLocID != LocIDs::None) {
            body->GetGameObject().SetActive(true);
            body->SetNewLocID(info.bodyLocID, info.subStrings);
        } else if (!info.popupBodyText.empty()) {
            body->GetGameObject().SetActive(true);
            body->SetTextDirectly(info.popupBodyText);
        }
    }
}

// Each button is first reset to a single listener that closes the popup, which also drops actions
// left from an earlier showing. A button with an action then gets the action first and the close
// second. With actions {a, null} and three buttons, button 0 runs a and closes, while buttons 1
// and 2 are shown or hidden by their behaviourWhenNull.
void Popup::AssignEvents(const PopupInfo& info) {
    CloseCallback = info.closePopupCallback;
    engine::Handle<Popup> self(this);
    // Holds a handle rather than a raw pointer, because the button's action runs before this
    // listener and may destroy the popup.
    auto cancel = [self] {
        if (Popup* p = self.Get()) p->DefaultCancelled();
    };
    for (PopupButtonInfo& b : popupButtonInfo) {
        if (engine::Button* button = b.button.Get()) {
            button->onClick.RemoveAllListeners();
            button->onClick.AddListener(cancel);
        }
    }
    if (!info.buttonCallbacks) return;
    const auto& actions = *info.buttonCallbacks;
    // An empty list ends here too, since none_of is true for it. The buttons keep the plain close
    // listener set above.
    if (std::none_of(actions.begin(), actions.end(), [](const auto& a) { return static_cast<bool>(a); })) {
        Logger::DebugLogError("Popup", "Popup " + IdName(popupID) +
                                           " has been given all null actions. Ensure at least one action is valid or "
                                           "have no actions at all!",
                              true);
        return;
    }
    for (std::size_t j = 0; j < actions.size(); ++j) {
        if (j >= popupButtonInfo.size()) {
            Logger::DebugLogError("Popup", "Popup " + IdName(popupID) +
                                               " has too many actions for assigned buttons. Ensure you have Buttons to "
                                               "assign to!",
                                  true);
            break;
        }
        PopupButtonInfo& b = popupButtonInfo[j];
        if (actions[j]) {
            if (engine::Button* button = b.button.Get()) {
                button->onClick.RemoveAllListeners();
                button->onClick.AddListener(actions[j]);
                button->onClick.AddListener(cancel);
            }
            SetActive(b.button, true);
        } else {
            SetActive(b.button, b.behaviourWhenNull == NullActionBehaviours::ButtonStaysOn);
        }
    }
    for (std::size_t j = actions.size(); j < popupButtonInfo.size(); ++j) {
        PopupButtonInfo& b = popupButtonInfo[j];
        SetActive(b.button, b.behaviourWhenNull == NullActionBehaviours::ButtonStaysOn);
    }
}

void Popup::AssignButtonTexts(const PopupInfo& info) {
    if (!info.buttonTexts) return;
    const auto& labels = *info.buttonTexts;
    // all_of is also true for an empty list, so that case is logged and leaves the labels
    // unchanged.
    if (std::all_of(labels.begin(), labels.end(), [](LocIDs id) { return id == LocIDs::None; })) {
        Logger::DebugLog("Popup", "Popup: " + IdName(popupID) + " has all empty LocID's. Ensure at least one LocID is valid!");
        return;
    }
    // Stops at the shorter of the two lists: three labels for two buttons set both buttons and log
    // the extra one, and one label for two buttons leaves the second untouched.
    for (std::size_t j = 0; j < popupButtonInfo.size() && j < labels.size(); ++j) {
        UILocLabelBase* label = popupButtonInfo[j].buttonText.Get();
        if (label == nullptr) continue;
        if (info.buttonSubStrings && j < info.buttonSubStrings->size()) {
            label->SetNewLocID(labels[j], (*info.buttonSubStrings)[j]);
        } else {
            label->SetNewLocID(labels[j]);
        }
    }
    if (labels.size() > popupButtonInfo.size()) {
        Logger::DebugLog("Popup", "Popup: " + IdName(popupID) +
                                      " has too many LocID's for assigned button texts. Ensure you have texts to assign to!");
    }
}

void Popup::TransitionPopupOff(int animHash) {
    IsActive = false;
    _closesAtOnce = false;
    engine::Animator* animator = entityAnimator.Get();
    if (animator != nullptr && animator->HasController()) animator->Play(animHash, 0, 0.0f);
    // Applies to Off alone. The manager's Start passes OffIdle and completes that close itself, so
    // it needs no flag.
    if (animHash == UIEntityStates::Off() && !CanAnimate(animHash)) {
        Logger::DebugLogWarning(*this, "Popup '" + IdName(popupID) +
                                           "' has no closing animation that reports its end; it closes at once.");
        _closesAtOnce = true;
    }
    if (CloseCallback) {
        // Runs a copy, because the callback may show this popup again, and AssignEvents would then
        // replace CloseCallback while it is executing.
        auto callback = CloseCallback;
        callback();
    }
}

void Popup::TransitionOffComplete() {
    _closesAtOnce = false;
    ToggleEntityElements(false);
    // The callback may show this same popup again, which stores a new disabled callback and raises
    // the count, say from 1 to 2. The old callback is cleared just when the count is unchanged;
    // otherwise the new showing would lose its own. The handle covers a callback that destroys the
    // popup.
    const int shown = _showCount;
    auto callback = onPopupDisabledCallback;
    engine::Handle<Popup> self(this);
    if (callback) callback();
    Popup* p = self.Get();
    if (p != nullptr && p->_showCount == shown) p->onPopupDisabledCallback = nullptr;
}

void Popup::DefaultConfirmed() {
    if (DefaultConfirmCallback) DefaultConfirmCallback();
}

void Popup::DefaultCancelled() {
    if (DefaultCancelledCallback) DefaultCancelledCallback();
}

void PopupTransitionNotifier::OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) {
    (void)animator;
    (void)layer;
    Popup* p = popup.Get();
    // Leaving any state other than Off, such as the opening one, must not complete a close.
    if (p == nullptr || state.shortNameHash != UIEntityStates::Off()) return;
    p->TransitionOffComplete();
}
