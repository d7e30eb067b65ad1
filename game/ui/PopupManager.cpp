/*
 * Shows popups one after another from a static first-in, first-out queue. A request is queued and,
 * if the state is Idle, shown at once; the state then stays PopupOpen until the popup's closing
 * animation has ended and its disabled callback calls CheckForPendingPopups, which shows the next
 * request or returns to Idle. A shared darkening animator stays on between popups when the next
 * one wants it. With no manager in the scene, the same calls work on a plain record of the shown
 * request and the same queue.
 */
#include "game/ui/PopupManager.h"

#include <algorithm>

#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "game/core/Logger.h"

namespace {

std::string IdName(PopupIDs id) { return std::string(engine::EnumName(id)); }

// Checks both ends because the value is used directly as an array index.
bool ValidId(PopupIDs id) {
    const int v = static_cast<int>(id);
    return v >= 0 && v < PopupManager::PopupCount;
}

}  // namespace

bool PopupManager::Staged() { return instance.Get() != nullptr; }

void PopupManager::Awake() {
    // The first manager to wake is kept; Start and OnDestroy of any other one return without
    // touching the shared state.
    if (instance.Get() == nullptr) instance = this;
}

void PopupManager::Start() {
    if (instance.Get() != this) return;
    currentPopupState = PopupState::Idle;
    if (engine::Animator* darkenator = popupDarkenator.Get()) {
        darkenator->GetGameObject().SetActive(true);
    } else {
        Logger::DebugLog("PopupManager", "Generic Popup Darkenator not in Use!");
    }
    popups = {};
    bool any = false;
    for (Popup* popup : GetGameObject().GetComponentsInChildren<Popup>(true)) {
        if (!ValidId(popup->popupID)) continue;
        auto& slot = popups[static_cast<std::size_t>(popup->popupID)];
        // A second popup with the same id ends the start before isInitialized is set, so
        // ShowOrEnqueuePopup goes on queueing but shows nothing.
        if (slot.Get() != nullptr) {
            Logger::DebugLogError("PopupManager",
                                  "Another popup of the same ID [" + IdName(popup->popupID) +
                                      "] is already Initialised! Popup Manager Initialisation failed!",
                                  true);
            return;
        }
        slot = popup;
        any = true;
    }
    if (!any) return;
    for (auto& slot : popups) {
        Popup* popup = slot.Get();
        if (popup == nullptr) continue;
        popup->InitPopup([] { DefaultConfirmedCallback(); }, [] { DefaultCancelledCallback(); });
        // Puts each popup into its closed state without the closing animation. OffIdle is not the
        // state the notifier reports, so the close is completed by hand on the next line, which
        // hides the elements.
        popup->TransitionPopupOff(UIEntityStates::OffIdle());
        popup->TransitionOffComplete();
    }
    currentActivePopup = nullptr;
    currentInfo.reset();
    isInitialized = true;
    // Requests may have been queued before this point, even before the scene had a manager, and
    // are shown now.
    ShowPendingPopups();
}

// The pending queue is left alone, so waiting requests carry over to the next manager.
void PopupManager::OnDestroy() {
    if (instance.Get() != this) return;
    instance = nullptr;
    isInitialized = false;
    popups = {};
    currentActivePopup = nullptr;
    currentInfo.reset();
    currentPopupState = PopupState::Idle;
}

void PopupManager::ShowOrEnqueuePopup(PopupInfo info, bool allowDuplicate) {
    if (!Staged()) {
        if (!allowDuplicate) {
            if (_scenelessShown && _scenelessShown->popupID == info.popupID) return;
            if (std::any_of(pendingPopups.begin(), pendingPopups.end(),
                            [&](const PopupInfo& p) { return p.popupID == info.popupID; })) {
                return;
            }
        }
        if (!_scenelessShown) {
            _scenelessShown = std::move(info);
        } else {
            pendingPopups.push_back(std::move(info));
        }
        return;
    }
    // Compares ids only, not contents. A popup that is already closing no longer counts as shown,
    // so the same id can be queued again during its closing animation.
    if (!allowDuplicate) {
        const Popup* shown = currentActivePopup.Get();
        if (shown != nullptr && shown->popupID == info.popupID) return;
        if (std::any_of(pendingPopups.begin(), pendingPopups.end(),
                        [&](const PopupInfo& p) { return p.popupID == info.popupID; })) {
            return;
        }
    }
    pendingPopups.push_back(std::move(info));
    // While a popup is open or still closing the state is PopupOpen, and the request waits for
    // CheckForPendingPopups.
    if (currentPopupState == PopupState::Idle && isInitialized) ShowPendingPopups();
}

