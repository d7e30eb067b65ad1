#pragma once
// The popup queue; a stand-in until the UI framework lands: it keeps the queue of requests and the
// shown one, and lets tests press a shown popup's buttons.

#include <any>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

enum class PopupIDs : int {
    ConnectionIssues = 41,
    Loading = 42,
    SellConfirmation = 43,  // added for battlefield input
    GenericReward = 44,     // added for rewards
};

struct PopupInfo {
    PopupInfo() = default;
    explicit PopupInfo(PopupIDs id) : popupID(id) {}
    PopupInfo(PopupIDs id, std::any payloadValue, std::vector<std::function<void()>> callbacks)
        : popupID(id), payload(std::move(payloadValue)), buttonCallbacks(std::move(callbacks)) {}

    PopupIDs popupID = PopupIDs::ConnectionIssues;
    std::any payload;
    std::vector<std::function<void()>> buttonCallbacks;
    std::vector<std::string> buttonTexts;
    std::vector<std::string> subStrings;
    std::optional<bool> showDarkenator;
    // --- added for rewards ---
    int titleText = 0;  // text ids (LocIDs)
    int bodyText = 0;
    std::string popupImage;  // sprite name; empty for none
};

class PopupManager final {
public:
    // Unless duplicates are allowed, a request for the shown or a queued popup id is dropped.
    static void ShowOrEnqueuePopup(PopupInfo request, bool allowDuplicate);
    [[nodiscard]] static bool PopupActive() { return Shown().has_value(); }
    [[nodiscard]] static const std::optional<PopupInfo>& ActivePopup() { return Shown(); }
    [[nodiscard]] static const std::deque<PopupInfo>& Queue() { return Pending(); }
    static void CloseActivePopup();
    // The back key: closes the shown popup; whether there was one.
    static bool AndroidBackButton();
    // Runs the shown popup's button callback, then closes it.
    static void PressButton(int index);
    static void ClearStaticValues();

private:
    static std::optional<PopupInfo>& Shown();
    static std::deque<PopupInfo>& Pending();
};
