#pragma once
// The remote-configuration service with no server behind it: the values a fetch hands out are set by
// the host or a test, and so is the fetch's outcome. The embedded default fails every fetch, so the
// game reads its built-in defaults. Events and user properties go to the analytics recorder.

#include <map>
#include <string>
#include <vector>

#include "services/remoteconfig/IRemoteConfigService.h"

namespace services::remoteconfig {

enum class FetchOutcome : int { Succeed = 0, Fail = 1, Throttle = 2, StayPending = 3, NeverAnswer = 4 };

class RemoteConfigServiceStandIn final : public IRemoteConfigService {
public:
    // What the next fetches do, and the values a successful one hands out.
    FetchOutcome fetchOutcome = FetchOutcome::Fail;
    std::map<std::string, std::string> serverValues;
    DependencyStatus dependencyStatus = DependencyStatus::Available;
    // Makes the named step fail with this error text ("SetDefaults", "EnsureInitialized", "Fetch", "Activate").
    std::map<std::string, std::string> failingSteps;
    long long fetchTimeUnixSeconds = 1767225600;  // 2026-01-01 00:00 UTC
    std::optional<std::string> analyticsInstanceId;

    void CheckDependencies(std::function<void(DependencyStatus)> done) override;
    void SetDefaults(const std::map<std::string, std::string>& defaults, Done done) override;
    void EnsureInitialized(Done done) override;
    void Fetch(double maxCacheSeconds, Done done) override;
    void Activate(std::function<void(const std::string& error, bool changed)> done) override;
    [[nodiscard]] std::map<std::string, ConfigValue> AllValues() const override;
    [[nodiscard]] FetchInfo LastFetch() const override { return _lastFetch; }
    [[nodiscard]] std::optional<std::string> AnalyticsInstanceId(std::string& error) const override;
    void SetUserProperty(std::string_view name, std::string_view value) override;
    void LogEvent(std::string_view name, const engine::Json& parameters) override;

    [[nodiscard]] const std::map<std::string, std::string>& UserProperties() const { return _userProperties; }
    [[nodiscard]] const std::map<std::string, std::string>& Defaults() const { return _defaults; }
    [[nodiscard]] int FetchCount() const { return _fetchCount; }
    // A value the server hands out straight into the active set, as after a fetch and an activation.
    void SetActive(const std::string& key, std::string text) { _active[key] = std::move(text); }
    void ClearActive() { _active.clear(); }

private:
    std::string FailureOf(const std::string& step) const;

    std::map<std::string, std::string> _defaults;
    std::map<std::string, std::string> _fetched;
    std::map<std::string, std::string> _active;
    std::map<std::string, std::string> _userProperties;
    FetchInfo _lastFetch;
    int _fetchCount = 0;
};

}  // namespace services::remoteconfig
