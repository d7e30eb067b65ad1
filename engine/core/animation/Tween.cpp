/*
 * Moves a float between two values from a hook on the world's Update phase. To fills a State that
 * the returned Tween and the hook's closure both hold, so a tween runs on after its handle is
 * dropped. Each frame the hook adds the delta time, passes the elapsed fraction through Evaluate
 * and gives the result to the setter. Reaching the end or calling Kill goes through Finish, which
 * removes the hook.
 */
#include "engine/core/animation/Tween.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return 1.0f - (1.0f - t) * (1.0f - t);
        // Both halves give 0.5 at the middle: 2 * 0.25 on the left, 1 - 1 / 2 on the right.
        case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case Ease::InCubic: return t * t * t;
        case Ease::OutCubic: return 1.0f - std::pow(1.0f - t, 3.0f);
        case Ease::InOutCubic: return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case Ease::OutBack: {
            constexpr float c1 = 1.70158f;
            constexpr float c3 = c1 + 1.0f;
            // Overshoots before settling: t = 0.5 gives about 1.088, so setters can receive values
            // beyond the target.
            return 1.0f + c3 * std::pow(t - 1.0f, 3.0f) + c1 * std::pow(t - 1.0f, 2.0f);
        }
        case Ease::InOutSine: return -(std::cos(std::numbers::pi_v<float> * t) - 1.0f) / 2.0f;
    }
    return t;
}

struct Tween::State {
    World* world = nullptr;
    HookId hook;
    float from = 0.0f;
    float to = 0.0f;
    float seconds = 0.0f;
    float elapsed = 0.0f;
    Ease ease = Ease::Linear;
    bool unscaled = false;
    bool active = true;
    std::function<void(float)> setter;
    std::function<void()> onComplete;

    void Finish() {
        active = false;
        world->RemoveHook(hook);
    }
};

Tween Tween::To(World& world, float from, float to, float seconds, Ease ease, std::function<void(float)> setter,
                std::function<void()> onComplete, bool unscaledTime) {
    Tween tween;
    auto state = std::make_shared<State>();
    state->world = &world;
    state->from = from;
    state->to = to;
    state->seconds = seconds;
    state->ease = ease;
    state->unscaled = unscaledTime;
    state->setter = std::move(setter);
    state->onComplete = std::move(onComplete);
    tween._state = state;
    if (state->setter) state->setter(from);
    std::weak_ptr<State> weak = state;
    state->hook = world.AddHook(FramePhase::Update, [weak, keep = state] {
        (void)keep;
        auto s = weak.lock();
        if (!s || !s->active) return;
        s->elapsed += s->unscaled ? Time::UnscaledDeltaTime() : Time::DeltaTime();
        // A zero or negative length counts as finished on the first update, which also avoids
        // dividing by zero.
        const float t = s->seconds > 0.0f ? s->elapsed / s->seconds : 1.0f;
        if (t >= 1.0f) {
            if (s->setter) s->setter(s->to);
            // Finishing before the completion runs means IsActive is already false there and a
            // Kill from it does nothing. The local strong pointer keeps the state alive even if
            // removing the hook destroys this closure.
            s->Finish();
            if (s->onComplete) s->onComplete();
            return;
        }
        // From 10 to 20 over 0.5 s, 0.125 s in, t is 0.25: Linear gives 12.5 and InQuad 10.625.
        if (s->setter) s->setter(s->from + (s->to - s->from) * Evaluate(s->ease, t));
    });
    return tween;
}

void Tween::Kill() {
    if (_state && _state->active) _state->Finish();
}

bool Tween::IsActive() const { return _state && _state->active; }

}  // namespace engine
