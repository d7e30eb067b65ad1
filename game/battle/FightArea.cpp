/*
 * Turns a level into a laid-out battlefield: grids are sized, spaced along z, and filled with the
 * player's formation, queued newcomers and the level's enemies. Initialise must run first, because
 * it finds or creates the three grids that set-up refuses to work without. Set-up keeps a fixed
 * order: tiles are regenerated before the grids are spaced, since spacing is measured from tiles,
 * and squads come last, since they stand at tile positions. The level is kept as a copy that later
 * calls consult, and the grids do the actual placing with squads from the pool.
 */
#include "game/battle/FightArea.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/Json.h"
#include "engine/core/World.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/content/Resources.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/AreaManager.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/GridElement.h"
#include "game/battle/GridManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Logger.h"
#include "game/core/SettingsFile.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/LevelManager.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

namespace {

// Kept inside a function so that the handle exists before its first use, whatever order the
// program's statics are built in. Initialise writes through the reference and Instance reads it.
engine::Handle<FightArea>& Registered() {
    static engine::Handle<FightArea> registered;
    return registered;
}

void Show(GridManager* grid, bool shown) {
    if (grid != nullptr) grid->GetGameObject().SetActive(shown);
}

// Half the depth of a grid of spacing-1 tiles, from its centre line to its front edge.
float HalfDepth(const GridManager& grid) {
    // A grid of 4 rows has its front tile centre 1.5 from the middle, and the half tile brings
    // that to 2. The absolute value matters for the enemy grid, which is turned round and has its
    // front at the lower z. A grid without tiles gives 0.5.
    return std::fabs(grid.GetTransform().Position().z - grid.GetFrontMostTilePosition().z) + 0.5f;
}

// Skipped at the right size because GenerateGrid destroys and rebuilds the tiles. The spacing of 1
// is what the half tile in HalfDepth relies on.
void RegenerateIfResized(GridManager* grid, GridManager::Size size) {
    if (grid != nullptr && grid->GridSize() != size) grid->GenerateGrid(size, 1.0f);
}

}  // namespace

FightArea::FightArea() { SkipFrameCallbacks(); }

FightArea* FightArea::Instance() { return Registered().Get(); }

void FightArea::Awake() { LoadSettings(); }

// The distances are looked up at each set-up, but the preview height is copied to the grids in
// MakeMissingGrids, so settings have to be loaded before Initialise for it to take effect.
void FightArea::LoadSettings() {
    std::optional<engine::Json> json = LoadSettingsObject(*this, SettingsPath);
    if (!json) return;
    ReadSettingNumber(*this, *json, SettingsPath, "distanceBetweenGrids", distanceBetweenGrids);
    ReadSettingNumber(*this, *json, SettingsPath, "bossDistanceFromPlayerGrid", bossDistanceFromPlayerGrid);
    ReadSettingNumber(*this, *json, SettingsPath, "previewHeight", _previewHeight);
    if (auto it = json->find("totemsGridSize"); it != json->end()) {
        // Guards the indexing below: elements 0 and 1 are touched only when the value is an array
        // of exactly two.
        const bool pair = it->is_array() && it->size() == 2;
        const std::optional<int> columns = pair ? engine::JsonInt((*it)[0]) : std::nullopt;
        const std::optional<int> rows = pair ? engine::JsonInt((*it)[1]) : std::nullopt;
        // Both numbers are checked before either is stored, so [2, -1] changes nothing. Zero
        // passes because SizeGrids reads it as the player grid's own size.
        if (columns && rows && *columns >= 0 && *rows >= 0) {
            totemsGridSize = {*columns, *rows};
        } else {
            Logger::DebugLogError(*this, fmt::format("totemsGridSize in {} must be two whole numbers of at least 0.",
                                                     SettingsPath));
        }
    }
}

// ---------------------------------------------------------------- initialise

