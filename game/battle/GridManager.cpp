/*
 * Builds a rectangle of tiles and tracks which squad covers which of them. The tiles live in one
 * serialized list, row by row; InitialiseGrid derives rows, neighbours and owners from it and must
 * run again whenever the list changes. A placement is a pair of coordinates: the pivot, a tile of
 * the grid, and the anchor, the cell of the squad's footprint that lies on it. Fitting, covering
 * and the standing point all follow from that pair. Occupancy is held by the tiles alone, so each
 * placement marks its tiles before the next one is checked.
 */
#include "game/battle/GridManager.h"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/core/physics/BoxCollider.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/FightArea.h"
#include "game/battle/GridElement.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Global.h"
#include "game/core/Logger.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

namespace {

constexpr const char* kTag = "GridManager";

// The grid cell footprint cell (cx, cy) covers when the anchor lies on the pivot.
GridTile CoveredCell(GridTile pivot, GridTile anchor, int cx, int cy) {
    // With pivot (3, 2) and anchor (1, 0), footprint cell (0, 0) covers (2, 2) and cell (1, 0)
    // covers the pivot itself.
    return {pivot.x + cx - anchor.x, pivot.y + cy - anchor.y};
}

std::string Describe(const UnitLoccationContainer& record) {
    return fmt::format("unit {} (army id {}, rank {}) at pivot ({}, {}) with anchor ({}, {})", record.unitID,
                       record.armyID, record.unitRank, record.pivotTile.x, record.pivotTile.y, record.anchorTile.x,
                       record.anchorTile.y);
}

}  // namespace

GridManager::GridManager() {
    SkipFrameCallbacks();
    tilePrefab.name = "Tile";
    // A tile is found by a finger's ray: tagged, with a thin box the size of a spacing-1 tile (scaled with
    // the spacing when the grid is made).
    tilePrefab.build = [](engine::GameObject& tile) {
        tile.SetTag(std::string(GridElement::TileTag));
        tile.AddComponent<GridElement>();
        auto* box = tile.AddComponent<engine::BoxCollider>();
        box->isTrigger = true;
        box->size = {1.0f, 0.05f, 1.0f};
    };
}

// ---------------------------------------------------------------- tiles

void GridManager::InitialiseGrid() {
    grid.clear();
    // 20 tiles with a row length of 5 make 4 rows. A row length of 0 would divide by zero, so it
    // yields an empty grid instead.
    const int rows = rowOffset > 0 ? static_cast<int>(gridSerialized.size()) / rowOffset : 0;
    grid.resize(static_cast<std::size_t>(rows));
    for (int y = 0; y < rows; ++y) {
        auto& row = grid[static_cast<std::size_t>(y)];
        row.reserve(static_cast<std::size_t>(rowOffset));
        // Tile (2, 1) in rows of 5 is entry 7 of the list, the same order in which GenerateGrid
        // fills it.
        for (int x = 0; x < rowOffset; ++x) row.push_back(gridSerialized[static_cast<std::size_t>(rowOffset * y + x)]);
    }
    // A second pass, because neighbours are looked up through the rows and the later rows must
    // exist first. Off the grid the neighbour handle becomes empty.
    for (const auto& handle : gridSerialized) {
        GridElement* tile = handle.Get();
        if (tile == nullptr) continue;
        const std::array<GridElement*, 8> around = GetNeighbours(*tile);
        for (std::size_t d = 0; d < around.size(); ++d) tile->neighbours[d] = around[d];
        tile->owner = this;
    }
}

