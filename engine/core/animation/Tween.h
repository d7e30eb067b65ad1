#pragma once
// Tweens: a value driven from a start to an end over a time with an easing, in game time (scaled) or in
// unscaled time, stepped once per frame after the updates. Killing a tween stops it where it is without
// its completion.

#include <functional>
#include <memory>

namespace engine {

class World;

enum class Ease : int { Linear = 0, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic, OutBack, InOutSine };

// The eased progress for t in [0, 1].
[[nodiscard]] float Evaluate(Ease ease, float t);

class Tween final {
public:
    struct State;

    Tween() = default;
    // Starts at once: `setter` gets `from` now and the eased values each frame, `to` exactly at the end.
    static Tween To(World& world, float from, float to, float seconds, Ease ease, std::function<void(float)> setter,
                    std::function<void()> onComplete = {}, bool unscaledTime = false);

    void Kill();
    [[nodiscard]] bool IsActive() const;

private:
    std::shared_ptr<State> _state;
};

}  // namespace engine
