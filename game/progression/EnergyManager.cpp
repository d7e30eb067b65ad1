/*
 * Keeps the player's battle energy, saves it with the time it last changed, and refills it one
 * point per recharge period. Initialize takes the settings, credits the time spent away and starts
 * a routine that counts down in seconds. Recharging, adding and spending all go through SetEnergy,
 * which checks the range, saves, updates the timers and tells listeners. With the feature off,
 * SetEnergy changes nothing and battles are free to start.
 */
#include "game/progression/EnergyManager.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <system_error>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/TimeManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"

namespace {

constexpr std::string_view kTag = "EnergyManager";

// The remote value when it is at least `minimum`; otherwise the built-in value, after an error line.
int CheckedInt(const IRemoteConfig& config, RemoteParameter parameter, int minimum, int builtIn) {
    const int value = config.GetInt(parameter);
    if (value >= minimum) return value;
    Logger::DebugLogError(kTag, fmt::format("Remote {} is {}, below {}; using {}", engine::EnumName(parameter), value,
                                            minimum, builtIn));
    return builtIn;
}

}  // namespace

EnergySettings::EnergySettings() : EnergySettings(AnalyticsManager::RemoteConfig()) {}

// Energy and cost may be 0, but the period must be at least 1 second.
EnergySettings::EnergySettings(const IRemoteConfig& remoteConfig)
    : _isFeatureEnabled(remoteConfig.GetBool(RemoteParameter::EnergySystem_ToggleFeature)),
      _maxEnergy(CheckedInt(remoteConfig, RemoteParameter::EnergySystem_MaxEnergy, 0, DefaultMaxEnergy)),
      _energyCostPerLevel(
          CheckedInt(remoteConfig, RemoteParameter::EnergySystem_EnergyCostPerLevel, 0, DefaultEnergyCostPerLevel)),
      // A period of 0 would divide the offline recharge by zero.
      _rechargePeriod(0, 0,
                      CheckedInt(remoteConfig, RemoteParameter::EnergySystem_RechargePeriod, 1,
                                 DefaultRechargePeriodSeconds)) {}

EnergyManager::EnergyManager(ISaveManager& saveManager, Clock now)
    : _saveManager(&saveManager), _now(std::move(now)) {}

ISaveManager& EnergyManager::Save() const {
    return _saveManager != nullptr ? *_saveManager : MasterManager::SaveManager();
}

engine::DateTime EnergyManager::Now() const { return _now ? _now() : TimeManager::Now(); }

int EnergyManager::BattleEnergyCost() const { return _settings ? _settings->EnergyCostPerLevel() : 0; }

bool EnergyManager::CanStartBattle() const {
    if (!Enabled()) return true;
    return _currentEnergy >= _settings->EnergyCostPerLevel();
}

// Out-of-range energy is clamped when forceSet is true; otherwise the call returns false and
// nothing changes. forceEvent runs the event even when the value stays the same.
bool EnergyManager::SetEnergy(int energy, bool forceSet, bool forceEvent) {
    if (!Enabled()) return false;
    if (energy < 0) {
        if (!forceSet) return false;
        energy = 0;
    }
    if (energy > _maxEnergy) {
        if (!forceSet) return false;
        energy = _maxEnergy;
    }
    const engine::DateTime now = Now();
    ISaveManager& save = Save();
    // Energy and time are written as a pair, because OfflineRecharge adds the periods since that
    // time to that energy.
    save.SetInt(SavedValueName::CurrentEnergy, energy);
    save.SetString(SavedValueName::LastEnergyChange, std::to_string(now.ToBinary()));
    const engine::TimeSpan period = _settings->RechargePeriod();
    // One whole period for each missing point: 17 of 20 with a 300-second period is full 900
    // seconds from now.
    _timeWhenFullRecharge = now + engine::TimeSpan(period.Ticks() * (_maxEnergy - energy));
    if (energy == _maxEnergy) {
        _remainingTimeToRecharge = engine::TimeSpan::Zero();
    } else if (_remainingTimeToRecharge == engine::TimeSpan::Zero()) {
        _remainingTimeToRecharge = period;
    }
    if (energy != _currentEnergy || forceEvent) {
        // Set before the event runs, so listeners that read the energy see the new value.
        _currentEnergy = energy;
        _onEnergyChanged.Run();
    }
    return true;
}

