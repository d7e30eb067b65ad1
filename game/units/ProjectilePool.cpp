#include "game/units/ProjectilePool.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/units/Projectile.h"

Projectile* ProjectilePool::GetProjectileFromPool(ProjectileType type) {
    std::vector<engine::Handle<Projectile>>& copies = _pool[type];
    for (const auto& handle : copies) {
        Projectile* copy = handle.Get();
        if (copy != nullptr && !copy->GetGameObject().ActiveSelf()) return copy;
    }
    return AddCopies(type, increaseByAtCapacity > 0 ? increaseByAtCapacity : 1);
}

Projectile* ProjectilePool::AddCopies(ProjectileType type, int count) {
    std::vector<engine::Handle<Projectile>>& copies = _pool[type];
    Projectile* first = nullptr;
    for (int i = 0; i < count; ++i) {
        engine::GameObject* go =
            GetWorld().CreateGameObject(std::string(engine::EnumName(type)) + " projectile", &GetGameObject());
        // Off before its component is added: a copy wakes only when a shooter first takes it.
        go->SetActive(false);
        auto* projectile = go->AddComponent<Projectile>();
        projectile->type = type;
        copies.emplace_back(projectile);
        if (first == nullptr) first = projectile;
    }
    return first;
}

void ProjectilePool::DisableAll() {
    for (auto& [type, copies] : _pool) {
        for (const auto& handle : copies) {
            if (Projectile* copy = handle.Get()) copy->GetGameObject().SetActive(false);
        }
    }
}

int ProjectilePool::CopyCount(ProjectileType type) const {
    auto it = _pool.find(type);
    return it != _pool.end() ? static_cast<int>(it->second.size()) : 0;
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
