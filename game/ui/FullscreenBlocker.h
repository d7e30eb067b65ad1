#pragma once
// The full-screen touch blocker: a canvas above every panel and popup that swallows all touches while a
// purchase or a purchase restore runs. The last blocker created is the one the static calls reach; with
// none in the scene (or once it is destroyed) every call does nothing.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/ui/Canvas.h"

class FullscreenBlocker final : public engine::Component {
public:
    engine::Handle<engine::UICanvas> canvas;

    static void Enable();
    static void Disable();
    // Disables the blocker one frame later.
    static void DisableAfterFrame();
    // A blocker exists and its canvas is enabled.
    [[nodiscard]] static bool Enabled();

    [[nodiscard]] static FullscreenBlocker* Instance() { return instance.Get(); }

    void Awake() override;

private:
    static void SetCanvasEnabled(bool enabled);
    static inline engine::Handle<FullscreenBlocker> instance;
};
