/*
 * Loads the battle speed modes from a JSON settings file and turns the chosen mode into the global
 * time scale. Loading ends in SetSettings whether the file is good or not, which fills the default
 * mode and the lookup but leaves the time scale and the current mode as they were. The time scale
 * changes when one of the mode setters goes through Apply, so SetDefaultSpeedMode has to be called
 * before a loaded default takes effect.
 */
#include "game/battle/BattleTimeManager.h"

#include <optional>
#include <string>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Time.h"
#include "engine/core/content/Resources.h"
#include "game/core/Logger.h"

namespace {

using SpeedMode = BattleTimeManager::SpeedMode;
using Setting = BattleTimeManager::SpeedModeSetting;

// A missing key arrives here as a JSON null and gives nothing, just as a wrong type does, so the
// caller needs one test for both.
std::optional<SpeedMode> ModeOf(const engine::Json& json) {
    if (!json.is_string()) return std::nullopt;
    return engine::EnumFromName<SpeedMode>(json.get<std::string>());
}

}  // namespace

void BattleTimeManager::Awake() {
    // Read when the component is made, as its editor values would be; a bad file leaves one normal mode.
    const auto fallback = [this](const std::string& reason) {
        Logger::DebugLogError(*this, fmt::format("{}: {}; battles run at normal speed only.", SettingsPath, reason));
        SetSettings(SpeedMode::Normal, {Setting{SpeedMode::Normal, 1.0f}});
    };
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(SettingsPath);
    if (!asset) return fallback("no such file");
    std::optional<engine::Json> json = engine::TryParseJson(asset->text, SettingsPath);
    if (!json || !json->is_object()) return fallback("not a JSON object");
    const std::optional<SpeedMode> defaultMode = ModeOf(json->value("defaultMode", engine::Json()));
    if (!defaultMode) return fallback("\"defaultMode\" is not a speed mode");
    const engine::Json list = json->value("speedModeSettings", engine::Json());
    if (!list.is_array() || list.empty()) return fallback("\"speedModeSettings\" is not a list of modes");
    std::vector<Setting> settings;
    for (const engine::Json& entry : list) {
        const bool isObject = entry.is_object();
        const std::optional<SpeedMode> mode = isObject ? ModeOf(entry.value("speedMode", engine::Json())) : std::nullopt;
        const engine::Json scale = isObject ? entry.value("targetTimeScale", engine::Json()) : engine::Json();
        // The order of the tests matters: the scale is read as a number once it is known to be
        // one. A single bad entry rejects the whole list, so no partly read set of modes is
        // installed.
        if (!mode || !scale.is_number() || scale.get<double>() <= 0.0) {
            return fallback("every setting needs a \"speedMode\" and a \"targetTimeScale\" above 0");
        }
        settings.push_back({*mode, scale.get<float>()});
    }
    SetSettings(*defaultMode, std::move(settings));
}

void BattleTimeManager::SetSettings(SpeedMode defaultMode, std::vector<SpeedModeSetting> settings) {
    _defaultMode = defaultMode;
    _speedModeSettings = std::move(settings);
    // Without the clear, a mode dropped from the new list would keep its old time scale in the
    // lookup.
    _modeToTimeScale.clear();
    for (const SpeedModeSetting& setting : _speedModeSettings) {
        _modeToTimeScale[setting.speedMode] = setting.targetTimeScale;
    }
}

void BattleTimeManager::SetDefaultSpeedMode() {
    _currentSpeedMode = _defaultMode;
    Apply(_currentSpeedMode);
}

void BattleTimeManager::SetSpeedMode(SpeedMode mode) { Apply(mode); }

void BattleTimeManager::SetNextSpeedMode() {
    const int next = engine::ToUnderlying(_currentSpeedMode) + 1;
    // The count of settings bounds the mode number, which expects the settings to cover the modes
    // from 0 upwards. With three settings the cycle runs 0, 1, 2 and back to 0; with the single
    // fallback setting, 1 < 1 fails and the mode stays Normal.
    const bool hasNext = next < static_cast<int>(_speedModeSettings.size());
    _currentSpeedMode = hasNext ? static_cast<SpeedMode>(next) : SpeedMode::Normal;
    Apply(_currentSpeedMode);
}

void BattleTimeManager::ResetSpeedMode() { Apply(_currentSpeedMode); }

float BattleTimeManager::GetTimeScaleForMode(SpeedMode mode) const {
    auto it = _modeToTimeScale.find(mode);
    if (it != _modeToTimeScale.end()) return it->second;
    Logger::DebugLogError(*this,
                          fmt::format("No speed setting for mode {}; using a time scale of 1.", engine::EnumName(mode)));
    return 1.0f;
}

void BattleTimeManager::Apply(SpeedMode mode) const { engine::Time::SetTimeScale(GetTimeScaleForMode(mode)); }
