#include "game/ui/PopupManager.h"

#include <algorithm>

std::optional<PopupInfo>& PopupManager::Shown() {
    static std::optional<PopupInfo> shown;
    return shown;
}

std::deque<PopupInfo>& PopupManager::Pending() {
    static std::deque<PopupInfo> pending;
    return pending;
}

void PopupManager::ShowOrEnqueuePopup(PopupInfo request, bool allowDuplicate) {
    if (!allowDuplicate) {
        if (Shown() && Shown()->popupID == request.popupID) return;
        const auto& q = Pending();
        if (std::any_of(q.begin(), q.end(), [&](const PopupInfo& p) { return p.popupID == request.popupID; })) return;
    }
    if (!Shown()) {
        Shown() = std::move(request);
    } else {
        Pending().push_back(std::move(request));
    }
}

void PopupManager::CloseActivePopup() {
    Shown().reset();
    if (!Pending().empty()) {
        Shown() = std::move(Pending().front());
        Pending().pop_front();
    }
}

bool PopupManager::AndroidBackButton() {
    if (!Shown()) return false;
    CloseActivePopup();
    return true;
}

void PopupManager::PressButton(int index) {
    if (!Shown()) return;
    const auto& callbacks = Shown()->buttonCallbacks;
    std::function<void()> callback;
    if (index >= 0 && static_cast<std::size_t>(index) < callbacks.size()) callback = callbacks[static_cast<std::size_t>(index)];
    if (callback) callback();
    CloseActivePopup();
}

void PopupManager::ClearStaticValues() {
    Shown().reset();
    Pending().clear();
}
