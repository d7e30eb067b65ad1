#pragma once
// Battlefield input; a stand-in until the battlefield input lands.

#include <string>

#include "engine/core/EnumNames.h"
#include "game/battle/InputStates.h"
#include "game/core/StandIn.h"

class InputManager final : public StandInManager {
public:

    // --- added for battle flow ---
    InputStates currentState = InputStates::MainMenu;
    void ChangeState(InputStates newState) {
        Record("ChangeState " + std::string(engine::EnumName(newState)));
        currentState = newState;
    }
};