// Neither looks for duplicates nor shows anything; the request waits until something else works
// through the queue.
void PopupManager::EnqueuePopup(PopupInfo info) { pendingPopups.push_back(std::move(info)); }

void PopupManager::ShowPendingPopups() {
    while (true) {
        if (pendingPopups.empty()) {
            // Reached with PopupOpen when the last waiting requests were all dropped. Without the
            // reset, later requests would queue and not be shown.
            if (currentPopupState == PopupState::PopupOpen) currentPopupState = PopupState::Idle;
            return;
        }
        // Set before the popup is opened, so a callback that requests another popup during the
        // opening adds it to the queue instead of starting a second one.
        currentPopupState = PopupState::PopupOpen;
        PopupInfo info = std::move(pendingPopups.front());
        pendingPopups.pop_front();
        Popup* popup = ValidId(info.popupID) ? popups[static_cast<std::size_t>(info.popupID)].Get() : nullptr;
        if (popup == nullptr) {
            // A request for a popup the scene lacks is dropped; the queue goes on.
            Logger::DebugLogError("PopupManager", "Popup '" + IdName(info.popupID) +
                                                      "' is not in the scene; its request is dropped.",
                                  true);
            continue;
        }
        // Stored before the call, because TransitionPopupOn writes the darkening choice into this
        // record and ActivePopup hands out a pointer to it.
        currentInfo = std::move(info);
        engine::Handle<Popup> handle(popup);
        popup->TransitionPopupOn(UIEntityStates::On(), *currentInfo, [] { CheckForPendingPopups(); });
        // Opening runs callbacks that can destroy the popup, and the raw pointer must not be used
        // after that.
        if (handle.Get() == nullptr) return;
        currentActivePopup = popup;
        if (engine::Animator* darkenator = instance.Get() != nullptr ? instance->popupDarkenator.Get() : nullptr) {
            if (currentInfo && currentInfo->showDarkenator.value_or(true)) {
                const auto state = darkenator->GetCurrentAnimatorStateInfo(0);
                // Skipped when the darkening is already on or turning on, so it does not restart
                // between two popups.
                if (!state.IsName("OnIdle") && !state.IsName("On")) PlayDarkenator(true);
            }
        }
        return;
    }
}

void PopupManager::PlayDarkenator(bool on) {
    PopupManager* manager = instance.Get();
    engine::Animator* darkenator = manager != nullptr ? manager->popupDarkenator.Get() : nullptr;
    if (darkenator == nullptr || !darkenator->HasController()) return;
    darkenator->Play(on ? UIEntityStates::On() : UIEntityStates::Off(), 0, 0.0f);
}

void PopupManager::CheckForPendingPopups() {
    if (pendingPopups.empty()) {
        currentPopupState = PopupState::Idle;
        return;
    }
    ShowPendingPopups();
}

