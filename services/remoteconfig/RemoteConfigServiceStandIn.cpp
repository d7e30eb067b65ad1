/*
 * Plays the configuration service in memory, calling callbacks before returning, except for a
 * fetch set to NeverAnswer. Values move in stages: Fetch copies serverValues into _fetched,
 * Activate merges those into _active, and AllValues lays _active over _defaults. A fetched value
 * therefore stays out of sight until it is activated. Nothing here locks these maps.
 */
#include "services/remoteconfig/RemoteConfigServiceStandIn.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>

#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"

namespace services::remoteconfig {

double ConfigValue::AsDouble() const {
    if (!text) return 0.0;
    std::string_view t = *text;
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())) != 0) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())) != 0) t.remove_suffix(1);
    // from_chars accepts neither leading spaces nor a plus sign, so both are removed first: " +2.5
    // " reads as 2.5.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double value = 0.0;
    auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // The whole text must be consumed, so "2.5x" gives 0 rather than 2.5.
    if (error != std::errc() || end != t.data() + t.size()) return 0.0;
    return value;
}

bool ConfigValue::AsBool() const {
    if (!text) return false;
    std::string lower;
    for (char c : *text) {
        // Drops whitespace anywhere, not just at the ends, so " Y es" also reads as true.
        if (std::isspace(static_cast<unsigned char>(c)) == 0) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower == "true" || lower == "1" || lower == "yes" || lower == "on";
}

std::string RemoteConfigServiceStandIn::FailureOf(const std::string& step) const {
    auto it = failingSteps.find(step);
    return it == failingSteps.end() ? std::string() : it->second;
}

void RemoteConfigServiceStandIn::CheckDependencies(std::function<void(DependencyStatus)> done) {
    if (done) done(dependencyStatus);
}

void RemoteConfigServiceStandIn::SetDefaults(const std::map<std::string, std::string>& defaults, Done done) {
    const std::string error = FailureOf("SetDefaults");
    // Replaces the whole map rather than merging; a failing step keeps the earlier defaults.
    if (error.empty()) _defaults = defaults;
    if (done) done(error);
}

void RemoteConfigServiceStandIn::EnsureInitialized(Done done) {
    if (done) done(FailureOf("EnsureInitialized"));
}

void RemoteConfigServiceStandIn::Fetch(double, Done done) {
    // Counted before the outcome is chosen, so a fetch that never answers counts too.
    ++_fetchCount;
    switch (fetchOutcome) {
        case FetchOutcome::NeverAnswer: return;
        // Fields an outcome does not set keep their values from an earlier fetch, so failureReason
        // has meaning only beside a Failure status.
        case FetchOutcome::StayPending: _lastFetch.status = LastFetchStatus::Pending; break;
        case FetchOutcome::Succeed:
            _fetched = serverValues;
            _lastFetch.status = LastFetchStatus::Success;
            _lastFetch.fetchTimeUnixSeconds = fetchTimeUnixSeconds;
            break;
        case FetchOutcome::Fail:
            _lastFetch.status = LastFetchStatus::Failure;
            _lastFetch.failureReason = FetchFailureReason::Error;
            break;
        case FetchOutcome::Throttle:
            _lastFetch.status = LastFetchStatus::Failure;
            _lastFetch.failureReason = FetchFailureReason::Throttled;
            _lastFetch.throttledEndTime = "01/01/2026 01:00:00";
            break;
    }
    if (done) done(FailureOf("Fetch"));
}

void RemoteConfigServiceStandIn::Activate(std::function<void(const std::string& error, bool changed)> done) {
    const std::string error = FailureOf("Activate");
    bool changed = false;
    if (error.empty()) {
        for (const auto& [key, value] : _fetched) {
            auto it = _active.find(key);
            // Only a new key or a different text counts as a change. Active keys absent from the
            // fetch stay as they are.
            if (it == _active.end() || it->second != value) changed = true;
            _active[key] = value;
        }
        // Emptied so that a second Activate without a new fetch reports no change.
        _fetched.clear();
    }
    if (done) done(error, changed);
}

std::map<std::string, ConfigValue> RemoteConfigServiceStandIn::AllValues() const {
    std::map<std::string, ConfigValue> values;
    for (const auto& [key, text] : _defaults) values[key] = ConfigValue{text};
    for (const auto& [key, text] : _active) values[key] = ConfigValue{text};
    return values;
}

std::optional<std::string> RemoteConfigServiceStandIn::AnalyticsInstanceId(std::string& error) const {
    if (!analyticsInstanceId) error = "No analytics instance id on this device.";
    return analyticsInstanceId;
}

void RemoteConfigServiceStandIn::SetUserProperty(std::string_view name, std::string_view value) {
    _userProperties[std::string(name)] = std::string(value);
}

void RemoteConfigServiceStandIn::LogEvent(std::string_view name, const engine::Json& parameters) {
    LiveServices::Recorder().Record(analytics::AnalyticsChannel::ConfigService, name, parameters);
}

}  // namespace services::remoteconfig
