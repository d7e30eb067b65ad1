#pragma once
// The battlefield: the player, totem and enemy grids (found among its children) and the level being
// fought. Before each battle it sizes and places the grids for a level, lays the saved formation onto the
// player and totem grids, adds the units that joined the army since into the first gaps and lays the
// level's enemy army opposite (a boss stands in front of the player grid). During set-up it serves the
// barracks and input; when the battle starts it hides the grids.
//
// Settings: data/Battle/FightArea.json {"distanceBetweenGrids": 6, "bossDistanceFromPlayerGrid": 2.5,
// "totemsGridSize": [0, 1], "previewHeight": 0.4}, read when the fight area is made; a missing or bad
// value keeps its default. A zero part of the totem grid size takes the player grid's.

#include <array>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/GridType.h"
#include "game/battle/UnitLoccationContainer.h"
#include "game/progression/Level.h"

class AnimalPool;
class GridManager;
class UnitEnvironment;
class UnitPrefabContainer;

class FightArea final : public engine::Component {
public:
    static constexpr std::string_view SettingsPath = "Battle/FightArea";

    FightArea();

    float distanceBetweenGrids = 6.0f;
    float zDistnaceAnchor = 0.0f;  // read by no operation here
    float bossDistanceFromPlayerGrid = 2.5f;
    // Columns and rows of the totem grid, each 0 for the player grid's (the totem settings' grid size).
    std::array<int, 2> totemsGridSize{0, 1};
    static inline bool HasInitialised = false;

    engine::Handle<GridManager> playerGrid;
    engine::Handle<GridManager> totemsGrid;
    engine::Handle<GridManager> enemyGrid;

    // The managers set-up reports to, and the pool squads come from; the registry's and the registered
    // pool when unset.
    std::shared_ptr<UnitEnvironment> environment;
    engine::Handle<AnimalPool> animalPool;

    // The registered fight area, or null.
    [[nodiscard]] static FightArea* Instance();

    void Awake() override;

    // Registers this fight area (a second one destroys itself) and initialises its grids.
    void Initialise();
    // The full set-up for the current campaign level, or for the given level.
    void SetUpFightArea();
    void SetUpFightArea(const Level& level);
    void UpdateGridPositions();
    void UpdateGridPositions(float distance);
    // Where a boss stands: bossDistanceFromPlayerGrid in front of the player grid's front row.
    [[nodiscard]] engine::Vector3 GetBossPosition() const;

    void PlaceNewAnimalQueueOnGrid();
    bool PlaceAnimalOnPlayerGrid(int id, int rank, int armyIndex, bool showSheen);
    bool PlaceTotemOnTotemOrPlayerGrid(int id);
    void PreviewMerges(int animalID, int armyID, int animalRank);
    void StopPreviewingMerges();
    [[nodiscard]] bool AnimalCanMerge(int animalID, int animalRank) const;
    void ClearPlayerGrid();
    void ClearTotemsGrid();
    void StartFight();
    void ReturnAnimalOnGrid(UnitPrefabContainer& anim, GridTile anchor, GridTile pivot, GridType gridType);
    void ToggleTotemsGrid(bool enable);

    // The level being set up or fought (a copy, kept until the next set-up); null before the first.
    [[nodiscard]] const Level* CurrentLevel() const { return _currentLevel ? &*_currentLevel : nullptr; }
    void SetCurrentLevel(const Level* level);
    [[nodiscard]] bool IsChallengeLevel() const;
    // Marks the fight as a challenge without a level of its own (tests of the units' level factors).
    void SetChallengeLevel(bool isChallengeLevel) { _challengeWithoutLevel = isChallengeLevel; }

private:
    [[nodiscard]] UnitEnvironment& Environment() const;
    [[nodiscard]] AnimalPool* Pool() const;
    void LoadSettings();
    void MakeMissingGrids();
    void SizeGrids(const Level& level);
    [[nodiscard]] std::vector<UnitPrefabContainer*> LayOutPlayerSide();
    void GiveBackTotems(const std::vector<UnitLoccationContainer>& dropped) const;
    void FreeLeftOutUnits(const std::vector<UnitLoccationContainer>& leftOut,
                          const std::vector<UnitPrefabContainer*>& placed) const;
    // Takes a squad from the pool, readies it as a player squad and places it in the grid's first gap
    // (then the fallback's); the squad stays active exactly when it was placed.
    bool PlaceInFirstGap(int id, int rank, int armyID, GridManager* grid, GridManager* fallback);

    std::optional<Level> _currentLevel;
    bool _challengeWithoutLevel = false;
    float _previewHeight = 0.4f;  // handed to the grids
};
