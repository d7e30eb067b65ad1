/*
 * Finds or builds the navigation system of a world and keeps it stepping. Hosts sit in one static
 * list searched by world address; HostOf adds a host on the first request, and Navigation's
 * functions reach the system through it. A host takes its own entry and hook away when it is
 * destroyed.
 */
#include "engine/core/navigation/Navigation.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/core/navigation/NavigationSystem.h"

namespace engine {

namespace {

// Owns a world's navigation system on a hidden object of the persistent scene and steps it after
// each physics step. The system lives as long as this component, so agents torn down after it in
// the world's last frame can still leave it.
class NavigationHost final : public Component {
public:
    World* world = nullptr;
    HookId hook{};
    std::unique_ptr<INavigationSystem> system;

    ~NavigationHost() override { Release(); }
    void OnDestroy() override { Release(); }

private:
    void Release();
};

struct HostEntry {
    World* world;
    NavigationHost* host;
};

std::vector<HostEntry>& Hosts() {
    static std::vector<HostEntry> hosts;
    return hosts;
}

// Runs from OnDestroy and from the destructor, so it must stand being called twice: the second
// time there is no entry to erase and the hook has been reset.
void NavigationHost::Release() {
    auto& hosts = Hosts();
    hosts.erase(std::remove_if(hosts.begin(), hosts.end(), [this](const HostEntry& e) { return e.host == this; }),
                hosts.end());
    if (hook.IsValid() && world != nullptr) world->RemoveHook(hook);
    hook = {};
}

NavigationHost* FindHost(const World& world) {
    for (const HostEntry& entry : Hosts()) {
        if (entry.world == &world) return entry.host;
    }
    return nullptr;
}

NavigationHost& HostOf(World& world) {
    if (NavigationHost* host = FindHost(world)) return *host;
    GameObject* object = world.CreateGameObject("Navigation");
    object->SetHiddenInHierarchy(true);
    world.DontDestroyOnLoad(object);
    auto* host = object->AddComponent<NavigationHost>();
    host->world = &world;
    host->system = std::make_unique<NavigationSystem>();
    // The hook reads the system through the host at each step, so one put in by Install is stepped
    // without a new hook.
    host->hook = world.AddHook(FramePhase::FixedUpdate, [host] {
        if (host->system) host->system->Step(Time::DeltaTime());
    });
    Hosts().push_back({&world, host});
    return *host;
}

}  // namespace

INavigationSystem& Navigation::Of(World& world) { return *HostOf(world).system; }

INavigationSystem* Navigation::Current() {
    World* world = World::Current();
    return world != nullptr ? &Of(*world) : nullptr;
}

void Navigation::Install(World& world, std::unique_ptr<INavigationSystem> system) {
    // A null system is ignored because Of dereferences the pointer unchecked. The assignment below
    // destroys the previous system, and NavigationSystem's destructor detaches what was registered
    // with it.
    if (!system) return;
    HostOf(world).system = std::move(system);
}

bool NavMesh::SamplePosition(Vector3 point, NavMeshHit& hit, float maxDistance) {
    INavigationSystem* system = Navigation::Current();
    if (system == nullptr) {
        hit = {};
        return false;
    }
    return system->SamplePosition(point, hit, maxDistance);
}

}  // namespace engine
