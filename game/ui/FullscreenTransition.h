#pragma once
// The full-screen colour fade: a coloured image over the whole screen whose canvas group's alpha is faded
// in game time (the end of a battle whites out the screen, the warp between eras too). The last overlay
// created is the one the static calls reach; with none in the scene every call does nothing and no
// callback runs. A new fade stops the running one without running its callback.

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/render/Color.h"
#include "engine/core/ui/Canvas.h"
#include "engine/core/ui/CanvasGroup.h"
#include "engine/core/ui/Graphic.h"

class FullscreenTransition final : public engine::Component {
public:
    engine::Handle<engine::UICanvas> canvas;
    engine::Handle<engine::CanvasGroup> canvasGroup;
    engine::Handle<engine::Image> transitionScreen;
    engine::RoutineHandle transitionRoutine;

    // Fades from transparent to opaque `color` after `delay` seconds over `time` seconds, then runs `callback`.
    static void TransitionIn(engine::Color color, float delay, std::function<void()> callback, float time);
    // Fades from opaque to transparent in the current colour after `delay` seconds over `time` seconds.
    static void TransitionOut(float delay, std::function<void()> callback, float time);
    static void Enable();
    static void Disable();
    // An overlay exists and its canvas is enabled.
    [[nodiscard]] static bool Enabled();
    [[nodiscard]] static FullscreenTransition* Instance() { return instance.Get(); }

    void SetTransitionColor(engine::Color color);

    void Awake() override;

    struct Fade {
        bool fadeIn = false;
        engine::Color color{};
        float delaySeconds = 0.0f;
        float seconds = 0.0f;
    };
    // For tests that follow what comes after a fade: callbacks run at once, with or without an overlay.
    static inline bool instant = false;
    // Every fade asked for, in order.
    [[nodiscard]] static std::vector<Fade>& Fades() {
        static std::vector<Fade> fades;
        return fades;
    }
    // "TransitionIn 1.5 1", "TransitionOut 0 0.1": the delay and the time of each call.
    [[nodiscard]] static const std::vector<std::string>& Calls() { return _calls; }
    static void ClearCalls() { _calls.clear(); }

private:
    static void StartFade(float from, float to, float delay, std::function<void()> callback, float time);
    static engine::Routine FadeRoutine(FullscreenTransition* self, float from, float to, float delay,
                                       std::function<void()> callback, float time);
    void SetAlpha(float alpha);
    void SetCanvasEnabled(bool enabled);

    static inline engine::Handle<FullscreenTransition> instance;
    static inline std::vector<std::string> _calls;
};