void GridManager::GenerateGrid(Size gridSize, float spacing) {
    // Gathered first and destroyed afterwards, so the list of children is not changed while it is
    // being walked. Children that are not tiles are left alone.
    std::vector<engine::GameObject*> oldTiles;
    for (const auto& child : GetGameObject().Children()) {
        if (child->GetComponent<GridElement>() != nullptr) oldTiles.push_back(child.get());
    }
    for (engine::GameObject* old : oldTiles) engine::World::Destroy(old);
    // The previewed tiles were among those just destroyed, so the list must not keep naming them.
    currentlyPreviewingTiles.clear();
    // Negative sizes become 0. With no columns the loop below has no rounds, so the division by w
    // is never reached.
    const int w = std::max(0, gridSize[0]);
    const int h = std::max(0, gridSize[1]);
    gridSerialized.clear();
    gridSerialized.reserve(static_cast<std::size_t>(w * h));
    engine::World& world = GetWorld();
    for (int i = 0; i < w * h; ++i) {
        const int x = i % w;
        const int y = i / w;
        engine::GameObject* go = world.Instantiate(tilePrefab, &GetGameObject());
        go->SetName(fmt::format("Tile {} {}", x, y));
        // Centres the tiles on the grid's origin with row 0 at the highest z, which makes it the
        // front. For 5 by 4 at spacing 1, x runs from -2 to 2 and z from 1.5 down to -1.5.
        go->GetTransform().localPosition = {spacing / 2.0f - static_cast<float>(w) * spacing / 2.0f +
                                                static_cast<float>(x) * spacing,
                                            0.01f,
                                            static_cast<float>(h) * spacing / 2.0f - spacing / 2.0f -
                                                static_cast<float>(y) * spacing};
        // The grid's layer, so that the finger's ray can tell the totem grid from the others.
        go->SetLayer(gridType == GridType::Totems ? Global::GridsTotemsLayer : Global::GridsLayer);
        // Width and depth follow the spacing so that neighbouring boxes meet without gaps; the
        // thickness is kept.
        if (auto* box = go->GetComponent<engine::BoxCollider>()) box->size = {spacing, box->size.y, spacing};
        GridElement* tile = go->GetComponent<GridElement>();
        // Lets a tile prefab without this component be used as well.
        if (tile == nullptr) tile = go->AddComponent<GridElement>();
        tile->coord = {x, y};
        gridSerialized.emplace_back(tile);
    }
    // Must be set before InitialiseGrid, which cuts the list into rows of this length.
    rowOffset = w;
    InitialiseGrid();
}

GridManager::Size GridManager::GridSize() const {
    // Without rows there is no front() to ask, so an empty grid answers {0, 0}.
    if (grid.empty()) return {0, 0};
    return {static_cast<int>(grid.front().size()), static_cast<int>(grid.size())};
}

bool GridManager::OnGrid(GridTile c) const {
    if (grid.empty()) return false;
    const Size size = GridSize();
    return c.x >= 0 && c.x < size[0] && c.y >= 0 && c.y < size[1];
}

// Null off the grid, which the neighbour lookup and the fit check use as their bounds test. The
// row index comes first, so y precedes x.
GridElement* GridManager::Tile(GridTile c) const {
    if (!OnGrid(c)) return nullptr;
    return grid[static_cast<std::size_t>(c.y)][static_cast<std::size_t>(c.x)].Get();
}

std::array<GridElement*, 8> GridManager::GetNeighbours(const GridElement& tile) const {
    std::array<GridElement*, 8> around{};
    // The order of directionValues decides the slots in GridElement::neighbours, which are read by
    // GridDirection, so the two must agree.
    for (std::size_t d = 0; d < directionValues.size(); ++d) around[d] = Tile(tile.coord + directionValues[d]);
    return around;
}

engine::Vector3 GridManager::GetFrontMostTilePosition() const {
    // Row 0 is generated at the front, so its first tile gives the front's z. A grid without tiles
    // answers with its own position.
    const GridElement* front = Tile({0, 0});
    return front != nullptr ? front->GetTransform().Position() : GetTransform().Position();
}

// ---------------------------------------------------------------- fitting a footprint

bool GridManager::FootprintOnGrid(GridTile anchorPoint, GridTile point, Size size) const {
    // Looks at bounds only and ignores who stands there. PlaceFormationOnGrid uses it to tell a
    // record that does not fit from one that overlaps.
    for (int cy = 0; cy < size[1]; ++cy) {
        for (int cx = 0; cx < size[0]; ++cx) {
            if (!OnGrid(CoveredCell(point, anchorPoint, cx, cy))) return false;
        }
    }
    return true;
}

bool GridManager::IsPlacementValid(GridTile anchorPoint, GridTile point, Size size) const {
    // A tile counts as taken even by the squad being tested, so a squad that is to move within the
    // grid must first be off its old tiles.
    for (int cy = 0; cy < size[1]; ++cy) {
        for (int cx = 0; cx < size[0]; ++cx) {
            const GridElement* tile = Tile(CoveredCell(point, anchorPoint, cx, cy));
            if (tile == nullptr || tile->Filled()) return false;
        }
    }
    return true;
}

