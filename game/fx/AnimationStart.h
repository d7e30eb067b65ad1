#pragma once
// Gives an animated prop a varied start: on enable it plays its default state from a random point,
// at a random speed, with its start bools set and its start floats drawn from their ranges, so that
// copies side by side do not move in step.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Animator;
}

struct AnimFloat {
    std::string name;
    float minValue = 0.0f;
    float maxValue = 0.0f;
};

class AnimationStart final : public engine::Component {
public:
    AnimationStart() { SkipFrameCallbacks(); }

    engine::Handle<engine::Animator> targetAnimator;
    std::string defaultAnimName;
    float minNormStart = 0.0f;
    float maxNormStart = 0.5f;
    float minSpeed = 1.0f;
    float maxSpeed = 1.0f;
    std::vector<std::string> startBools;
    std::vector<AnimFloat> startFloats;

    void OnEnable() override;
};
