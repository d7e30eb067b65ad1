/*
 * Brings remote settings in at start-up, answers typed reads with built-in values as the fallback,
 * and holds back analytics events until the service is ready. ConfigServiceInstaller::InitRoutine
 * drives the order: check dependencies, create RemoteConfig, run its InitializeRoutine, then send
 * the queued events. Service callbacks are turned into awaitable steps through a shared StepState,
 * which WaitForStep polls once per frame. Errors and time-outs are logged or skipped over rather
 * than stopping start-up, so reads still work from defaults.
 */
#include "game/liveops/RemoteConfig.h"

#include <charconv>
#include <functional>
#include <vector>
#include <cmath>
#include <utility>

#include <fmt/format.h>

#include "engine/core/DateTime.h"
#include "engine/core/Preferences.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/TimeManager.h"
#include "services/LiveServices.h"
#include "services/remoteconfig/RemoteConfigServiceStandIn.h"

using services::remoteconfig::ConfigValue;
using services::remoteconfig::LastFetchStatus;

namespace {

constexpr std::string_view Tag = "RemoteConfig";
constexpr std::string_view LastFetchTimeKey = "SavedValue_RemoteConfigLastFetchTime";

// Held by shared_ptr from both the waiting routine and the service callback, so an answer that
// arrives after the time-out still writes to live memory.
struct StepState {
    bool done = false;
    std::string error;
};

// Waits until the step has answered, or gives it up as an error after the time-out.
engine::Routine WaitForStep(std::shared_ptr<StepState> state, std::string step) {
    float waited = 0.0f;
    // The flag is tested before the first frame wait, so a callback that answered immediately
    // costs no frame. Unscaled time keeps the time-out running while game time is stopped.
    while (!state->done) {
        if (waited >= RemoteConfig::StepTimeoutSeconds) {
            state->done = true;
            state->error = step + " did not answer within " +
                           fmt::format("{:g}", RemoteConfig::StepTimeoutSeconds) + " s.";
            co_return;
        }
        co_await engine::NextFrame();
        waited += engine::Time::UnscaledDeltaTime();
    }
}

// Parses independently of the locale and reads a leading number: "12abc" gives 12, while text
// without a number at its start leaves 0.
double NumberOf(const std::string& text) {
    double value = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

}  // namespace

void IRemoteConfig::LogUnreadableJson(RemoteParameter parameter, std::string_view text, std::string_view error) {
    Logger::DebugLogError(Tag, fmt::format("Remote value of {} is not readable ({}); using the built-in value. Text: {}",
                                           RemoteParameterKey(parameter), error, text));
}

RemoteConfig::RemoteConfig(std::shared_ptr<services::remoteconfig::IRemoteConfigService> service)
    : _service(std::move(service)) {
    for (const RemoteParameterInfo& info : kRemoteParameters) {
        const std::string key = RemoteParameterKey(info.parameter);
        // Stores just the keys that differ from the enum name; GetParameterKey derives the rest
        // from the name. Defaults are filed under the real key, the one GetValue looks up.
        if (key != engine::EnumName(info.parameter)) _customKeys[info.parameter] = key;
        _defaults[key] = RegisteredDefault(info.parameter);
    }
}

RemoteConfig::~RemoteConfig() = default;

std::string RemoteConfig::LastFetchTime() const {
    engine::IPreferences& prefs = engine::PlayerPrefs::Get();
    // The entry is written by DebugFetchInfo after a successful fetch, so it persists between runs
    // and is absent until the first success.
    if (!prefs.HasKey(LastFetchTimeKey)) return "Never";
    return prefs.GetString(LastFetchTimeKey);
}

std::string RemoteConfig::GetParameterKey(RemoteParameter parameter) const {
    auto it = _customKeys.find(parameter);
    return it != _customKeys.end() ? it->second : std::string(engine::EnumName(parameter));
}

// Builds a local map of all values for a single lookup, so code that reads a setting often does
// better to keep the result. A null service or an unknown key logs an error and gives nothing,
// which sends the typed getters to their defaults.
std::optional<ConfigValue> RemoteConfig::GetValue(const std::string& key) const {
    if (_service) {
        std::map<std::string, ConfigValue> values = _service->AllValues();
        auto it = values.find(key);
        if (it != values.end()) return it->second;
    }
    engine::EngineLog::Error("Value not found for key: " + key + ", return default");
    return std::nullopt;
}

float RemoteConfig::GetFloat(RemoteParameter parameter) const {
    if (auto value = GetValue(GetParameterKey(parameter))) return static_cast<float>(value->AsDouble());
    return static_cast<float>(NumberOf(RegisteredDefault(parameter)));
}

int RemoteConfig::GetInt(RemoteParameter parameter) const {
    double number = 0.0;
    if (auto value = GetValue(GetParameterKey(parameter))) {
        number = value->AsDouble();
    } else {
        const RemoteParameterInfo& info = InfoOf(parameter);
        // A whole-number default is returned directly, without the trip through text and double.
        if (info.kind == RemoteValueKind::Whole) return info.whole;
        number = NumberOf(RegisteredDefault(parameter));
    }
    // Converting a double outside the int range is undefined behaviour, so NaN and infinities
    // become 0, fractions are cut towards zero (3.9 gives 3, -3.9 gives -3) and large values are
    // clamped to the int limits.
    if (!std::isfinite(number)) return 0;
    number = std::trunc(number);
    if (number >= 2147483647.0) return 2147483647;
    // Written as a subtraction because the literal 2147483648 does not fit in an int.
    if (number <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int>(number);
}

bool RemoteConfig::GetBool(RemoteParameter parameter) const {
    if (auto value = GetValue(GetParameterKey(parameter))) return value->AsBool();
    // The built-in text must be exactly "true"; other spellings such as "True" or "1" count as
    // false.
    return RegisteredDefault(parameter) == "true";
}

std::string RemoteConfig::GetString(RemoteParameter parameter) const {
    auto value = GetValue(GetParameterKey(parameter));
    // A value can exist without text; it is then treated like a missing one.
    if (value && value->text) return *value->text;
    return RegisteredDefault(parameter);
}

std::optional<std::string> RemoteConfig::RemoteJsonText(RemoteParameter parameter) const {
    auto value = GetValue(GetParameterKey(parameter));
    if (value && value->text) return value->text;
    // Returns nothing instead of the default, so the caller can tell remote text from none.
    return std::nullopt;
}

engine::Routine RemoteConfig::InitializeRoutine() {
    // Cleared at the start and set at the very end, also after a failed step, so code waiting on
    // it is released either way.
    _initializeDone = false;
    std::string error;
    {
        co_await SetUpUserProperties();
        // The order matters: defaults are in place before anything is fetched, and fetched values
        // are activated last. The lambdas capture this, so the object must outlive the routine.
        auto steps = std::vector<std::pair<std::string, std::function<void(std::shared_ptr<StepState>)>>>{
            {"SetDefaults",
             [this](std::shared_ptr<StepState> s) {
                 _service->SetDefaults(_defaults, [s](const std::string& e) {
                     if (e.empty()) Logger::DebugLog(Tag, "Remote config defaults set.");
                     s->error = e;
                     s->done = true;
                 });
             }},
            {"EnsureInitialized",
             [this](std::shared_ptr<StepState> s) {
                 _service->EnsureInitialized([s](const std::string& e) {
                     s->error = e;
                     s->done = true;
                 });
             }},
            {"Fetch",
             [this](std::shared_ptr<StepState> s) {
                 _service->Fetch(0.0, [s](const std::string& e) {
                     s->error = e;
                     s->done = true;
                 });
             }},
            {"Activate",
             [this](std::shared_ptr<StepState> s) {
                 _service->Activate([s](const std::string& e, bool) {
                     s->error = e;
                     s->done = true;
                 });
             }},
        };
        // Each step starts after the previous one has finished. The first error ends the loop, so
        // a failed Fetch means the Activate step is not started.
        for (auto& [name, start] : steps) {
            auto step = std::make_shared<StepState>();
            start(step);
            co_await WaitForStep(step, name);
            if (!step->error.empty()) {
                error = step->error;
                break;
            }
        }
    }
    if (!error.empty()) engine::EngineLog::Error("Error setting up remote config: " + error);
    DebugFetchInfo();
    // Runs after activation because it reads the split test name through the normal lookup, which
    // falls back to the default if the steps failed.
    SetSplitTestName();
    _initializeDone = true;
}

engine::Routine RemoteConfig::SetUpUserProperties() {
    engine::IPreferences& prefs = engine::PlayerPrefs::Get();
    // The preference marks that the properties were sent once from this installation; later runs
    // skip both the work and the one second wait at the end.
    if (prefs.HasKey(PropertiesWereSetUpKey)) co_return;
    // Ticks since the Unix epoch become milliseconds: a moment 1.5 seconds after the epoch gives
    // 1500.
    const std::int64_t unixMs = (TimeManager::UtcNow().Ticks() - engine::DateTime::UnixEpochTicks) /
                                engine::TimeSpan::TicksPerMillisecond;
    std::string firstOpen = std::to_string(unixMs);
    std::string groupNumber = std::to_string(engine::Random::Range(0, 100));
    ISaveManager& save = MasterManager::SaveManager();
    // If the preference is gone but the save data remains, the stored values replace the new ones,
    // so the player keeps the same first-open time and group number. New values are saved before
    // they are sent.
    if (save.GetBool(SavedValueName::FirebasePropertiesWasSetup2)) {
        firstOpen = save.GetString(SavedValueName::FirebaseFirstOpen);
        groupNumber = save.GetString(SavedValueName::FirebaseGroupId);
    } else {
        save.SetString(SavedValueName::FirebaseFirstOpen, firstOpen);
        save.SetString(SavedValueName::FirebaseGroupId, groupNumber);
        save.SetBool(SavedValueName::FirebasePropertiesWasSetup2, true);
        save.Save();
    }
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"custom_first_open_a", firstOpen},
                                      {"custom_first_open_b", firstOpen},
                                      {"custom_random_number", groupNumber}}) {
        _service->SetUserProperty(name, value);
        Logger::DebugLog(Tag, "Set user property " + name + " to " + value);
    }
    // Set after the loop, so a run interrupted before this point sends the properties again next
    // time.
    prefs.SetInt(PropertiesWereSetUpKey, 1);
    co_await engine::WaitForSecondsRealtime(1.0f);
}

