#pragma once
// A boot-time service manager whose subsystem is not built yet. It starts like the real one would
// when the outside service cannot be reached: it records its instance, reports the attempt and sets
// its flag (after `frames` frames, standing for the answer's round trip), so an offline start never
// hangs on the splash.

#include <string>

#include "engine/core/Routine.h"
#include "game/core/Manager.h"

template <typename T>
class BootStandIn : public Tarnwick::Manager::ManagerBase<T> {
public:
    // Frames between Initialise and the flag; 0 sets it inside Initialise.
    int frames = 0;

    void Initialise() override {
        if (!this->BeginInitialise()) return;
        this->SetInstance();
        this->DontDestroy();
        Logger::DebugLog(*this, "Starting without its outside service.");
        if (frames <= 0) {
            this->SetInitialised();
            return;
        }
        this->StartRoutine(FinishAfter(this, frames));
    }

private:
    static engine::Routine FinishAfter(BootStandIn* self, int count) {
        for (int i = 0; i < count; ++i) co_await engine::NextFrame();
        self->SetInitialised();
    }
};
