#pragma once
// Seeded random numbers that come out the same for a seed on every machine and standard library:
// RandomSource is one independent stream (xorshift128), Random the engine's global stream.

#include <cstdint>

namespace engine {

class RandomSource final {
public:
    // The seed every stream (and the global one at process start) has until InitState is called.
    static constexpr int DefaultSeed = 5489;

    struct State {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
        std::uint32_t z = 0;
        std::uint32_t w = 0;
        constexpr bool operator==(const State&) const = default;
    };

    RandomSource() : RandomSource(DefaultSeed) {}
    explicit RandomSource(int seed) { InitState(seed); }

    // Restarts the sequence: the same seed gives the same draws from here on.
    void InitState(int seed);
    [[nodiscard]] State GetState() const { return _state; }
    // A state of all zeros would only ever yield zeros; it is replaced by the default seed's state.
    void SetState(State state);

    // The next raw 32-bit output.
    std::uint32_t NextUInt();
    // Uniform in [0, 1]; both 0 and 1 can come out.
    float Value();
    // Uniform in [min, max); min when max <= min.
    int Range(int min, int max);
    // Uniform between min and max, both ends possible.
    float Range(float min, float max);

private:
    State _state;
};

class Random final {
public:
    Random() = delete;

    static void InitState(int seed) { Global().InitState(seed); }
    static float Value() { return Global().Value(); }
    static int Range(int min, int max) { return Global().Range(min, max); }
    static float Range(float min, float max) { return Global().Range(min, max); }

    // The stream behind the static draws.
    static RandomSource& Global();
};

}  // namespace engine