// Does more than log: it records the session's fetch status and, on success, activates the data
// and stores the fetch time that LastFetchTime returns. A pending fetch leaves the session status
// unchanged.
void RemoteConfig::DebugFetchInfo() {
    const services::remoteconfig::FetchInfo info = _service->LastFetch();
    engine::EngineLog::Info(fmt::format("Fetch attempt completed with result: {}", engine::EnumName(info.status)));
    switch (info.status) {
        case LastFetchStatus::Success: {
            _sessionFetchStatus = RemoteConfigFetchStatuses::FetchSucceeded;
            const engine::DateTime fetchTime = engine::DateTime::FromUnixTimeSeconds(info.fetchTimeUnixSeconds);
            const std::string fetchText = fetchTime.ToString(engine::DateTime::DefaultFormat);
            // The text is captured by value because the callback may run after this function has
            // returned.
            _service->Activate([fetchText](const std::string&, bool) {
                Logger::DebugLog(Tag, fmt::format("Remote data loaded and ready (last fetch time {})", fetchText));
            });
            engine::PlayerPrefs::Get().SetString(LastFetchTimeKey, fetchText);
            break;
        }
        case LastFetchStatus::Failure:
            _sessionFetchStatus = RemoteConfigFetchStatuses::FetchFailed;
            if (info.failureReason == services::remoteconfig::FetchFailureReason::Throttled) {
                engine::EngineLog::Info("Fetch throttled until " + info.throttledEndTime);
            } else if (info.failureReason == services::remoteconfig::FetchFailureReason::Error) {
                engine::EngineLog::Info("Fetch failed for unknown reason");
            }
            break;
        case LastFetchStatus::Pending: engine::EngineLog::Info("Latest Fetch call still pending."); break;
    }
}

