#pragma once
// The screen framework's static state; a stand-in until the UI framework lands. It records the panel
// requests ("EnablePanel HUD", "DisablePanel HUD", "SwitchToScreen BattlefieldSetUp HUD") and keeps the
// enabled set: a panel counts as enabled from its enable request to its disable request.

#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/ui/PanelID.h"

class PanelManager final {
public:
    static void ClearStaticValues() { ++_clears; }
    [[nodiscard]] static int ClearCount() { return _clears; }

    static void EnablePanel(PanelID panel, bool instant = false, bool skipTransition = false) {
        (void)instant;
        (void)skipTransition;
        _calls.push_back("EnablePanel " + Name(panel));
        _requests.emplace_back(panel, true);
        SetEnabled(panel, true);
    }
    static void DisablePanel(PanelID panel, bool instant = false, bool skipTransition = false) {
        (void)instant;
        (void)skipTransition;
        _calls.push_back("DisablePanel " + Name(panel));
        _requests.emplace_back(panel, false);
        SetEnabled(panel, false);
    }
    static void SwitchToScreen(PanelID from, PanelID to) {
        _calls.push_back("SwitchToScreen " + Name(from) + " " + Name(to));
        SetEnabled(from, false);
        SetEnabled(to, true);
    }
    // The back key applied to the screen history.
    static void AndroidBackButton() { _calls.emplace_back("AndroidBackButton"); }
    [[nodiscard]] static bool IsPanelEnabled(PanelID panel) {
        for (PanelID p : _enabled) {
            if (p == panel) return true;
        }
        return false;
    }
    [[nodiscard]] static const std::vector<std::string>& Calls() { return _calls; }
    static void ClearCalls() {
        _calls.clear();
        _enabled.clear();
    }
    // Every enable or disable request in order: the panel and whether it was to enable it.
    [[nodiscard]] static const std::vector<std::pair<PanelID, bool>>& PanelRequests() { return _requests; }
    static void ClearPanelRequests() {
        _requests.clear();
        _enabled.clear();
    }

    // --- added for rewards ---
    // Back to the previous panel of the history.
    static void NavigateBack() { _calls.emplace_back("NavigateBack"); }
    // Enabled, being enabled or about to be.
    [[nodiscard]] static bool IsPanelEnabledCheckAll(PanelID panel) { return IsPanelEnabled(panel); }
    // --- end of the part added for rewards ---

private:
    static std::string Name(PanelID panel) { return std::string(engine::EnumName(panel)); }
    static void SetEnabled(PanelID panel, bool enabled) {
        std::erase(_enabled, panel);
        if (enabled) _enabled.push_back(panel);
    }
    static inline int _clears = 0;
    static inline std::vector<std::string> _calls;
    static inline std::vector<PanelID> _enabled;
    static inline std::vector<std::pair<PanelID, bool>> _requests;
};
