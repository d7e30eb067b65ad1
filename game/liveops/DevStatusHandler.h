#pragma once
// The developer-status check; a stand-in until live operations land.

#include "game/core/StandIn.h"

class DevStatusHandler final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }
};

// --- added for ui ---
#include "game/core/HandlerList.h"

// Whether the user holds developer status, and the event raised once when it is accepted.
class DeveloperStatusManager final {
public:
    [[nodiscard]] static bool HasStatus() { return _hasStatus; }
    static HandlerList<>& OnStatusActivated() { return _onStatusActivated; }
    // Accepts developer status: the flag, then the event.
    static void Activate() {
        if (_hasStatus) return;
        _hasStatus = true;
        _onStatusActivated.Run();
    }
    static void ResetForTests() {
        _hasStatus = false;
        _onStatusActivated.Clear();
    }

private:
    static inline bool _hasStatus = false;
    static inline HandlerList<> _onStatusActivated;
};
