#pragma once
// Fixes the seed of the engine's global random generator and logs sample draws, so that a run's
// random sequence can be reproduced and seen. It acts only where a scene holds it.

#include "engine/core/Component.h"
#include "engine/core/Routine.h"

class RandomManager final : public engine::Component {
public:
    static constexpr int Seed = 12345;

    // Draws through the global generator, counted.
    static int Range(int min, int max);
    static float Range(float min, float max);
    [[nodiscard]] static int FloatRandomsCalled() { return floatRandomsCalled; }
    [[nodiscard]] static int IntRandomsCalled() { return intRandomsCalled; }

    void Awake() override;
    void Start() override;

private:
    engine::Routine RandomAfterSeconds();

    static inline int floatRandomsCalled = 0;
    static inline int intRandomsCalled = 0;
};
