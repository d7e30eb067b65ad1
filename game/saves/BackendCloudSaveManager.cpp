/*
 * Turns the local save into text records, uploads them in batches, and on the way back compares a
 * summary of the cloud copy with the local save before applying it. An upload is a chain of
 * requests: a header that marks the copy incomplete, the data batches, then a footer that clears
 * the mark. SendNext moves the chain on from its own success callback, while Update has to be
 * called regularly because it alone fires retries and enforces the deadline.
 * FetchSampleFromCloudAndTryToSelect only decides; ApplyCloudSave acts on that decision, once a
 * conflict has been resolved. Both directions share the serializer, so its writing and parsing
 * must stay in step.
 */
#include "game/saves/BackendCloudSaveManager.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Preferences.h"
#include "game/battle/ArmySaveData.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/saves/MigrationManager.h"
#include "services/backend/BackendClient.h"

namespace {

constexpr std::string_view kTag = "BackendCloudSaveManager";
constexpr std::string_view kSerializerTag = "SaveToDictionarySerializer";
constexpr std::string_view kVersionKey = MigrationManager::LastDataVersionPrefsKey;
constexpr std::string_view kAppVersionKey = MigrationManager::LastDataAppVersionPrefsKey;
// Used only for the constructor's check on the batch size; it does not limit how many priority
// records are sent.
constexpr int kPriorityCount = 6;

bool IsExcluded(SavedValueName name) {
    return EnumAttributeExtensions::GetAttributeOfType<CloudSaveExcludedAttribute>(name).has_value();
}
bool IsPriority(SavedValueName name) {
    return EnumAttributeExtensions::GetAttributeOfType<CloudSavePriorityAttribute>(name).has_value();
}
// The attribute is dereferenced unchecked, so a member that is not excluded from the cloud must
// carry SavedValueMetaAttribute. Callers test IsExcluded first.
SavedValueType KindOf(SavedValueName name) {
    return EnumAttributeExtensions::GetAttributeOfType<SavedValueMetaAttribute>(name)->Type();
}

// Case is ignored because both spellings occur: ValueText writes "True" and "False",
// ControlRecords writes "true" and "false".
std::optional<bool> ParseBool(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower == "true") return true;
    if (lower == "false") return false;
    return std::nullopt;
}

std::optional<float> ParseFloat(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    // The whole text must be consumed: "1.5" is accepted, "1.5x" is refused rather than read as
    // 1.5.
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::int64_t> ParseTicks(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    if (end != text.c_str() + text.size()) return std::nullopt;
    return value;
}

std::vector<int> PurchasedOf(std::string_view accountPurchasesJson) {
    std::vector<int> purchased;
    // With exceptions switched off, malformed text gives a discarded value that is not an object,
    // so the answer is simply an empty list. Entries that are not integers are skipped:
    // {"Purchased":[3,"a",5]} gives 3 and 5.
    const auto json = nlohmann::json::parse(accountPurchasesJson, nullptr, false);
    if (json.is_object() && json.contains("Purchased") && json["Purchased"].is_array()) {
        for (const auto& type : json["Purchased"]) {
            if (type.is_number_integer()) purchased.push_back(type.get<int>());
        }
    }
    return purchased;
}

// The types of `from` missing from `other`, in `from`'s order.
std::vector<int> NewPurchases(const std::vector<int>& from, const std::vector<int>& other) {
    // For example, 1, 4, 7 against 4 gives 1, 7. A type repeated in `from` is repeated in the
    // answer.
    std::vector<int> missing;
    for (int type : from) {
        if (std::find(other.begin(), other.end(), type) == other.end()) missing.push_back(type);
    }
    return missing;
}

std::optional<SavedValueName> MemberNamed(std::string_view key) { return engine::EnumFromName<SavedValueName>(key); }

}  // namespace

// ---------------------------------------------------------------- serializer

SaveToDictionarySerializer::SaveToDictionarySerializer(ISaveManager& save, engine::IPreferences& preferences)
    : _save(&save), _preferences(&preferences) {}

