/*
 * Binds a menu environment to its era, picks the era's environment for a level and prints its
 * year.
 */
#include "game/world/EnvironmentAreaContainer.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "game/menu/MenuDiorama.h"
#include "game/world/EnvironmentAreaController.h"
#include "game/world/LevelPrefabInfo.h"

void EnvironmentAreaContainer::Init(EnvironmentAreaController* controller) {
    menuEnvironment = controller;
    diorama = controller != nullptr ? controller->GetComponent<MenuDiorama>() : nullptr;
}

std::shared_ptr<const LevelPrefabInfo> EnvironmentAreaContainer::GetLevel(int levelsSinceAreaStart) const {
    const int count = static_cast<int>(levelInfos.size());
    if (count == 0) return nullptr;
    // The remainder takes the dividend's sign, hence the second step: with 3 environments, level 7
    // gives 1 and level -1 gives 2.
    const int index = ((levelsSinceAreaStart % count) + count) % count;
    return levelInfos[static_cast<std::size_t>(index)];
}

std::string EnvironmentAreaContainer::GetFormattedYearString() const {
    return fmt::format("{}{}", std::abs(year), year < 0 ? "BC" : "AD");
}
