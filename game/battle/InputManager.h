#pragma once
// Battlefield input; a stand-in until the battlefield input lands.

#include <string>

#include "game/battle/InputStates.h"
#include "game/core/StandIn.h"

class InputManager final : public StandInManager {
public:
    // --- added for areas and warp ---
    InputStates currentState = InputStates::MainMenu;
    void ChangeState(InputStates newState) {
        currentState = newState;
        Record("ChangeState " + std::string(engine::EnumName(newState)));
    }
};