// Writes each kind in the form Deserialize parses back. The float format is the shortest text that
// reads back to the same value, so a round trip does not change it. An unknown kind gives nothing,
// and the serializers then leave the record out.
std::optional<std::string> SaveToDictionarySerializer::ValueText(ISaveManager& save, SavedValueName name) {
    switch (KindOf(name)) {
        case SavedValueType::Int: return std::to_string(save.GetInt(name));
        case SavedValueType::Bool: return save.GetBool(name) ? "True" : "False";
        case SavedValueType::String: return save.GetString(name);
        case SavedValueType::Float: return fmt::format("{}", save.GetFloat(name));
        case SavedValueType::Json: return save.GetSerializedObject(name);
    }
    return std::nullopt;
}

std::map<std::string, std::string> SaveToDictionarySerializer::Serialize() const {
    std::map<std::string, std::string> records;
    for (const auto& entry : engine::EnumEntries<SavedValueName>()) {
        if (IsExcluded(entry.value)) continue;
        if (auto text = ValueText(*_save, entry.value)) records.emplace(entry.name, *text);
    }
    return records;
}

// The calls with true and false split the records of the plain Serialize into two sets without
// overlap, which lets an upload queue the priority ones first.
std::map<std::string, std::string> SaveToDictionarySerializer::Serialize(bool important) const {
    std::map<std::string, std::string> records;
    for (const auto& entry : engine::EnumEntries<SavedValueName>()) {
        if (IsExcluded(entry.value) || IsPriority(entry.value) != important) continue;
        if (auto text = ValueText(*_save, entry.value)) records.emplace(entry.name, *text);
    }
    return records;
}

// Works on its own copy of the data, since control records are removed as they are read. Either
// every accepted record is written or, when one fails to parse, none is, so a damaged cloud copy
// cannot leave a half-replaced save. A member with no cloud record keeps its local value.
bool SaveToDictionarySerializer::Deserialize(std::map<std::string, std::string> data) {
    std::optional<int> version;
    std::optional<std::string> appVersion;
    if (auto it = data.find(std::string(kVersionKey)); it != data.end()) {
        auto parsed = ParseDecimalInt(it->second);
        if (!parsed) {
            Logger::DebugLogError(kSerializerTag, "The cloud save's data version is not a number: " + it->second, true);
            return false;
        }
        version = *parsed;
        data.erase(it);
    }
    if (auto it = data.find(std::string(kAppVersionKey)); it != data.end()) {
        appVersion = it->second;
        data.erase(it);
    }
    // These two describe the upload and are not saved values; left in, they would go through the
    // member lookup below.
    data.erase(std::string(BackendCloudSaveManager::IsSaveIncompleteKey));
    data.erase(std::string(BackendCloudSaveManager::LastSavedTimeKey));

    // Stage: every record parsed and checked before anything is written.
    struct Staged {
        SavedValueName name;
        SavedValueType kind;
        std::string text;
        int intValue = 0;
        float floatValue = 0.0f;
        bool boolValue = false;
    };
    std::vector<Staged> staged;
    for (const auto& [key, value] : data) {
        auto name = MemberNamed(key);
        // An unknown key is skipped with a warning and does not fail the load, unlike a known key
        // whose value cannot be parsed.
        if (!name) {
            Logger::DebugLogWarning(kSerializerTag, "Enum " + key + " not found in SavedValueName enums", true);
            continue;
        }
        if (IsExcluded(*name)) continue;  // never written from the cloud
        Staged record{*name, KindOf(*name), value};
        bool valid = true;
        switch (record.kind) {
            case SavedValueType::String: break;
            case SavedValueType::Int: {
                auto parsed = ParseDecimalInt(value);
                valid = parsed.has_value();
                // The fallback only fills the field; a failed parse returns below before the
                // record is staged.
                record.intValue = parsed.value_or(0);
                break;
            }
            case SavedValueType::Float: {
                auto parsed = ParseFloat(value);
                valid = parsed.has_value();
                record.floatValue = parsed.value_or(0.0f);
                break;
            }
            case SavedValueType::Bool: {
                auto parsed = ParseBool(value);
                valid = parsed.has_value();
                record.boolValue = parsed.value_or(false);
                break;
            }
            // Only the syntax is checked here; whether the JSON has the shape its reader expects
            // is not.
            case SavedValueType::Json: valid = nlohmann::json::accept(value); break;
        }
        if (!valid) {
            Logger::DebugLogError(kSerializerTag,
                                  "The cloud record " + key + " does not read as its kind; nothing of the cloud save was written",
                                  true);
            return false;
        }
        staged.push_back(std::move(record));
    }

    // From here on nothing is parsed any more, so no bad record can stop the writing halfway.
    for (const auto& record : staged) {
        switch (record.kind) {
            case SavedValueType::String: _save->SetString(record.name, record.text); break;
            case SavedValueType::Int: _save->SetInt(record.name, record.intValue); break;
            case SavedValueType::Float: _save->SetFloat(record.name, record.floatValue); break;
            case SavedValueType::Bool: _save->SetBool(record.name, record.boolValue); break;
            case SavedValueType::Json: _save->SetSerializedObject(record.name, record.text); break;
        }
    }
    // The versions are stored after the values they describe, and only if the cloud copy carried
    // them; otherwise the local ones stay.
    if (version) _preferences->SetInt(kVersionKey, *version);
    if (appVersion) _preferences->SetString(kAppVersionKey, *appVersion);
    _save->Save();
    return true;
}

