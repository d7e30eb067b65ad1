#pragma once
// Eras and environments; a stand-in until the battlefield lands. The cameras of the three screen areas
// are plain settable references.

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/render/Camera.h"
#include "game/core/StandIn.h"

class AreaManager final : public StandInManager {
public:
    void Initialise() { Record("Initialise"); }

    // One camera per screen area (menu, game area, cutscene); index 1 films the battle.
    std::vector<engine::Handle<engine::Camera>> areaCameras;
};
