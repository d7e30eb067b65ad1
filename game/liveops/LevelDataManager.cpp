/*
 * Downloads a CSV of level multipliers and swaps it into one process-wide table. Initialise starts
 * StartUp, which waits for Download; DownloadData builds the address and starts GetRequest, whose
 * reply goes to ProcessLevelData for checking, parsing and storing. A shared AsyncResult links the
 * two ends: Download polls it once a frame, so a path that left it uncompleted would keep the
 * manager from becoming initialised. A later redownload takes the same path without touching the
 * initialised state.
 */
#include "game/liveops/LevelDataManager.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "game/core/Global.h"
#include "game/core/MasterManager.h"
#include "game/core/TimeManager.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/CurrentBundleVersion.h"
#include "services/LiveServices.h"
#include "services/http/AwaitReply.h"
#include "services/http/IHttpClient.h"

namespace {

std::string Lower(std::string_view text) {
    std::string lower;
    for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

std::string_view Trim(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())) != 0) t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())) != 0) t.remove_suffix(1);
    return t;
}

// Removes the carriage return that a file with \r\n line ends leaves on the last cell of a line
// once the body is split at \n.
std::string_view StripLineEnds(std::string_view line) {
    while (!line.empty() && (line.front() == '\r' || line.front() == '\n')) line.remove_prefix(1);
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    return line;
}

// Gives at least one part, even for an empty text, so callers may use front() unchecked. Empty
// cells are kept, as "a,,b" gives three parts, which keeps column positions right. The parts are
// views into the caller's text and must not outlive it.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    while (true) {
        const size_t at = text.find(separator);
        parts.push_back(text.substr(0, at));
        if (at == std::string_view::npos) return parts;
        text.remove_prefix(at + 1);
    }
}

