#pragma once
// The daily-mission progress notifier; a stand-in until the menu screens land.

#include "game/core/StandIn.h"

class UI_MissionNotifier final : public StandInManager {
public:
    // Hides the current notifier's progress and completion displays.
    static void DisableCurrent() { ++_disables; }
    [[nodiscard]] static int DisableCount() { return _disables; }

private:
    static inline int _disables = 0;
};
