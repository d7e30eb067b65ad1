#pragma once
// The menu diorama's battle of enemies; a stand-in until the menu lands. It records what its units
// report.

#include <string>

#include <fmt/format.h>

#include "engine/core/Math.h"
#include "game/core/StandIn.h"

class MenuDiorama final : public StandInManager {
public:
    // Whether the diorama's units may play their sounds.
    static inline bool ShouldPlayDioramaAudio = false;

    void ShowCoinEffect(engine::Vector3 position) {
        Record(fmt::format("ShowCoinEffect {:.2f} {:.2f}", position.x, position.z));
    }
    void OnEnemyDie() { Record("OnEnemyDie"); }
    void UpdateTargets() { Record("UpdateTargets"); }

    // --- added for areas and warp ---
    // The areas manager calls it when it shows or refreshes the menu area.
    void Activate() { Record("Activate"); }
};
