#pragma once
// Unit, the value of a signal that carries no data, and Pair, one step of a stream with the value before it.

namespace engine::rx {

struct Unit {
    friend bool operator==(const Unit&, const Unit&) = default;
};

template <typename T>
struct Pair {
    T Previous;
    T Current;
    friend bool operator==(const Pair&, const Pair&) = default;
};

}  // namespace engine::rx
