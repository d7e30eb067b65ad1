#pragma once
// Dynamic difficulty: a rolling record of the player's recent wins, losses and purchases, of fixed length,
// turned into factors on the enemies' health and damage. The record is saved with the length it was made
// for; a change of the remote length starts it afresh.

#include <deque>
#include <functional>
#include <memory>

#include "game/core/HandlerList.h"
#include "game/core/Services.h"

class IRemoteConfig;
class ISaveManager;

// Every value read once, when made, from the remote configuration (its default when absent there).
class DynamicDifficultySettings final : public IDynamicDifficultySettings {
public:
    // The analytics manager's remote configuration.
    DynamicDifficultySettings();
    explicit DynamicDifficultySettings(const IRemoteConfig& remoteConfig);

    [[nodiscard]] int FirstLevelWhenEnabled() const override { return _firstLevelWhenEnabled; }
    [[nodiscard]] int MaxRecordsCount() const override { return _maxRecordsCount; }
    [[nodiscard]] float MinHpModificator() const override { return _minHpModificator; }
    [[nodiscard]] float MinDpsModificator() const override { return _minDpsModificator; }
    [[nodiscard]] float MaxHpModificator() const override { return _maxHpModificator; }
    [[nodiscard]] float MaxDpsModificator() const override { return _maxDpsModificator; }
    [[nodiscard]] bool EnableConsideringPurchase() const override { return _enableConsideringPurchase; }
    [[nodiscard]] float GetDeltaHp(DifficultyEventRecord record) const override;
    [[nodiscard]] float GetDeltaDps(DifficultyEventRecord record) const override;

private:
    int _firstLevelWhenEnabled = 50;
    int _maxRecordsCount = 15;
    float _changeEnemyHpPercentOnWin = 0.012f;
    float _changeEnemyHpPercentOnLose = -0.012f;
    float _changeEnemyHpPercentOnPurchase = -0.02f;
    float _changeEnemyDpsPercentOnWin = 0.012f;
    float _changeEnemyDpsPercentOnLose = -0.012f;
    float _changeEnemyDpsPercentOnPurchase = -0.02f;
    float _minHpModificator = 0.15f;
    float _minDpsModificator = 0.15f;
    float _maxHpModificator = 1.5f;
    float _maxDpsModificator = 1.5f;
    bool _enableConsideringPurchase = true;
};

class DynamicDifficultyManager final : public IDynamicDifficultyManager {
public:
    using LevelIndexSource = std::function<int()>;

    // The registry's save store and campaign position, looked up at each use.
    DynamicDifficultyManager() = default;
    // A store and a campaign position of the caller's; the store must outlive the manager.
    DynamicDifficultyManager(ISaveManager& saveManager, LevelIndexSource currentCampaignLevelIndex);

    int AddOnModificatorsChanged(ChangedHandler handler) override {
        return _onModificatorsChanged.Add(std::move(handler));
    }
    void RemoveOnModificatorsChanged(int id) override { _onModificatorsChanged.Remove(id); }
    [[nodiscard]] float HpModificator() const override { return _hpModificator; }
    [[nodiscard]] float DpsModificator() const override { return _dpsModificator; }

    // Loads the saved record when it was made for the settings' length (rebuilt to that length, with a line,
    // when the saved list itself has another), else starts a record of None; then recalculates.
    void Initialize(std::shared_ptr<IDynamicDifficultySettings> settings) override;
    void PushRecord(DifficultyEventRecord record) override;
    void PushRecord(DifficultyEventRecord record, int campaignLevelIndex) override;

    // Oldest first.
    [[nodiscard]] const std::deque<DifficultyEventRecord>& Records() const { return _recordsQueue; }

private:
    [[nodiscard]] ISaveManager& Save() const;
    void Recalculate();
    void StoreRecords();
    void LoadRecords(int maxRecordsCount);

    HandlerList<> _onModificatorsChanged;
    float _hpModificator = 1.0f;
    float _dpsModificator = 1.0f;
    std::deque<DifficultyEventRecord> _recordsQueue;
    std::shared_ptr<IDynamicDifficultySettings> _settings;
    ISaveManager* _saveManager = nullptr;
    LevelIndexSource _currentCampaignLevelIndex;
};
