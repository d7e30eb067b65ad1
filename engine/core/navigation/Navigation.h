#pragma once
// Where a world's navigation system lives. The first use makes the default NavigationSystem for that
// world and hangs it on a hidden object of the persistent scene, which steps it after every physics
// step (a FixedUpdate hook) and takes it away with the world. NavMesh is the short form for the
// current world.

#include <memory>

#include "engine/core/Math.h"
#include "engine/core/navigation/INavigationSystem.h"

namespace engine {

class World;

class Navigation final {
public:
    Navigation() = delete;

    // The world's system, made on first use.
    static INavigationSystem& Of(World& world);
    // The current world's system; null without a current world.
    static INavigationSystem* Current();
    // Puts another system in place of the world's one. Agents and obstacles registered with the old
    // one are detached; they join the new one when next enabled. Meant for set-up, before agents.
    static void Install(World& world, std::unique_ptr<INavigationSystem> system);
};

class NavMesh final {
public:
    NavMesh() = delete;

    // The nearest walkable point of the current world within maxDistance; false without one.
    static bool SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance);
};

}  // namespace engine