// The whole trimmed text must be a number: " 12 " and "+12" give 12, while "12a", "1.5", an empty
// cell and a number too large for int give nothing. std::from_chars takes no leading plus, hence
// its removal.
std::optional<int> ParseInt(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// std::from_chars ignores the locale, so the decimal sign is a point on every device.
std::optional<float> ParseFloat(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    float value = 0.0f;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Turns an enumerator into the heading looked for in the file: Level_ID becomes "level id".
// Renaming an enumerator therefore changes which column is recognised.
std::string HeaderName(levelDataHeaders header) {
    std::string name = Lower(engine::EnumName(header));
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

}  // namespace

std::map<int, LevelOverride>& LevelDataManager::TheTable() {
    // Built on first use, so it does not depend on the order in which other files' statics are set
    // up.
    static std::map<int, LevelOverride> table;
    return table;
}

void LevelDataManager::Initialise() {
    // A false here skips the rest, the download included.
    if (!BeginInitialise()) return;
    SetInstance();
    DontDestroy();
    StartRoutine(StartUp(this));
}

engine::Routine LevelDataManager::StartUp(LevelDataManager* self) {
    std::shared_ptr<AsyncResult<bool>> result;
    co_await Download(self, &result);
    // The outcome is not looked at: a failed download also ends in the initialised state, so
    // start-up does not hang on it.
    self->SetInitialised();
}

engine::Routine LevelDataManager::Download(LevelDataManager* self, std::shared_ptr<AsyncResult<bool>>* out) {
    const std::string fileName = levelDataFilename();
    std::shared_ptr<AsyncResult<bool>> result =
        self->DownloadData(&LevelDataManager::ProcessLevelData, FolderName, fileName,
                           ABTestingManager::CurrentGemReductionControlGroup());
    // Handed out before the first wait. StartUp's variable lives in its own routine while it
    // awaits this one; RedownloadAfter passes null because it does not need the result.
    if (out != nullptr) *out = result;
    while (!result->IsCompleted()) co_await engine::NextFrame();
}

bool LevelDataManager::CheckForLevelOverride(int levelIndex, LevelOverride& levelOverride) {
    auto it = TheTable().find(levelIndex);
    if (it == TheTable().end()) {
        // Clears what the caller passed in, so a variable reused between levels does not keep the
        // last level's multipliers. After a hit, either multiplier can still be empty.
        levelOverride = LevelOverride{};
        return false;
    }
    levelOverride = it->second;
    return true;
}

void LevelDataManager::RedownloadAllData(int delayForFrames) { StartRoutine(RedownloadAfter(this, delayForFrames)); }

engine::Routine LevelDataManager::RedownloadAfter(LevelDataManager* self, int frames) {
    // With zero or a negative count the loop is skipped and the download starts without a wait.
    for (int i = 0; i < frames; ++i) co_await engine::NextFrame();
    self->StartRoutine(Download(self, nullptr));
}

std::string LevelDataManager::levelDataFilename() {
    // The purchase check runs just when the test group uses the purchaser file.
    const bool purchaser =
        ABTestingManager::UsePurchaserLevelDataCSV() && Global::HasPurchasedAnything(MasterManager::SaveManager());
    return "levelData_" + std::string(CurrentBundleVersion::Version) + (purchaser ? "_purchaser" : "") + ".csv";
}

// Seconds since the Unix epoch as text; GetRequest appends it to the address.
std::string LevelDataManager::GetUTCTime() {
    const engine::DateTime now = TimeManager::UtcNow();
    return std::to_string((now.Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond);
}

// The release type is lowered but the group keeps its enumerator's spelling, so both enums are
// part of the host's folder layout. Because of fmt::runtime, a mistake in the pattern shows up as
// an exception at run time, not when compiling.
std::string LevelDataManager::LevelDataUrl(std::string_view folderName, std::string_view fileName, ControlGroup group) {
    return services::LiveServices::Settings().levelDataBaseUrl +
           fmt::format(fmt::runtime("/thornvaleFront/{0}/{1}/abTestingGroups/{2}/{3}"),
                       Lower(engine::EnumName(ABTestingManager::CurrentReleaseType())), folderName,
                       engine::EnumName(group), fileName);
}

std::shared_ptr<AsyncResult<bool>> LevelDataManager::DownloadData(Callback callback, std::string_view folderName,
                                                                  std::string_view fileName, ControlGroup group) {
    auto result = std::make_shared<AsyncResult<bool>>();
    if (services::LiveServices::Settings().levelDataBaseUrl.empty()) {
        Logger::DebugLog(*this, "No level-data host is configured; the levels keep their own multipliers.");
        AnalyticsManager::SetLevelDataCSV("");
        // Completed before it is returned, so Download's loop ends without waiting a frame.
        result->Complete(false);
        return result;
    }
    const std::string url = LevelDataUrl(folderName, fileName, group);
    Logger::DebugLog(*this, "Fetching level data from: " + url);
    StartRoutine(GetRequest(url, callback, result));
    return result;
}

// The address, callback and shared result are taken by value because the routine goes on after
// DownloadData has returned; references to its locals would dangle.
engine::Routine LevelDataManager::GetRequest(std::string url, Callback callback,
                                             std::shared_ptr<AsyncResult<bool>> result) {
    services::http::HttpRequest request;
    // The changing query gets past caches that go by the address, and the headers below ask the
    // same of those that read them.
    request.url = url + "?v=" + GetUTCTime();
    request.headers = {{"Cache-Control", "max-age=0, no-cache, no-store"}, {"Pragma", "no-cache"}};
    request.timeoutSeconds = services::LiveServices::Settings().requestTimeoutSeconds;
    std::shared_ptr<services::http::HttpRequestHandle> handle = services::http::HttpClients::Current().Send(request);
    co_await services::http::AwaitReply(handle);
    services::http::HttpResponse response;
    if (handle->IsDone()) {
        response = handle->Response();
    } else {
        // The wait can end without a reply. A made-up network error lets the callback run in this
        // case too, so the result still gets completed.
        response.networkError = true;
        response.error = "The request timed out";
    }
    callback(request.url, response, *result);
}

bool LevelDataManager::IsDataValid(const services::http::HttpResponse& response, std::string_view logNameForData) {
    if (response.Succeeded()) return true;
    engine::EngineLog::Error("Failed to download " + std::string(logNameForData) + " with error " + response.error + ": " +
                             response.body);
    return false;
}

// Reads the body through views and copies just the numbers. For "Level ID,Health Multiplier,Damage
// Multiplier\r\n12,1.5,0.8\r\n" the columns are 0, 1 and 2, and the table holds level 12 with
// health 1.5 and damage 0.8.
std::optional<std::map<int, LevelOverride>> LevelDataManager::ParseTable(std::string_view body) {
    while (!body.empty() && body.front() == '\n') body.remove_prefix(1);
    while (!body.empty() && body.back() == '\n') body.remove_suffix(1);
    std::vector<std::string_view> lines = Split(body, '\n');
    std::optional<size_t> idColumn, healthColumn, damageColumn;
    // A body that starts with a carriage return has an empty first line: no column is recognised.
    if (!lines.front().empty() && lines.front().front() == '\r') return std::nullopt;
    const std::vector<std::string_view> header = Split(StripLineEnds(lines.front()), ',');
    // Columns are found by heading, so their order is free and unknown ones are ignored. If a
    // heading occurs twice, the later column wins.
    for (size_t i = 0; i < header.size(); ++i) {
        const std::string cell = Lower(header[i]);
        if (cell == HeaderName(levelDataHeaders::Level_ID)) idColumn = i;
        if (cell == HeaderName(levelDataHeaders::Health_Multiplier)) healthColumn = i;
        if (cell == HeaderName(levelDataHeaders::Damage_Multiplier)) damageColumn = i;
    }
    // The id column alone is required; without a health or damage column that multiplier stays
    // empty in the entries.
    if (!idColumn) return std::nullopt;
    std::map<int, LevelOverride> table;
    for (size_t row = 1; row < lines.size(); ++row) {
        const std::vector<std::string_view> cells = Split(StripLineEnds(lines[row]), ',');
        // Skips a row too short to have an id. A blank line gives one empty cell and is dropped
        // here or by the failed parse below.
        if (*idColumn >= cells.size()) continue;
        const std::optional<int> id = ParseInt(cells[*idColumn]);
        if (!id) continue;
        LevelOverride entry;
        // A missing or unreadable cell leaves the multiplier empty, not 0, so a reader can tell
        // "no override" from a number.
        if (damageColumn && *damageColumn < cells.size()) entry.newDamageMultiplier = ParseFloat(cells[*damageColumn]);
        if (healthColumn && *healthColumn < cells.size()) entry.newHealthMultiplier = ParseFloat(cells[*healthColumn]);
        // A repeated id replaces the whole earlier entry; the two rows are not merged.
        table[*id] = entry;
    }
    return table;
}

void LevelDataManager::ProcessLevelData(const std::string& url, const services::http::HttpResponse& response,
                                        AsyncResult<bool>& result) {
    if (!IsDataValid(response, LogNameForData)) {
        AnalyticsManager::SetLevelDataCSV("");
        result.Complete(false);
        return;
    }
    std::optional<std::map<int, LevelOverride>> table = ParseTable(response.body);
    if (!table) {
        // An answer that is not the table (a portal page, an empty file) must not wipe the overrides.
        engine::EngineLog::Error("The level data has no level id column");
        AnalyticsManager::SetLevelDataCSV("");
        result.Complete(false);
        return;
    }
    // Replaced as a whole after parsing has succeeded, so levels absent from the new file lose
    // their overrides. A file with just the heading line counts as a table and empties it.
    TheTable() = std::move(*table);
    std::string_view name = url;
    // Reduces the address to its file name: "a/b/levels.csv?v=17" becomes "levels.csv?v=17" here
    // and "levels.csv" once the query is cut.
    name = name.substr(name.rfind('/') == std::string_view::npos ? 0 : name.rfind('/') + 1);
    const size_t query = name.find('?');
    if (query != std::string_view::npos && query > 0) name = name.substr(0, query);
    AnalyticsManager::SetLevelDataCSV(std::string(name));
    Logger::DebugLog("LevelDataManager", "Downloaded the level data:\n" + response.body);
    // Completed last, so whoever waits on the result finds the new table in place.
    result.Complete(true);
}
