/*
 * Records each fade request in static lists, then plays it as a coroutine on the one registered
 * overlay. Both directions go through StartFade, which stops a running fade and then either jumps
 * to the end state or starts FadeRoutine. The routine moves the alpha frame by frame and stores or
 * clears nothing but the overlay's own handle and canvas state. Requests are recorded even when no
 * overlay exists.
 */
#include "game/ui/FullscreenTransition.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "engine/core/Time.h"

void FullscreenTransition::Awake() { instance = this; }

void FullscreenTransition::TransitionIn(engine::Color color, float delay, std::function<void()> callback, float time) {
    Fades().push_back({true, color, delay, time});
    _calls.push_back(fmt::format("TransitionIn {} {}", delay, time));
    // The colour changes at once, not after the delay, so it is in place before the first faded
    // frame.
    if (FullscreenTransition* overlay = instance.Get()) overlay->SetTransitionColor(color);
    StartFade(0.0f, 1.0f, delay, std::move(callback), time);
}

void FullscreenTransition::TransitionOut(float delay, std::function<void()> callback, float time) {
    const FullscreenTransition* overlay = instance.Get();
    const engine::Image* image = overlay != nullptr ? overlay->transitionScreen.Get() : nullptr;
    // A fade out keeps the colour already on the image; the record says white when there is no
    // image to ask.
    Fades().push_back({false, image != nullptr ? image->color : engine::Color::White(), delay, time});
    _calls.push_back(fmt::format("TransitionOut {} {}", delay, time));
    StartFade(1.0f, 0.0f, delay, std::move(callback), time);
}

void FullscreenTransition::StartFade(float from, float to, float delay, std::function<void()> callback, float time) {
    FullscreenTransition* overlay = instance.Get();
    if (overlay != nullptr && overlay->transitionRoutine) {
        overlay->StopRoutine(overlay->transitionRoutine);
        overlay->transitionRoutine = {};
    }
    if (instant) {
        if (overlay != nullptr) {
            overlay->SetCanvasEnabled(to > 0.0f);
            overlay->SetAlpha(to);
        }
        if (callback) callback();
        return;
    }
    if (overlay == nullptr) return;
    // The routine always waits at least one frame, so its handle is stored before it can end.
    overlay->transitionRoutine = overlay->StartRoutine(FadeRoutine(overlay, from, to, delay, std::move(callback), time));
}

engine::Routine FullscreenTransition::FadeRoutine(FullscreenTransition* self, float from, float to, float delay,
                                                  std::function<void()> callback, float time) {
    if (delay > 0.0f) co_await engine::WaitForSeconds(delay);
    self->SetCanvasEnabled(true);
    float timer = 0.0f;
    self->SetAlpha(from);
    if (time > 0.0f) {
        while (true) {
            co_await engine::NextFrame();
            timer += engine::Time::DeltaTime();
            if (timer >= time) break;
            // Fading out (1 to 0) over 2 seconds, a timer of 0.5 gives 1 + (0 - 1) * 0.25 = 0.75.
            self->SetAlpha(from + (to - from) * std::clamp(timer / time, 0.0f, 1.0f));
        }
    }
    // The loop leaves without writing its last step, so the exact end value is set here and held
    // for one frame before the canvas goes off.
    self->SetAlpha(to);
    co_await engine::NextFrame();
    if (to == 0.0f) self->SetCanvasEnabled(false);
    // Cleared before the callback, which may start the next fade: StartFade would otherwise stop
    // the routine it is called from, and clearing afterwards would wipe the new fade's handle.
    self->transitionRoutine = {};
    if (callback) callback();
}

void FullscreenTransition::Enable() {
    if (FullscreenTransition* overlay = instance.Get()) overlay->SetCanvasEnabled(true);
}

void FullscreenTransition::Disable() {
    if (FullscreenTransition* overlay = instance.Get()) overlay->SetCanvasEnabled(false);
}

bool FullscreenTransition::Enabled() {
    const FullscreenTransition* overlay = instance.Get();
    const engine::UICanvas* c = overlay != nullptr ? overlay->canvas.Get() : nullptr;
    return c != nullptr && c->Enabled();
}

void FullscreenTransition::SetTransitionColor(engine::Color color) {
    if (engine::Image* image = transitionScreen.Get()) image->color = color;
}

void FullscreenTransition::SetAlpha(float alpha) {
    if (engine::CanvasGroup* group = canvasGroup.Get()) group->alpha = alpha;
}

void FullscreenTransition::SetCanvasEnabled(bool enabled) {
    if (engine::UICanvas* c = canvas.Get()) c->SetEnabled(enabled);
}
