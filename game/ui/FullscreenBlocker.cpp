/*
 * Switches a full-screen canvas on and off through static calls that reach the blocker that woke
 * last; without a blocker they do nothing and Enabled returns false.
 */
#include "game/ui/FullscreenBlocker.h"

#include "engine/core/Routine.h"

namespace {

engine::Routine DisableNextFrame() {
    co_await engine::NextFrame();
    FullscreenBlocker::Disable();
}

}  // namespace

void FullscreenBlocker::Awake() {
    instance = this;
    if (engine::UICanvas* c = canvas.Get()) c->SetEnabled(false);
}

void FullscreenBlocker::SetCanvasEnabled(bool enabled) {
    FullscreenBlocker* blocker = instance.Get();
    if (blocker == nullptr) return;
    if (engine::UICanvas* c = blocker->canvas.Get()) c->SetEnabled(enabled);
}

void FullscreenBlocker::Enable() { SetCanvasEnabled(true); }

void FullscreenBlocker::Disable() { SetCanvasEnabled(false); }

// The routine runs on the blocker and disables the canvas one frame later, even if Enable was
// called in between.
void FullscreenBlocker::DisableAfterFrame() {
    FullscreenBlocker* blocker = instance.Get();
    if (blocker == nullptr) return;
    (void)blocker->StartRoutine(DisableNextFrame());
}

bool FullscreenBlocker::Enabled() {
    const FullscreenBlocker* blocker = instance.Get();
    if (blocker == nullptr) return false;
    const engine::UICanvas* c = blocker->canvas.Get();
    return c != nullptr && c->Enabled();
}
