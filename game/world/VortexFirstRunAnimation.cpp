#include "game/world/VortexFirstRunAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "game/core/MasterManager.h"
#include "game/progression/FTUEManager.h"
#include "game/world/VortexController.h"

const FTUEManager* VortexFirstRunAnimation::Ftue() const {
    if (const ::FTUEManager* given = ftueManager.Get()) return given;
    return MasterManager::FTUEManager();
}

void VortexFirstRunAnimation::Update() {
    VortexController* vortex = GetGameObject().GetComponent<VortexController>();
    const ::FTUEManager* ftue = Ftue();
    // A warp waiting for its end during the first-run cutscene is the first-run fall.
    const bool falling = vortex != nullptr && vortex->HasCallback() && ftue != nullptr && ftue->IsInFTUECutscene();
    if (!falling) {
        _playing = false;
        _ended = false;
        return;
    }
    if (_ended) return;  // ended, its fade still running before the callback
    if (!_playing) {
        _playing = true;
        _elapsed = 0.0f;
        _stepsDone = 0;
    }
    _elapsed += engine::Time::DeltaTime();
    // One step per model, then the end: the steps share the animation evenly.
    const int models = static_cast<int>(vortex->units.size());
    const float step = durationSeconds / static_cast<float>(models + 1);
    while (_stepsDone < models && _elapsed >= step * static_cast<float>(_stepsDone + 1)) {
        ++_stepsDone;
        vortex->NextUnit();
    }
    if (_elapsed >= durationSeconds) {
        _playing = false;
        _ended = true;
        vortex->End();
    }
}
