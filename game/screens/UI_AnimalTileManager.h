#pragma once
// The barracks cards and the sell drop zone; a stand-in until the set-up screens land. It keeps the
// cards (the owned units not on the field) as a list, the card under the pointer, the card being dragged
// away and whether the sell drop zone is shown, and records every call.

#include <optional>
#include <string>
#include <vector>

#include "game/core/StandIn.h"

// One barracks card: the unit it shows.
struct UI_AnimalTile {
    int unitID = -1;
    int rank = 1;
    int armyID = -1;
    void Initialise(int id, int newRank, int newArmyID) {
        unitID = id;
        rank = newRank;
        armyID = newArmyID;
    }
    void UpdateRank(int newRank) { rank = newRank; }
};

class UI_AnimalTileManager final : public StandInManager {
public:
    std::vector<UI_AnimalTile> tiles;
    std::optional<int> tileOverIndex;     // the card under the pointer
    std::optional<int> tileToDisableIndex;  // the card being dragged away
    bool sellZoneShown = false;
    bool itemsTabShown = false;

    [[nodiscard]] UI_AnimalTile* TileOver() { return At(tileOverIndex); }
    [[nodiscard]] UI_AnimalTile* TileToDisable() { return At(tileToDisableIndex); }
    // The dragged-away card goes back into the barracks.
    void UndoRemoval() {
        Record("UndoRemoval");
        tileToDisableIndex.reset();
    }
    // The dragged-away card leaves the list for good.
    void RemoveTileToDisable() {
        Record("RemoveTileToDisable");
        if (At(tileToDisableIndex) != nullptr) {
            tiles.erase(tiles.begin() + *tileToDisableIndex);
            if (tileOverIndex && *tileOverIndex > *tileToDisableIndex) --*tileOverIndex;
            else if (tileOverIndex == tileToDisableIndex) tileOverIndex.reset();
        }
        tileToDisableIndex.reset();
    }
    void AddToAnimalTiles(int unitID, int armyID, int rank) {
        Record("AddToAnimalTiles " + std::to_string(unitID) + " " + std::to_string(armyID));
        UI_AnimalTile tile;
        tile.Initialise(unitID, rank, armyID);
        tiles.push_back(tile);
    }
    void RefreshAnimalTiles() { Record("RefreshAnimalTiles"); }
    void ToggleSellZone(bool shown) {
        Record(shown ? "ShowSellZone" : "HideSellZone");
        sellZoneShown = shown;
    }

private:
    UI_AnimalTile* At(const std::optional<int>& index) {
        if (!index || *index < 0 || *index >= static_cast<int>(tiles.size())) return nullptr;
        return &tiles[static_cast<std::size_t>(*index)];
    }
};
