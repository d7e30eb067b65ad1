#pragma once
// Battle speed: a few speed modes, each a value of the global time scale. The HUD's speed button steps
// through them, the end of a battle goes back to the default one, and a pause re-applies the current one
// when it ends. Everything on game time (movement, attacks, timers, delayed deaths, the end-of-round wait)
// follows the time scale.
//
// The physics step stays 0.02 s of game time, so a faster mode runs more physics steps per frame; the
// frame loop caps them at MaximumDeltaTime / step (17 at the defaults), and game time a frame holds beyond
// the cap is dropped from physics, not carried over.

#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"

class BattleTimeManager final : public engine::Component {
public:
#define THORNVALE_SPEED_MODES(X) X(Normal, 0) X(Fast, 1) X(VeryFast, 2)
    THORNVALE_NESTED_ENUM(SpeedMode, int, THORNVALE_SPEED_MODES)
#undef THORNVALE_SPEED_MODES

    struct SpeedModeSetting {
        SpeedMode speedMode = SpeedMode::Normal;
        float targetTimeScale = 1.0f;
    };

    static constexpr std::string_view SettingsPath = "Battle/BattleSpeed";

    BattleTimeManager() { SkipFrameCallbacks(); }

    // Reads the modes from the data file (the default mode and the settings in cycling order).
    void Awake() override;

    // Replaces the modes; a later setting for a mode replaces an earlier one in the lookup.
    void SetSettings(SpeedMode defaultMode, std::vector<SpeedModeSetting> settings);

    [[nodiscard]] SpeedMode CurrentSpeedMode() const { return _currentSpeedMode; }
    [[nodiscard]] SpeedMode DefaultMode() const { return _defaultMode; }
    // The default mode becomes current and is applied.
    void SetDefaultSpeedMode();
    // Applies the mode's time scale without making it current.
    void SetSpeedMode(SpeedMode mode);
    // The next mode by number (back to Normal past the number of settings) becomes current and is applied.
    void SetNextSpeedMode();
    // Applies the current mode's time scale again.
    void ResetSpeedMode();
    // A mode without a setting has none: 1 after an error line.
    [[nodiscard]] float GetTimeScaleForMode(SpeedMode mode) const;

private:
    void Apply(SpeedMode mode) const;

    SpeedMode _defaultMode = SpeedMode::Normal;
    std::vector<SpeedModeSetting> _speedModeSettings;
    std::map<SpeedMode, float> _modeToTimeScale;
    SpeedMode _currentSpeedMode = SpeedMode::Normal;
};
