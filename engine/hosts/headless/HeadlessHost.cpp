/*
 * Advances the world one fixed delta at a time and counts completed steps, testing the quit
 * request before each step.
 */
#include "engine/hosts/headless/HeadlessHost.h"

#include <cmath>

#include "engine/core/World.h"

namespace engine {

int HeadlessHost::RunFrames(int frames) {
    int stepped = 0;
    for (; stepped < frames && !_world.QuitRequested(); ++stepped) _world.Step(_delta);
    return stepped;
}

int HeadlessHost::RunSeconds(float seconds) {
    // Rounds a part frame up; the small subtraction keeps float error just above a whole number
    // from adding a frame.
    const int frames = static_cast<int>(std::ceil(seconds / _delta - 1e-6f));
    return RunFrames(frames);
}

int HeadlessHost::RunUntil(const std::function<bool()>& done, int maxFrames) {
    int stepped = 0;
    while (stepped < maxFrames && !_world.QuitRequested()) {
        _world.Step(_delta);
        ++stepped;
        if (done()) break;
    }
    return stepped;
}

}  // namespace engine
