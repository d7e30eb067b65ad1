/*
 * Declares the request record, the popup that it fills and the listener that reports the end of
 * the popup's closing animation. A record travels from the caller through the manager's queue to
 * TransitionPopupOn, which takes it by non-const reference to settle the darkening choice.
 * Optional fields separate "not given" from "given but empty", and the assign methods treat the
 * two differently. Buttons are matched by position: entry j of the actions, labels and
 * substitutions belongs to entry j of popupButtonInfo.
 */
#pragma once
// A popup: a UI entity with a PopupIDs value, filled for each showing from a request record (PopupInfo):
// title and body by text id or literal, button labels and actions, an image, a payload for its own
// screen script, the darkening behind it and a close callback. Every button closes the popup after its
// action.

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/animation/AnimationEventListener.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/Selectable.h"
#include "engine/core/ui/UIEvent.h"
#include "game/core/HandlerList.h"
#include "game/ui/LocIDs.h"
#include "game/ui/PopupIDs.h"
#include "game/ui/UIEntity.h"

class UILocLabelBase;

struct PopupInfo {
    using Action = std::function<void()>;

    PopupInfo() = default;
    explicit PopupInfo(PopupIDs id) : popupID(id) {}
    explicit PopupInfo(std::string bodyText) : popupBodyText(std::move(bodyText)) {}
    explicit PopupInfo(LocIDs bodyId) : bodyLocID(bodyId) {}
    PopupInfo(PopupIDs id, std::string titleText, std::string bodyText)
        : popupID(id), popupTitleText(std::move(titleText)), popupBodyText(std::move(bodyText)) {}
    // A delegating constructor cannot initialise members as well, so the callbacks are assigned in
    // the body. Passing a list always sets buttonCallbacks, and an empty one is logged as an error
    // at showing.
    PopupInfo(PopupIDs id, std::string titleText, std::string bodyText, std::vector<Action> callbacks)
        : PopupInfo(id, std::move(titleText), std::move(bodyText)) {
        buttonCallbacks = std::move(callbacks);
    }
    PopupInfo(PopupIDs id, LocIDs title, LocIDs body) : popupID(id), titleLocID(title), bodyLocID(body) {}
    PopupInfo(PopupIDs id, LocIDs title, LocIDs body, std::vector<Action> callbacks)
        : PopupInfo(id, title, body) {
        buttonCallbacks = std::move(callbacks);
    }
    PopupInfo(PopupIDs id, LocIDs title, LocIDs body, std::optional<std::string> image)
        : popupID(id), titleLocID(title), bodyLocID(body), popupImage(std::move(image)) {}
    PopupInfo(PopupIDs id, LocIDs title, LocIDs body, std::optional<std::string> image,
              std::vector<Action> callbacks)
        : PopupInfo(id, title, body, std::move(image)) {
        buttonCallbacks = std::move(callbacks);
    }
    // Passing nullopt as labels removes the default Confirm_Ok entry, so the buttons keep the
    // labels they have.
    PopupInfo(PopupIDs id, LocIDs title, LocIDs body, std::optional<std::string> image,
              std::optional<std::vector<LocIDs>> labels, std::optional<std::vector<std::vector<std::string>>> labelSubs,
              std::vector<Action> callbacks)
        : PopupInfo(id, title, body) {
        buttonCallbacks = std::move(callbacks);
        popupImage = std::move(image);
        buttonTexts = std::move(labels);
        buttonSubStrings = std::move(labelSubs);
    }
    PopupInfo(PopupIDs id, std::any payloadValue, std::vector<Action> callbacks)
        : popupID(id), payload(std::move(payloadValue)) {
        buttonCallbacks = std::move(callbacks);
    }

    PopupIDs popupID = PopupIDs::Default;
    LocIDs titleLocID = LocIDs::None;
    LocIDs bodyLocID = LocIDs::None;
    std::optional<std::vector<std::string>> subStrings;
    std::string popupTitleText;
    std::string popupBodyText;
    std::optional<std::string> popupImage;  // a sprite name
    // A request that leaves this alone labels the first button Confirm_Ok and does not touch the
    // others.
    std::optional<std::vector<LocIDs>> buttonTexts = std::vector<LocIDs>{LocIDs::Confirm_Ok};
    // Unset means that the buttons just close the popup and keep their current visibility.
    std::optional<std::vector<Action>> buttonCallbacks;
    // The outer index is the button, the inner list its substitutions. Buttons past the end of the
    // outer list get their label without any.
    std::optional<std::vector<std::vector<std::string>>> buttonSubStrings;
    // Unset means the popup's own setting, filled in at showing. While the request still waits in
    // the queue, the manager counts unset as true.
    std::optional<bool> showDarkenator;
    Action closePopupCallback;
    // Popup does not read this itself; OnAssignEnd handlers receive it with the record. The stored
    // type must be copyable, as std::any requires.
    std::any payload;
};

class Popup final : public UIEntity {
public:
    enum class NullActionBehaviours : int { ButtonStaysOn = 0, ButtonTurnsOff = 1 };
    struct PopupButtonInfo {
        engine::Handle<engine::Button> button;
        engine::Handle<UILocLabelBase> buttonText;
        // Decides the button's visibility when the request has a usable action list but no action
        // for this button.
        NullActionBehaviours behaviourWhenNull = NullActionBehaviours::ButtonStaysOn;
    };

    std::function<void()> CloseCallback;
    std::function<void()> DefaultConfirmCallback;
    std::function<void()> DefaultCancelledCallback;
    // Picks the slot in the manager's array, so two popups under one manager must not share a
    // value.
    PopupIDs popupID = PopupIDs::Default;
    bool showDarkenator = true;
    engine::UIEvent onPopupEnabledCallback;
    engine::Handle<UILocLabelBase> titleText;
    engine::Handle<UILocLabelBase> bodyText;
    engine::Handle<engine::Image> popupImage;
    std::vector<PopupButtonInfo> popupButtonInfo;
    // Serves one showing: TransitionOffComplete clears it after running it, unless the popup was
    // shown again meanwhile.
    std::function<void()> onPopupDisabledCallback;
    HandlerList<const PopupInfo&> OnAssignEnd;

    void InitEntity() override;
    void ToggleEntityElements(bool isActive) override;

    void InitPopup(std::function<void()> defaultConfirm, std::function<void()> defaultCancel);
    Popup* TransitionPopupOn(int animHash, PopupInfo& info, std::function<void()> popupDisabledCallback);
    void TransitionPopupOff(int animHash);
    void TransitionOffComplete();
    void AssignAllPopupInfo(PopupInfo& info);
    void AssignPopupText(const PopupInfo& info);
    void AssignEvents(const PopupInfo& info);
    void AssignButtonTexts(const PopupInfo& info);
    void DefaultConfirmed();
    void DefaultCancelled();

    // The closing animation cannot report its end: the manager completes it at once.
    [[nodiscard]] bool ClosesAtOnce() const { return _closesAtOnce; }

protected:
    [[nodiscard]] bool HasNotifier() const override;

private:
    bool _closesAtOnce = false;
    // Raised by each showing and compared for equality, to tell one showing from the next.
    int _showCount = 0;
};

// Must sit on the popup's own GameObject, where InitEntity looks for it and sets the handle.
class PopupTransitionNotifier final : public engine::Component, public engine::IAnimatorStateListener {
public:
    PopupTransitionNotifier() { SkipFrameCallbacks(); }
    engine::Handle<Popup> popup;
    void OnStateExit(engine::Animator& animator, const engine::AnimatorStateInfo& state, int layer) override;
};