void FightArea::Initialise() {
    // Calling this again on the registered instance passes the test and binds the grids anew; only
    // a different instance is turned away, before it touches any grid.
    if (FightArea* other = Registered().Get(); other != nullptr && other != this) {
        Logger::DebugLogError(*this, "Two fight areas are present in scene. Destroying new instance.");
        engine::World::Destroy(&GetGameObject());
        return;
    }
    Registered() = this;
    // Children are matched by gridType, not by name. If two share a type, the later one found
    // takes the slot.
    for (GridManager* grid : GetGameObject().GetComponentsInChildren<GridManager>(true)) {
        switch (grid->gridType) {
            case GridType::Player: playerGrid = grid; break;
            case GridType::Totems: totemsGrid = grid; break;
            case GridType::Enemy: enemyGrid = grid; break;
            default: throw std::out_of_range("gridType");
        }
        // Builds the rows from the serialized tiles, so GridSize is already right when SizeGrids
        // compares it with the level's size.
        grid->InitialiseGrid();
    }
    // Comes after the scan, so a grid found in the scene keeps its slot and only empty slots are
    // filled.
    MakeMissingGrids();
    HasInitialised = true;
}

// A battlefield without grids in its scene gets the three of its own: the totem and enemy grids in front of
// the player grid, the enemy grid turned to face it.
void FightArea::MakeMissingGrids() {
    // A grid made here has no tiles yet and reports a size of {0, 0}, so the first set-up with a
    // real size generates them.
    auto make = [this](engine::Handle<GridManager>& slot, GridType type) {
        if (slot.Get() != nullptr) return;
        engine::GameObject* go =
            GetWorld().CreateGameObject(std::string(engine::EnumName(type)) + " grid", &GetGameObject());
        auto* grid = go->AddComponent<GridManager>();
        grid->gridType = type;
        // Row 0 lies at the grid's local +z. Half a turn about y points that side towards the
        // player grid, so the enemy's front row faces the player's.
        if (type == GridType::Enemy) go->GetTransform().localRotation = engine::Quaternion::Euler({0.0f, 180.0f, 0.0f});
        slot = grid;
    };
    make(playerGrid, GridType::Player);
    make(totemsGrid, GridType::Totems);
    make(enemyGrid, GridType::Enemy);
    // Found or made, the three slots are filled by now, which is why the pointers are used without
    // a check.
    for (const engine::Handle<GridManager>* slot : {&playerGrid, &totemsGrid, &enemyGrid}) {
        GridManager* grid = slot->Get();
        grid->previewHeight = _previewHeight;
        // An unset environment or pool is not handed down, so a grid that carries its own keeps
        // it.
        if (environment) grid->environment = environment;
        if (animalPool.Get() != nullptr) grid->animalPool = animalPool;
        grid->fightArea = this;
    }
}

// ---------------------------------------------------------------- set-up

void FightArea::SetUpFightArea() {
    // Picks the level and leaves the work to the overload below; without a campaign level the
    // battlefield stays as it was.
    LevelManager* levels = Environment().LevelManager();
    const Level* current = levels != nullptr ? levels->GetCurrentCampaignLevel() : nullptr;
    if (current == nullptr) {
        Logger::DebugLogError(*this, "No current campaign level to set the battlefield up for.");
        return;
    }
    const Level level = *current;  // the set-up may change what the pointer names
    SetUpFightArea(level);
}

