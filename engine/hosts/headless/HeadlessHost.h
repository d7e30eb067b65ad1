#pragma once
// Steps a world with a fixed delta, without a window: for tests, the simulator and `--headless`.

#include <functional>

namespace engine {

class World;

class HeadlessHost final {
public:
    explicit HeadlessHost(World& world, float deltaSeconds = 1.0f / 60.0f) : _world(world), _delta(deltaSeconds) {}

    [[nodiscard]] float Delta() const { return _delta; }
    void SetDelta(float deltaSeconds) { _delta = deltaSeconds; }

    // Each returns the number of frames stepped. All stop early when the world asks to quit.
    int RunFrames(int frames);
    int RunSeconds(float seconds);
    // Steps until `done` holds (checked after each frame) or `maxFrames` have run.
    int RunUntil(const std::function<bool()>& done, int maxFrames);

private:
    World& _world;
    float _delta;
};

}  // namespace engine
