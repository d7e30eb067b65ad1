#pragma once
// What a battle unit reaches outside itself: the scene's managers and the battle's services. The scene
// container binds one; a reference left empty falls back to the registry's manager (or, for the
// knockback table, to the table loaded from its resource), so the game needs to set nothing while tests
// and the simulator hand in their own.

#include <memory>

#include "engine/core/Object.h"

class AnimalsContainer;
class AreaManager;
class ArmyManager;
class BattleManager;
class FightArea;
class FlyoutManager;
class FTUEManager;
class IDynamicDifficultyManager;
class InventoryManager;
class IPooledEffects;
class ISaveManager;
class LevelManager;
class MenuDiorama;
class MissionManager;
class ProjectilePool;
class RewardsManager;
class UnitAnimations;
class UnitMeshLibrary;
class WeightHandler;

class UnitEnvironment final {
public:
    engine::Handle<::BattleManager> battleManager;
    engine::Handle<::InventoryManager> inventoryManager;
    engine::Handle<::MissionManager> missionManager;
    engine::Handle<::LevelManager> levelManager;
    engine::Handle<::FTUEManager> ftueManager;
    engine::Handle<::FlyoutManager> flyoutManager;
    engine::Handle<::ProjectilePool> projectilePool;
    engine::Handle<::RewardsManager> rewardsManager;
    engine::Handle<::ArmyManager> armyManager;
    engine::Handle<::FightArea> fightArea;
    engine::Handle<::AnimalsContainer> animalsContainer;
    engine::Handle<::AreaManager> areaManager;
    engine::Handle<::MenuDiorama> menuDiorama;
    // Loans that must outlive every unit using this environment.
    ::ISaveManager* saveManager = nullptr;
    ::IDynamicDifficultyManager* dynamicDifficulty = nullptr;
    std::shared_ptr<const ::WeightHandler> weightHandler;
    // Null: no effects play.
    std::shared_ptr<IPooledEffects> effects;
    std::shared_ptr<::UnitMeshLibrary> meshLibrary;
    std::shared_ptr<::UnitAnimations> animations;
    // Off: an empty reference stays empty rather than asking the registry (which, when there is none,
    // searches the scene on every call). Tests and the simulator hand in all they use.
    bool fallBackToRegistry = true;

    // Each the given one, else the registry's; null when neither exists.
    [[nodiscard]] ::BattleManager* BattleManager() const;
    [[nodiscard]] ::InventoryManager* InventoryManager() const;
    [[nodiscard]] ::MissionManager* MissionManager() const;
    [[nodiscard]] ::LevelManager* LevelManager() const;
    [[nodiscard]] ::FTUEManager* FTUEManager() const;
    [[nodiscard]] ::FlyoutManager* FlyoutManager() const;
    [[nodiscard]] ::ProjectilePool* ProjectilePool() const;
    [[nodiscard]] ::RewardsManager* RewardsManager() const;
    [[nodiscard]] ::ArmyManager* ArmyManager() const;
    [[nodiscard]] ::FightArea* FightArea() const;
    [[nodiscard]] ::AnimalsContainer* AnimalsContainer() const;
    [[nodiscard]] ::AreaManager* AreaManager() const;
    [[nodiscard]] ::MenuDiorama* MenuDiorama() const;
    [[nodiscard]] ::ISaveManager& SaveManager() const;
    [[nodiscard]] ::IDynamicDifficultyManager& DynamicDifficulty() const;
    [[nodiscard]] const ::WeightHandler& Weights() const;
    [[nodiscard]] ::UnitMeshLibrary& MeshLibrary() const;
    [[nodiscard]] ::UnitAnimations& Animations() const;

    // Shared helpers of the rules.
    // In the first-run cutscene at all, and in its battle stage.
    [[nodiscard]] bool InFTUECutscene() const;
    [[nodiscard]] bool InFTUECutsceneBattle() const;
    // The saved switch for damage numbers.
    [[nodiscard]] bool DamageToggleOn() const;

    // The environment units use when their container binds none: every reference falls back.
    [[nodiscard]] static const std::shared_ptr<UnitEnvironment>& Registry();
};
