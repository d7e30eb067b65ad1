/*
 * Runs a sphere overlap into a fixed buffer and keeps the number of hits, which bounds reads until
 * the next check replaces it.
 */
#include "game/units/totems/PhysicsSphereOverlapChecker.h"

#include <stdexcept>
#include <string>

#include "engine/core/physics/Physics.h"

namespace {

// Called from the initializer list, before the vector is sized: a negative int cast to size_t
// would ask for a huge buffer.
std::size_t CheckedCapacity(int bufferCapacity) {
    if (bufferCapacity <= 0) {
        throw std::invalid_argument("bufferCapacity must be above 0, not " + std::to_string(bufferCapacity));
    }
    return static_cast<std::size_t>(bufferCapacity);
}

}  // namespace

PhysicsSphereOverlapChecker::PhysicsSphereOverlapChecker(int bufferCapacity, std::uint32_t layerMask)
    : _buffer(CheckedCapacity(bufferCapacity), nullptr), _layerMask(layerMask) {}

void PhysicsSphereOverlapChecker::DoCheck(engine::Vector3 position, float radius) {
    _count = engine::Physics::OverlapSphereNonAlloc(position, radius, std::span<engine::Collider*>(_buffer), _layerMask);
}

engine::Collider* PhysicsSphereOverlapChecker::operator[](int index) const {
    // Slots past the count may still hold an earlier check's colliders: after 5 hits and then 2,
    // index 3 throws.
    if (index < 0 || index >= _count) {
        throw std::out_of_range("Hit " + std::to_string(index) + " is outside the " + std::to_string(_count) +
                                " of the last check");
    }
    return _buffer[static_cast<std::size_t>(index)];
}
