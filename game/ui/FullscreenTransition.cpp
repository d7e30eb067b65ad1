#include "game/ui/FullscreenTransition.h"

#include <utility>

#include <fmt/format.h>

#include "engine/core/Routine.h"
#include "engine/core/World.h"

namespace {

engine::Routine CallAfter(float seconds, std::function<void()> callback) {
    co_await engine::WaitForSecondsRealtime(seconds);
    callback();
}

}  // namespace

void FullscreenTransition::TransitionIn(engine::Color color, float delay, std::function<void()> callback, float time) {
    Fades().push_back({true, color, delay, time});
    _calls.push_back(fmt::format("TransitionIn {} {}", delay, time));
    RunAfter(delay + time, std::move(callback));
}

void FullscreenTransition::TransitionOut(float delay, std::function<void()> callback, float time) {
    Fades().push_back({false, engine::Color::White(), delay, time});
    _calls.push_back(fmt::format("TransitionOut {} {}", delay, time));
    RunAfter(delay + time, std::move(callback));
}

void FullscreenTransition::RunAfter(float seconds, std::function<void()> callback) {
    if (instant) {
        if (callback) callback();
        return;
    }
    if (!callback) return;
    engine::World* world = engine::World::Current();
    if (world == nullptr) {
        callback();
        return;
    }
    (void)world->StartRoutine(CallAfter(seconds, std::move(callback)));
}
