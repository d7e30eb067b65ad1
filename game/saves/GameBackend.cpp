/*
 * Keeps one lazily filled State for the process: the settings are loaded at the first request, and
 * the client is built from them at its first use. Every caller of Client() shares that client
 * until it is replaced, and the cloud-save manager is built over it. Since the address and
 * time-out are read only when the client is made, replacing the settings must also drop the
 * client.
 */
#include "game/saves/GameBackend.h"

#include <chrono>
#include <cstdlib>
#include <optional>

#include "engine/core/SystemClock.h"
#include "game/core/DeviceInfo.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/SettingsFile.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/saves/BackendCloudSaveManager.h"
#include "game/saves/PlayfabAccountManager.h"
#include "services/backend/BackendClient.h"

namespace {

constexpr std::string_view kTag = "GameBackend";

struct State {
    std::optional<GameBackendSettings> settings;
    std::shared_ptr<services::backend::IBackendClient> client;
};

// A function-local static is built at the first call, so no caller depends on the initialisation
// order of globals.
State& Current() {
    static State state;
    return state;
}

// A missing key keeps the fallback silently and a value of another type keeps it with an error. An
// empty text is accepted as it stands, so "address": "" switches the backend off.
std::string TextSetting(const engine::Json& json, const char* name, std::string fallback) {
    auto it = json.find(name);
    if (it == json.end()) return fallback;
    if (!it->is_string()) {
        Logger::DebugLogError(kTag, fmt::format("{} in {} must be a text; keeping \"{}\".", name,
                                                GameBackend::SettingsPath, fallback));
        return fallback;
    }
    return it->get<std::string>();
}

GameBackendSettings LoadSettings() {
    GameBackendSettings settings;
    if (auto json = LoadSettingsObject(kTag, GameBackend::SettingsPath)) {
        settings.address = TextSetting(*json, "address", settings.address);
        settings.devTitleId = TextSetting(*json, "devTitleId", settings.devTitleId);
        settings.prodTitleId = TextSetting(*json, "prodTitleId", settings.prodTitleId);
        settings.leaderboardId = TextSetting(*json, "leaderboardId", settings.leaderboardId);
        ReadSettingInt(kTag, *json, GameBackend::SettingsPath, "timeoutSeconds", settings.timeoutSeconds, 1);
    }
    // Read after the file so that it wins. A variable that is set but empty also replaces the
    // address, which forces offline play.
    if (const char* address = std::getenv(GameBackend::AddressVariable); address != nullptr) settings.address = address;
    if (settings.address.empty()) {
        Logger::DebugLog(kTag, "No game backend is configured; accounts and cloud save are off for this run.");
    } else if (!settings.address.starts_with("http://") && !settings.address.starts_with("https://")) {
        Logger::DebugLogError(kTag, "The game backend address must start with http:// or https://; playing offline.");
        settings.address.clear();
    }
    return settings;
}

}  // namespace

// Later changes to the file or the environment go unseen until Reset(). That call destroys the
// object returned here, so don't hold the reference across it.
const GameBackendSettings& GameBackend::Settings() {
    State& state = Current();
    if (!state.settings) state.settings = LoadSettings();
    return *state.settings;
}

services::backend::IBackendClient& GameBackend::Client() {
    State& state = Current();
    if (!state.client) {
        const GameBackendSettings& settings = Settings();
        state.client = std::make_shared<services::backend::HttpBackendClient>(
            settings.address, std::chrono::seconds(settings.timeoutSeconds));
    }
    return *state.client;
}

std::unique_ptr<ICloudSaveManager> GameBackend::MakeCloudSaveManager(ISaveManager& save,
                                                                    engine::IPreferences& preferences) {
    BackendCloudSaveManager::Dependencies deps;
    // Asked afresh at each call, so the account manager may appear or go later; while there is
    // none, the player counts as signed out.
    deps.signedIn = [] {
        ICloudAccountManager* accounts = MasterManager::CloudAccountManager();
        return accounts != nullptr && accounts->SignedIn();
    };
    deps.batchSize = [] { return AnalyticsManager::RemoteConfig().GetInt(RemoteParameter::CloudSave_UpdateDataBatchSize); };
    deps.appVersion = [] { return std::string(AppInfo::Version()); };
    deps.nowTicks = [] { return engine::SystemClock::Current().LocalNow().Ticks(); };
    // The client is resolved now: a later UseClient() or UseSettings() does not reach a manager
    // already made.
    auto manager = std::make_unique<BackendCloudSaveManager>(save, preferences, Client(), std::move(deps));
    manager->askForUpdate = [] { BackendCloudSaveManager::ShowUpdateGamePopup(); };
    return manager;
}

// These settings skip the scheme check of LoadSettings(). The old client goes because it was built
// from the old address.
void GameBackend::UseSettings(GameBackendSettings settings) {
    Current().settings = std::move(settings);
    Current().client.reset();
}

void GameBackend::UseClient(std::shared_ptr<services::backend::IBackendClient> client) {
    Current().client = std::move(client);
}

void GameBackend::Reset() { Current() = State{}; }