// ---------------------------------------------------------------- upload

struct BackendCloudSaveManager::Upload {
    std::shared_ptr<AsyncResult<bool>> answer = std::make_shared<AsyncResult<bool>>();
    // Records not yet placed in a batch, priority ones at the front.
    std::deque<std::pair<std::string, std::string>> queue;
    // The records of the current request. They stay here until it succeeds, so a retry sends
    // exactly the same batch.
    std::map<std::string, std::string> batch;
    // Says what the current batch is, so the success callback knows what has just arrived: only a
    // confirmed footer ends the upload successfully.
    enum class Phase { Header, Data, Footer } phase = Phase::Header;
    // Failures in a row for the current batch; reset to 0 whenever a batch gets through.
    int attempts = 0;
    bool inFlight = false;
    // Set only while waiting to send a failed batch again.
    std::optional<std::chrono::steady_clock::time_point> retryAt;
    // Covers the whole upload, including retries and waits, not a single request.
    std::chrono::steady_clock::time_point deadline;
};

BackendCloudSaveManager::BackendCloudSaveManager(ISaveManager& save, engine::IPreferences& preferences,
                                                 services::backend::IBackendClient& client, Dependencies dependencies)
    : _save(&save), _preferences(&preferences), _client(&client), _deps(std::move(dependencies)),
      _serializer(save, preferences) {
    if (!_deps.realTime) _deps.realTime = [] { return std::chrono::steady_clock::now(); };
    // Any local save marks the data as changed, which is what an unforced TrySaveInCloud waits
    // for. The destructor removes the listener, since it holds a pointer to this object.
    _onSavedId = _save->AddOnSaved([this] { _saveIsDirty = true; });
    const int batchSize = _deps.batchSize ? _deps.batchSize() : 10;
    // This only logs; uploads go ahead with the small size. With a size of 5 the six priority
    // records would need two requests, and a failure between them would leave only some of them in
    // the cloud.
    if (batchSize < kPriorityCount) {
        Logger::DebugLogError(kSerializerTag,
                              "Update packet batch size less then important parameters count. It may cause loose important "
                              "player data for cloud save. " +
                                  fmt::format("Batch size: {0}, ", batchSize) +
                                  fmt::format("Important parameters: {0}", kPriorityCount),
                              true);
    }
}

BackendCloudSaveManager::~BackendCloudSaveManager() { _save->RemoveOnSaved(_onSavedId); }

// With true this is the header: versions, time and the incomplete mark. With false it is the
// footer, a single record that turns the mark off after all data has arrived.
std::map<std::string, std::string> BackendCloudSaveManager::ControlRecords(bool incomplete) const {
    if (!incomplete) return {{std::string(IsSaveIncompleteKey), "false"}};
    return {{std::string(kVersionKey), std::to_string(_preferences->GetInt(kVersionKey, 0))},
            {std::string(kAppVersionKey), _preferences->GetString(kAppVersionKey, "")},
            {std::string(LastSavedTimeKey), std::to_string(_deps.nowTicks ? _deps.nowTicks() : 0)},
            {std::string(IsSaveIncompleteKey), "true"}};
}

