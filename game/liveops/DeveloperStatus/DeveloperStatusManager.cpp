/*
 * Decides whether this device may be offered developer status and records the player's answer.
 * ProcessStatus compares the device's identifiers with the remote list, MakeEligible stores a copy
 * of the remote record and opens the dialog, and OnResponseCompleted takes the answer, which may
 * come much later. Acceptance fills the properties handler first and then runs the activation
 * callbacks. The state is static, so it is shared by the whole process and outlives each call.
 */
#include "game/liveops/DeveloperStatus/DeveloperStatusManager.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/Logger.h"
#include "services/LiveServices.h"
#include "services/device/IDeviceInfo.h"

namespace TarnWick::DeveloperStatus {

namespace {

constexpr std::string_view ManagerName = "DeveloperStatusManager";
constexpr std::string_view HandlerType = "TarnWick.DeveloperStatus.DeveloperPropertiesHandler";

bool SameIgnoringCase(std::string_view a, std::string_view b) {
    // The sizes are compared first because std::equal reads as many characters from b as a has.
    // The casts matter too: tolower is undefined for negative char values.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::shared_ptr<ILogger>& InstalledLogger() {
    // A function-local static is built on first use, so a logger can be installed or read during
    // static initialisation of other sources.
    static std::shared_ptr<ILogger> logger;
    return logger;
}

}  // namespace

// Reads the record with keys in any letter case, so "identifiers" and "Identifiers" both fill the
// list. Unknown keys are ignored and an absent key leaves its member as it was. A value of the
// wrong type makes get_to throw, which the caller has to catch.
void from_json(const engine::Json& json, RemoteDeveloperStatusInfo& info) {
    if (!json.is_object()) throw engine::Json::type_error::create(302, "the developer status record is not an object", &json);
    for (const auto& [key, value] : json.items()) {
        if (SameIgnoringCase(key, "Identifiers")) {
            value.get_to(info.Identifiers);
        } else if (SameIgnoringCase(key, "Properties")) {
            value.get_to(info.Properties);
        }
    }
}

// ---------------------------------------------------------------- identifiers

std::string DeviceIdentifiersProvider::DeviceUniqueIdentifier() const {
    return services::LiveServices::Device().UniqueIdentifier();
}

// Reports failure as an empty string, whether the device service throws or returns nothing with an
// error text. ProcessStatus leaves an empty result out of the comparison.
std::string DeviceIdentifiersProvider::AndroidAdvertisingIdentifier() const {
    std::string error;
    std::string id;
    try {
        id = services::LiveServices::Device().AdvertisingId(error);
    } catch (const std::exception& e) {
        error = e.what();
        id.clear();
    }
    if (id.empty()) {
        DeveloperStatusCore::Logger().LogWarning(ManagerName, fmt::format("Failed to get Android advertising ID: {}", error));
    }
    return id;
}

// ---------------------------------------------------------------- logger

void DefaultLogger::Log(const void*, std::string_view callerType, std::string_view message) {
    // The context pointer is ignored; only the type name reaches the log, as in "[SomeType]
    // message".
    engine::EngineLog::Write(engine::LogLevel::Info, fmt::format("[{}] {}", callerType, message));
}
void DefaultLogger::Log(std::string_view callerName, std::string_view message) {
    engine::EngineLog::Write(engine::LogLevel::Info, fmt::format("[{}] {}", callerName, message));
}
void DefaultLogger::LogWarning(const void*, std::string_view callerType, std::string_view message) {
    engine::EngineLog::Write(engine::LogLevel::Warning, fmt::format("[{}] {}", callerType, message));
}
void DefaultLogger::LogWarning(std::string_view callerName, std::string_view message) {
    engine::EngineLog::Write(engine::LogLevel::Warning, fmt::format("[{}] {}", callerName, message));
}

// Returns the installed logger, or the built-in one while none is installed. Don't keep the
// reference across SetLogger, which may destroy the logger it replaces.
ILogger& DeveloperStatusCore::Logger() {
    static DefaultLogger fallback;
    return InstalledLogger() ? *InstalledLogger() : static_cast<ILogger&>(fallback);
}

// Passing null removes the installed logger and brings the built-in one back.
void DeveloperStatusCore::SetLogger(std::shared_ptr<ILogger> logger) { InstalledLogger() = std::move(logger); }

// ---------------------------------------------------------------- settings and properties

void DeveloperStatusProcessorSettings::SetDialogProvider(IDeveloperStatusDialogProvider* provider) {
    if (_dialogProvider != nullptr) {
        DeveloperStatusCore::Logger().LogWarning(this, "TarnWick.DeveloperStatus.DeveloperStatusProcessorSettings",
                                                 "The existing value of DialogProvider will be overwritten by this "
                                                 "assignment.");
    }
    // The pointer is not owned, so the provider must live until ProcessStatus has used it. An
    // earlier provider is replaced after the warning, not kept.
    _dialogProvider = provider;
}

// Copies the remote properties into the handler once, and only after status has been granted. Null
// and an empty map are both accepted and still count as the one setup, so a later call with
// properties changes nothing.
void DeveloperPropertiesHandler::Setup(const std::map<std::string, std::string>* remoteProperties) {
    ILogger& log = DeveloperStatusCore::Logger();
    if (_setup) {
        log.LogWarning(this, HandlerType, "Initialization has already been performed.");
        return;
    }
    if (!DeveloperStatusManager::HasStatus()) {
        log.LogWarning(this, HandlerType, "Initialization is not permitted without Developer Status.");
        return;
    }
    if (remoteProperties != nullptr && !remoteProperties->empty()) {
        // The values may carry anything a tester was given: only the keys are logged.
        std::string text = "Developer Status remote properties upon setup:";
        for (const auto& [key, value] : *remoteProperties) {
            // all_of is true for an empty range, so "" counts as blank just as "  " does. Such a
            // key is warned about and still stored.
            const bool blank = std::all_of(key.begin(), key.end(), [](char c) {
                return std::isspace(static_cast<unsigned char>(c)) != 0;
            });
            if (blank) log.LogWarning(this, HandlerType, "Key should not be empty.");
            _properties.push_back({key, value});
            text += "\nKey: " + key;
        }
        log.Log(this, HandlerType, text);
    } else {
        log.Log(this, HandlerType, "There are no Developer Status remote properties upon setup.");
    }
    _setup = true;
}

// ---------------------------------------------------------------- the manager

void DeveloperStatusManager::ResetForTests() {
    _statusAccepted.reset();
    _remoteDeveloperStatusInfo.reset();
    // A new handler is needed because a completed Setup refuses to run again. An installed logger
    // is left in place.
    _propertiesHandler = std::make_unique<DeveloperPropertiesHandler>();
    _onStatusActivated.Clear();
}

void DeveloperStatusManager::ProcessStatus(const RemoteDeveloperStatusInfo* info,
                                           const DeveloperStatusProcessorSettings* settings) {
    ProcessStatus(info, settings, false, nullptr);
}

// Runs the checks from cheapest to costliest and calls MakeEligible at most once. The injected
// provider replaces the device's own identifiers and is used only during the call.
void DeveloperStatusManager::ProcessStatus(const RemoteDeveloperStatusInfo* info,
                                           const DeveloperStatusProcessorSettings* settings, bool isEditor,
                                           const IDeviceIdentifiersProvider* injectedIdentifiersProvider) {
    ILogger& log = DeveloperStatusCore::Logger();
    log.Log(ManagerName, "Processing status.");
    if (HasStatus()) {
        log.Log(ManagerName, "Developer Status is already enabled.");
        return;
    }
    // Declared outside the branch because settings may point to it until the function ends.
    DeveloperStatusProcessorSettings defaults;
    if (settings == nullptr) {
        log.Log(ManagerName, "A DeveloperStatusProcessorSettings has not been provided; Default settings will be used.");
        settings = &defaults;
    }
    // The editor path compares no identifiers and comes before the null check, so info may be null
    // here; MakeEligible allows for that.
    if (isEditor) {
        log.Log(ManagerName, std::string("Configuration set to ") + (settings->OfferInEditor ? "offer" : "not offer") +
                                 " in Editor.");
        if (settings->OfferInEditor) MakeEligible(info, *settings);
        return;
    }
    if (info == nullptr) {
        log.LogWarning(ManagerName, "The given RemoteDeveloperStatusInfo was null.");
        return;
    }
    // Checked before any identifier is gathered, so the device isn't queried when there is nothing
    // to compare with.
    if (info->Identifiers.empty()) {
        log.LogWarning("RemoteDeveloperStatusInfo", "The given RemoteDeveloperStatusInfo's Identifiers was null or empty.");
        return;
    }
    DeviceIdentifiersProvider fallback;
    const IDeviceIdentifiersProvider& provider =
        injectedIdentifiersProvider != nullptr ? *injectedIdentifiersProvider
                                               : static_cast<const IDeviceIdentifiersProvider&>(fallback);
    std::vector<std::string> own;
    const InternalIdSources sources = settings->InternalIdSourcesSet;
    if (HasFlag(sources, InternalIdSources::DeviceUniqueIdentifier)) own.push_back(provider.DeviceUniqueIdentifier());
    // The additional ids take part whatever source flags are set.
    own.insert(own.end(), settings->AdditionalIds.begin(), settings->AdditionalIds.end());
    if (HasFlag(sources, InternalIdSources::iOSAdvertisingIdentifier)) {
        // Missing and empty ids are both skipped, so an unavailable one cannot equal an empty
        // entry in the remote list.
        if (auto id = provider.iOSAdvertisingIdentifier(); id && !id->empty()) own.push_back(*id);
    }
    if (HasFlag(sources, InternalIdSources::iOSVendorIdentifier)) {
        if (auto id = provider.iOSVendorIdentifier(); id && !id->empty()) own.push_back(*id);
    }
    if (HasFlag(sources, InternalIdSources::AndroidAdvertisingId)) {
        if (std::string id = provider.AndroidAdvertisingIdentifier(); !id.empty()) own.push_back(id);
    }
    // The comparison is exact, including letter case: with own ids {"b2"}, the list {"B2", "b2"}
    // matches at its second entry. Returning there keeps duplicates from opening a second dialog.
    for (const std::string& listed : info->Identifiers) {
        if (std::find(own.begin(), own.end(), listed) != own.end()) {
            log.Log(ManagerName, "Matching Developer ID found: " + listed);
            MakeEligible(info, *settings);
            return;
        }
    }
    log.Log(ManagerName, "A matching Developer ID was not found.");
}

void DeveloperStatusManager::MakeEligible(const RemoteDeveloperStatusInfo* info,
                                          const DeveloperStatusProcessorSettings& settings) {
    ILogger& log = DeveloperStatusCore::Logger();
    // Copied because the caller's record may be gone by the time the player answers. A null info
    // also clears the copy left by an earlier call.
    _remoteDeveloperStatusInfo = info != nullptr ? std::optional<RemoteDeveloperStatusInfo>(*info) : std::nullopt;
    if (IDeveloperStatusDialogProvider* dialog = settings.DialogProvider()) {
        log.Log(ManagerName, "Invoking IDeveloperStatusDialogProvider.DisplayDialog.");
        // The lambda captures nothing, so it can be called after ProcessStatus and its locals have
        // ended.
        dialog->DisplayDialog([](bool accepted) { OnResponseCompleted(accepted); });
        return;
    }
    // Status is only ever given by the player's own answer: without a dialog it is not offered.
    log.Log(ManagerName, "A IDeveloperStatusDialogProvider has not been set; Developer Status will not be offered as "
                         "per the DeveloperStatusProcessorSettings.");
}

void DeveloperStatusManager::OnResponseCompleted(bool result) {
    // Stored before Setup is called, because Setup refuses to run without status.
    _statusAccepted = result;
    ILogger& log = DeveloperStatusCore::Logger();
    log.Log(ManagerName, std::string("The user has ") + (result ? "accepted" : "declined") + " Developer Status.");
    // A declined answer ends here, with no properties set up and no callbacks run.
    if (!HasStatus()) return;
    _propertiesHandler->Setup(_remoteDeveloperStatusInfo ? &_remoteDeveloperStatusInfo->Properties : nullptr);
    log.Log(ManagerName, "Invoking OnStatusActivated.");
    // Runs last, so the callbacks find the properties already in place.
    _onStatusActivated.Run();
}

}  // namespace TarnWick::DeveloperStatus
