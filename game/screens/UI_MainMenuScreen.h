#pragma once
// The main menu screen; a stand-in until the menu screens land. It records the calls made on it.

#include "engine/core/Object.h"
#include "game/core/StandIn.h"

class UI_MainMenuScreen final : public StandInManager {
public:
    // The main menu of the scene, or null.
    [[nodiscard]] static UI_MainMenuScreen* Instance() { return _instance.Get(); }

    void Awake() override { _instance = this; }

    // Plays the idle chest's coin-in animation.
    void ToggleIdleAnimator() { Record("ToggleIdleAnimator"); }

private:
    static inline engine::Handle<UI_MainMenuScreen> _instance;
};
