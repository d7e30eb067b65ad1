/*
 * Puts one environment at a time behind the fight and one behind the menu, or shows a fallback
 * when the wanted one cannot be had. The two public loaders differ only in the slot they fill in:
 * which handle, remembered path, fallback and parent LoadEnvironment works on. That routine hides
 * the fallback and clears the old environment before it makes the new one, and it records the new
 * path only after success.
 */
#include "game/battle/AreaManager.h"

#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "game/core/Logger.h"
#include "game/menu/MenuDiorama.h"
#include "game/world/EnvironmentAreaController.h"
#include "game/world/EnvironmentResources.h"

namespace {

constexpr const char* kFallbackPath = "fallback";

}  // namespace

void AreaManager::LoadFightArea(const std::string& path, bool isChallengeArea) {
    LoadEnvironment(isChallengeArea ? EnvironmentPaths_ChallengeArea : EnvironmentPaths_FightArea, path,
                    {&_loadedFightArea, &_loadedFightAreaPath, &FallbackEnvironment, FightAreaEnvironmentParent.Get(),
                     false});
}

void AreaManager::LoadMenuArea(const std::string& path) {
    LoadEnvironment(EnvironmentPaths_MenuArea, path,
                    {&_loadedMenuArea, &_loadedMenuAreaPath, &MenuFallbackEnvironment, MenuEnvironmentParent.Get(),
                     true});
}

// The folder and the name come from the content; the resource layer refuses a result that is absolute
// or climbs out of the data folder, and that counts as missing.
void AreaManager::LoadEnvironment(const std::string& folder, const std::string& path, EnvironmentSlot slot) {
    if (path == *slot.loadedPath) return;
    *slot.loadedPath = kFallbackPath;
    // The remembered path already reads as the fallback here, so after a failed load the same
    // request is tried again instead of returning early.
    std::optional<EnvironmentDescription> description = EnvironmentResources::Load(folder + path);
    if (description && slot.isMenu && !description->diorama) description.reset();

    EnvironmentAreaController* fallback = slot.fallback->Get();
    if (fallback != nullptr && fallback->GetGameObject().ActiveSelf()) fallback->GetGameObject().SetActive(false);
    EnvironmentAreaController* loaded = slot.loaded->Get();
    // After a failed load the slot holds the fallback itself, which must survive because later
    // failures show it again.
    if (loaded != nullptr && loaded != fallback) engine::World::Destroy(&loaded->GetGameObject());
    slot.loaded->Reset();

    if (!description) {
        Logger::DebugLogError(*this, std::string(MissingEnvironmentError) + path);
        if (fallback != nullptr) fallback->GetGameObject().SetActive(true);
        *slot.loaded = fallback;
        return;
    }
    engine::GameObject* made =
        GetWorld().Instantiate(EnvironmentResources::PrefabOf(std::move(*description)), slot.parent);
    // A menu environment sits at its parent's origin; a fight environment sits at the world's
    // origin, wherever its parent is.
    if (slot.isMenu) {
        made->GetTransform().localPosition = engine::Vector3::Zero();
        made->GetTransform().localRotation = engine::Quaternion::Identity();
    } else {
        made->GetTransform().SetPosition(engine::Vector3::Zero());
        made->GetTransform().SetRotation(engine::Quaternion::Identity());
    }
    *slot.loadedPath = path;
    *slot.loaded = made->GetComponent<EnvironmentAreaController>();
}
