#pragma once
// Remote-settings values for tests: a value on the service stand-in, read into the store's tables as a
// refresh would, and the tables back to their defaults.

#include <string>

#include "game/liveops/RemoteSettingsManager.h"
#include "services/LiveServices.h"
#include "services/remotesettings/IRemoteSettingsService.h"

namespace testing_support {

struct TestRemoteSettings {
    static services::remotesettings::RemoteSettingsServiceStandIn& Service() {
        return dynamic_cast<services::remotesettings::RemoteSettingsServiceStandIn&>(
            services::LiveServices::RemoteSettings());
    }
    static void Set(std::string key, std::string text) {
        Service().SetValue(std::move(key), std::move(text));
        RemoteSettingsManager::UpdateSettings();
    }
    static void Reset() {
        Service().ClearValues();
        RemoteSettingsManager::RebuildTables();
    }
};

}  // namespace testing_support

#include <fmt/format.h>

#include "game/liveops/ABTestingManager.h"

namespace testing_support {

// Group A's A/B values, which every test without assigned details reads.
struct TestABValues {
    static void Set(const std::string& key, const std::string& text) {
        TestRemoteSettings::Service().SetValue("A_" + key, text);
        ABTestingManager::OnRemoteSettingsUpdated();
    }
    static void Set(const std::string& key, double value) { Set(key, fmt::format("{}", value)); }
    static void Set(const std::string& key, bool value) { Set(key, std::string(value ? "true" : "false")); }
    static void Reset() {
        TestRemoteSettings::Reset();
        ABTestingManager::ResetTestVariables();
        ABTestingHandler::Reset();
    }
};

}  // namespace testing_support
