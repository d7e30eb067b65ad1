#pragma once
// The scene-wide projectile pool: ready, inactive copies of one template per projectile type, children
// of the pool's object. A shooter takes the first inactive copy of its type, activates it and launches
// it; when every copy of a type is in flight the type's pool grows by increaseByAtCapacity at once.
// Pools only grow, and copies are reused, never destroyed.

#include <map>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EnumNames.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/units/ProjectileType.h"

class Projectile;
struct ProjectilePoolData;

class ProjectilePool final : public engine::Component {
public:
    static constexpr std::string_view DataPath = "ScriptableObjects/Projectile Pool";

    ProjectilePool() { SkipFrameCallbacks(); }

    // The one pool of the scene; null when there is none.
    [[nodiscard]] static ProjectilePool* Instance() { return _instance.Get(); }

    const int numberOfKeys = static_cast<int>(engine::EnumCount<ProjectileType>());
    int increaseByAtCapacity = 2;
    int baseCount = 3;
    // One template per type, the template at index i serving type i; an entry without a build has no pool.
    std::vector<engine::Prefab> projectiles;

    // The sizes and templates of the data (ProjectileTemplates.h).
    void Configure(const ProjectilePoolData& data);

    // Once, in the scene's start-up order: baseCount inactive copies of each template. Without templates
    // of its own the pool first reads them from DataPath. A pool asked for a projectile before this ran
    // (a battle built without the start-up) runs it then.
    void Initialise();
    [[nodiscard]] bool HasInitialised() const { return _initialised; }

    // The first inactive copy of the type, not yet activated: the caller activates it, then launches it.
    // All in flight: the pool grows and the first new copy comes back. A type without a pool: an error
    // line and null.
    [[nodiscard]] Projectile* GetProjectileFromPool(ProjectileType type);
    Projectile* IncreasePoolSize(ProjectileType type);
    // Deactivates every copy in flight.
    void DisableAll();

    [[nodiscard]] int CopyCount(ProjectileType type) const;
    [[nodiscard]] int ActiveCount() const;

    // A second pool destroys its own object.
    void Awake() override;
    void OnDestroy() override;

private:
    Projectile* MakeCopy(ProjectileType type);
    [[nodiscard]] const engine::Prefab* TemplateOf(ProjectileType type) const;

    static inline engine::Handle<ProjectilePool> _instance;
    std::map<ProjectileType, std::vector<engine::Handle<Projectile>>> _pool;
    bool _initialised = false;
};
