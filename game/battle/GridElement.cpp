/*
 * Passes drops, previews and removals on a tile to the grid that owns it, since a squad can cover
 * more than one tile; a tile without an owner answers false or does nothing.
 */
#include "game/battle/GridElement.h"

#include "engine/core/render/Renderer.h"
#include "game/battle/GridManager.h"

bool GridElement::PlaceAnimal(UnitPrefabContainer& squad, bool preview) {
    // The footprint always includes this tile, so a covered one rules out every anchor without
    // asking the grid.
    if (Filled()) return false;
    GridManager* grid = owner.Get();
    return grid != nullptr && grid->PlaceAnimal(squad, *this, preview);
}

bool GridElement::PreviewAnimal(UnitPrefabContainer& squad) {
    GridManager* grid = owner.Get();
    return grid != nullptr && grid->PreviewAnimal(squad, *this);
}

void GridElement::StopPreviewing() {
    if (GridManager* grid = owner.Get()) grid->ResetPreviews();
}

void GridElement::RemoveAnimal() {
    if (GridManager* grid = owner.Get()) grid->RemoveAnimal(*this);
}

void GridElement::SetState(TileState tileState) {
    // Stored before the mesh check, so a tile without a renderer still keeps its state.
    currentState = tileState;
    engine::Renderer* surface = mesh.Get();
    if (surface == nullptr) return;
    switch (tileState) {
        case TileState::Merging: surface->SetSharedMaterial(mergingMaterial); break;
        case TileState::Previewing: surface->SetSharedMaterial(selectedMaterial); break;
        case TileState::Empty: surface->SetSharedMaterial(defaultMaterial); break;
        case TileState::Filled: break;
    }
}