// Tries each footprint cell over the point, row by row, so front() is the lowest row's lowest
// column that works. A squad 2 wide on (4, 0), the last of 5 columns, fails with anchor (0, 0),
// which needs column 5, and fits with (1, 0), covering columns 3 and 4.
std::vector<GridTile> GridManager::GetValidAnchorNodes(Size size, GridTile point) const {
    std::vector<GridTile> anchors;
    for (int ay = 0; ay < size[1]; ++ay) {
        for (int ax = 0; ax < size[0]; ++ax) {
            if (IsPlacementValid({ax, ay}, point, size)) anchors.push_back({ax, ay});
        }
    }
    return anchors;
}

// Lists the cells from the last to the first: (1, 1), (0, 1), (1, 0), (0, 0) for 2 by 2. Cells off
// the grid stay in the list as null, so callers must check unless the placement is known to fit.
std::vector<GridElement*> GridManager::GetTiles(Size size, GridTile anchorPoint, GridTile point) const {
    std::vector<GridElement*> tiles;
    tiles.reserve(static_cast<std::size_t>(std::max(0, size[0] * size[1])));
    for (int cy = size[1] - 1; cy >= 0; --cy) {
        for (int cx = size[0] - 1; cx >= 0; --cx) tiles.push_back(Tile(CoveredCell(point, anchorPoint, cx, cy)));
    }
    return tiles;
}

// ---------------------------------------------------------------- placement

engine::Vector3 GridManager::StandingPoint(std::span<GridElement* const> covered, GridTile pivot) const {
    // The centre of the covered tiles in x and z, found halfway between the outermost ones: a
    // squad on columns 3 and 4 stands on the line between them. World positions are used, so it
    // also holds for the turned enemy grid.
    const GridElement* minColumn = nullptr;
    const GridElement* maxColumn = nullptr;
    const GridElement* minRow = nullptr;
    const GridElement* maxRow = nullptr;
    for (const GridElement* tile : covered) {
        if (tile == nullptr) continue;
        if (minColumn == nullptr || tile->coord.x < minColumn->coord.x) minColumn = tile;
        if (maxColumn == nullptr || tile->coord.x > maxColumn->coord.x) maxColumn = tile;
        if (minRow == nullptr || tile->coord.y < minRow->coord.y) minRow = tile;
        if (maxRow == nullptr || tile->coord.y > maxRow->coord.y) maxRow = tile;
    }
    const GridElement* pivotTile = Tile(pivot);
    // The first tile that is not null sets all four extremes, so testing one of them is enough.
    if (minColumn == nullptr || pivotTile == nullptr) return GetTransform().Position();
    const engine::Vector3 pivotAt = pivotTile->GetTransform().Position();
    return {(minColumn->GetTransform().Position().x + maxColumn->GetTransform().Position().x) / 2.0f, pivotAt.y,
            (minRow->GetTransform().Position().z + maxRow->GetTransform().Position().z) / 2.0f};
}

bool GridManager::PlaceAnimal(UnitPrefabContainer& squad, GridElement& tile, bool preview) {
    const std::vector<GridTile> anchors = GetValidAnchorNodes(squad.size, tile.coord);
    // Nothing has been touched yet, so a refused squad keeps its place and its tiles.
    if (anchors.empty()) return false;
    std::vector<GridElement*> covered = GetTiles(squad.size, anchors.front(), tile.coord);
    if (!preview) {
        // No null check is needed, because a valid anchor means each covered tile exists.
        for (GridElement* t : covered) t->currentAnimal = &squad;
    }
    // Worked out before the list is moved into the squad below, which would leave it empty.
    engine::Vector3 at = StandingPoint(covered, tile.coord);
    // A preview only lifts, moves and turns the squad. It marks no tile, so the same tiles still
    // count as free for the real drop.
    if (preview) at.y += previewHeight;
    squad.ChangePosition(at);
    if (!preview) squad.PlaceAnimal(std::move(covered), anchors.front(), tile.coord, true, gridType);
    squad.SetRotation(GetTransform().Rotation());
    return true;
}

