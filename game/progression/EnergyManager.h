#pragma once
// Battle energy: each battle costs energy, and one point comes back per recharge period up to the
// maximum, also while the app is closed. The whole feature is switched on and tuned remotely; while it is
// off every battle may start and nothing changes or is saved.

#include <functional>
#include <memory>

#include "engine/core/DateTime.h"
#include "engine/core/Routine.h"
#include "game/core/HandlerList.h"

class IRemoteConfig;
class ISaveManager;
namespace engine {
class Component;
}

class IEnergySettings {
public:
    virtual ~IEnergySettings() = default;
    [[nodiscard]] virtual bool IsFeatureEnabled() const = 0;
    [[nodiscard]] virtual int MaxEnergy() const = 0;
    [[nodiscard]] virtual int EnergyCostPerLevel() const = 0;
    [[nodiscard]] virtual engine::TimeSpan RechargePeriod() const = 0;
};

// Read once, when made. Remote values that make no sense (a period of 0 or less, a negative maximum or
// cost) keep the built-in value, with an error line.
class EnergySettings final : public IEnergySettings {
public:
    static constexpr int DefaultMaxEnergy = 50;
    static constexpr int DefaultEnergyCostPerLevel = 1;
    static constexpr int DefaultRechargePeriodSeconds = 360;

    // The analytics manager's remote configuration.
    EnergySettings();
    explicit EnergySettings(const IRemoteConfig& remoteConfig);

    [[nodiscard]] bool IsFeatureEnabled() const override { return _isFeatureEnabled; }
    [[nodiscard]] int MaxEnergy() const override { return _maxEnergy; }
    [[nodiscard]] int EnergyCostPerLevel() const override { return _energyCostPerLevel; }
    [[nodiscard]] engine::TimeSpan RechargePeriod() const override { return _rechargePeriod; }

private:
    bool _isFeatureEnabled = false;
    int _maxEnergy = DefaultMaxEnergy;
    int _energyCostPerLevel = DefaultEnergyCostPerLevel;
    engine::TimeSpan _rechargePeriod = engine::TimeSpan(0, 0, DefaultRechargePeriodSeconds);
};

class IEnergyManager {
public:
    using ChangedHandler = std::function<void()>;

    virtual ~IEnergyManager() = default;
    // OnEnergyChanged: raised after a change. Add returns the id that Remove takes.
    virtual int AddOnEnergyChanged(ChangedHandler handler) = 0;
    virtual void RemoveOnEnergyChanged(int id) = 0;
    [[nodiscard]] virtual int CurrentEnergy() const = 0;
    [[nodiscard]] virtual int MaxEnergy() const = 0;
    [[nodiscard]] virtual int BattleEnergyCost() const = 0;
    [[nodiscard]] virtual engine::TimeSpan RemainingTimeToRecharge() const = 0;
    [[nodiscard]] virtual engine::DateTime TimeWhenFullRecharge() const = 0;
    [[nodiscard]] virtual bool CanStartBattle() const = 0;
    virtual void Initialize(std::shared_ptr<IEnergySettings> settings) = 0;
    virtual bool SpentEnergyForBattle() = 0;
    virtual void AddEnergy(int energyToAdd) = 0;
};

class EnergyManager final : public IEnergyManager {
public:
    using Clock = std::function<engine::DateTime()>;

    // The registry's save store and the game clock, looked up at each use.
    EnergyManager() = default;
    // A store and a clock of the caller's; the store must outlive the manager.
    EnergyManager(ISaveManager& saveManager, Clock now);

    int AddOnEnergyChanged(ChangedHandler handler) override { return _onEnergyChanged.Add(std::move(handler)); }
    void RemoveOnEnergyChanged(int id) override { _onEnergyChanged.Remove(id); }
    [[nodiscard]] int CurrentEnergy() const override { return _currentEnergy; }
    [[nodiscard]] int MaxEnergy() const override { return _maxEnergy; }
    [[nodiscard]] int BattleEnergyCost() const override;
    [[nodiscard]] engine::TimeSpan RemainingTimeToRecharge() const override { return _remainingTimeToRecharge; }
    [[nodiscard]] engine::DateTime TimeWhenFullRecharge() const override { return _timeWhenFullRecharge; }
    [[nodiscard]] bool CanStartBattle() const override;
    // Takes the settings and credits the time the app was closed; then starts the recharge routine on
    // the registry's scene root (or on `owner` when given).
    void Initialize(std::shared_ptr<IEnergySettings> settings) override;
    void Initialize(std::shared_ptr<IEnergySettings> settings, engine::Component* owner);
    bool SpentEnergyForBattle() override;
    void AddEnergy(int energyToAdd) override;

    bool SetEnergy(int energy, bool forceSet, bool forceEvent);

private:
    [[nodiscard]] ISaveManager& Save() const;
    [[nodiscard]] engine::DateTime Now() const;
    [[nodiscard]] bool Enabled() const { return _settings != nullptr && _settings->IsFeatureEnabled(); }
    void OfflineRecharge(int savedEnergy);
    static engine::Routine Recharge(EnergyManager& manager);
    void RechargeSecond();

    ISaveManager* _saveManager = nullptr;
    Clock _now;
    std::shared_ptr<IEnergySettings> _settings;
    int _currentEnergy = -1;
    int _maxEnergy = 0;
    engine::TimeSpan _remainingTimeToRecharge;
    engine::DateTime _timeWhenFullRecharge;
    HandlerList<> _onEnergyChanged;
};