// Completes with false at once when signed out, when nothing has changed, while another upload
// runs, or when uploads are stopped. `force` overrides only the check for changes.
std::shared_ptr<AsyncResult<bool>> BackendCloudSaveManager::TrySaveInCloud(bool force) {
    if (!_deps.signedIn || !_deps.signedIn() || (!force && !_saveIsDirty) || _upload || _uploadsStopped) {
        return AsyncResult<bool>::AlreadyCompleted(false);
    }
    auto upload = std::make_shared<Upload>();
    upload->deadline = _deps.realTime() + std::chrono::seconds(SendToCloudTimeoutSeconds);
    // Priority records go in first, so an upload that breaks off later has already delivered them.
    for (auto& pair : _serializer.Serialize(true)) upload->queue.push_back(pair);
    for (auto& pair : _serializer.Serialize(false)) upload->queue.push_back(pair);
    _saveIsDirty = false;  // the snapshot is taken: a later save is the next upload's
    // The header goes out before any data, so the cloud copy is marked incomplete for as long as
    // old and new records may be mixed in it.
    upload->batch = ControlRecords(true);
    // Has to be set before SendNext, which takes its work from _upload. The answer below is read
    // through the local pointer because Finish clears _upload, and that may already have happened
    // if the client calls back immediately.
    _upload = upload;
    SendNext();
    return upload->answer;
}

// Sends the current batch; the callbacks choose what follows. With 23 records and a batch size of
// 10 the requests are the header, 10, 10, 3 and the footer, five in all.
void BackendCloudSaveManager::SendNext() {
    auto upload = _upload;
    if (!upload) return;
    upload->inFlight = true;
    upload->retryAt.reset();
    _client->UpdateUserData(
        upload->batch,
        [this, upload] {
            // Comparing the pointers also catches a late answer that arrives when a newer upload
            // is already running, which it must not advance.
            if (_upload != upload) return;  // abandoned
            upload->inFlight = false;
            upload->attempts = 0;
            if (upload->phase == Upload::Phase::Footer) {
                Finish(true);
                return;
            }
            upload->batch.clear();
            // An empty queue means the last data batch has been confirmed, or that there was no
            // data at all and the footer follows the header directly.
            if (upload->queue.empty()) {
                upload->phase = Upload::Phase::Footer;
                upload->batch = ControlRecords(false);
            } else {
                upload->phase = Upload::Phase::Data;
                // The size is read again for each batch, so a changed setting takes effect
                // mid-upload. At least 1 is needed: with 0 the queue would never shrink and empty
                // batches would be sent on and on.
                const std::size_t size = static_cast<std::size_t>(std::max(1, _deps.batchSize ? _deps.batchSize() : 10));
                while (upload->batch.size() < size && !upload->queue.empty()) {
                    upload->batch.insert(upload->queue.front());
                    upload->queue.pop_front();
                }
            }
            SendNext();
        },
        [this, upload](const services::backend::BackendError& error) {
            if (_upload != upload) return;
            upload->inFlight = false;
            Logger::DebugLogWarning("BackendCloudUpdateQueue", error.GenerateErrorReport(), true);
            // Counted before the test, so the limit includes the first try. Giving up sends no
            // footer, and the incomplete mark of a confirmed header stays in the cloud.
            if (++upload->attempts >= MaxBatchAttempts) {
                Logger::DebugLogError(kTag, "Cloud upload gave up after repeated failures; the cloud copy stays incomplete",
                                      true);
                Finish(false);
                return;
            }
            // The wait doubles with each failure: 250 ms after the first, 500 after the second,
            // 1000 after the third, as far as the attempt limit allows. Update does the actual
            // sending.
            upload->retryAt = _deps.realTime() + std::chrono::milliseconds(250 << (upload->attempts - 1));
        });
}

