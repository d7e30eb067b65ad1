/*
 * Keeps a fixed-length queue of recent results and derives two factors from it, one for enemy
 * health and one for enemy damage. Initialize must come first: it takes the settings, then
 * restores the queue or starts a new one. After that each accepted PushRecord drops the oldest
 * entry, appends the new one, recalculates both factors, which notifies the handlers, and saves
 * the queue. The factors themselves are not saved, since they can be worked out again from the
 * queue and the settings.
 */
#include "game/battle/DynamicDifficultyManager.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/progression/LevelManager.h"

namespace {

// Marked noreturn so that DeltaOf may end without a return value after its switch.
[[noreturn]] void ThrowBadRecord() { throw std::out_of_range("record"); }

// Shared by health and damage, which differ only in the three amounts passed in. A value outside
// the enum throws, which is why LoadRecords replaces unknown saved numbers before anything is
// summed.
float DeltaOf(DifficultyEventRecord record, float onWin, float onLose, float onPurchase) {
    switch (record) {
        case DifficultyEventRecord::None: return 0.0f;
        case DifficultyEventRecord::Win: return onWin;
        case DifficultyEventRecord::Lose: return onLose;
        case DifficultyEventRecord::Purchase: return onPurchase;
    }
    ThrowBadRecord();
}

}  // namespace

// ---------------------------------------------------------------- settings

DynamicDifficultySettings::DynamicDifficultySettings()
    : DynamicDifficultySettings(AnalyticsManager::RemoteConfig()) {}

// The configuration is read here and not kept, so a later remote change has no effect until new
// settings are made and given to Initialize. These values replace all the defaults in the header.
DynamicDifficultySettings::DynamicDifficultySettings(const IRemoteConfig& remote)
    : _firstLevelWhenEnabled(remote.GetInt(RemoteParameter::DynamicDifficulty_FirstLevel)),
      _maxRecordsCount(remote.GetInt(RemoteParameter::DynamicDifficulty_MaxRecordsCount)),
      _changeEnemyHpPercentOnWin(remote.GetFloat(RemoteParameter::DynamicDifficulty_DeltaHpPercentOnWin)),
      _changeEnemyHpPercentOnLose(remote.GetFloat(RemoteParameter::DynamicDifficulty_DeltaHpPercentOnLose)),
      _changeEnemyHpPercentOnPurchase(remote.GetFloat(RemoteParameter::DynamicDifficulty_DeltaHpPercentOnPurchase)),
      _changeEnemyDpsPercentOnWin(remote.GetFloat(RemoteParameter::DynamicDifficulty_DeltaDpsPercentOnWin)),
      _changeEnemyDpsPercentOnLose(remote.GetFloat(RemoteParameter::DynamicDifficulty_DeltaDpsPercentOnLose)),
      _changeEnemyDpsPercentOnPurchase(remote.GetFloat(RemoteParameter::DynamicDifficulty_DeltaDpsPercentOnPurchase)),
      _minHpModificator(remote.GetFloat(RemoteParameter::DynamicDifficulty_MinHpModificator)),
      _minDpsModificator(remote.GetFloat(RemoteParameter::DynamicDifficulty_MinDpsModificator)),
      _maxHpModificator(remote.GetFloat(RemoteParameter::DynamicDifficulty_MaxHpModificator)),
      _maxDpsModificator(remote.GetFloat(RemoteParameter::DynamicDifficulty_MaxDpsModificator)),
      _enableConsideringPurchase(remote.GetBool(RemoteParameter::DynamicDifficulty_EnableConsideringPurchase)) {}

// The amounts are fractions added to a factor that starts at 1, despite the "Percent" in their
// names: 0.012 raises enemy health by 1.2 percent of its base.
float DynamicDifficultySettings::GetDeltaHp(DifficultyEventRecord record) const {
    return DeltaOf(record, _changeEnemyHpPercentOnWin, _changeEnemyHpPercentOnLose, _changeEnemyHpPercentOnPurchase);
}

float DynamicDifficultySettings::GetDeltaDps(DifficultyEventRecord record) const {
    return DeltaOf(record, _changeEnemyDpsPercentOnWin, _changeEnemyDpsPercentOnLose, _changeEnemyDpsPercentOnPurchase);
}

// ---------------------------------------------------------------- manager

DynamicDifficultyManager::DynamicDifficultyManager(ISaveManager& saveManager,
                                                   LevelIndexSource currentCampaignLevelIndex)
    : _saveManager(&saveManager), _currentCampaignLevelIndex(std::move(currentCampaignLevelIndex)) {}

// Looked up on each call, so a default-made manager can exist before the registry has its save
// store.
ISaveManager& DynamicDifficultyManager::Save() const {
    return _saveManager != nullptr ? *_saveManager : MasterManager::SaveManager();
}

// The settings must not be null, as they are read at once. Calling this again with other settings
// is allowed and goes through the same choice between loading and starting afresh.
void DynamicDifficultyManager::Initialize(std::shared_ptr<IDynamicDifficultySettings> settings) {
    _settings = std::move(settings);
    // A negative remote length holds no records rather than breaking the queue.
    const int maxRecordsCount = std::max(0, _settings->MaxRecordsCount());
    ISaveManager& save = Save();
    // The raw remote count is compared and saved, not the one raised to 0. A remote count of -3
    // therefore matches itself at the next start and simply gives an empty queue.
    if (save.GetInt(SavedValueName::DifficultyMaxRecords) == _settings->MaxRecordsCount()) {
        LoadRecords(maxRecordsCount);
    } else {
        // Old results are dropped when the length changes: going from 15 to 20 gives 20 entries of
        // None, which add nothing to either factor.
        _recordsQueue.assign(static_cast<std::size_t>(maxRecordsCount), DifficultyEventRecord::None);
        save.SetInt(SavedValueName::DifficultyMaxRecords, _settings->MaxRecordsCount());
        StoreRecords();
    }
    Recalculate();
}

