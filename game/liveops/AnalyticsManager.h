#pragma once
// The analytics boot manager; a stand-in until live operations land.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/core/BootStandIn.h"

class AnalyticsManager final : public BootStandIn<AnalyticsManager> {
public:
    // --- added for army ---
    // The events are recorded in order until live operations land.
    static inline std::vector<std::string> recordedEvents;
    // Adds to the saved counter of unlocked unit types.
    static void AddToAnimalsUnlocked(int amount) { recordedEvents.push_back("AddToAnimalsUnlocked " + std::to_string(amount)); }
    // A design event with that text.
    static void SendGameAnalyticEvent(std::string_view name) { recordedEvents.push_back(std::string(name)); }
    static void SendDDNAEvent(std::string_view name, const engine::Json& parameters, bool useDefaultVals) {
        recordedEvents.push_back(std::string(name) + " " + engine::ToJsonText(parameters) +
                                 (useDefaultVals ? " defaults" : ""));
    }
};