void RemoteConfig::SetSplitTestName() {
    const std::string name = GetString(RemoteParameter::SplitTestName);
    // An empty name means no test is set, and the property is left untouched.
    if (!name.empty()) _service->SetUserProperty("split_test_name", name);
}

RemoteConfig& RemoteConfig::Fallback() {
    // Built once, on first use. The defaults are handed to the service here, so lookups find them
    // without InitializeRoutine having run.
    static RemoteConfig fallback = [] {
        RemoteConfig config(std::make_shared<services::remoteconfig::RemoteConfigServiceStandIn>());
        config._service->SetDefaults(config._defaults, nullptr);
        return config;
    }();
    return fallback;
}

services::remoteconfig::RemoteConfigServiceStandIn& RemoteConfig::FallbackService() {
    // The cast holds because Fallback() creates its service as exactly this type; changing the
    // type there requires changing it here.
    return static_cast<services::remoteconfig::RemoteConfigServiceStandIn&>(*Fallback()._service);
}

// ---------------------------------------------------------------- events and installer

void ConfigServiceEventHandler::SendConfigServiceEvent(const std::string& name) {
    // Events that come too early are kept in arrival order, and the list is allocated when the
    // first one needs it.
    if (!_installer.ConfigServiceInitialised()) {
        Logger::DebugLog(Tag, "Config service not ready; queued event " + name);
        if (!_pending) _pending = std::make_unique<std::vector<std::string>>();
        _pending->push_back(name);
        return;
    }
    Logger::DebugLog(Tag, "Sending config service event " + name);
    services::LiveServices::RemoteConfig().LogEvent(name, engine::Json::object());
    if (_firstSend) {
        // The flag must still be true during this call, since that is what drains the queue. With
        // A and B waiting, sending A comes back here and sends B, which finds the queue empty.
        // Clearing the flag first would send A and leave B behind.
        CheckPendingConfigServiceEvents();
        _firstSend = false;
    }
}