void FightArea::SetUpFightArea(const Level& level) {
    // Stored first because IsChallengeLevel, asked twice below, reads it. It stays stored even if
    // the grids turn out to be missing.
    _currentLevel = level;
    GridManager* player = playerGrid.Get();
    GridManager* enemy = enemyGrid.Get();
    if (player == nullptr || enemy == nullptr || totemsGrid.Get() == nullptr) {
        Logger::DebugLogError(*this, "The battlefield has no grids; initialise it before setting it up.");
        return;
    }
    // StartFight leaves the grids hidden, so each set-up shows them again. The totem grid stays
    // hidden until ToggleTotemsGrid asks for it.
    Show(player, true);
    Show(enemy, true);
    Show(totemsGrid.Get(), false);
    UnitEnvironment& env = Environment();
    // Has to precede LayOutPlayerSide, which reads the formation, so that whatever validation
    // changes is what gets laid out.
    if (ArmyManager* army = env.ArmyManager()) army->ValidateArmy();
    // Regenerating destroys the tiles that record which squad stands where, so it must happen
    // before anything is placed, and before the positions below, which are measured from tile
    // positions.
    SizeGrids(level);
    // A challenge level brings its own gap between the grids; a campaign level uses the setting.
    UpdateGridPositions(IsChallengeLevel() ? level.gridDistanceFromPlayer : distanceBetweenGrids);
    if (AreaManager* areas = env.AreaManager()) {
        areas->UpdateGroundTextureOffset(
            {static_cast<float>(level.levelGridSize[0]), static_cast<float>(level.levelGridSize[1])});
    }

    const std::vector<UnitPrefabContainer*> squads = LayOutPlayerSide();
    BattleManager* battle = env.BattleManager();
    // Without a battle manager the squads still stand on the grid; only the reporting is skipped.
    if (battle != nullptr) {
        for (UnitPrefabContainer* squad : squads) {
            for (Unit* unit : squad->GetAnimals()) battle->AddToCurrentAnimals(unit, true);
        }
    }
    const FTUEManager* ftue = env.FTUEManager();
    // Player squads precede totems in the list, so back() is the last totem laid out or, without
    // totems, the last player squad.
    if (ftue != nullptr && ftue->IsInFTUECutscene() && ftue->cutsceneState == FtueCutsceneState::BattleTransition &&
        !squads.empty()) {
        if (Unit* lander = squads.back()->GetAnimalScript()) lander->PlayCutsceneLand();
    }
    // Runs after the saved formation, so saved places are taken first and newcomers fill what is
    // left. The lander chosen above is therefore never a newcomer.
    PlaceNewAnimalQueueOnGrid();

    // The range expression runs once before the body, so the enemies are laid out even when the
    // break then skips reporting them. The true makes the grid accept records of whatever grid
    // type.
    for (UnitPrefabContainer* squad : enemy->PlaceFormationOnGrid(_currentLevel->levelUnits, true)) {
        if (battle == nullptr) break;
        for (Unit* unit : squad->GetAnimals()) battle->AddToCurrentAnimals(unit, false);
    }
    // The enemy grid remains visible only on a challenge level.
    if (!IsChallengeLevel()) Show(enemy, false);
}

// With a campaign level of 5 by 4 and a challenge level of 7 by 6, the player grid is 5 by 4 and
// the enemy grid 7 by 6. Without a current campaign level the given level sizes both.
void FightArea::SizeGrids(const Level& level) {
    LevelManager* levels = Environment().LevelManager();
    const Level* campaign = levels != nullptr ? levels->GetCurrentCampaignLevel() : nullptr;
    // The player grid keeps the campaign's size on a challenge level too.
    const GridManager::Size playerSize = campaign != nullptr ? campaign->levelGridSize : level.levelGridSize;
    RegenerateIfResized(playerGrid.Get(), playerSize);
    RegenerateIfResized(enemyGrid.Get(), level.levelGridSize);
    // Each part falls back on its own: {0, 1} beside a player grid of 5 by 4 gives 5 columns and 1
    // row.
    RegenerateIfResized(totemsGrid.Get(), {totemsGridSize[0] != 0 ? totemsGridSize[0] : playerSize[0],
                                           totemsGridSize[1] != 0 ? totemsGridSize[1] : playerSize[1]});
}

