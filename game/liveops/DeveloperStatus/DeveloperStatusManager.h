#pragma once
// The developer-status package: recognises the devices of the game's developers and testers from a
// remote list of device identifiers and, once the player on such a device agrees in a dialog, raises
// the activation event; the status then holds until the process ends. Nothing is built in, nothing is
// saved, and the status gives no rights towards any server: it only switches on the local debug tools.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "game/core/HandlerList.h"

namespace TarnWick::DeveloperStatus {

struct RemoteDeveloperStatusInfo {
    std::vector<std::string> Identifiers;
    std::map<std::string, std::string> Properties;
};
// Member names are matched without regard to case; other members are ignored.
void from_json(const engine::Json& json, RemoteDeveloperStatusInfo& info);

enum class InternalIdSources : int {
    None = 0,
    DeviceUniqueIdentifier = 1,
    iOSAdvertisingIdentifier = 2,
    iOSVendorIdentifier = 4,
    AndroidAdvertisingId = 8,
    All = 15,
};
[[nodiscard]] constexpr bool HasFlag(InternalIdSources set, InternalIdSources flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

class IDeviceIdentifiersProvider {
public:
    virtual ~IDeviceIdentifiersProvider() = default;
    [[nodiscard]] virtual std::string DeviceUniqueIdentifier() const = 0;
    [[nodiscard]] virtual std::optional<std::string> iOSAdvertisingIdentifier() const = 0;
    [[nodiscard]] virtual std::optional<std::string> iOSVendorIdentifier() const = 0;
    [[nodiscard]] virtual std::string AndroidAdvertisingIdentifier() const = 0;
};

// This device's identifiers from the device-information service; no iOS identifiers on this platform.
class DeviceIdentifiersProvider final : public IDeviceIdentifiersProvider {
public:
    [[nodiscard]] std::string DeviceUniqueIdentifier() const override;
    [[nodiscard]] std::optional<std::string> iOSAdvertisingIdentifier() const override { return std::nullopt; }
    [[nodiscard]] std::optional<std::string> iOSVendorIdentifier() const override { return std::nullopt; }
    [[nodiscard]] std::string AndroidAdvertisingIdentifier() const override;
};

class IDeveloperStatusDialogProvider {
public:
    virtual ~IDeveloperStatusDialogProvider() = default;
    virtual void DisplayDialog(std::function<void(bool)> onDialogCompleted) = 0;
};

// The package's logger: replaceable; the default writes to the game log.
class ILogger {
public:
    virtual ~ILogger() = default;
    virtual void Log(const void* caller, std::string_view callerType, std::string_view message) = 0;
    virtual void Log(std::string_view callerName, std::string_view message) = 0;
    virtual void LogWarning(const void* caller, std::string_view callerType, std::string_view message) = 0;
    virtual void LogWarning(std::string_view callerName, std::string_view message) = 0;
};

class DefaultLogger final : public ILogger {
public:
    void Log(const void* caller, std::string_view callerType, std::string_view message) override;
    void Log(std::string_view callerName, std::string_view message) override;
    void LogWarning(const void* caller, std::string_view callerType, std::string_view message) override;
    void LogWarning(std::string_view callerName, std::string_view message) override;
};

class DeveloperStatusCore final {
public:
    // The installed logger, or the default one.
    [[nodiscard]] static ILogger& Logger();
    static void SetLogger(std::shared_ptr<ILogger> logger);
};

class DeveloperStatusProcessorSettings final {
public:
    bool OfferInEditor = false;
    InternalIdSources InternalIdSourcesSet = InternalIdSources::All;
    std::vector<std::string> AdditionalIds;

    [[nodiscard]] IDeveloperStatusDialogProvider* DialogProvider() const { return _dialogProvider; }
    void SetDialogProvider(IDeveloperStatusDialogProvider* provider);

private:
    IDeveloperStatusDialogProvider* _dialogProvider = nullptr;
};

struct DeveloperProperty {
    std::string _key;
    std::string _remoteValue;
};

class DeveloperPropertiesHandler final {
public:
    void Setup(const std::map<std::string, std::string>* remoteProperties);
    [[nodiscard]] bool IsSetUp() const { return _setup; }
    [[nodiscard]] const std::vector<DeveloperProperty>& Properties() const { return _properties; }

private:
    bool _setup = false;
    std::vector<DeveloperProperty> _properties;
};

class DeveloperStatusManager final {
public:
    static void ProcessStatus(const RemoteDeveloperStatusInfo* info, const DeveloperStatusProcessorSettings* settings);
    static void ProcessStatus(const RemoteDeveloperStatusInfo* info, const DeveloperStatusProcessorSettings* settings,
                              bool isEditor, const IDeviceIdentifiersProvider* injectedIdentifiersProvider);

    [[nodiscard]] static bool HasStatus() { return _statusAccepted.value_or(false); }
    static HandlerList<>& OnStatusActivated() { return _onStatusActivated; }
    [[nodiscard]] static const DeveloperPropertiesHandler& PropertiesHandler() { return *_propertiesHandler; }

    // The answer handler: what the dialog's Yes (true) or No (false) runs.
    static void OnResponseCompleted(bool result);
    // Accepts status as the dialog's Yes does (the debug menu's tests open the panel this way).
    static void Activate() { OnResponseCompleted(true); }
    // Back to a fresh process: no answer, no handlers, a new properties handler.
    static void ResetForTests();

private:
    static void MakeEligible(const RemoteDeveloperStatusInfo* info, const DeveloperStatusProcessorSettings& settings);

    static inline std::optional<bool> _statusAccepted;
    static inline std::optional<RemoteDeveloperStatusInfo> _remoteDeveloperStatusInfo;
    static inline std::unique_ptr<DeveloperPropertiesHandler> _propertiesHandler =
        std::make_unique<DeveloperPropertiesHandler>();
    static inline HandlerList<> _onStatusActivated;
};

}  // namespace TarnWick::DeveloperStatus

using TarnWick::DeveloperStatus::DeveloperStatusManager;
