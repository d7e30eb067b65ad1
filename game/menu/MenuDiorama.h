#pragma once
// The menu diorama: the 3D scene behind the main menu. Its shelf shows the player's highest-ranked units,
// each in a slot (MenuToyContainer) that borrows a squad from the squad pool; a small skirmish of menu
// units (friendly defenders and enemies) can run in front of it. The areas manager activates it when the
// menu area is shown; it fills the shelf once per activation.
//
// Settings: data/Menu/MenuDiorama.json (slot counts, target distance, menu-unit draw, shelf layout), read
// on wake; a missing or bad value keeps its default.

#include <memory>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/core/StandIn.h"

class AnimalPool;
class AnimalsContainer;
class ArmyManager;
class Unit;
class UnitData;
class UnitEnvironment;
class UnitPrefabContainer;

enum class MenuToyBehaviour : int { Standing = 0, Lying = 1, Moving = 2 };

// One shelf slot: shows one unit type at a rank, on a squad borrowed from the pool for as long as the
// slot is filled and enabled. The squad stands at the slot's position and turn.
class MenuToyContainer final : public engine::Component {
public:
    MenuToyContainer() { SkipFrameCallbacks(); }

    MenuToyBehaviour toyBehaviour = MenuToyBehaviour::Standing;
    const UnitData* toy = nullptr;  // catalogue entry; the catalogue outlives the shelf
    int rank = 1;
    engine::Handle<UnitPrefabContainer> animalPrefab;

    // Where the slot looks up the catalogue and the pool; the registry's when none is given.
    std::shared_ptr<UnitEnvironment> environment;
    engine::Handle<AnimalPool> animalPool;  // null: the registered pool

    void Init(int unitID, int rank);
    void SpawnAnimal();
    void ResetAnimal();
    // Returns the squad on show to the pool.
    void Clear();

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    [[nodiscard]] AnimalPool* Pool() const;
};

class MenuDiorama final : public StandInManager {
public:
    static constexpr std::string_view SettingsPath = "Menu/MenuDiorama";

    // The diorama in use; null when none is.
    static inline MenuDiorama* activeInstance = nullptr;
    // Whether the diorama's units may play their sounds: the main menu is shown and the settings screen is
    // not.
    static inline bool ShouldPlayDioramaAudio = false;

    MenuDiorama();
    ~MenuDiorama() override;

    std::vector<engine::Handle<MenuToyContainer>> menuToyContainers;  // display order
    engine::Handle<engine::GameObject> enemySpawnPoint;
    engine::Handle<engine::GameObject> playerDefensePoint;
    int enemySpawnCount = 3;
    int playerSpawnCount = 3;
    float playerTargetDistance = 6.0f;
    float chanceToSpawnUnlockableAnimal = 0.5f;
    int levelLookAhead = 50;
    // How many menu-unit draws SpawnAnimal makes before it gives up on a side and leaves the slot empty.
    int maxSpawnDraws = 20;
    std::vector<engine::Handle<UnitPrefabContainer>> enemies;
    std::vector<engine::Handle<UnitPrefabContainer>> friendlyAnimals;
    bool initialised = false;
    bool isActivated = false;

    // Where the diorama reaches the army, catalogue and pool; the registry's when none is given.
    std::shared_ptr<UnitEnvironment> environment;
    engine::Handle<AnimalPool> animalPool;  // null: the registered pool

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Fills the shelf with the owned units of highest rank, once until the diorama is disabled again.
    void Activate();

    // A single-unit, non-ranged menu squad for the side, readied and placed near the side's point; null
    // (after a warning) when the draws run out without one.
    UnitPrefabContainer* SpawnAnimal(bool isPlayer);
    // Every empty or inactive enemy slot gets a new enemy.
    void OnEnemyDie();
    // Every friendly menu unit looks for a new target at once.
    void UpdateTargets();
    // The enemy unit nearest the defence point within playerTargetDistance of it, or null.
    [[nodiscard]] Unit* GetTargetForPlayer();
    // A random unit of a random friendly squad, or null.
    [[nodiscard]] Unit* GetTargetForEnemy() const;
    [[nodiscard]] engine::Vector3 GetDefencePointPosition() const;

    void ShowCoinEffect(engine::Vector3 position) {
        Record(fmt::format("ShowCoinEffect {:.2f} {:.2f}", position.x, position.z));
    }

private:
    [[nodiscard]] UnitEnvironment& Environment() const;
    [[nodiscard]] AnimalPool* Pool() const;
    void LoadSettings();
    void BuildShelf();
    void FillShelf();
    [[nodiscard]] UnitPrefabContainer* DrawMenuSquad(bool isPlayer);

    struct ShelfSlot {
        engine::Vector3 position;
        float turnDegrees = 0.0f;
    };
    std::vector<ShelfSlot> _shelfLayout;
};
