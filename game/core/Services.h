#pragma once
// The services the registry makes once per process: dynamic difficulty, energy and save migration.
// Stand-ins until their subsystems land; each records its calls.

#include <memory>
#include <string>
#include <vector>

struct DynamicDifficultySettings {};
struct EnergySettings {};

class IDynamicDifficultyManager {
public:
    virtual ~IDynamicDifficultyManager() = default;
    virtual void Initialize(std::shared_ptr<DynamicDifficultySettings> settings) = 0;
    // Factors on the enemies' health and damage from the recent results; 1 while there are none.
    [[nodiscard]] virtual float HpModificator() const { return 1.0f; }
    [[nodiscard]] virtual float DpsModificator() const { return 1.0f; }
};

class IEnergyManager {
public:
    virtual ~IEnergyManager() = default;
    virtual void Initialize(std::shared_ptr<EnergySettings> settings) = 0;
};

class IMigrationManager {
public:
    virtual ~IMigrationManager() = default;
    // Runs every pending migration to its end within the call.
    virtual void CheckAndRunMigrations() = 0;
};

class ICloudSaveManager {
public:
    virtual ~ICloudSaveManager() = default;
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

class DynamicDifficultyManager final : public IDynamicDifficultyManager, public RecordingService {
public:
    void Initialize(std::shared_ptr<DynamicDifficultySettings>) override { Record("Initialize"); }
    [[nodiscard]] float HpModificator() const override { return hpModificator; }
    [[nodiscard]] float DpsModificator() const override { return dpsModificator; }

    float hpModificator = 1.0f;
    float dpsModificator = 1.0f;
};

class EnergyManager final : public IEnergyManager, public RecordingService {
public:
    void Initialize(std::shared_ptr<EnergySettings>) override { Record("Initialize"); }
};

class MigrationManager final : public IMigrationManager, public RecordingService {
public:
    void CheckAndRunMigrations() override { Record("CheckAndRunMigrations"); }
};

class ISaveManager;

class PlayfabCloudSaveManager final : public ICloudSaveManager {
public:
    explicit PlayfabCloudSaveManager(ISaveManager& saveManager) : _saveManager(&saveManager) {}

private:
    ISaveManager* _saveManager;
};
