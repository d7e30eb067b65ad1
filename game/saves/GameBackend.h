#pragma once
// The game backend as the game reaches it: the settings (data/Boot/Backend.json, the address overridden
// by the environment variable THORNVALE_BACKEND_URL), the one backend client of the process, and the
// cloud-save manager over it. With no address the game plays offline: the client fails every call at
// once and the account features say so.

#include <memory>
#include <string>

namespace services::backend {
class IBackendClient;
}
class ICloudSaveManager;
class ISaveManager;
namespace engine {
class IPreferences;
}

struct GameBackendSettings {
    std::string address;  // "http://127.0.0.1:8642"; empty: offline
    int timeoutSeconds = 10;
    std::string devTitleId = "0A1B2";
    std::string prodTitleId = "F3E4D";
    std::string leaderboardId = "campaign";
};

class GameBackend final {
public:
    static constexpr const char* SettingsPath = "Boot/Backend";
    static constexpr const char* AddressVariable = "THORNVALE_BACKEND_URL";

    // Read once per process.
    [[nodiscard]] static const GameBackendSettings& Settings();
    [[nodiscard]] static bool IsConfigured() { return !Settings().address.empty(); }
    // The process's client, made on first use over the settings (or the one a test put in).
    [[nodiscard]] static services::backend::IBackendClient& Client();
    // The cloud-save manager over the client, the save store and the stored preferences.
    [[nodiscard]] static std::unique_ptr<ICloudSaveManager> MakeCloudSaveManager(ISaveManager& save,
                                                                                 engine::IPreferences& preferences);

    // For tests: use these settings or this client from now on (null: made again from the settings).
    static void UseSettings(GameBackendSettings settings);
    static void UseClient(std::shared_ptr<services::backend::IBackendClient> client);
    // Forgets the client and the settings (a new process).
    static void Reset();
};