// Places without testing the fit, overwriting whatever squad the tiles name. The caller has to
// supply a pair known to be valid, as PlaceAnimalInGap does.
void GridManager::PlaceAnimal(UnitPrefabContainer& squad, GridTile anchor, GridTile pivot) {
    std::vector<GridElement*> covered = GetTiles(squad.size, anchor, pivot);
    for (GridElement* t : covered) {
        if (t != nullptr) t->currentAnimal = &squad;
    }
    squad.ChangePosition(StandingPoint(covered, pivot));
    squad.PlaceAnimal(std::move(covered), anchor, pivot, true, gridType);
    squad.SetRotation(GetTransform().Rotation());
}

UnitPrefabContainer* GridManager::PlaceAnimal(const UnitLoccationContainer& record) {
    // Lays the record out without a fit check, unlike PlaceFormationOnGrid; null means the pool
    // gave no squad.
    UnitPrefabContainer* squad = TakeFromPool(record);
    if (squad != nullptr) LayOut(record, *squad);
    return squad;
}

UnitPrefabContainer* GridManager::TakeFromPool(const UnitLoccationContainer& record) const {
    AnimalPool* pool = Pool();
    if (pool == nullptr) {
        Logger::DebugLogError(kTag, "No squad pool to lay out " + Describe(record) + ".");
        return nullptr;
    }
    return record.isBoss ? pool->GetBossFromPool(record.unitID) : pool->GetAnimalFromPool(record.unitID, 1);
}

void GridManager::LayOut(const UnitLoccationContainer& record, UnitPrefabContainer& squad) {
    squad.GetGameObject().SetActive(true);
    // The grid's type decides the side and the army id: only the player grid keeps the record's
    // id, and only enemy squads are reset as not the player's.
    switch (gridType) {
        case GridType::Player: squad.Reset(true, record.unitRank, record.armyID, UnitBehaviour::Default); break;
        case GridType::Totems: squad.Reset(true, record.unitRank, -1, UnitBehaviour::Default); break;
        case GridType::Enemy: squad.Reset(false, record.unitRank, -1, UnitBehaviour::Default); break;
    }
    std::vector<GridElement*> covered = GetTiles(squad.size, record.anchorTile, record.pivotTile);
    for (GridElement* t : covered) {
        if (t != nullptr) t->currentAnimal = &squad;
    }
    const FightArea* area = Area();
    // A boss marks the tiles in its record but stands in front of the player grid, so the grids
    // must already be in position. If no fight area is found it stands on its tiles.
    const engine::Vector3 at = record.isBoss && area != nullptr ? area->GetBossPosition()
                                                                : StandingPoint(covered, record.pivotTile);
    squad.ChangePosition(at);
    squad.PlaceAnimal(std::move(covered), record.anchorTile, record.pivotTile, false, gridType);
    squad.SetRotation(GetTransform().Rotation());
}

std::vector<UnitPrefabContainer*> GridManager::PlaceFormationOnGrid(std::span<const UnitLoccationContainer> records,
                                                                    bool ignoreGridType,
                                                                    std::vector<UnitLoccationContainer>* dropped) {
    std::vector<UnitPrefabContainer*> placed;
    for (const UnitLoccationContainer& record : records) {
        // Lets one list serve several grids. Ignoring the type suits the enemy's list, which goes
        // to a single grid whole.
        if (!ignoreGridType && record.GridType != gridType) continue;
        // Handed out inactive: a squad that is not laid out stays free in the pool.
        UnitPrefabContainer* squad = TakeFromPool(record);
        if (squad == nullptr) continue;
        // Earlier records have already marked their tiles, so when two overlap, the first in the
        // list wins.
        if (!IsPlacementValid(record.anchorTile, record.pivotTile, squad->size)) {
            // Laid out anyway, such a squad would share tiles with another, and taking either off would free
            // tiles the other still stands on.
            const bool onGrid = FootprintOnGrid(record.anchorTile, record.pivotTile, squad->size);
            Logger::DebugLogWarning(kTag, fmt::format("Left out {}: it {} the {} grid.", Describe(record),
                                                      onGrid ? "overlaps an earlier squad on" : "does not fit",
                                                      engine::EnumName(gridType)));
            // Holds only records that failed to fit; one for which the pool had no squad is
            // skipped above.
            if (dropped != nullptr) dropped->push_back(record);
            continue;
        }
        LayOut(record, *squad);
        placed.push_back(squad);
    }
    return placed;
}