void BackendCloudSaveManager::Finish(bool success) {
    // The upload is detached before its answer completes, so a listener may call TrySaveInCloud
    // straight away without being refused because of the finished one.
    auto upload = std::move(_upload);
    _upload.reset();
    if (!upload) return;
    // The flag was cleared when the snapshot was taken; setting it again lets the next unforced
    // call resend the data.
    if (!success) _saveIsDirty = true;
    upload->answer->Complete(success);
}

void BackendCloudSaveManager::Update() {
    if (!_upload) return;
    const auto now = _deps.realTime();
    // Checked even while a request is in flight, so one that never answers cannot block later
    // uploads. If its answer does come, the callbacks ignore it.
    if (now >= _upload->deadline) {
        Logger::DebugLogWarning(kTag, "Cloud upload timed out; it was abandoned", true);
        Finish(false);
        return;
    }
    // Without a pending retry there is nothing to do here, because successful batches continue
    // from their own callback.
    if (!_upload->inFlight && _upload->retryAt && now >= *_upload->retryAt) SendNext();
}

// ---------------------------------------------------------------- fetch and apply

CloudSaveSample BackendCloudSaveManager::SerializeLocalSaveSample() const {
    CloudSaveSample sample;
    // Set although this sample describes the local save; the decision and ApplyCloudSave read the
    // flag on the remote sample only.
    sample.IsExistsOnCloud = true;
    sample.LastSavedTime = _deps.nowTicks ? _deps.nowTicks() : 0;
    sample.GameVersion = _deps.appVersion ? _deps.appVersion() : std::string();
    sample.DataVersion = MigrationManager::CurrentDataVersion;
    sample.SaveGuid = _save->GetString(SavedValueName::SaveGuid);
    sample.CurrentLevel = _save->GetInt(SavedValueName::CurrentCampaignLevel);
    sample.CurrentLevelContainer = _save->GetInt(SavedValueName::CurrentCampaignLevelContainer);
    sample.Coins = _save->GetInt(SavedValueName::Coins);
    sample.Gems = _save->GetInt(SavedValueName::Gems);
    sample.Purchased = PurchasedOf(_save->GetSerializedObject(SavedValueName::AccountPurchases));
    return sample;
}

namespace {

// The summary of a version-1 copy; nothing when a record does not read as its kind.
std::optional<CloudSaveSample> FillVersion1Sample(const std::map<std::string, std::string>& records, int dataVersion,
                                                  const std::string& appVersion) {
    // A missing record takes the fallback, while one that is present but unreadable makes the
    // whole summary fail below.
    auto get = [&](const char* key, const char* fallback) {
        auto it = records.find(key);
        return it == records.end() ? std::string(fallback) : it->second;
    };
    CloudSaveSample sample;
    sample.IsExistsOnCloud = true;
    sample.GameVersion = appVersion;
    sample.DataVersion = dataVersion;
    auto ticks = ParseTicks(get("LastSavedTime", "0"));
    // Without the mark the copy counts as incomplete, the cautious reading: a choice of Remote
    // then becomes Conflict.
    auto incomplete = ParseBool(get("IsSaveIncomplete", "true"));
    auto level = ParseDecimalInt(get("CurrentCampaignLevel", "0"));
    auto container = ParseDecimalInt(get("CurrentCampaignLevelContainer", "0"));
    auto coins = ParseDecimalInt(get("Coins", "0"));
    auto gems = ParseDecimalInt(get("Gems", "0"));
    const std::string purchases = get("AccountPurchases", "{}");
    if (!ticks || !incomplete || !level || !container || !coins || !gems || !nlohmann::json::accept(purchases)) {
        return std::nullopt;
    }
    sample.LastSavedTime = *ticks;
    sample.IsSaveIncomplete = *incomplete;
    sample.SaveGuid = get("SaveGuid", "");
    sample.CurrentLevel = *level;
    sample.CurrentLevelContainer = *container;
    sample.Coins = *coins;
    sample.Gems = *gems;
    sample.Purchased = PurchasedOf(purchases);
    return sample;
}

// Must cover every key FillVersion1Sample looks up. One that is left out here is not requested and
// would quietly read as its fallback, such as 0 coins.
const std::vector<std::string> kVersion1Keys{"LastSavedTime", "IsSaveIncomplete", "Coins", "Gems",
                                             "CurrentCampaignLevel", "CurrentCampaignLevelContainer",
                                             "AccountPurchases", "SaveGuid"};

}  // namespace

