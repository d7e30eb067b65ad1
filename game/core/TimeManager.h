#pragma once
// The process-wide clock: it reads the device's date and time once, on first use, and from then on
// reports that moment advanced by the real time elapsed since, so its readings move forward steadily
// whatever happens to the device clock while the game runs.

#include "engine/core/DateTime.h"

class TimeManager final {
public:
    // Takes the anchor: real time since start, the device's local and UTC now.
    static void Initialise();
    [[nodiscard]] static engine::DateTime Now();
    [[nodiscard]] static engine::DateTime UtcNow();

    [[nodiscard]] static bool HasInitialised() { return _hasInitialised; }
    // Clearing it makes the next reading take a new anchor.
    static void SetHasInitialised(bool value) { _hasInitialised = value; }

private:
    static inline bool _hasInitialised = false;
    static inline engine::DateTime localStartTime;
    static inline engine::DateTime utcStartTime;
    static inline double startTimeSeconds = 0.0;
};