void DynamicDifficultyManager::LoadRecords(int maxRecordsCount) {
    _recordsQueue.clear();
    const auto saved = Save().GetJson<std::vector<int>>(SavedValueName::DifficultyEventRecordsList);
    bool repaired = false;
    if (saved) {
        for (int value : *saved) {
            const auto record = static_cast<DifficultyEventRecord>(value);
            if (engine::IsDefinedEnumValue(record)) {
                _recordsQueue.push_back(record);
            } else {
                // A placeholder keeps the other entries in their positions and the list at its
                // length.
                _recordsQueue.push_back(DifficultyEventRecord::None);
                repaired = true;
            }
        }
    }
    if (repaired) Logger::DebugLogWarning(*this, "Saved difficulty records held unknown values; they count as None.");
    // A list of another length than the one it was saved for (a migration writes the count but leaves the
    // list empty) would keep that length for good, and an empty queue never changes the difficulty.
    const auto wanted = static_cast<std::size_t>(maxRecordsCount);
    // Both repairs work at the oldest end, so the newest results survive. For a saved Win, Lose,
    // Lose, a count of 5 gives None, None, Win, Lose, Lose, and a count of 2 gives Lose, Lose.
    if (_recordsQueue.size() != wanted) {
        Logger::DebugLogWarning(*this, fmt::format("Saved difficulty records held {} entries for a count of {}; "
                                                   "rebuilt to {}.",
                                                   _recordsQueue.size(), maxRecordsCount, maxRecordsCount));
        while (_recordsQueue.size() > wanted) _recordsQueue.pop_front();
        while (_recordsQueue.size() < wanted) _recordsQueue.push_front(DifficultyEventRecord::None);
        repaired = true;
    }
    // Writing the repaired list back keeps the same warning from returning at each start.
    if (repaired) StoreRecords();
}

void DynamicDifficultyManager::PushRecord(DifficultyEventRecord record) {
    int index = 0;
    // A source given by the caller takes precedence over the registry. With neither, the index
    // stays 0, which is below the first enabled level unless that is 0 or less, so the record is
    // dropped.
    if (_currentCampaignLevelIndex) {
        index = _currentCampaignLevelIndex();
    } else if (const LevelManager* levels = MasterManager::LevelManager()) {
        index = levels->CurrentCampaignLevelIndex();
    }
    PushRecord(record, index);
}

void DynamicDifficultyManager::PushRecord(DifficultyEventRecord record, int campaignLevelIndex) {
    if (!_settings) return;
    if (campaignLevelIndex < _settings->FirstLevelWhenEnabled()) return;
    if (record == DifficultyEventRecord::Purchase && !_settings->EnableConsideringPurchase()) return;
    // A count of 0 leaves nothing to replace, and pop_front on an empty deque is undefined.
    if (_recordsQueue.empty()) return;
    // One out and one in keeps the queue at the length it was initialised with.
    _recordsQueue.pop_front();
    _recordsQueue.push_back(record);
    Recalculate();
    StoreRecords();
}

// Sums the whole queue from 1 each time instead of adjusting the last factor, so a result's effect
// vanishes when it leaves the queue and clamping never builds up an error. With the header's
// defaults, 10 wins and 5 losses give 1 + 0.12 - 0.06 = 1.06.
void DynamicDifficultyManager::Recalculate() {
    float hp = 1.0f;
    float dps = 1.0f;
    for (DifficultyEventRecord record : _recordsQueue) {
        hp += _settings->GetDeltaHp(record);
        dps += _settings->GetDeltaDps(record);
    }
    // A remote minimum above the maximum wins rather than making the clamp undefined.
    const float minHp = _settings->MinHpModificator();
    const float minDps = _settings->MinDpsModificator();
    // For example, a minimum of 2.0 with a maximum of 1.5 makes both bounds 2.0, so the factor is
    // 2.0.
    _hpModificator = std::clamp(hp, minHp, std::max(minHp, _settings->MaxHpModificator()));
    _dpsModificator = std::clamp(dps, minDps, std::max(minDps, _settings->MaxDpsModificator()));
    Logger::DebugLog(*this, fmt::format("New modificators HP: {}, DPS: {}", _hpModificator, _dpsModificator));
    // Runs after both factors are set, so a handler reads a matching pair. It runs on every
    // recalculation, even when neither factor changed.
    _onModificatorsChanged.Run();
}

// Entries are saved oldest first as the enum's numbers, the form LoadRecords reads. Renumbering
// the enum would change the meaning of records already saved.
void DynamicDifficultyManager::StoreRecords() {
    auto list = std::make_shared<std::vector<int>>();
    list->reserve(_recordsQueue.size());
    for (DifficultyEventRecord record : _recordsQueue) list->push_back(engine::ToUnderlying(record));
    Save().SetJson(SavedValueName::DifficultyEventRecordsList, std::move(list));
}
