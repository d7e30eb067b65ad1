#pragma once
// The first-run warp's animation. In the first-run cutscene the warp has no timed end: its animation
// steps through the falling unit models and ends the warp. This component on the warp's object plays
// that animation's events, NextUnit at even steps and End at its close, whenever a first-run warp has
// been started; outside the first-run cutscene it does nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

class FTUEManager;
class VortexController;

class VortexFirstRunAnimation final : public engine::Component {
public:
    float durationSeconds = 4.0f;
    // The first-run state; the registry's when empty.
    engine::Handle<::FTUEManager> ftueManager;

    void Update() override;

private:
    [[nodiscard]] const ::FTUEManager* Ftue() const;

    bool _playing = false;
    bool _ended = false;
    float _elapsed = 0.0f;
    int _stepsDone = 0;
};
