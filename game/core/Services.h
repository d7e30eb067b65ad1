#pragma once
// The services the registry makes once per process: dynamic difficulty, energy and save migration.
// Dynamic difficulty is game/battle/DynamicDifficultyManager.h, energy game/progression/EnergyManager.h and the
// migration game/saves/MigrationManager.h;
// the others are stand-ins until their subsystems land, each recording its calls.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/EnumNames.h"

// One result in the rolling record of dynamic difficulty; saved as its number.
#define THORNVALE_DIFFICULTY_EVENT_RECORDS(X) X(None, 0) X(Win, 1) X(Lose, 2) X(Purchase, 3)
THORNVALE_ENUM(DifficultyEventRecord, int, THORNVALE_DIFFICULTY_EVENT_RECORDS)

// The tuning of dynamic difficulty. The deltas are fractions of the enemies' base values per record.
class IDynamicDifficultySettings {
public:
    virtual ~IDynamicDifficultySettings() = default;
    [[nodiscard]] virtual int FirstLevelWhenEnabled() const = 0;
    [[nodiscard]] virtual int MaxRecordsCount() const = 0;
    [[nodiscard]] virtual float MinHpModificator() const = 0;
    [[nodiscard]] virtual float MinDpsModificator() const = 0;
    [[nodiscard]] virtual float MaxHpModificator() const = 0;
    [[nodiscard]] virtual float MaxDpsModificator() const = 0;
    [[nodiscard]] virtual bool EnableConsideringPurchase() const = 0;
    // std::out_of_range naming "record" for a value outside DifficultyEventRecord.
    [[nodiscard]] virtual float GetDeltaHp(DifficultyEventRecord record) const = 0;
    [[nodiscard]] virtual float GetDeltaDps(DifficultyEventRecord record) const = 0;
};

class IDynamicDifficultyManager {
public:
    using ChangedHandler = std::function<void()>;

    virtual ~IDynamicDifficultyManager() = default;
    // OnModificatorsChanged: raised after every recalculation. Add returns the id that Remove takes.
    virtual int AddOnModificatorsChanged(ChangedHandler handler) = 0;
    virtual void RemoveOnModificatorsChanged(int id) = 0;
    // Factors on the enemies' health and damage from the recent results; 1 before initialisation.
    [[nodiscard]] virtual float HpModificator() const = 0;
    [[nodiscard]] virtual float DpsModificator() const = 0;
    virtual void Initialize(std::shared_ptr<IDynamicDifficultySettings> settings) = 0;
    // A store purchase: counts against the current campaign position.
    virtual void PushRecord(DifficultyEventRecord record) = 0;
    // A battle's result: counts against the campaign level index the battle was fought at, so that a win
    // is judged by the same level as a loss (the campaign has already moved on when a win is recorded).
    virtual void PushRecord(DifficultyEventRecord record, int campaignLevelIndex) = 0;
};

class IEnergyManager;  // game/progression/EnergyManager.h

class IMigrationManager {
public:
    virtual ~IMigrationManager() = default;
    // Runs every pending migration to its end within the call.
    virtual void CheckAndRunMigrations() = 0;
    // The last check found save data of a version this app does not know (left untouched).
    [[nodiscard]] virtual bool HasUnknownDataVersion() const { return false; }
};

class ICloudSaveManager {
public:
    virtual ~ICloudSaveManager() = default;
    // --- added for inventory ---
    // Asks for an upload of the changed save; force uploads even when nothing changed.
    virtual void TrySaveInCloud(bool force) { (void)force; }
};

class RecordingService {
public:
    virtual ~RecordingService() = default;
    [[nodiscard]] const std::vector<std::string>& Calls() const { return _calls; }

protected:
    void Record(std::string call);

private:
    std::vector<std::string> _calls;
};

class ISaveManager;

class PlayfabCloudSaveManager final : public ICloudSaveManager {
public:
    explicit PlayfabCloudSaveManager(ISaveManager& saveManager) : _saveManager(&saveManager) {}
    // --- added for inventory ---
    // Counts the requests; the upload itself comes with the cloud save.
    void TrySaveInCloud(bool force) override { ++(force ? forcedUploadRequests : uploadRequests); }
    int uploadRequests = 0;
    int forcedUploadRequests = 0;

private:
    ISaveManager* _saveManager;
};