bool GridManager::PlaceAnimalInGap(UnitPrefabContainer& squad) {
    const Size gridSize = GridSize();
    // Scans from the front row back, column by column. Whichever tile of a free area comes first
    // can serve as its pivot, since all anchors are tried there, so no gap is missed.
    for (int y = 0; y < gridSize[1]; ++y) {
        for (int x = 0; x < gridSize[0]; ++x) {
            const std::vector<GridTile> anchors = GetValidAnchorNodes(squad.size, {x, y});
            if (anchors.empty()) continue;
            PlaceAnimal(squad, anchors.front(), {x, y});
            return true;
        }
    }
    Logger::DebugLog(kTag, "No room on grid for " + squad.GetGameObject().Name());
    return false;
}

bool GridManager::PlaceAnimalInFreeSpot(UnitPrefabContainer& squad) {
    for (const auto& handle : gridSerialized) {
        GridElement* tile = handle.Get();
        // The answer is that of the first uncovered tile alone; PlaceAnimalInGap is the search
        // over the whole grid.
        if (tile != nullptr && !tile->Filled()) return PlaceAnimal(squad, *tile, false);
    }
    return false;
}

// ---------------------------------------------------------------- removal

void GridManager::RemoveAnimal(GridElement& tile) {
    // Removal goes through the squad, which was handed its full list of tiles when placed, rather
    // than through this one tile.
    if (UnitPrefabContainer* squad = tile.CurrentAnimal()) squad->RemoveFromGrid(true, false);
}

void GridManager::RemoveAllAnimals() {
    for (const auto& handle : gridSerialized) {
        // Each tile is asked afresh, so one whose squad has already left finds nothing to remove.
        if (GridElement* tile = handle.Get()) RemoveAnimal(*tile);
    }
}

void GridManager::RemoveAllButOneAnimalsFromGrid(bool removeLastAnimalToo) {
    UnitEnvironment& env = Environment();
    const UnitPrefabContainer* kept = nullptr;
    for (const auto& handle : gridSerialized) {
        GridElement* tile = handle.Get();
        UnitPrefabContainer* squad = tile != nullptr ? tile->CurrentAnimal() : nullptr;
        // A squad covers several tiles and turns up once for each, so the kept one is recognised
        // by its pointer and passed over.
        if (squad == nullptr || squad == kept) continue;
        // With squads A, B and C in tile order, false keeps A and removes the other two; with true
        // nothing is ever kept and all three go.
        if (!removeLastAnimalToo && kept == nullptr) {
            kept = squad;
            continue;
        }
        // The formation and the battle are told before the squad leaves its tiles, and the squad
        // is deactivated last, which frees it for the pool.
        if (ArmyManager* army = env.ArmyManager()) army->RemoveFromFormation(*squad);
        if (BattleManager* battle = env.BattleManager()) {
            for (Unit* unit : squad->GetAnimals()) battle->RemoveFromCurrentAnimals(unit, squad->IsPlayer(), true);
        }
        squad->RemoveFromGrid(false, true);
        squad->GetGameObject().SetActive(false);
    }
}

std::vector<UnitPrefabContainer*> GridManager::PlacedAnimals() const {
    std::vector<UnitPrefabContainer*> squads;
    for (const auto& handle : gridSerialized) {
        const GridElement* tile = handle.Get();
        UnitPrefabContainer* squad = tile != nullptr ? tile->CurrentAnimal() : nullptr;
        // A squad covering four tiles is listed once, at the position of its first tile.
        if (squad != nullptr && std::find(squads.begin(), squads.end(), squad) == squads.end()) squads.push_back(squad);
    }
    return squads;
}

// ---------------------------------------------------------------- neighbours

AnimalPool* GridManager::Pool() const {
    if (AnimalPool* pool = animalPool.Get()) return pool;
    return AnimalPool::Instance();
}

FightArea* GridManager::Area() const {
    // The handle set by the fight area comes first, then a parent in the scene, then the
    // registered one. The result can still be null, which LayOut allows for.
    if (FightArea* area = fightArea.Get()) return area;
    if (FightArea* parent = GetGameObject().GetComponentInParent<FightArea>()) return parent;
    return FightArea::Instance();
}

UnitEnvironment& GridManager::Environment() const {
    // The registry's environment is dereferenced unchecked, so a grid without its own needs one
    // registered.
    return environment ? *environment : *UnitEnvironment::Registry();
}
