#pragma once
// Per-level enemy multipliers downloaded at start-up from the level-data host (a setting) and kept for the
// whole process; a level reads its health and damage multipliers through CheckForLevelOverride. A failed
// download, and an answer that is not the table, keep the table that was there.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/EnumNames.h"
#include "game/core/AsyncResult.h"
#include "game/core/Manager.h"
#include "game/liveops/ControlGroup.h"
#include "services/http/HttpTypes.h"

struct LevelOverride {
    std::optional<float> newDamageMultiplier;
    std::optional<float> newHealthMultiplier;
};

#define THORNVALE_LEVEL_DATA_HEADERS(X) X(Level_ID, 0) X(Health_Multiplier, 1) X(Damage_Multiplier, 2)
THORNVALE_ENUM(levelDataHeaders, int, THORNVALE_LEVEL_DATA_HEADERS)

class LevelDataManager final : public Tarnwick::Manager::ManagerBase<LevelDataManager> {
public:
    static constexpr std::string_view FolderName = "levelData";
    static constexpr std::string_view PathFormat = "/thornvaleFront/{0}/{1}/abTestingGroups/{2}/{3}";
    static constexpr std::string_view LogNameForData = "Level Data CSV";

    void Initialise() override;

    [[nodiscard]] static bool CheckForLevelOverride(int levelIndex, LevelOverride& levelOverride);
    void RedownloadAllData(int delayForFrames);
    [[nodiscard]] static std::string levelDataFilename();
    [[nodiscard]] static std::string GetUTCTime();
    // The whole address of a file, before the cache-defeating query.
    [[nodiscard]] static std::string LevelDataUrl(std::string_view folderName, std::string_view fileName,
                                                  ControlGroup group);

    // The finished request: its address and answer (a request that outlived its time-out answers as a
    // network error).
    using Callback = void (*)(const std::string& url, const services::http::HttpResponse& response,
                              AsyncResult<bool>& result);
    std::shared_ptr<AsyncResult<bool>> DownloadData(Callback callback, std::string_view folderName,
                                                    std::string_view fileName, ControlGroup group);
    static void ProcessLevelData(const std::string& url, const services::http::HttpResponse& response,
                                 AsyncResult<bool>& result);
    [[nodiscard]] static bool IsDataValid(const services::http::HttpResponse& response, std::string_view logNameForData);
    // Reads a table body; nothing when no level-id column is recognised.
    [[nodiscard]] static std::optional<std::map<int, LevelOverride>> ParseTable(std::string_view body);

    [[nodiscard]] static const std::map<int, LevelOverride>& Table() { return TheTable(); }
    static void ClearTable() { TheTable().clear(); }

private:
    static std::map<int, LevelOverride>& TheTable();
    static engine::Routine StartUp(LevelDataManager* self);
    static engine::Routine Download(LevelDataManager* self, std::shared_ptr<AsyncResult<bool>>* out);
    static engine::Routine GetRequest(std::string url, Callback callback, std::shared_ptr<AsyncResult<bool>> result);
    static engine::Routine RedownloadAfter(LevelDataManager* self, int frames);
};
