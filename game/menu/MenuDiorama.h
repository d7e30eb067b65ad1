#pragma once
// The menu diorama: the 3D scene behind the main menu. Its shelf shows the player's highest-ranked units,
// each in a slot (MenuToyContainer) that borrows a squad from the squad pool; a small skirmish of menu
// units (friendly defenders and enemies) can run in front of it. The idle-reward chest stands in it: its
// animation and two looping sounds follow whether the chest is full, and coin effects played at menu
// deaths fly into it. The areas manager activates the diorama when the menu area is shown; it fills the
// shelf once per activation.
//
// Settings: data/Menu/MenuDiorama.json (slot counts, target distance, menu-unit draw, coin effects, chest
// and shelf layout), read on wake; a missing or bad value keeps its default. The chest's animation is
// data/Menu/ChestAnimator.json.

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/animation/Animator.h"
#include "game/units/PooledEffects.h"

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

class MenuDiorama final : public engine::Component {
public:
    static constexpr std::string_view SettingsPath = "Menu/MenuDiorama";
    static constexpr std::string_view ChestAnimatorPath = "Menu/ChestAnimator";
    static constexpr std::string_view IdleChestTag = "IdleChest";
    static constexpr std::string_view ChestShimmerSound = "UI_ChestShimmer";
    static constexpr std::string_view ChestPulseSound = "UI_MMChestPulse";

    // The diorama in use; null when none is.
    static inline MenuDiorama* activeInstance = nullptr;
    // Whether the diorama's units and chest may play their sounds: the main menu is shown and the settings
    // screen is not.
    [[nodiscard]] static bool ShouldPlayDioramaAudio();

    MenuDiorama();
    ~MenuDiorama() override;

    std::vector<engine::Handle<MenuToyContainer>> menuToyContainers;  // display order
    engine::Handle<engine::GameObject> enemySpawnPoint;
    engine::Handle<engine::GameObject> playerDefensePoint;
    int enemySpawnCount = 3;
    int playerSpawnCount = 3;
    float playerTargetDistance = 6.0f;
    // The idle chest's animation; its object is where coin effects fly to. One is made from the settings'
    // chest position when none is given before the diorama wakes.
    engine::Handle<engine::Animator> chestAnimator;
    FXTypes coinFX = FXTypes::MenuCoinDeath;
    float coinWaitTime = 0.6f;  // seconds before a coin effect jumps into the chest
    float coinLifeSpan = 1.2f;  // seconds before a coin effect ends
    float chanceToSpawnUnlockableAnimal = 0.5f;
    int levelLookAhead = 50;
    // How many menu-unit draws SpawnAnimal makes before it gives up on a side and leaves the slot empty.
    int maxSpawnDraws = 20;

    // The coin effects in flight and, in the same order, their seconds and whether they reached the chest.
    struct CoinTimer {
        float seconds = 0.0f;
        bool collected = false;
    };
    std::vector<engine::Handle<engine::GameObject>> activeCoinFX;
    std::vector<CoinTimer> activeCoinTimer;

    std::vector<engine::Handle<UnitPrefabContainer>> enemies;
    std::vector<engine::Handle<UnitPrefabContainer>> friendlyAnimals;
    bool initialised = false;
    bool isActivated = false;

    // Where the diorama reaches the army, catalogue, pool and rewards; the registry's when none is given.
    std::shared_ptr<UnitEnvironment> environment;
    engine::Handle<AnimalPool> animalPool;  // null: the registered pool

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Fills the shelf with the owned units of highest rank, once until the diorama is disabled again.
    void Activate();

    // The idle chest holds as many coins as it can: the coffer has reached its capacity times the coin rate.
    // Not full without a rewards manager.
    [[nodiscard]] bool IsChestFull() const;
    // When the settings screen closes: a chest that is not full stops its sounds; a full one starts those of
    // its two sounds that are not playing, when diorama audio may play.
    void CheckAudio();
    // When the main menu closes or the settings screen opens: stops the chest's sounds that are playing.
    void DisableAudio();

    // While activated and while the chest is not full: a coin effect at the position that jumps into the
    // chest after coinWaitTime and ends after coinLifeSpan.
    void ShowCoinFX(engine::Vector3 position);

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

private:
    [[nodiscard]] UnitEnvironment& Environment() const;
    [[nodiscard]] AnimalPool* Pool() const;
    void LoadSettings();
    void BuildShelf();
    void BuildChest();
    void FillShelf();
    [[nodiscard]] UnitPrefabContainer* DrawMenuSquad(bool isPlayer);
    void UpdateCoinEffects(float deltaSeconds);
    void UpdateChest();
    void DropCoinEffect(std::size_t index);

    struct ShelfSlot {
        engine::Vector3 position;
        float turnDegrees = 0.0f;
    };
    std::vector<ShelfSlot> _shelfLayout;
    engine::Vector3 _chestPosition{4.5f, 0.0f, 3.0f};
};
