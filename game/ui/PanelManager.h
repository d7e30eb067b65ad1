#pragma once
// The screen framework's static state; a stand-in until the UI framework lands.

#include <set>
#include <utility>
#include <vector>

#include "game/ui/PanelID.h"

class PanelManager final {
public:
    static void ClearStaticValues() { ++_clears; }
    [[nodiscard]] static int ClearCount() { return _clears; }

private:
    static inline int _clears = 0;

    // --- added for areas and warp ---
public:
    // Records each request; a panel counts as enabled from its enable request to its disable request.
    static void EnablePanel(PanelID panel, bool instant = false, bool skipTransition = false) {
        (void)instant, (void)skipTransition;
        _requests.emplace_back(panel, true);
        _enabled.insert(panel);
    }
    static void DisablePanel(PanelID panel, bool instant = false, bool skipTransition = false) {
        (void)instant, (void)skipTransition;
        _requests.emplace_back(panel, false);
        _enabled.erase(panel);
    }
    [[nodiscard]] static bool IsPanelEnabled(PanelID panel) { return _enabled.count(panel) > 0; }
    // Every request in order: the panel and whether it was to enable it.
    [[nodiscard]] static const std::vector<std::pair<PanelID, bool>>& PanelRequests() { return _requests; }
    static void ClearPanelRequests() {
        _requests.clear();
        _enabled.clear();
    }

private:
    static inline std::vector<std::pair<PanelID, bool>> _requests;
    static inline std::set<PanelID> _enabled;
};
