#pragma once
// The cloud copy of the save: every saved value as one text record of the backend's player data, plus
// the control records "Migrations_LastDataVersion", "Migrations_LastDataAppVersion", "LastSavedTime" and
// "IsSaveIncomplete". Uploads go in batches (priority members first), framed by a header that marks the
// copy incomplete and a footer that marks it complete; the summary of a copy decides which copy to keep.
//
// Safety of the saved data:
// - AppleAuthCredentials (sign-in credentials) never leaves the device and is never written from a record.
// - A download is parsed and checked whole before anything is written: all records or none.
// - The dirty flag is cleared when the snapshot is taken, so a save made during an upload is uploaded by
//   the next one; a failed upload sets it again.
// - The upload's time-out runs on real time; a request that never answers is abandoned and the queue freed.
//   A failed batch is retried a few times with back-off; an upload that gives up sends no footer, so the
//   cloud copy stays marked incomplete.
// - A cloud copy written by a newer app (unknown data version) is never replaced: uploads stop for the run
//   and the player is asked to update. An incomplete cloud copy is never chosen without asking.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "game/core/AsyncResult.h"
#include "game/core/SavedValueName.h"

class ISaveManager;

namespace engine {
class IPreferences;
}
namespace services::backend {
class IBackendClient;
}

#define THORNVALE_SAVE_SELECT_DECISIONS(X) X(Local, 0) X(Remote, 1) X(Conflict, 2)
THORNVALE_ENUM(SaveSelectDecision, int, THORNVALE_SAVE_SELECT_DECISIONS)

struct CloudSaveSample {
    bool IsExistsOnCloud = false;
    bool IsNewerSave = false;
    std::int64_t LastSavedTime = 0;  // ticks
    std::string GameVersion;
    int DataVersion = 0;
    bool IsSaveIncomplete = false;
    std::string SaveGuid;
    int CurrentLevel = 0;
    int CurrentLevelContainer = 0;
    int Coins = 0;
    int Gems = 0;
    std::vector<int> Purchased;  // AccountPurchases' product types
};

struct CloudFetchResult {
    SaveSelectDecision Result = SaveSelectDecision::Local;
    std::optional<CloudSaveSample> LocalSaveSample;
    std::optional<CloudSaveSample> RemoteSaveSample;
    bool IsNewAccount = false;  // the cloud holds no save (never set for a failed read or a newer save)
    bool FetchFailed = false;   // the cloud could not be read: nothing may replace it
};

class SaveToDictionarySerializer final {
public:
    SaveToDictionarySerializer(ISaveManager& save, engine::IPreferences& preferences);

    // Every member's record, or those whose priority marking equals `important`; never the excluded ones.
    [[nodiscard]] std::map<std::string, std::string> Serialize() const;
    [[nodiscard]] std::map<std::string, std::string> Serialize(bool important) const;
    // Checks every record, then writes them all and saves; false (nothing written) when one does not parse.
    bool Deserialize(std::map<std::string, std::string> data);

    [[nodiscard]] static std::optional<std::string> ValueText(ISaveManager& save, SavedValueName name);

private:
    ISaveManager* _save;
    engine::IPreferences* _preferences;
};

class BackendCloudSaveManager final {
public:
    static constexpr std::string_view LastSavedTimeKey = "LastSavedTime";
    static constexpr std::string_view IsSaveIncompleteKey = "IsSaveIncomplete";
    static constexpr int SendToCloudTimeoutSeconds = 60;
    static constexpr int MaxBatchAttempts = 4;

    struct Dependencies {
        std::function<bool()> signedIn;
        std::function<int()> batchSize;  // CloudSave_UpdateDataBatchSize
        std::function<std::string()> appVersion;
        std::function<std::int64_t()> nowTicks;  // local date-time ticks
        std::function<std::chrono::steady_clock::time_point()> realTime;
    };

    BackendCloudSaveManager(ISaveManager& save, engine::IPreferences& preferences,
                            services::backend::IBackendClient& client, Dependencies dependencies);
    ~BackendCloudSaveManager();

    std::shared_ptr<AsyncResult<bool>> TrySaveInCloud(bool force);
    std::shared_ptr<AsyncResult<CloudFetchResult>> FetchSampleFromCloudAndTryToSelect();
    // True when the game should restart. `handOverPurchases` gets the purchases of the copy not kept, only
    // after the chosen copy is in place.
    std::shared_ptr<AsyncResult<bool>> ApplyCloudSave(const CloudFetchResult& result,
                                                     std::function<void(const std::vector<int>&)> handOverPurchases);
    // The time-out and the retry back-off; call every frame.
    void Update();

    [[nodiscard]] CloudSaveSample SerializeLocalSaveSample() const;
    [[nodiscard]] bool IsUploading() const { return _upload != nullptr; }
    [[nodiscard]] bool IsDirty() const { return _saveIsDirty; }
    // A newer app's copy is on the cloud: nothing is uploaded for the rest of the run.
    [[nodiscard]] bool UploadsStopped() const { return _uploadsStopped; }
    // Raised when the player must update the game to play on with the cloud save.
    std::function<void()> askForUpdate;

private:
    struct Upload;
    void SendNext();
    void Finish(bool success);
    std::map<std::string, std::string> ControlRecords(bool incomplete) const;

    ISaveManager* _save;
    engine::IPreferences* _preferences;
    services::backend::IBackendClient* _client;
    Dependencies _deps;
    SaveToDictionarySerializer _serializer;
    int _onSavedId = 0;
    bool _saveIsDirty = false;
    bool _uploadsStopped = false;
    std::shared_ptr<Upload> _upload;
};