// Returns the player grid's squads first and the totem grid's after them, an order that
// SetUpFightArea depends on when it picks the last squad. An empty result is a normal answer.
std::vector<UnitPrefabContainer*> FightArea::LayOutPlayerSide() {
    UnitEnvironment& env = Environment();
    GridManager* player = playerGrid.Get();
    GridManager* totems = totemsGrid.Get();
    std::vector<UnitPrefabContainer*> squads;
    auto append = [&squads](const std::vector<UnitPrefabContainer*>& more) {
        squads.insert(squads.end(), more.begin(), more.end());
    };

    const FTUEManager* ftue = env.FTUEManager();
    // In this cutscene state the first scripted army stands in for the player's, and the player's
    // own formation is neither read nor trimmed.
    if (ftue != nullptr && ftue->IsInFTUECutscene() && ftue->cutsceneState == FtueCutsceneState::Battle) {
        const LevelManager* levels = env.LevelManager();
        if (levels == nullptr || levels->ftueCutsceneArmies.empty()) return squads;
        const std::vector<UnitLoccationContainer>& records = levels->ftueCutsceneArmies.front().levelUnits;
        // Both grids receive the same records, and each takes those whose GridType is its own.
        append(player->PlaceFormationOnGrid(records, false));
        append(totems->PlaceFormationOnGrid(records, false));
        if (!squads.empty()) {
            // With 15 squads this is the twelfth, index 11; with 5 it is the first. The emptiness
            // check keeps index 0 valid.
            UnitPrefabContainer* last = squads[squads.size() >= 12 ? 11 : 0];
            if (Unit* unit = last->GetAnimalScript()) unit->SetAsFinalFtueCutsceneUnit();
        }
        return squads;
    }

    ArmyManager* army = env.ArmyManager();
    if (army == nullptr) return squads;
    // Records that no longer fit their grid, or that cover a tile an earlier record took, leave the
    // formation before anything is laid out: their units go back to the barracks, their totems to the
    // resources.
    for (GridManager* grid : {player, totems}) {
        // The current size is what records are judged against, so SizeGrids must have run already.
        // A formation saved for a larger grid is trimmed here.
        const GridManager::Size size = grid->GridSize();
        GiveBackTotems(army->RemoveUnplaceableFromFormation(grid->gridType, size[0], size[1]));
    }
    // A copy taken after the trimming, so that a change to the army's formation during placing
    // cannot disturb the loops over it.
    const std::vector<UnitLoccationContainer> records = army->CurrentFormation();
    std::vector<UnitLoccationContainer> leftOut;
    append(player->PlaceFormationOnGrid(records, false, &leftOut));
    append(totems->PlaceFormationOnGrid(records, false, &leftOut));
    // Waits until both grids are done, since the check needs the squads of both to know which army
    // ids are on the field.
    FreeLeftOutUnits(leftOut, squads);
    return squads;
}

void FightArea::GiveBackTotems(const std::vector<UnitLoccationContainer>& dropped) const {
    const AnimalPool* pool = Pool();
    for (const UnitLoccationContainer& record : dropped) {
        if (record.armyID != -1) continue;  // an owned unit: the army has freed it
        // The callback may be unset, even with a pool present; the warning is then the only trace
        // of the totem.
        if (pool != nullptr && pool->returnTotemResource) {
            pool->returnTotemResource(record.unitID);
        } else {
            Logger::DebugLogWarning(*this, fmt::format("No resource inventory to take totem {} back.", record.unitID));
        }
    }
}

// A record the grid would not lay out is left to the army to drop at the next set-up; meanwhile its unit
// stands in the barracks, unless another record of the same army id is on the field.
void FightArea::FreeLeftOutUnits(const std::vector<UnitLoccationContainer>& leftOut,
                                 const std::vector<UnitPrefabContainer*>& placed) const {
    ArmyManager* army = Environment().ArmyManager();
    if (army == nullptr) return;
    for (const UnitLoccationContainer& record : leftOut) {
        // Totems carry -1 and have no barracks unit to free.
        if (record.armyID < 0) continue;
        // If two records name army id 7 and the second overlaps the first, the second is left out
        // but unit 7 is on the field and must stay in use.
        const bool onField = std::any_of(placed.begin(), placed.end(), [&record](const UnitPrefabContainer* squad) {
            return squad->ArmyID() == record.armyID;
        });
        if (!onField) army->ModifyAvailable(record.unitID, record.armyID, false);
    }
}

