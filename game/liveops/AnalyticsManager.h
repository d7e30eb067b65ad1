#pragma once
// The analytics boot manager; a stand-in until live operations land. It records the events it is given:
// every event in the process-wide list, and the events sent while an instance exists in that
// instance's list as well.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "game/core/Manager.h"
#include "game/liveops/RemoteConfig.h"

class AnalyticsManager final : public Tarnwick::Manager::ManagerBase<AnalyticsManager> {
public:
    void Initialise() override;

    // The events in order, for every instance and none.
    static inline std::vector<std::string> recordedEvents;

    // The remote configuration: the start-up's reader once its installer has made it, before that the
    // built-in defaults.
    [[nodiscard]] static IRemoteConfig& RemoteConfig();
    [[nodiscard]] static bool ConfigServiceInitialised();
    // A name-only event of the remote-configuration service's event log; held back until it is ready.
    static void SendConfigServiceEvent(const std::string& name);
    // Remembers the level-data file in use ("base_csv" when empty) and reports it.
    static void SetLevelDataCSV(const std::string& fileName);
    [[nodiscard]] static const std::string& LevelDataCSVFilename() { return _levelDataCSVFilename; }
    // Ends the installer of an earlier start-up, as a restart does.
    static void ResetConfigService();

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

    // --- added for campaign levels ---
    // A social-network app event with its value and parameters; recorded as "appEvent {name} {value} {params}".
    static void LogAppEvent(std::string_view name, float value, const std::map<std::string, std::string>& parameters) {
        recordedEvents.push_back(fmt::format("appEvent {} {} {}", name, value, engine::Json(parameters).dump()));
    }

    // --- added for rewards ---
    // The item kinds of "itemReceivedEvent".
    enum class AnalyticsRewardType : int { Chests = 0, Coins = 1, Gems = 2, Units = 3 };
    // Counters, recorded as "AddToTotalCardsBought 1".
    static void AddToTotalCardsBought(int amount) { recordedEvents.push_back(fmt::format("AddToTotalCardsBought {}", amount)); }
    static void AddToBasicChestsOpened(int amount) { recordedEvents.push_back(fmt::format("AddToBasicChestsOpened {}", amount)); }
    static void AddToEpicChestsOpened(int amount) { recordedEvents.push_back(fmt::format("AddToEpicChestsOpened {}", amount)); }
    // Recorded as "itemReceivedEvent {kind} {amount} {source}".
    static void SendItemReceivedEvent(AnalyticsRewardType kind, int amount, std::string_view source) {
        recordedEvents.push_back(fmt::format("itemReceivedEvent {} {} {}", static_cast<int>(kind), amount, source));
    }
    // A reward event: recorded as "{name} REWARD {received} {parameters}", each map as compact JSON.
    static void SendAnalyticsEvent(std::string_view name, const std::map<std::string, std::string>& received,
                                   const engine::Json& parameters, bool useDefaults) {
        (void)useDefaults;
        recordedEvents.push_back(fmt::format("{} REWARD {} {}", name, engine::Json(received).dump(), parameters.dump()));
    }
    // A trade event: recorded as "{name} {type} {received} {spent} {parameters}".
    static void SendAnalyticsEvent(std::string_view name, std::string_view transactionType,
                                   const std::map<std::string, std::string>& received,
                                   const std::map<std::string, std::string>& spent, const engine::Json& parameters,
                                   bool useDefaults) {
        (void)useDefaults;
        recordedEvents.push_back(fmt::format("{} {} {} {} {}", name, transactionType, engine::Json(received).dump(),
                                             engine::Json(spent).dump(), parameters.dump()));
    }
    // --- end of the part added for rewards ---

    // --- added for store ---
    // Each recorded in the process-wide list as its name and arguments.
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
    // --- end of the part added for store ---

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

    static engine::Routine StartUp(AnalyticsManager* self);
    static inline std::unique_ptr<ConfigServiceInstaller> _installer;
    static inline std::string _levelDataCSVFilename;
};