void ConfigServiceEventHandler::CheckPendingConfigServiceEvents() {
    if (!_pending || _pending->empty()) return;
    // Copied and erased before sending: the send re-enters this method, which would otherwise pick
    // the same event again.
    std::string name = _pending->front();
    _pending->erase(_pending->begin());
    Logger::DebugLog(Tag, "Sending delayed message " + name);
    SendConfigServiceEvent(name);
}

ConfigServiceInstaller::ConfigServiceInstaller(engine::Component& runner,
                                               std::shared_ptr<services::remoteconfig::IRemoteConfigService> service)
    : _runner(runner), _service(std::move(service)), _events(*this) {}

engine::Routine ConfigServiceInstaller::InitRoutine() {
    auto checked = std::make_shared<StepState>();
    _service->CheckDependencies([checked](services::remoteconfig::DependencyStatus status) {
        if (status == services::remoteconfig::DependencyStatus::Available) {
            Logger::DebugLog(Tag, "Remote config dependencies are available.");
        } else {
            // A missing dependency is a warning and not a stop; set-up goes on, and so it does
            // after a time-out of this check.
            Logger::DebugLogWarning(Tag, fmt::format("Could not resolve all remote config dependencies: {}",
                                                     engine::EnumName(status)));
        }
        checked->done = true;
    });
    co_await WaitForStep(checked, "CheckDependencies");
    _remoteConfig = std::make_unique<RemoteConfig>(_service);
    co_await _remoteConfig->InitializeRoutine();
    // Must precede the flush, because SendConfigServiceEvent puts events back in the queue while
    // the installer is not initialised.
    _initialised = true;
    _events.CheckPendingConfigServiceEvents();
    co_await engine::NextFrame();
}