// ---------------------------------------------------------------- placing

void FightArea::PlaceNewAnimalQueueOnGrid() {
    ArmyManager* army = Environment().ArmyManager();
    if (army == nullptr) return;
    // Copied because the loop calls back into the army while walking the queue.
    const std::vector<int> queue = army->GetNewAnimalQueue();
    // Returning here also keeps the sound below from playing when nothing was queued.
    if (queue.empty()) return;
    for (int armyID : queue) {
        int animalID = -1;
        UnitContainer unit;
        if (army->TryGetAnimalIDAndUnit(armyID, animalID, unit)) {
            Logger::DebugLog(*this, fmt::format("Adding armyID {} from new animal queue", armyID));
            PlaceAnimalOnPlayerGrid(animalID, unit.unitRank, armyID, false);
        } else {
            Logger::DebugLogError(*this, fmt::format("Attempted to add animal that doesn't exist from new animal "
                                                     "queue, ID is {}.",
                                                     armyID));
        }
    }
    // Played once for the whole queue, not once per animal.
    engine::Audio::Player().Play("UI_PlaceAnimal");
    // Empties the queue as a whole, so an id is tried in one set-up only, whether or not it found
    // a gap.
    army->ClearNewAnimalQueue();
}

bool FightArea::PlaceAnimalOnPlayerGrid(int id, int rank, int armyIndex, bool showSheen) {
    (void)showSheen;  // every squad placed into the first gap shows its sheen
    return PlaceInFirstGap(id, rank, armyIndex, playerGrid.Get(), nullptr);
}

// Totems have rank 1 and the army id -1, which marks a squad that belongs to no owned unit. The
// totem grid is tried first, the player grid only when that has no room.
bool FightArea::PlaceTotemOnTotemOrPlayerGrid(int id) {
    return PlaceInFirstGap(id, 1, -1, totemsGrid.Get(), playerGrid.Get());
}

bool FightArea::PlaceInFirstGap(int id, int rank, int armyID, GridManager* grid, GridManager* fallback) {
    AnimalPool* pool = Pool();
    if (pool == nullptr || grid == nullptr) return false;
    UnitPrefabContainer* squad = pool->GetAnimalFromPool(id, 1);
    if (squad == nullptr) return false;
    // Activated and reset before the search for a gap, so a failed search has to undo the
    // activation.
    squad->GetGameObject().SetActive(true);
    squad->Reset(true, rank, armyID, UnitBehaviour::Default);
    const bool placed = grid->PlaceAnimalInGap(*squad) || (fallback != nullptr && fallback->PlaceAnimalInGap(*squad));
    if (!placed) {
        // A squad counts as free in the pool while it is inactive, so this hands it back.
        squad->GetGameObject().SetActive(false);
        return false;
    }
    squad->StartSheening();
    return true;
}

// Puts a squad back at a known place without checking that it fits, so the tiles must still be
// free. A type other than Totems goes to the player grid.
void FightArea::ReturnAnimalOnGrid(UnitPrefabContainer& anim, GridTile anchor, GridTile pivot, GridType gridType) {
    GridManager* grid = gridType == GridType::Totems ? totemsGrid.Get() : playerGrid.Get();
    if (grid != nullptr) grid->PlaceAnimal(anim, anchor, pivot);
}

void FightArea::PreviewMerges(int animalID, int armyID, int animalRank) {
    if (GridManager* grid = playerGrid.Get()) grid->HighlightMerges(animalID, armyID, animalRank);
}

void FightArea::StopPreviewingMerges() {
    if (GridManager* grid = playerGrid.Get()) grid->RemoveMergeHighlights();
}

