/*
 * Builds projectile copies by type and lends them out. Initialise fills _pool from the templates,
 * and GetProjectileFromPool searches it and grows it when no copy is free. Whether a copy is free
 * is recorded nowhere but in its object's active flag, so there is no call to hand one back: a
 * projectile returns by deactivating itself.
 */
#include "game/units/ProjectilePool.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"
#include "game/units/Projectile.h"
#include "game/units/ProjectileTemplates.h"

void ProjectilePool::Awake() {
    ProjectilePool* existing = _instance.Get();
    // A pool living in another world is no rival; the newcomer simply takes its place as the
    // instance.
    if (existing != nullptr && existing != this && &existing->GetWorld() == &GetWorld()) {
        Logger::DebugLogError(*this, "A second projectile pool; it destroys its own object");
        engine::World::Destroy(&GetGameObject());
        return;
    }
    _instance = this;
}

void ProjectilePool::OnDestroy() {
    // The check keeps a rejected second pool from clearing the registration of the first when it
    // is destroyed.
    if (_instance.Get() == this) _instance = {};
}

// Replaces sizes and templates only; copies already in _pool stay as they are.
void ProjectilePool::Configure(const ProjectilePoolData& data) {
    baseCount = data.baseCount;
    increaseByAtCapacity = data.increaseByAtCapacity;
    projectiles.clear();
    // Sized for every entry, empty ones included, so that index and type keep matching.
    projectiles.resize(data.templates.size());
    for (std::size_t i = 0; i < data.templates.size(); ++i) {
        if (data.templates[i]) projectiles[i] = data.templates[i]->MakePrefab();
    }
}

void ProjectilePool::Initialise() {
    if (_initialised) return;
    // Set before the work, so a nested call returns at once instead of filling the pool twice.
    _initialised = true;
    Logger::DebugLog(*this, "Initialise");
    if (projectiles.empty()) Configure(ProjectilePoolData::Load(DataPath));
    _pool.clear();
    for (std::size_t i = 0; i < projectiles.size() && i < static_cast<std::size_t>(numberOfKeys); ++i) {
        if (!projectiles[i].build) continue;
        const auto type = static_cast<ProjectileType>(i);
        // The entry is created even when baseCount is 0. The type then counts as known, and the
        // first request grows it.
        std::vector<engine::Handle<Projectile>>& copies = _pool[type];
        for (int n = 0; n < baseCount; ++n) {
            if (Projectile* copy = MakeCopy(type)) copies.emplace_back(copy);
        }
    }
}

Projectile* ProjectilePool::GetProjectileFromPool(ProjectileType type) {
    if (!_initialised) Initialise();
    auto found = _pool.find(type);
    if (found == _pool.end()) {
        Logger::DebugLogError(*this, fmt::format("Projectile pool doesn't contain {0}.", engine::EnumName(type)));
        return nullptr;
    }
    for (const auto& handle : found->second) {
        Projectile* copy = handle.Get();
        // The copy is not reserved: two requests without an activation in between return the same
        // one.
        if (copy != nullptr && !copy->GetGameObject().ActiveSelf()) return copy;
    }
    engine::EngineLog::Info(fmt::format("Projectile pool {} has reached capacity, increasing size by {}",
                                        engine::EnumName(type), std::max(1, increaseByAtCapacity)));
    return IncreasePoolSize(type);
}

Projectile* ProjectilePool::IncreasePoolSize(ProjectileType type) {
    if (TemplateOf(type) == nullptr) {
        Logger::DebugLogError(*this, fmt::format("Projectile pool doesn't contain {0}.", engine::EnumName(type)));
        return nullptr;
    }
    std::vector<engine::Handle<Projectile>>& copies = _pool[type];
    // With 3 copies and a growth of 2, firstNew is 3: copies[3] is handed out and copies[4] waits
    // for the next request. If no copy could be made, the size is unchanged and the result is
    // null.
    const std::size_t firstNew = copies.size();
    // Growing by nothing would hand back a copy that does not exist.
    const int added = std::max(1, increaseByAtCapacity);
    for (int n = 0; n < added; ++n) {
        if (Projectile* copy = MakeCopy(type)) copies.emplace_back(copy);
    }
    return firstNew < copies.size() ? copies[firstNew].Get() : nullptr;
}

void ProjectilePool::DisableAll() {
    for (auto& [type, copies] : _pool) {
        for (const auto& handle : copies) {
            Projectile* copy = handle.Get();
            if (copy != nullptr && copy->GetGameObject().ActiveSelf()) copy->GetGameObject().SetActive(false);
        }
    }
}

// Counts entries, including any whose projectile no longer exists.
int ProjectilePool::CopyCount(ProjectileType type) const {
    auto found = _pool.find(type);
    return found != _pool.end() ? static_cast<int>(found->second.size()) : 0;
}

int ProjectilePool::ActiveCount() const {
    int active = 0;
    for (const auto& [type, copies] : _pool) {
        for (const auto& handle : copies) {
            const Projectile* copy = handle.Get();
            if (copy != nullptr && copy->GetGameObject().ActiveSelf()) ++active;
        }
    }
    return active;
}

// Leaves adding the copy to _pool to the caller.
Projectile* ProjectilePool::MakeCopy(ProjectileType type) {
    const engine::Prefab* prefab = TemplateOf(type);
    if (prefab == nullptr) return nullptr;
    engine::GameObject* go = GetWorld().Instantiate(*prefab, &GetGameObject());
    // Deactivated at once, because an active copy would count as being in flight.
    go->SetActive(false);
    auto* projectile = go->GetComponent<Projectile>();
    if (projectile == nullptr) {
        Logger::DebugLogError(*this, fmt::format("The template of {} makes no projectile", engine::EnumName(type)));
        // Destroyed so that a faulty template leaves no stray child under the pool.
        engine::World::Destroy(go);
        return nullptr;
    }
    projectile->type = type;
    return projectile;
}

// The result points into projectiles, so it must not be kept across a Configure call, which
// rebuilds that list.
const engine::Prefab* ProjectilePool::TemplateOf(ProjectileType type) const {
    const auto index = static_cast<std::size_t>(engine::ToUnderlying(type));
    if (index >= projectiles.size() || !projectiles[index].build) return nullptr;
    return &projectiles[index];
}
