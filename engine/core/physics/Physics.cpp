/*
 * Forwards static queries to the PhysicsScene of the current world, looked up anew on each call.
 * Without a current world or a scene for it, queries find nothing and a sync does nothing.
 */
#include "engine/core/physics/Physics.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/core/physics/PhysicsScene.h"

namespace engine {

namespace {
// A scene exists only once a collider has registered in that world and is dropped again when idle,
// so null is an ordinary result.
PhysicsScene* CurrentScene() {
    World* world = World::Current();
    return world != nullptr ? PhysicsScene::Find(*world) : nullptr;
}

// Shared by calls so that its capacity is kept. Its contents last only until the next overlap, and
// callers must not run at the same time.
std::vector<Collider*>& HitBuffer() {
    static std::vector<Collider*> hits;
    return hits;
}
}  // namespace

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, Collider** results, int capacity,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    if (results == nullptr || capacity <= 0) return 0;
    PhysicsScene* scene = CurrentScene();
    if (scene == nullptr) return 0;
    std::vector<Collider*>& hits = HitBuffer();
    scene->OverlapSphere(center, radius, layerMask, triggers, hits);
    // Hits arrive sorted by collider id, so a short buffer keeps the lowest: five hits with
    // capacity 3 write the first three.
    const int count = std::min(capacity, static_cast<int>(hits.size()));
    std::copy_n(hits.begin(), count, results);
    return count;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                   std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    // An empty span has size 0 and returns 0 through the capacity check.
    return OverlapSphereNonAlloc(center, radius, results.data(), static_cast<int>(results.size()), layerMask,
                                 triggers);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, std::uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
    std::vector<Collider*> hits;
    if (PhysicsScene* scene = CurrentScene()) scene->OverlapSphere(center, radius, layerMask, triggers, hits);
    return hits;
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, std::uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    PhysicsScene* scene = CurrentScene();
    return scene != nullptr && scene->Raycast(ray, maxDistance, layerMask, triggers, hit);
}

bool Physics::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask, QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

void Physics::SyncTransforms() {
    // Runs whether or not queries sync by themselves.
    if (PhysicsScene* scene = CurrentScene()) scene->Sync();
}

}  // namespace engine
