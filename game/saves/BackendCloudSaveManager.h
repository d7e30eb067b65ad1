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
#include "game/core/Services.h"
#include "game/saves/CloudSaveTypes.h"

class ISaveManager;

namespace engine {
class IPreferences;
}
namespace services::backend {
class IBackendClient;
}

class SaveToDictionarySerializer final {
public:
    SaveToDictionarySerializer(ISaveManager& save, engine::IPreferences& preferences);

    // Every member's record, or those whose priority marking equals `important`; never the excluded ones.
    [[nodiscard]] std::map<std::string, std::string> Serialize() const;
    [[nodiscard]] std::map<std::string, std::string> Serialize(bool important) const;
    // The same records in member order, as the upload queue sends them.
    [[nodiscard]] std::vector<std::pair<std::string, std::string>> SerializeInOrder(bool important) const;
    // Checks every record, then writes them all and saves; false (nothing written) when one does not parse.
    bool Deserialize(std::map<std::string, std::string> data);

    [[nodiscard]] static std::optional<std::string> ValueText(ISaveManager& save, SavedValueName name);

private:
    ISaveManager* _save;
    engine::IPreferences* _preferences;
};

class BackendCloudSaveManager final : public ICloudSaveManager {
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
    ~BackendCloudSaveManager() override;

    std::shared_ptr<AsyncResult<bool>> TrySaveInCloud(bool force) override;
    std::shared_ptr<AsyncResult<CloudFetchResult>> FetchSampleFromCloudAndTryToSelect() override;
    // True when the game should restart. The purchases of the copy not kept go to the main menu's postponed
    // purchases, only after the chosen copy is in place.
    std::shared_ptr<AsyncResult<bool>> ApplyCloudSave(const CloudFetchResult& result) override;
    // As above, handing the purchases to `handOverPurchases`.
    std::shared_ptr<AsyncResult<bool>> ApplyCloudSave(const CloudFetchResult& result,
                                                     std::function<void(const std::vector<int>&)> handOverPurchases);
    // The time-out and the retry back-off; call every frame.
    void Update() override;

    // The popup that restarts the game when closed (after the save was replaced).
    static void ShowRestartGamePopup();
    // The popup that asks the player to update the game (a newer app's save).
    static void ShowUpdateGamePopup();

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
    void NextDataBatch(Upload& upload);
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

class ISaveConflictHandler {
public:
    virtual ~ISaveConflictHandler() = default;
    // Completes with a result whose decision is no longer Conflict; a Conflict asks the player.
    virtual std::shared_ptr<AsyncResult<CloudFetchResult>> ResolveConflictIfExists(const CloudFetchResult& result) = 0;
};

// Asks the player in the save-conflict popup: its first button keeps the device's save, the second takes
// the cloud's. The first button pressed decides.
class PopupSaveConflictHandler final : public ISaveConflictHandler {
public:
    std::shared_ptr<AsyncResult<CloudFetchResult>> ResolveConflictIfExists(const CloudFetchResult& result) override;
};

// What the main menu (a conflict parked at start-up) and the account screen (after a sign-in) do with a
// fetch result: ask the player when it is a Conflict, apply the chosen copy, upload the device's copy with
// force when it was kept (or, for `uploadWhenNewAccount`, when the cloud held no save), and offer the
// restart when the apply asks for one. Completes with the apply's answer.
class CloudSaveFlow final {
public:
    static std::shared_ptr<AsyncResult<bool>> ResolveAndApply(ICloudSaveManager& cloud, ISaveConflictHandler& conflicts,
                                                               const CloudFetchResult& result, bool uploadWhenNewAccount);
};
