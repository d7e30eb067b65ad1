#pragma once
// Remote-configuration values for tests: a reader over a stand-in service that holds the built-in
// defaults, with Set for a fetched value. FallbackRemote does the same for the reader the game uses
// before its start-up has run.

#include <memory>
#include <string>

#include <fmt/format.h>

#include "game/liveops/RemoteConfig.h"
#include "services/remoteconfig/RemoteConfigServiceStandIn.h"

namespace testing_support {

class TestRemoteConfig {
public:
    TestRemoteConfig()
        : _service(std::make_shared<services::remoteconfig::RemoteConfigServiceStandIn>()), _config(_service) {
        _service->SetDefaults(_config.Defaults(), nullptr);
    }
    void Set(RemoteParameter parameter, double value) { Set(parameter, fmt::format("{}", value)); }
    void Set(RemoteParameter parameter, std::string text) {
        _service->SetActive(RemoteParameterKey(parameter), std::move(text));
    }
    operator const IRemoteConfig&() const { return _config; }  // NOLINT: reads as the config it wraps
    [[nodiscard]] const RemoteConfig& Config() const { return _config; }
    [[nodiscard]] services::remoteconfig::RemoteConfigServiceStandIn& Service() { return *_service; }

private:
    std::shared_ptr<services::remoteconfig::RemoteConfigServiceStandIn> _service;
    RemoteConfig _config;
};

struct FallbackRemote {
    static void Set(RemoteParameter parameter, double value) {
        RemoteConfig::FallbackService().SetActive(RemoteParameterKey(parameter), fmt::format("{}", value));
    }
    static void Clear() { RemoteConfig::FallbackService().ClearActive(); }
};

}  // namespace testing_support
