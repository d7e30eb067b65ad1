#pragma once
// The analytics boot manager; a stand-in until live operations land. It records the events it is given:
// every event in the process-wide list, and the events sent while an instance exists in that
// instance's list as well.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "game/core/BootStandIn.h"
#include "game/liveops/FirebaseRemoteConfig.h"

class AnalyticsManager final : public BootStandIn<AnalyticsManager> {
public:
    // The events in order, for every instance and none.
    static inline std::vector<std::string> recordedEvents;

    // The remote-configuration reader, one per process.
    [[nodiscard]] static FirebaseRemoteConfigStandIn& FirebaseRemoteConfig() {
        static FirebaseRemoteConfigStandIn config;
        return config;
    }

    // Adds to the saved counter of unlocked unit types.
    static void AddToAnimalsUnlocked(int amount) { recordedEvents.push_back("AddToAnimalsUnlocked " + std::to_string(amount)); }
    // A design event with that text, recorded by the target (the registered instance when none is given).
    static void SendGameAnalyticEvent(std::string_view name, AnalyticsManager* target = nullptr) {
        recordedEvents.emplace_back(name);
        if (AnalyticsManager* to = Target(target)) to->Record("design " + std::string(name));
    }
    static void SendDDNAEvent(std::string_view name, const engine::Json& parameters, bool useDefaultVals,
                              AnalyticsManager* target = nullptr) {
        recordedEvents.push_back(std::string(name) + " " + engine::ToJsonText(parameters) +
                                 (useDefaultVals ? " defaults" : ""));
        if (AnalyticsManager* to = Target(target)) {
            to->Record(fmt::format("{} {}{}", name, parameters.dump(), useDefaultVals ? " defaults" : ""));
        }
    }
    // Recorded as "battleWon {rewards} {parameters} defaults": each map as compact JSON.
    void SendDDNAEvent(const std::string& name, const std::map<std::string, std::string>& rewardItems,
                       const engine::Json& parameters, bool useDefaultVals) {
        Record(fmt::format("{} {} {}{}", name, engine::Json(rewardItems).dump(), parameters.dump(),
                           useDefaultVals ? " defaults" : ""));
    }
    void SendLevelCompleteTenjinEvent(int levelIndex) { Record(fmt::format("levelComplete {}", levelIndex)); }

    [[nodiscard]] const std::vector<std::string>& Events() const { return _events; }

private:
    static AnalyticsManager* Target(AnalyticsManager* target) {
        if (target != nullptr) return target;
        return HasInstance() ? Instance() : nullptr;
    }
    void Record(std::string event) {
        Logger::DebugLog(*this, event);
        _events.push_back(std::move(event));
    }
    std::vector<std::string> _events;
public:
    // --- added for store ---
    // Each recorded in the process-wide list as its name and arguments.
    static void SendItemReceivedEvent(std::string_view kind, int count, std::string_view source) {
        recordedEvents.push_back(fmt::format("itemReceived {} {} {}", kind, count, source));
    }
    static void LogStoreItemPurchased(std::string_view productId, std::string_view transactionId) {
        recordedEvents.push_back(fmt::format("storeItemPurchased {} {}", productId, transactionId));
    }
    static void SendDesignEvent(std::string_view text) { recordedEvents.push_back(fmt::format("design {}", text)); }
    static void SendIAPEvent(std::string_view productId, int amount, float price, std::string_view currency,
                             bool completed, std::string_view productName) {
        recordedEvents.push_back(
            fmt::format("iap {} {} {} {} {} {}", productId, amount, price, currency, completed, productName));
    }
    static void SetPurchaseMade() { recordedEvents.emplace_back("purchaseMade"); }
    static void SyncPurchases() { recordedEvents.emplace_back("syncPurchases"); }
};