// Starts the close. The state stays PopupOpen until TransitionOffComplete runs, so the next popup
// does not open over the closing animation. Without a manager the next queued request becomes the
// shown one immediately.
void PopupManager::CloseActivePopup() {
    if (!Staged()) {
        _scenelessShown.reset();
        if (!pendingPopups.empty()) {
            _scenelessShown = std::move(pendingPopups.front());
            pendingPopups.pop_front();
        }
        return;
    }
    Popup* popup = currentActivePopup.Get();
    if (popup == nullptr) return;
    engine::Handle<Popup> closing(popup);
    popup->TransitionPopupOff(UIEntityStates::Off());
    // The close callback may have made another popup active; its handle and record must then
    // survive.
    if (currentActivePopup.Get() == closing.Get()) {
        currentActivePopup = nullptr;
        currentInfo.reset();
    }
    // Has to come before the completion below, which may take the next request off the queue.
    // TryCloseDarkenator looks at the front of the queue, and afterwards it would no longer find
    // the popup that still needs the darkening.
    TryCloseDarkenator();
    // Completes a close that no animation will report; otherwise the queue would stay blocked. The
    // IsActive test leaves out a popup that its close callback has shown again.
    if (Popup* p = closing.Get(); p != nullptr && p->ClosesAtOnce() && !p->IsActive) p->TransitionOffComplete();
}

void PopupManager::TryCloseDarkenator() {
    PopupManager* manager = instance.Get();
    engine::Animator* darkenator = manager != nullptr ? manager->popupDarkenator.Get() : nullptr;
    if (darkenator == nullptr) return;
    // Keeps the darkening when the next request wants it or leaves the choice unset. If the front
    // request says false, it fades out even when later ones want it.
    if (!pendingPopups.empty() && pendingPopups.front().showDarkenator.value_or(true)) return;
    const auto state = darkenator->GetCurrentAnimatorStateInfo(0);
    if (!state.IsName("OffIdle") && !state.IsName("Off")) PlayDarkenator(false);
}

void PopupManager::CancelAllPopups() {
    // Emptied first, so that closing the active popup does not bring up the next waiting one.
    pendingPopups.clear();
    CloseActivePopup();
}

void PopupManager::ClearPendingPopups() { pendingPopups.clear(); }

bool PopupManager::PopupActive() { return Staged() ? currentActivePopup.Get() != nullptr : _scenelessShown.has_value(); }

bool PopupManager::IsPopupActive(PopupIDs id) {
    if (!Staged()) return _scenelessShown && _scenelessShown->popupID == id;
    const Popup* p = currentActivePopup.Get();
    return p != nullptr && p->popupID == id;
}

// Returns true when the key was used to close a popup. During the closing animation no popup
// counts as active, so the result is false.
bool PopupManager::AndroidBackButton() {
    if (!PopupActive()) return false;
    CloseActivePopup();
    return true;
}

// The pointer leads into static storage that is reset on close and overwritten by the next
// showing, so do not keep it.
const PopupInfo* PopupManager::ActivePopup() {
    if (!Staged()) return _scenelessShown ? &*_scenelessShown : nullptr;
    return currentActivePopup.Get() != nullptr && currentInfo ? &*currentInfo : nullptr;
}

void PopupManager::PressButton(int index) {
    if (!Staged()) {
        if (!_scenelessShown) return;
        std::function<void()> action;
        if (_scenelessShown->buttonCallbacks && index >= 0 &&
            static_cast<std::size_t>(index) < _scenelessShown->buttonCallbacks->size()) {
            // Copied out, because the action may replace or clear the shown record while it runs.
            action = (*_scenelessShown->buttonCallbacks)[static_cast<std::size_t>(index)];
        }
        if (action) action();
        CloseActivePopup();
        return;
    }
    Popup* popup = currentActivePopup.Get();
    // An index without a button does nothing here, whereas without a manager it still closes the
    // popup: index 5 with two actions runs neither and closes.
    if (popup == nullptr || index < 0 || static_cast<std::size_t>(index) >= popup->popupButtonInfo.size()) return;
    if (engine::Button* button = popup->popupButtonInfo[static_cast<std::size_t>(index)].button.Get()) button->Press();
}

void PopupManager::ClearStaticValues() {
    pendingPopups.clear();
    _scenelessShown.reset();
    // With a manager present, the popup on screen keeps its handle, record and state, so that its
    // close can still finish normally.
    if (!Staged()) {
        currentActivePopup = nullptr;
        currentInfo.reset();
        currentPopupState = PopupState::Idle;
    }
}
