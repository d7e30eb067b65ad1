/*
 * Answers a unit's requests for outside services by preferring what was put into the environment's
 * own fields and turning to the global registry when a field is empty. The manager getters share
 * one lookup, which obeys fallBackToRegistry and may return null. The getters that return
 * references ignore that switch, because they must name an object: they end in the registry, a
 * loaded table or a default instance. The rule helpers at the end go through these getters too, so
 * a substitute handed in by a test also decides their answers.
 */
#include "game/units/UnitEnvironment.h"

#include "engine/core/World.h"

#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightArea.h"
#include "game/core/Global.h"
#include "game/core/MasterManager.h"
#include "game/core/SavedValueName.h"
#include "game/menu/MenuDiorama.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardsManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/ProjectilePool.h"
#include "game/units/UnitAnimations.h"
#include "game/units/UnitMeshLibrary.h"
#include "game/units/WeightHandler.h"

namespace {

// Reads a manager straight from its handle in the registry. Null comes back both when there is no
// registry and when the handle yields nothing, so callers need a single check.
template <typename T>
T* RegistryField(engine::Handle<T> MasterManager::*field) {
    MasterManager* registry = MasterManager::Instance();
    return registry != nullptr ? (registry->*field).Get() : nullptr;
}

// The fallback is passed as a callable so that its lookup runs only when the given handle yields
// nothing and falling back is allowed. With fallBack false, an empty handle gives null without
// touching the registry.
template <typename T, typename F>
T* OrElse(const engine::Handle<T>& given, bool fallBack, F fallback) {
    if (T* live = given.Get()) return live;
    return fallBack ? fallback() : nullptr;
}

}  // namespace

::BattleManager* UnitEnvironment::BattleManager() const {
    // Inside this class the plain name means the getter, which hides the global class of the same
    // name; hence the leading :: wherever the type is meant.
    return OrElse(battleManager, fallBackToRegistry, [] { return MasterManager::BattleManager(); });
}
::InventoryManager* UnitEnvironment::InventoryManager() const {
    return OrElse(inventoryManager, fallBackToRegistry, [] { return MasterManager::InventoryManager(); });
}
::MissionManager* UnitEnvironment::MissionManager() const {
    return OrElse(missionManager, fallBackToRegistry, [] { return MasterManager::MissionManager(); });
}
::LevelManager* UnitEnvironment::LevelManager() const {
    return OrElse(levelManager, fallBackToRegistry, [] { return MasterManager::LevelManager(); });
}
::FTUEManager* UnitEnvironment::FTUEManager() const {
    return OrElse(ftueManager, fallBackToRegistry, [] { return MasterManager::FTUEManager(); });
}
::FlyoutManager* UnitEnvironment::FlyoutManager() const {
    return OrElse(flyoutManager, fallBackToRegistry, [] { return RegistryField(&MasterManager::flyoutManager); });
}
::ProjectilePool* UnitEnvironment::ProjectilePool() const {
    return OrElse(projectilePool, fallBackToRegistry, [] { return RegistryField(&MasterManager::projectilePool); });
}
::RewardsManager* UnitEnvironment::RewardsManager() const {
    return OrElse(rewardsManager, fallBackToRegistry, [] { return MasterManager::RewardsManager(); });
}
::ArmyManager* UnitEnvironment::ArmyManager() const {
    return OrElse(armyManager, fallBackToRegistry, [] { return MasterManager::ArmyManager(); });
}
::FightArea* UnitEnvironment::FightArea() const {
    return OrElse(fightArea, fallBackToRegistry, [] { return RegistryField(&MasterManager::fightArea); });
}
::AnimalsContainer* UnitEnvironment::AnimalsContainer() const {
    return OrElse(animalsContainer, fallBackToRegistry, [] { return MasterManager::AnimalsContainer(); });
}
::AreaManager* UnitEnvironment::AreaManager() const {
    return OrElse(areaManager, fallBackToRegistry, [] { return MasterManager::AreaManager(); });
}
::MenuDiorama* UnitEnvironment::MenuDiorama() const {
    // The diorama is sought in the current world, not in the registry. The result isn't stored, so
    // each call with an empty handle searches again.
    return OrElse(menuDiorama, fallBackToRegistry, [] {
        engine::World* world = engine::World::Current();
        return world != nullptr ? world->FindObjectOfType<::MenuDiorama>() : nullptr;
    });
}

::ISaveManager& UnitEnvironment::SaveManager() const {
    return saveManager != nullptr ? *saveManager : MasterManager::SaveManager();
}

::IDynamicDifficultyManager& UnitEnvironment::DynamicDifficulty() const {
    return dynamicDifficulty != nullptr ? *dynamicDifficulty : MasterManager::DynamicDifficultyManager();
}

const ::WeightHandler& UnitEnvironment::Weights() const {
    if (weightHandler) return *weightHandler;
    // Loaded on the first call that gets this far and then shared by every environment without a
    // table of its own. A later change of the path has no effect.
    static const ::WeightHandler loaded = ::WeightHandler::Load(Global::weightHandlerPath);
    return loaded;
}

::UnitMeshLibrary& UnitEnvironment::MeshLibrary() const {
    if (meshLibrary) return *meshLibrary;
    return UnitMeshLibrary::Default();
}

::UnitAnimations& UnitEnvironment::Animations() const {
    if (animations) return *animations;
    return UnitAnimations::Default();
}

// Without a first-run manager the answer is false, so units behave as outside the cutscene.
bool UnitEnvironment::InFTUECutscene() const {
    const ::FTUEManager* ftue = FTUEManager();
    return ftue != nullptr && ftue->IsInFTUECutscene();
}

bool UnitEnvironment::InFTUECutsceneBattle() const {
    const ::FTUEManager* ftue = FTUEManager();
    return ftue != nullptr && ftue->InCutsceneBattle();
}

bool UnitEnvironment::DamageToggleOn() const { return SaveManager().GetBool(SavedValueName::DamageToggleOn); }

// One instance for the whole program, made on first use. The pointer is const but the environment
// isn't, so a field set through it changes what every holder sees.
const std::shared_ptr<UnitEnvironment>& UnitEnvironment::Registry() {
    static const std::shared_ptr<UnitEnvironment> registry = std::make_shared<UnitEnvironment>();
    return registry;
}
