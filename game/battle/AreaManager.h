#pragma once
// Eras and environments; a stand-in until the battlefield lands. The cameras of the three screen areas
// are plain settable references.

#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/render/Camera.h"
#include "game/core/StandIn.h"

class AreaManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    // One camera per screen area (menu, game area, cutscene); index 1 films the battle.
    std::vector<engine::Handle<engine::Camera>> areaCameras;

    // --- added for field ---
    // The battlefield tells the ground how many columns and rows the fight's grids have.
    void UpdateGroundTextureOffset(float columns, float rows) {
        Record("UpdateGroundTextureOffset " + std::to_string(static_cast<int>(columns)) + " " +
               std::to_string(static_cast<int>(rows)));
    }
    // --- end of the part added for field ---
};
