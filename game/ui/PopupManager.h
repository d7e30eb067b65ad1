#pragma once
// The popup queue: shows one popup at a time; requests wait first in, first out and the next is shown
// when the previous popup has finished closing. A shared darkening backdrop (the darkenator) stays up
// between consecutive popups unless the next request refuses it. Its state is static; one scene
// component holds the popups under it and the darkenator.
//
// Where no popup manager exists (scenes without screens, tests of other subsystems), the first queued
// request counts as shown at once and PressButton runs its actions directly.

#include <any>
#include <array>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/animation/Animator.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupIDs.h"

class PopupManager final : public engine::Component {
public:
    enum class PopupState : int { Idle = 0, PopupOpen = 1 };
    static constexpr int PopupCount = 50;

    PopupManager() { SkipFrameCallbacks(); }

    engine::Handle<engine::Animator> popupDarkenator;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void ShowOrEnqueuePopup(PopupInfo info, bool allowDuplicate = false);
    static void EnqueuePopup(PopupInfo info);
    static void CloseActivePopup();
    static void CancelAllPopups();
    static void ClearPendingPopups();
    [[nodiscard]] static bool PopupActive();
    [[nodiscard]] static bool IsPopupActive(PopupIDs id);
    // The popups' back-key rule: closes the shown popup; whether there was one.
    static bool AndroidBackButton();
    static void DefaultConfirmedCallback() { CloseActivePopup(); }
    static void DefaultCancelledCallback() { CloseActivePopup(); }

    [[nodiscard]] static const std::array<engine::Handle<Popup>, PopupCount>& Popups() { return popups; }
    [[nodiscard]] static PopupState CurrentPopupState() { return currentPopupState; }
    [[nodiscard]] static Popup* CurrentActivePopup() { return currentActivePopup.Get(); }
    // The request of the shown popup, or null.
    [[nodiscard]] static const PopupInfo* ActivePopup();
    [[nodiscard]] static const std::deque<PopupInfo>& Queue() { return pendingPopups; }
    // Presses button `index` of the shown popup (its action, then the close).
    static void PressButton(int index);
    // Back to a manager that has shown nothing: the restart and tests.
    static void ClearStaticValues();

private:
    static bool Staged();
    static void ShowPendingPopups();
    static void CheckForPendingPopups();
    static void TryCloseDarkenator();
    static void PlayDarkenator(bool on);

    static inline engine::Handle<PopupManager> instance;
    static inline bool isInitialized = false;
    static inline std::array<engine::Handle<Popup>, PopupCount> popups{};
    static inline PopupState currentPopupState = PopupState::Idle;
    static inline std::deque<PopupInfo> pendingPopups;
    static inline engine::Handle<Popup> currentActivePopup;
    static inline std::optional<PopupInfo> currentInfo;
    static inline std::optional<PopupInfo> _scenelessShown;
};