void EnergyManager::Initialize(std::shared_ptr<IEnergySettings> settings) {
    Initialize(std::move(settings), MasterManager::Instance());
}

void EnergyManager::Initialize(std::shared_ptr<IEnergySettings> settings, engine::Component* owner) {
    _settings = std::move(settings);
    _maxEnergy = _settings ? _settings->MaxEnergy() : 0;
    Logger::DebugLog(kTag, "Initialize");
    ISaveManager& save = Save();
    // A player with no saved energy starts full.
    if (save.IsDefault(SavedValueName::CurrentEnergy)) {
        SetEnergy(_maxEnergy, false, false);
    } else {
        OfflineRecharge(save.GetInt(SavedValueName::CurrentEnergy));
    }
    // Each call with an owner starts another routine, and each routine takes its own second off
    // the countdown, so initialise once per manager. With no owner, time passes only through calls
    // to RechargeSecond.
    if (owner != nullptr) owner->StartRoutine(Recharge(*this));
}

void EnergyManager::OfflineRecharge(int savedEnergy) {
    const std::string text = Save().GetString(SavedValueName::LastEnergyChange);
    std::int64_t binary = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), binary);
    int points = 0;
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) {
        // No readable time of the last change: credit nothing rather than guess.
        if (Enabled()) {
            Logger::DebugLogWarning(kTag, fmt::format("Unreadable LastEnergyChange \"{}\"; no offline recharge", text));
        }
    } else {
        try {
            const engine::DateTime last = engine::DateTime::FromBinary(binary);
            const double periodSeconds = _settings ? _settings->RechargePeriod().TotalSeconds() : 0.0;
            const double elapsed = (Now() - last).TotalSeconds();
            // A clock set back gives a negative elapsed time and earns nothing.
            if (periodSeconds > 0.0 && elapsed > 0.0) {
                const double whole = elapsed / periodSeconds;
                // The cap comes before the cast, as converting a double beyond the int range is
                // undefined. With a 300-second period, 1000 seconds gives 3.33, so 3 points.
                points = whole >= 2147483647.0 ? 2147483647 : static_cast<int>(whole);
            }
        } catch (const std::out_of_range&) {
            Logger::DebugLogWarning(kTag, fmt::format("LastEnergyChange {} is out of range; no offline recharge", text));
        }
    }
    const long long total = static_cast<long long>(savedEnergy) + points;
    // Forced, so any surplus is cut to the maximum: 18 saved plus 5 earned gives 20 of 20. The
    // event runs even if the total equals the current value.
    SetEnergy(total > 2147483647LL ? 2147483647 : static_cast<int>(total), true, true);
}

void EnergyManager::RechargeSecond() {
    if (_currentEnergy == _maxEnergy) return;
    _remainingTimeToRecharge -= engine::TimeSpan(0, 0, 1);
    // The test is for exactly zero, so periods must be whole seconds. SetEnergy finds the
    // countdown at zero and starts the next period, unless energy is now full.
    if (_remainingTimeToRecharge == engine::TimeSpan::Zero()) SetEnergy(_currentEnergy + 1, true, false);
}

// The routine never ends by itself and holds a reference, so the manager must outlive it. Waiting
// first gives the opening second its full length.
engine::Routine EnergyManager::Recharge(EnergyManager& manager) {
    co_await engine::WaitForSeconds(1.0f);
    while (true) {
        manager.RechargeSecond();
        co_await engine::WaitForSeconds(1.0f);
    }
}

// The sum is taken in long long so that it cannot overflow. SetEnergy then clamps it, so a large
// negative amount stops at 0.
void EnergyManager::AddEnergy(int energyToAdd) {
    const long long total = static_cast<long long>(_currentEnergy) + energyToAdd;
    SetEnergy(total > 2147483647LL ? 2147483647 : static_cast<int>(total), true, false);
}

bool EnergyManager::SpentEnergyForBattle() {
    if (!Enabled()) return false;
    // Not forced: if the cost exceeds the current energy, the result is false and nothing is
    // spent.
    return SetEnergy(_currentEnergy - _settings->EnergyCostPerLevel(), false, false);
}