// Asks in two steps: first the data version alone, then the summary records if this app can read
// that version. Failures also complete the result, with FetchFailed set, so the caller is not left
// waiting.
std::shared_ptr<AsyncResult<CloudFetchResult>> BackendCloudSaveManager::FetchSampleFromCloudAndTryToSelect() {
    if (!_deps.signedIn || !_deps.signedIn()) return AsyncResult<CloudFetchResult>::AlreadyCompleted(CloudFetchResult{});
    auto result = std::make_shared<AsyncResult<CloudFetchResult>>();
    // Shared by the callbacks of both requests, which fill it in turn; `decide` copies it into the
    // result at the end.
    auto fetch = std::make_shared<CloudFetchResult>();
    fetch->LocalSaveSample = SerializeLocalSaveSample();

    auto decide = [result, fetch] {
        const CloudSaveSample& local = *fetch->LocalSaveSample;
        fetch->Result = SaveSelectDecision::Local;
        if (fetch->RemoteSaveSample && fetch->RemoteSaveSample->IsExistsOnCloud && !fetch->IsNewAccount) {
            const CloudSaveSample& remote = *fetch->RemoteSaveSample;
            // The same id means one save at two stages, so the higher level wins and a tie stays
            // local: 5 here and 8 in the cloud gives Remote, 8 and 8 gives Local. With different
            // ids, a local level of 0 means no progress to lose and gives Remote; any other level
            // is a Conflict.
            if (local.SaveGuid == remote.SaveGuid) {
                fetch->Result = local.CurrentLevel < remote.CurrentLevel ? SaveSelectDecision::Remote : SaveSelectDecision::Local;
            } else {
                fetch->Result = local.CurrentLevel != 0 ? SaveSelectDecision::Conflict : SaveSelectDecision::Remote;
            }
            // An upload that never finished is never taken without asking.
            if (fetch->Result == SaveSelectDecision::Remote && remote.IsSaveIncomplete) {
                fetch->Result = SaveSelectDecision::Conflict;
            }
        }
        result->Complete(*fetch);
    };
    auto failed = [this, decide, fetch](const services::backend::BackendError& error) {
        Logger::DebugLogError(kTag, "Cloud save fetch failed: " + error.GenerateErrorReport(), true);
        // No remote sample has been stored when this runs, so the decision is Local; the flag
        // tells that apart from a real comparison.
        fetch->FetchFailed = true;
        decide();
    };

    _client->GetUserData(
        std::vector<std::string>{std::string(kVersionKey)},
        [this, fetch, decide, failed](const services::backend::GetUserDataResult& answer) {
            int version = -1;
            if (auto it = answer.Data.find(std::string(kVersionKey)); it != answer.Data.end()) {
                auto parsed = ParseDecimalInt(it->second.Value);
                if (!parsed) {
                    failed({0, 200, "BadRecord", "The cloud save's data version is not a number"});
                    return;
                }
                // A stored 0 is treated like a missing record: both become -1 and lead to the
                // new-account branch.
                version = *parsed == 0 ? -1 : *parsed;
            }
            if (version == -1) {
                fetch->RemoteSaveSample = CloudSaveSample{};
                // Keeps the decision at Local whatever the blank remote sample contains.
                fetch->IsNewAccount = true;
                decide();
                return;
            }
            if (version != MigrationManager::CurrentDataVersion) {
                MigrationManager::LogInvalidDataVersion(kTag, version, _deps.appVersion ? _deps.appVersion() : "");
                CloudSaveSample newer;
                newer.IsNewerSave = true;
                fetch->RemoteSaveSample = newer;
                // Only a version above this app's stops uploads, and TrySaveInCloud then refuses
                // even a forced one. A lower version is logged but does not block them.
                if (version > MigrationManager::CurrentDataVersion) {
                    _uploadsStopped = true;  // never overwrite a newer app's save
                    if (askForUpdate) askForUpdate();
                }
                decide();
                return;
            }
            std::vector<std::string> keys = kVersion1Keys;
            keys.emplace_back(kVersionKey);
            keys.emplace_back(kAppVersionKey);
            _client->GetUserData(
                keys,
                [fetch, decide, failed, version](const services::backend::GetUserDataResult& records) {
                    // The version record was found by the first request and is asked for again
                    // here, so an empty answer is an error and not a new account.
                    if (records.Data.empty()) {
                        failed({0, 200, "NoRecords", "The cloud save summary is empty"});
                        return;
                    }
                    std::map<std::string, std::string> values;
                    for (const auto& [key, record] : records.Data) values.emplace(key, record.Value);
                    auto appVersion = values.find(std::string(kAppVersionKey));
                    auto sample = FillVersion1Sample(values, version,
                                                     appVersion == values.end() ? std::string() : appVersion->second);
                    if (!sample) {
                        failed({0, 200, "BadRecord", "A cloud save summary record does not read as its kind"});
                        return;
                    }
                    fetch->RemoteSaveSample = *sample;
                    decide();
                },
                failed);
        },
        failed);
    return result;
}

