#pragma once
// The typed remote configuration: built-in defaults registered with the remote-configuration service, one
// fetch and activation per start-up, and typed getters that fall back to the built-in default for a key
// the service does not list. A remote JSON text that does not read as the asked type is logged and the
// built-in default is read instead, so one bad value cannot break its readers.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "engine/core/Routine.h"
#include "game/liveops/LenientJson.h"
#include "game/liveops/RemoteParameter.h"

namespace services::remoteconfig {
class IRemoteConfigService;
class RemoteConfigServiceStandIn;
struct ConfigValue;
}  // namespace services::remoteconfig

#define THORNVALE_REMOTE_CONFIG_FETCH_STATUSES(X) X(FetchPending, 0) X(FetchFailed, 1) X(FetchSucceeded, 2)
THORNVALE_ENUM(RemoteConfigFetchStatuses, int, THORNVALE_REMOTE_CONFIG_FETCH_STATUSES)

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    [[nodiscard]] virtual std::string LastFetchTime() const = 0;
    [[nodiscard]] virtual RemoteConfigFetchStatuses SessionFetchStatus() const = 0;
    [[nodiscard]] virtual float GetFloat(RemoteParameter parameter) const = 0;
    // The remote number truncated toward zero.
    [[nodiscard]] virtual int GetInt(RemoteParameter parameter) const = 0;
    [[nodiscard]] virtual bool GetBool(RemoteParameter parameter) const = 0;
    [[nodiscard]] virtual std::string GetString(RemoteParameter parameter) const = 0;

    // The value read from JSON text into T; a remote text that does not read as T is logged and the
    // built-in text is read instead.
    template <typename T>
    [[nodiscard]] T GetJson(RemoteParameter parameter) const {
        if (std::optional<std::string> remote = RemoteJsonText(parameter)) {
            try {
                return LenientJson::Parse(*remote).get<T>();
            } catch (const std::exception& e) {
                LogUnreadableJson(parameter, *remote, e.what());
            }
        }
        return LenientJson::Parse(InfoOf(parameter).text).get<T>();
    }

protected:
    // The service's text for a JSON parameter, when it has one that is not null.
    [[nodiscard]] virtual std::optional<std::string> RemoteJsonText(RemoteParameter parameter) const = 0;
    static void LogUnreadableJson(RemoteParameter parameter, std::string_view text, std::string_view error);
};

class RemoteConfig final : public IRemoteConfig {
public:
    explicit RemoteConfig(std::shared_ptr<services::remoteconfig::IRemoteConfigService> service);
    ~RemoteConfig() override;

    [[nodiscard]] std::string LastFetchTime() const override;
    [[nodiscard]] RemoteConfigFetchStatuses SessionFetchStatus() const override { return _sessionFetchStatus; }
    [[nodiscard]] float GetFloat(RemoteParameter parameter) const override;
    [[nodiscard]] int GetInt(RemoteParameter parameter) const override;
    [[nodiscard]] bool GetBool(RemoteParameter parameter) const override;
    [[nodiscard]] std::string GetString(RemoteParameter parameter) const override;

    [[nodiscard]] std::string GetParameterKey(RemoteParameter parameter) const;
    [[nodiscard]] std::optional<services::remoteconfig::ConfigValue> GetValue(const std::string& key) const;
    [[nodiscard]] const std::map<std::string, std::string>& Defaults() const { return _defaults; }

    // The start-up: user properties once per install, defaults, initialise, fetch, activate, then the
    // fetch examined and the split-test property set. A step whose service never answers is given up
    // after StepTimeoutSeconds of real time and counts as failed.
    static constexpr float StepTimeoutSeconds = 10.0f;
    engine::Routine InitializeRoutine();
    [[nodiscard]] bool IsInitializeDone() const { return _initializeDone; }

    // The reader used before the start-up has made the real one: built-in defaults over a service of its
    // own that holds them, so early readers get the defaults without error lines. Tests set remote
    // values on its service.
    [[nodiscard]] static RemoteConfig& Fallback();
    [[nodiscard]] static services::remoteconfig::RemoteConfigServiceStandIn& FallbackService();

    static constexpr std::string_view PropertiesWereSetUpKey = "RemotePropertiesWasSetup";

private:
    [[nodiscard]] std::optional<std::string> RemoteJsonText(RemoteParameter parameter) const override;
    engine::Routine SetUpUserProperties();
    engine::Routine SetDefaultValues();
    void DebugFetchInfo();
    void SetSplitTestName();

    std::shared_ptr<services::remoteconfig::IRemoteConfigService> _service;
    std::map<RemoteParameter, std::string> _customKeys;
    std::map<std::string, std::string> _defaults;
    RemoteConfigFetchStatuses _sessionFetchStatus = RemoteConfigFetchStatuses::FetchPending;
    bool _initializeDone = false;
};

class IConfigServiceInstaller {
public:
    virtual ~IConfigServiceInstaller() = default;
    [[nodiscard]] virtual bool ConfigServiceInitialised() const = 0;
};

// Sends name-only events to the service's event log, holding them back until the installer is ready.
class ConfigServiceEventHandler final {
public:
    explicit ConfigServiceEventHandler(const IConfigServiceInstaller& installer) : _installer(installer) {}
    void SendConfigServiceEvent(const std::string& name);
    void CheckPendingConfigServiceEvents();

private:
    const IConfigServiceInstaller& _installer;
    std::unique_ptr<std::vector<std::string>> _pending;
    bool _firstSend = true;
};

// The start-up object of the remote-configuration client: dependency check, the RemoteConfig and its
// start-up, then ready. Its routine runs on the component given.
class ConfigServiceInstaller final : public IConfigServiceInstaller {
public:
    ConfigServiceInstaller(engine::Component& runner,
                           std::shared_ptr<services::remoteconfig::IRemoteConfigService> service);

    engine::Routine InitRoutine();
    [[nodiscard]] bool ConfigServiceInitialised() const override { return _initialised; }
    [[nodiscard]] RemoteConfig* GetRemoteConfig() const { return _remoteConfig.get(); }
    void SendConfigServiceEvent(const std::string& name) { _events.SendConfigServiceEvent(name); }

private:
    engine::Component& _runner;
    std::shared_ptr<services::remoteconfig::IRemoteConfigService> _service;
    std::unique_ptr<RemoteConfig> _remoteConfig;
    ConfigServiceEventHandler _events;
    bool _initialised = false;
};
