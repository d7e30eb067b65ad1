#pragma once
// The game's side of developer status: when the manager registry ends its start-up, waits for the
// remote configuration's fetch (at most 30 s), reads the list of developer device identifiers and runs
// the package's check, with this handler as the consent dialog (a Yes/No popup).

#include "engine/core/Routine.h"
#include "engine/core/Component.h"
#include "game/liveops/DeveloperStatus/DeveloperStatusManager.h"

class DevStatusHandler final : public engine::Component, public TarnWick::DeveloperStatus::IDeveloperStatusDialogProvider {
public:
    static constexpr float TimeBudgetMilliseconds = 30000.0f;
    static constexpr float WaitMilliseconds = 250.0f;

    // Starts the routine and returns at once.
    void Initialise();
    void DisplayDialog(std::function<void(bool)> onDialogCompleted) override;

private:
    static engine::Routine Run(DevStatusHandler* self);
};
