#pragma once
// The remote-configuration service as the game uses it: defaults, a fetch that may succeed, fail or stay
// pending, activation, the current values by key, and the analytics client that travels with it (user
// properties and events). Every operation that waits answers through its callback, on the main thread;
// the error text of a callback is empty when the step succeeded.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"

namespace services::remoteconfig {

#define THORNVALE_CONFIG_DEPENDENCY_STATUSES(X) X(Available, 0) X(UnavailableMissing, 1) X(UnavailableOther, 2)
THORNVALE_ENUM(DependencyStatus, int, THORNVALE_CONFIG_DEPENDENCY_STATUSES)
#define THORNVALE_CONFIG_FETCH_STATUSES(X) X(Success, 0) X(Failure, 1) X(Pending, 2)
THORNVALE_ENUM(LastFetchStatus, int, THORNVALE_CONFIG_FETCH_STATUSES)
#define THORNVALE_CONFIG_FETCH_FAILURES(X) X(Invalid, 0) X(Throttled, 1) X(Error, 2)
THORNVALE_ENUM(FetchFailureReason, int, THORNVALE_CONFIG_FETCH_FAILURES)

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::Pending;
    FetchFailureReason failureReason = FetchFailureReason::Invalid;
    std::string throttledEndTime;
    // Seconds since 1970-01-01 UTC of the last successful fetch; 0 for none.
    long long fetchTimeUnixSeconds = 0;
};

// One value as the service holds it. A text that is not a number reads as 0; a flag is true for "true",
// "1", "yes" or "on" in any letter case.
struct ConfigValue {
    std::optional<std::string> text;
    [[nodiscard]] double AsDouble() const;
    [[nodiscard]] bool AsBool() const;
};

using Done = std::function<void(const std::string& error)>;

class IRemoteConfigService {
public:
    virtual ~IRemoteConfigService() = default;

    virtual void CheckDependencies(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaults(const std::map<std::string, std::string>& defaults, Done done) = 0;
    virtual void EnsureInitialized(Done done) = 0;
    // A service that never answers leaves done uncalled; callers bound their wait.
    virtual void Fetch(double maxCacheSeconds, Done done) = 0;
    virtual void Activate(std::function<void(const std::string& error, bool changed)> done) = 0;
    [[nodiscard]] virtual std::map<std::string, ConfigValue> AllValues() const = 0;
    [[nodiscard]] virtual FetchInfo LastFetch() const = 0;
    // The analytics instance id, or nothing with the error in `error`.
    [[nodiscard]] virtual std::optional<std::string> AnalyticsInstanceId(std::string& error) const = 0;

    virtual void SetUserProperty(std::string_view name, std::string_view value) = 0;
    virtual void LogEvent(std::string_view name, const engine::Json& parameters) = 0;
};

}  // namespace services::remoteconfig
