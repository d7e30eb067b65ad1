#pragma once
// The full-screen colour fade; a stand-in until the UI framework lands. It records each fade and runs
// its callback at once, as if the fade had taken no time.

#include <functional>
#include <utility>
#include <vector>

#include "engine/core/render/Color.h"

class FullscreenTransition final {
public:
    struct Fade {
        bool fadeIn = false;
        engine::Color color{};
        float delaySeconds = 0.0f;
        float seconds = 0.0f;
    };

    static void TransitionIn(engine::Color color, float delay, std::function<void()> callback, float time) {
        Fades().push_back({true, color, delay, time});
        if (callback) callback();
    }
    static void TransitionOut(float delay, std::function<void()> callback, float time) {
        Fades().push_back({false, engine::Color::White(), delay, time});
        if (callback) callback();
    }

    [[nodiscard]] static std::vector<Fade>& Fades() {
        static std::vector<Fade> fades;
        return fades;
    }
};
