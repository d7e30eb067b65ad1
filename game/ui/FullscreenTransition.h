#pragma once
// The full-screen colour fade; a stand-in until the UI framework lands. It records each call and runs
// the callback when the fade would end (the delay plus the fade's time, in real time, on the current
// world's routines).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/render/Color.h"

class FullscreenTransition final {
public:
    // Fades the colour in after `delay` seconds over `time` seconds, then runs `callback`.
    static void TransitionIn(engine::Color color, float delay, std::function<void()> callback, float time);
    // Fades the colour out after `delay` seconds over `time` seconds, then runs `callback`.
    static void TransitionOut(float delay, std::function<void()> callback, float time);

    struct Fade {
        bool fadeIn = false;
        engine::Color color{};
        float delaySeconds = 0.0f;
        float seconds = 0.0f;
    };
    // Callbacks run at once, as if fades took no time (for tests that follow what comes after a fade).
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
    static void RunAfter(float seconds, std::function<void()> callback);
    static inline std::vector<std::string> _calls;
};
