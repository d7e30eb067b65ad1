/*
 * Lights the tiles a dragged squad would cover or merge into, and puts that light out again. The
 * merge highlight scans the whole grid and keeps no record of what it lit, while a preview keeps
 * its tiles and their kind, and both are read when it is undone. ResetPreviews has to run before
 * RemoveMergeHighlights: a merge preview still on record would turn its tiles back to Previewing
 * at the next restore.
 */
#include "game/battle/GridManager.h"

#include "game/battle/GridElement.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Global.h"
#include "game/progression/LevelManager.h"
#include "game/units/UnitEnvironment.h"

// ---------------------------------------------------------------- previews

bool GridManager::PreviewAnimal(UnitPrefabContainer& squad, GridElement& tile) {
    std::vector<GridElement*> targets;
    TileState state = TileState::Previewing;
    const UnitPrefabContainer* partner = tile.CurrentAnimal();
    // A merge wins over placement: the partner's whole footprint is lit, whatever the size of the
    // dragged squad.
    if (partner != nullptr && squad.CanMergeWith(*partner)) {
        targets = partner->FilledTiles();
        state = TileState::Merging;
    } else {
        const std::vector<GridTile> anchors = GetValidAnchorNodes(squad.size, tile.coord);
        if (anchors.empty()) {
            ResetPreviews();
            return false;
        }
        targets = GetTiles(squad.size, anchors.front(), tile.coord);
    }
    // Old tiles are restored before new ones are lit because the two sets can overlap: a 2-wide
    // squad moved by one column keeps a column, which would otherwise end up Empty. The restore
    // also needs the old currentPreviewType, overwritten only further down.
    RestorePreviewedTiles();
    currentlyPreviewingTiles.clear();
    for (GridElement* target : targets) {
        if (target == nullptr) continue;
        target->SetState(state);
        currentlyPreviewingTiles.emplace_back(target);
    }
    currentPreviewType = state;
    return true;
}

void GridManager::ResetPreviews() {
    RestorePreviewedTiles();
    currentlyPreviewingTiles.clear();
}

// The tiles of a merge preview are merge partners lit by the merge highlight: they go back to that light.
void GridManager::RestorePreviewedTiles() {
    const TileState restored = currentPreviewType == TileState::Merging ? TileState::Previewing : TileState::Empty;
    for (const auto& handle : currentlyPreviewingTiles) {
        if (GridElement* tile = handle.Get()) tile->SetState(restored);
    }
}

// ---------------------------------------------------------------- merge partners

void GridManager::HighlightMerges(int animalID, int armyID, int animalRank) {
    if (animalRank == Global::maxRank) return;
    const LevelManager* levels = Environment().LevelManager();
    if (levels == nullptr || levels->CurrentCampaignLevelIndex() < 2) return;
    for (const auto& handle : gridSerialized) {
        GridElement* tile = handle.Get();
        const UnitPrefabContainer* squad = tile != nullptr ? tile->CurrentAnimal() : nullptr;
        if (squad == nullptr) continue;
        // The army id test leaves out the squad whose id was passed in, so it is not lit as its
        // own partner.
        if (squad->ID() == animalID && squad->ArmyID() != armyID && squad->Rank() == animalRank) {
            tile->SetState(TileState::Previewing);
        }
    }
}

// Takes no army id, so a squad standing on this grid matches itself; rank limit and campaign level
// are not checked either.
bool GridManager::AnimalHasMerges(int animalID, int animalRank) const {
    for (const auto& handle : gridSerialized) {
        const GridElement* tile = handle.Get();
        const UnitPrefabContainer* squad = tile != nullptr ? tile->CurrentAnimal() : nullptr;
        if (squad != nullptr && squad->ID() == animalID && squad->Rank() == animalRank) return true;
    }
    return false;
}

void GridManager::RemoveMergeHighlights() {
    for (const auto& handle : gridSerialized) {
        if (GridElement* tile = handle.Get()) tile->SetState(TileState::Empty);
    }
}
