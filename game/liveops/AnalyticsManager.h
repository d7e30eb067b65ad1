#pragma once
// The analytics boot manager; a stand-in until live operations land.

#include <map>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "game/core/BootStandIn.h"
#include "game/liveops/FirebaseRemoteConfig.h"

class AnalyticsManager final : public BootStandIn<AnalyticsManager> {
    // --- added for battle flow ---
public:
    // The remote-configuration reader, one per process.
    [[nodiscard]] static FirebaseRemoteConfigStandIn& FirebaseRemoteConfig() {
        static FirebaseRemoteConfigStandIn config;
        return config;
    }

    // Recorded as "battleWon {rewards} {parameters} defaults": each map as compact JSON.
    void SendDDNAEvent(const std::string& name, const std::map<std::string, std::string>& rewardItems,
                       const engine::Json& parameters, bool useDefaultVals) {
        Record(fmt::format("{} {} {}{}", name, engine::Json(rewardItems).dump(), parameters.dump(),
                           useDefaultVals ? " defaults" : ""));
    }
    void SendDDNAEvent(const std::string& name, const engine::Json& parameters, bool useDefaultVals) {
        Record(fmt::format("{} {}{}", name, parameters.dump(), useDefaultVals ? " defaults" : ""));
    }
    void SendGameAnalyticEvent(const std::string& name) { Record("design " + name); }
    void SendLevelCompleteTenjinEvent(int levelIndex) { Record(fmt::format("levelComplete {}", levelIndex)); }

    [[nodiscard]] const std::vector<std::string>& Events() const { return _events; }

private:
    void Record(std::string event) {
        Logger::DebugLog(*this, event);
        _events.push_back(std::move(event));
    }
    std::vector<std::string> _events;
};
