#pragma once
// The remote-settings boot manager; a stand-in until live operations land. Composite values (lists of
// integers under a key) are plain settable state here.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "game/core/BootStandIn.h"

class RemoteSettingsManager final : public BootStandIn<RemoteSettingsManager> {
public:
    // The values under the key, or nothing after an error line.
    [[nodiscard]] static std::optional<std::vector<int>> GetCompositeValues(std::string_view key) {
        auto it = CompositeValues().find(key);
        if (it != CompositeValues().end()) return it->second;
        engine::EngineLog::Error("[RemoteSettingsManager] Could not find composite values for " + std::string(key));
        return std::nullopt;
    }
    static void SetCompositeValues(std::string key, std::vector<int> values) {
        CompositeValues()[std::move(key)] = std::move(values);
    }
    static void ClearCompositeValues() { CompositeValues().clear(); }

    // The key's current value (its table default until the service answers); for a key the table does
    // not hold, defaultValue after an error line.
    [[nodiscard]] static int GetInt(std::string_view key, int defaultValue) {
        auto it = IntValues().find(key);
        if (it != IntValues().end()) return it->second;
        engine::EngineLog::Error("[RemoteSettingsManager] Could not find int value for " + std::string(key));
        return defaultValue;
    }
    static void SetInt(std::string key, int value) { IntValues()[std::move(key)] = value; }
    // The integer table back to its defaults.
    static void ResetIntValues() { IntValues() = DefaultIntValues(); }

private:
    static std::map<std::string, int, std::less<>> DefaultIntValues() {
        return {{"BossCoinReward", 1500},
                // --- added for store ---
                {"StoreAdRewardBase", 2500}, {"FppBundlesStartLevel", 6}, {"FppBundlesResetHours", 48},
                {"PremiumPackBonusStartLevel", -1}, {"PremiumPackBonusEndLevel", -1}, {"FPPCoins", -1},
                {"FPPGems", -1}, {"FPPCommonCards", -1}, {"FPPSuperCards", -1}, {"PremiumCoins", -1},
                {"PremiumGems", -1}, {"PremiumCommonCards", -1}, {"PremiumSuperCards", -1}};
    }
    static std::map<std::string, int, std::less<>>& IntValues() {
        static std::map<std::string, int, std::less<>> values = DefaultIntValues();
        return values;
    }
    static std::map<std::string, std::vector<int>, std::less<>>& CompositeValues() {
        static std::map<std::string, std::vector<int>, std::less<>> values;
        return values;
    }
};
