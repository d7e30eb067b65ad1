#pragma once
// One placement grid: a rectangle of square tiles (its children) on which squads are laid out. It fits a
// squad's footprint onto the tiles under a chosen point, works out where a placed squad stands, lays out
// formation and level records, searches for gaps, lights previews and merge partners while a squad is
// dragged, and clears itself.
//
// A footprint of w x h cells is laid with its anchor cell (ax, ay) on the pivot tile, so footprint cell
// (cx, cy) covers tile (pivot.x + cx - ax, pivot.y + cy - ay). Placing from a pivot takes the first valid
// anchor in rows-outer, columns-inner order: front-left cell on the pivot when that fits, else shifted
// left first, then forward.
//
// Source: GridManager.cpp (tiles, fitting, placement, clearing), GridManager_Previews.cpp (previews and
// merge partners).

#include <array>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/battle/GridDirection.h"
#include "game/battle/UnitLoccationContainer.h"

class AnimalPool;
class FightArea;
class GridElement;
class UnitEnvironment;
class UnitPrefabContainer;

class GridManager final : public engine::Component {
public:
    // Columns, rows (of a grid or of a footprint).
    using Size = std::array<int, 2>;

    GridManager();

    GridType gridType = GridType::Player;
    // Every tile in row-major order: index x + width * y.
    std::vector<engine::Handle<GridElement>> gridSerialized;
    // Row y, then tile x within the row.
    std::vector<std::vector<engine::Handle<GridElement>>> grid;
    int rowOffset = 0;  // tiles per row
    float previewHeight = 0.0f;
    // The object made for each tile; the default is a bare tile.
    engine::Prefab tilePrefab;
    static constexpr const std::array<GridTile, 8>& directionValues = kGridDirectionOffsets;
    TileState currentPreviewType = TileState::Previewing;
    std::vector<engine::Handle<GridElement>> currentlyPreviewingTiles;  // empty when nothing is previewed

    // Where squads come from, who knows the boss position, and the managers the grid reports to; each
    // the registered one (or the registry's) when unset.
    engine::Handle<AnimalPool> animalPool;
    engine::Handle<FightArea> fightArea;
    std::shared_ptr<UnitEnvironment> environment;

    void Start() override { InitialiseGrid(); }

    // --- tiles ---
    // Rebuilds the rows from gridSerialized and rowOffset.
    void InitialiseGrid();
    // Destroys the tiles and builds w x h new ones, centred on the grid's origin, row 0 at the front.
    void GenerateGrid(Size gridSize, float spacing);
    [[nodiscard]] Size GridSize() const;
    [[nodiscard]] bool OnGrid(GridTile c) const;
    [[nodiscard]] GridElement* Tile(GridTile c) const;  // null off the grid
    [[nodiscard]] std::array<GridElement*, 8> GetNeighbours(const GridElement& tile) const;
    // The world position of tile (0, 0).
    [[nodiscard]] engine::Vector3 GetFrontMostTilePosition() const;

    // --- fitting a footprint ---
    [[nodiscard]] std::vector<GridTile> GetValidAnchorNodes(Size size, GridTile point) const;
    // Every covered cell is on the grid and not covered.
    [[nodiscard]] bool IsPlacementValid(GridTile anchorPoint, GridTile point, Size size) const;
    // The covered tiles, last footprint row first and, within a row, last column first. Unchecked: the
    // cells must be on the grid.
    [[nodiscard]] std::vector<GridElement*> GetTiles(Size size, GridTile anchorPoint, GridTile point) const;
    // Every covered cell is on the grid (covered or not).
    [[nodiscard]] bool FootprintOnGrid(GridTile anchorPoint, GridTile point, Size size) const;

    // --- placement ---
    // A drop on a tile: the first valid anchor, or false. A preview only moves and turns the squad.
    bool PlaceAnimal(UnitPrefabContainer& squad, GridElement& tile, bool preview);
    // Puts a squad back at a place known to be valid (a search result or its own last place).
    void PlaceAnimal(UnitPrefabContainer& squad, GridTile anchor, GridTile pivot);
    // Lays out one formation or level record with a squad from the pool; null when the pool has none.
    UnitPrefabContainer* PlaceAnimal(const UnitLoccationContainer& record);
    // Lays out the records of this grid's type (every record with ignoreGridType), in order. A record
    // whose footprint leaves the grid or covers a tile an earlier record took is not laid out; it is
    // logged and, when `dropped` is given, appended there.
    std::vector<UnitPrefabContainer*> PlaceFormationOnGrid(std::span<const UnitLoccationContainer> records,
                                                           bool ignoreGridType,
                                                           std::vector<UnitLoccationContainer>* dropped = nullptr);
    // The first point, front row first and left to right, where the footprint fits.
    bool PlaceAnimalInGap(UnitPrefabContainer& squad);
    // A drop on the first free tile in row-major order; no further tile is tried.
    bool PlaceAnimalInFreeSpot(UnitPrefabContainer& squad);

    // --- previews and merge partners ---
    bool PreviewAnimal(UnitPrefabContainer& squad, GridElement& tile);
    void ResetPreviews();
    void HighlightMerges(int animalID, int armyID, int animalRank);
    [[nodiscard]] bool AnimalHasMerges(int animalID, int animalRank) const;
    void RemoveMergeHighlights();
    // Merging every mergeable pair is the army's work; the grid has nothing to do.
    void MergeAllAnimals() {}

    // --- removal ---
    void RemoveAnimal(GridElement& tile);
    void RemoveAllAnimals();
    // Every squad but the first one in row-major order (all of them with removeLastAnimalToo) leaves the
    // formation, the live army and the grid.
    void RemoveAllButOneAnimalsFromGrid(bool removeLastAnimalToo);

    // The squads covering this grid, each once, in row-major order of their first tile.
    [[nodiscard]] std::vector<UnitPrefabContainer*> PlacedAnimals() const;

private:
    [[nodiscard]] AnimalPool* Pool() const;
    [[nodiscard]] FightArea* Area() const;
    [[nodiscard]] UnitEnvironment& Environment() const;
    [[nodiscard]] engine::Vector3 StandingPoint(std::span<GridElement* const> covered, GridTile pivot) const;
    [[nodiscard]] UnitPrefabContainer* TakeFromPool(const UnitLoccationContainer& record) const;
    void LayOut(const UnitLoccationContainer& record, UnitPrefabContainer& squad);
    void RestorePreviewedTiles();
};
