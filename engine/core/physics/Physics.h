#pragma once
// Scene queries against the colliders of the current world: sphere overlaps and ray casts, filtered
// by layer mask. Results come in the order the colliders were created, so runs repeat exactly.
//
// By default every query first brings the colliders up to date with their transforms, so an object
// moved this frame is found where it now stands. A simulation that moves objects only in its physics
// steps may switch that off: queries then see the colliders as of the last physics step or the last
// SyncTransforms.

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/physics/LayerMask.h"
#include "engine/core/physics/Ray.h"
#include "engine/core/physics/RaycastHit.h"

namespace engine {

class Collider;

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction : int { Collide = 0, Ignore = 1 };

class Physics final {
public:
    static constexpr std::uint32_t AllLayers = LayerMask::Everything;
    // Every layer but 2, "Ignore Raycast".
    static constexpr std::uint32_t DefaultRaycastLayers = ~LayerMask::Bit(2);
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // Writes the colliders touching the sphere into the caller's buffer, at most `capacity` of them,
    // and returns how many it wrote. Further colliders are not reported.
    static int OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                     std::uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                     std::uint32_t layerMask = AllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    [[nodiscard]] static std::vector<Collider*> OverlapSphere(
        Vector3 center, float radius, std::uint32_t layerMask = AllLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // The nearest collider the ray enters within maxDistance. Colliders the ray starts inside are not
    // hit. On a tie the earlier-created collider wins.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);
    static bool Raycast(const Ray& ray, float maxDistance = Infinity, std::uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Collide);

    // Brings the current world's colliders up to date with their transforms.
    static void SyncTransforms();
    [[nodiscard]] static bool AutoSyncTransforms() { return _autoSyncTransforms; }
    static void SetAutoSyncTransforms(bool autoSync) { _autoSyncTransforms = autoSync; }

    // Side of the broad phase's square cells on the ground plane, in world units. A performance
    // setting only: results do not depend on it.
    [[nodiscard]] static float BroadPhaseCellSize() { return _cellSize; }
    static void SetBroadPhaseCellSize(float size) { _cellSize = size > 0.01f ? size : _cellSize; }

private:
    static inline bool _autoSyncTransforms = true;
    static inline float _cellSize = 4.0f;
};

}  // namespace engine
