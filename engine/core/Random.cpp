#include "engine/core/Random.h"

#include <algorithm>

namespace engine {

namespace {
// Each state word follows from the one before, as in the classic Mersenne-twister seeding, so that
// nearby seeds start far apart and no seed gives the all-zero state.
constexpr std::uint32_t NextSeedWord(std::uint32_t previous) { return 1812433253u * previous + 1u; }

// 2^23 - 1: the low 23 bits of an output, divided by this, are exact floats spread evenly over [0, 1].
constexpr std::uint32_t ValueMask = 0x7FFFFFu;
}  // namespace

void RandomSource::InitState(int seed) {
    _state.x = static_cast<std::uint32_t>(seed);
    _state.y = NextSeedWord(_state.x);
    _state.z = NextSeedWord(_state.y);
    _state.w = NextSeedWord(_state.z);
}

void RandomSource::SetState(State state) {
    if (state == State{}) {
        InitState(DefaultSeed);
        return;
    }
    _state = state;
}

std::uint32_t RandomSource::NextUInt() {
    std::uint32_t t = _state.x ^ (_state.x << 11);
    _state.x = _state.y;
    _state.y = _state.z;
    _state.z = _state.w;
    _state.w = _state.w ^ (_state.w >> 19) ^ t ^ (t >> 8);
    return _state.w;
}

float RandomSource::Value() {
    return static_cast<float>(NextUInt() & ValueMask) / static_cast<float>(ValueMask);
}

int RandomSource::Range(int min, int max) {
    if (max <= min) return min;
    const auto span = static_cast<std::uint32_t>(static_cast<std::int64_t>(max) - static_cast<std::int64_t>(min));
    // Multiply-and-reject: every value of the span is exactly as likely, with rarely more than one draw.
    std::uint64_t product = static_cast<std::uint64_t>(NextUInt()) * span;
    auto low = static_cast<std::uint32_t>(product);
    if (low < span) {
        const std::uint32_t threshold = (0u - span) % span;
        while (low < threshold) {
            product = static_cast<std::uint64_t>(NextUInt()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(product >> 32));
}

float RandomSource::Range(float min, float max) {
    const float t = Value();
    if (t >= 1.0f) return max;
    const float value = min + (max - min) * t;
    // Rounding may step just past an end; keep the draw between the two.
    return std::clamp(value, std::min(min, max), std::max(min, max));
}

RandomSource& Random::Global() {
    static RandomSource global;
    return global;
}

}  // namespace engine
