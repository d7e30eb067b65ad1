#pragma once
// A sphere overlap into a buffer made once: each check reports at most the buffer's capacity of
// colliders, in the physics scene's order, and allocates nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
}

class ISphereOverlapChecker {
public:
    virtual ~ISphereOverlapChecker() = default;
    virtual void DoCheck(engine::Vector3 position, float radius) = 0;
    // The hits of the last check.
    [[nodiscard]] virtual int Count() const = 0;
    // Throws std::out_of_range outside 0 to Count() - 1.
    [[nodiscard]] virtual engine::Collider* operator[](int index) const = 0;
    // The first Count() hits, in buffer order.
    [[nodiscard]] virtual std::span<engine::Collider* const> Hits() const = 0;
};

class PhysicsSphereOverlapChecker final : public ISphereOverlapChecker {
public:
    // Throws std::invalid_argument naming "bufferCapacity" for a capacity of 0 or less.
    PhysicsSphereOverlapChecker(int bufferCapacity, std::uint32_t layerMask);

    void DoCheck(engine::Vector3 position, float radius) override;
    [[nodiscard]] int Count() const override { return _count; }
    [[nodiscard]] engine::Collider* operator[](int index) const override;
    [[nodiscard]] std::span<engine::Collider* const> Hits() const override {
        return {_buffer.data(), static_cast<std::size_t>(_count)};
    }

    [[nodiscard]] int Capacity() const { return static_cast<int>(_buffer.size()); }
    [[nodiscard]] std::uint32_t LayerMask() const { return _layerMask; }

private:
    std::vector<engine::Collider*> _buffer;
    std::uint32_t _layerMask;
    int _count = 0;
};