bool FightArea::AnimalCanMerge(int animalID, int animalRank) const {
    const GridManager* grid = playerGrid.Get();
    return grid != nullptr && grid->AnimalHasMerges(animalID, animalRank);
}

// The false keeps the first squad in tile order, so a filled player grid is never emptied
// completely; the totem grid below passes true and loses them all.
void FightArea::ClearPlayerGrid() {
    if (GridManager* grid = playerGrid.Get()) grid->RemoveAllButOneAnimalsFromGrid(false);
}

void FightArea::ClearTotemsGrid() {
    if (GridManager* grid = totemsGrid.Get()) grid->RemoveAllButOneAnimalsFromGrid(true);
}

// ---------------------------------------------------------------- grids shown and placed

void FightArea::StartFight() {
    // Only the grid objects are hidden. The tiles go on recording which squad covers them.
    Show(playerGrid.Get(), false);
    Show(totemsGrid.Get(), false);
    Show(enemyGrid.Get(), false);
}

void FightArea::ToggleTotemsGrid(bool enable) { Show(totemsGrid.Get(), enable); }

// Uses the setting even on a challenge level, so a level's own distance has to go through the
// other overload.
void FightArea::UpdateGridPositions() { UpdateGridPositions(distanceBetweenGrids); }

// With the player grid at z 0 and 4 rows deep, an enemy grid of 6 rows and a distance of 6, the
// enemy centre lands at 2 + 3 + 6 = 11. Its front edge is then at 8, exactly 6 beyond the player's
// edge at 2. The player grid is the fixed reference and only z changes on the others.
void FightArea::UpdateGridPositions(float distance) {
    const GridManager* player = playerGrid.Get();
    if (player == nullptr) return;
    const float z = player->GetTransform().Position().z;
    const float playerHalf = HalfDepth(*player);
    if (GridManager* enemy = enemyGrid.Get()) {
        engine::Vector3 at = enemy->GetTransform().Position();
        at.z = z + playerHalf + HalfDepth(*enemy) + distance;
        enemy->GetTransform().SetPosition(at);
    }
    if (GridManager* totems = totemsGrid.Get()) {
        engine::Vector3 at = totems->GetTransform().Position();
        // No distance is added, so the totem grid touches the player's front edge: one row in
        // front of an edge at 2 is centred at 2.5.
        at.z = z + playerHalf + HalfDepth(*totems);
        totems->GetTransform().SetPosition(at);
    }
}

// Measured from the centre of the front row, without the half tile HalfDepth adds: 4 rows at z 0
// give 1.5 + 2.5 = 4. Without a player grid the boss gets the fight area's own position.
engine::Vector3 FightArea::GetBossPosition() const {
    const GridManager* player = playerGrid.Get();
    if (player == nullptr) return GetTransform().Position();
    const engine::Vector3 at = player->GetTransform().Position();
    return {at.x, at.y, at.z + std::fabs(at.z - player->GetFrontMostTilePosition().z) + bossDistanceFromPlayerGrid};
}

// ---------------------------------------------------------------- level and neighbours

void FightArea::SetCurrentLevel(const Level* level) {
    // Copies the level, so the caller's object need not outlive the call. Null makes CurrentLevel
    // return null again.
    if (level != nullptr) {
        _currentLevel = *level;
    } else {
        _currentLevel.reset();
    }
}

bool FightArea::IsChallengeLevel() const {
    // The flag set through SetChallengeLevel outlasts a change of level; only another call to that
    // method clears it.
    return (_currentLevel && _currentLevel->challengeLevel != ChallengeLevel::None) || _challengeWithoutLevel;
}

// With no environment of its own the registry's is dereferenced unchecked, so one must be
// registered before set-up.
UnitEnvironment& FightArea::Environment() const {
    return environment ? *environment : *UnitEnvironment::Registry();
}

AnimalPool* FightArea::Pool() const {
    if (AnimalPool* pool = animalPool.Get()) return pool;
    return AnimalPool::Instance();
}
