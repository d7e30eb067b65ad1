#pragma once
// What an animator layer is playing: the state's name hashes and how far it has run; and the hash
// that names states and parameters.

#include <cstdint>
#include <string_view>

namespace engine {

// The id of a state or parameter name (32-bit FNV-1a). Usable at compile time for fixed names.
[[nodiscard]] constexpr int AnimatorStringToHash(std::string_view name) {
    std::uint32_t hash = 2166136261u;
    for (char c : name) {
        hash ^= static_cast<std::uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int>(hash);
}

struct AnimatorStateInfo {
    int shortNameHash = 0;  // hash of the state's name
    int fullPathHash = 0;   // hash of "<layer name>.<state name>"
    std::string_view name;  // the state's name, valid while the animator keeps its controller
    // Loops run on past 1 (1.5 is halfway through the second loop); a clip that does not loop also
    // runs on past 1 while it holds its last pose.
    float normalizedTime = 0.0f;
    float length = 0.0f;  // seconds of the state's clip at speed 1
    float speed = 1.0f;   // the state's own speed
    bool loop = false;

    // True when `nameOrPath` is the state's name or its "<layer>.<state>" path.
    [[nodiscard]] bool IsName(std::string_view nameOrPath) const {
        const int hash = AnimatorStringToHash(nameOrPath);
        return shortNameHash != 0 && (hash == shortNameHash || hash == fullPathHash);
    }
};

}  // namespace engine