// The answer means different things: after Local it tells whether the cloud held purchases this
// device lacks, after Remote whether the cloud copy was written to the local save.
std::shared_ptr<AsyncResult<bool>> BackendCloudSaveManager::ApplyCloudSave(
    const CloudFetchResult& result, std::function<void(const std::vector<int>&)> handOverPurchases) {
    if (!result.LocalSaveSample) return AsyncResult<bool>::AlreadyCompleted(false);
    // The caller has to replace Conflict with Local or Remote first; guessing here could discard a
    // player's progress.
    if (result.Result == SaveSelectDecision::Conflict) {
        Logger::DebugLogError(kTag, "Save conflict didn't resolve", true);
        return AsyncResult<bool>::AlreadyCompleted(false);
    }
    std::vector<int> purchases;
    if (result.RemoteSaveSample && result.RemoteSaveSample->IsExistsOnCloud) {
        // Collects what the losing side bought and the winning side lacks, so that no purchase is
        // lost with it. With 1, 2 on the device and 2, 3 in the cloud, Remote gives 1 and Local
        // gives 3.
        purchases = result.Result == SaveSelectDecision::Remote
                        ? NewPurchases(result.LocalSaveSample->Purchased, result.RemoteSaveSample->Purchased)
                        : NewPurchases(result.RemoteSaveSample->Purchased, result.LocalSaveSample->Purchased);
    }
    // The local save stays in place, so the purchases can be handed over at once without another
    // request.
    if (result.Result == SaveSelectDecision::Local) {
        if (!purchases.empty() && handOverPurchases) handOverPurchases(purchases);
        return AsyncResult<bool>::AlreadyCompleted(!purchases.empty());
    }
    auto answer = std::make_shared<AsyncResult<bool>>();
    // The fetch result held only a summary, so the complete set of records is requested now. The
    // purchases are captured by value because `result` is a reference that may be gone when the
    // answer arrives.
    _client->GetUserData(
        std::nullopt,
        [this, answer, purchases, handOverPurchases](const services::backend::GetUserDataResult& records) {
            std::map<std::string, std::string> values;
            for (const auto& [key, record] : records.Data) values.emplace(key, record.Value);
            // On a bad record nothing was written, so the purchases are not handed over either and
            // the local save stays as it was.
            if (!_serializer.Deserialize(std::move(values))) {
                answer->Complete(false);
                return;
            }
            // Only now that the cloud copy is in place are the device's own purchases handed over.
            if (!purchases.empty() && handOverPurchases) handOverPurchases(purchases);
            answer->Complete(true);
        },
        [answer](const services::backend::BackendError& error) {
            Logger::DebugLogWarning(kTag, error.GenerateErrorReport(), true);
            answer->Complete(false);
        });
    return answer;
}
