// The saved formation and the new-unit queue.
#include "game/battle/ArmyManager.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "game/battle/UnitPrefabContainer.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/units/AnimalsContainer.h"

// Edits _currentFormation, the list of location records for placed squads, and trims the queue of
// new units. The single-record methods change the list in memory and then call WriteFormation; the
// remove and update ones return without writing when nothing matches. ValidateArmy compares the
// whole list with the owned units, while RemoveUnplaceableFromFormation compares it with a grid's
// size and the tiles of earlier squads. ValidateArmy leaves the writing to others. Army id -1 is
// exempt from the duplicate check, so several records may carry it.
void ArmyManager::AddToFormation(const UnitPrefabContainer& squad) {
    const UnitLoccationContainer* record = squad.locationRecord.get();
    if (record == nullptr) {
        Logger::DebugLogError(*this, fmt::format("AddToFormation: the squad of unit {} with army id {} has no location "
                                                 "record.",
                                                 squad.ID(), squad.ArmyID()));
        return;
    }
    const bool placed = std::any_of(_currentFormation->begin(), _currentFormation->end(),
                                    [record](const UnitLoccationContainer& r) { return r.armyID == record->armyID; });
    if (placed && record->armyID != -1) return;
    _currentFormation->push_back(*record);
    WriteFormation();
}

// Appends at the end whatever index says, and makes no duplicate check, unlike the squad overload.
// The army-id lookups below stop at the first match, so a caller should pass an id that is not yet
// placed.
void ArmyManager::AddToFormation(const UnitLoccationContainer& record, int index) {
    (void)index;
    _currentFormation->push_back(record);
    WriteFormation();
}

void ArmyManager::RemoveFromFormation(const UnitPrefabContainer& squad) {
    const UnitLoccationContainer* record = squad.locationRecord.get();
    if (record == nullptr) return;
    // Matches by the record's own equality rather than by army id, which tells apart records that
    // share army id -1.
    auto it = std::find(_currentFormation->begin(), _currentFormation->end(), *record);
    if (it == _currentFormation->end()) return;
    _currentFormation->erase(it);
    WriteFormation();
}

void ArmyManager::RemoveFromFormation(int armyID) {
    auto it = std::find_if(_currentFormation->begin(), _currentFormation->end(),
                           [armyID](const UnitLoccationContainer& r) { return r.armyID == armyID; });
    if (it == _currentFormation->end()) return;
    _currentFormation->erase(it);
    WriteFormation();
}

void ArmyManager::UpdateInFormation(int armyID, int newRank) {
    auto it = std::find_if(_currentFormation->begin(), _currentFormation->end(),
                           [armyID](const UnitLoccationContainer& r) { return r.armyID == armyID; });
    if (it == _currentFormation->end()) return;
    it->unitRank = newRank;
    WriteFormation();
}

void ArmyManager::RemoveFromFormationAllTotems() {
    Record("RemoveFromFormationAllTotems");
    if (const AnimalsContainer* catalogue = Catalogue()) {
        // Types the catalogue does not know are kept. With no catalogue nothing is erased, yet the
        // list is still written.
        std::erase_if(*_currentFormation, [catalogue](const UnitLoccationContainer& r) {
            const UnitData* entry = catalogue->FindAnimal(r.unitID);
            return entry != nullptr && entry->animalType == UnitTypes::Totem;
        });
    }
    WriteFormation();
}

// Copies the owned unit's current rank into each record and drops records whose unit is no longer
// in the army. Totems are kept without an ownership check, which takes a catalogue to recognise
// them.
void ArmyManager::ValidateArmy() {
    const AnimalsContainer* catalogue = Catalogue();
    std::vector<UnitLoccationContainer>& formation = *_currentFormation;
    // Runs from the back so that an erase moves only records already visited. With three records i
    // takes 2, 1, 0; the test comes before the decrement, so the unsigned counter ends the loop at
    // zero.
    for (std::size_t i = formation.size(); i-- > 0;) {
        UnitLoccationContainer& record = formation[i];
        const UnitData* entry = catalogue != nullptr ? catalogue->FindAnimal(record.unitID) : nullptr;
        if (entry != nullptr && entry->animalType == UnitTypes::Totem) continue;
        if (const UnitContainer* owned = FindUnit(record.unitID, record.armyID)) {
            record.unitRank = owned->unitRank;
            continue;
        }
        formation.erase(formation.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// Walks the records of one grid type in list order and returns copies of those dropped. An earlier
// squad keeps its tiles and a later one that overlaps it goes. Records of other grid types are
// passed over.
std::vector<UnitLoccationContainer> ArmyManager::RemoveUnplaceableFromFormation(GridType gridType, int columns,
                                                                                int rows) {
    std::vector<UnitLoccationContainer> dropped;
    if (columns <= 0 || rows <= 0) {
        Logger::DebugLogError(*this, fmt::format("RemoveUnplaceableFromFormation: a {} grid of {} x {} tiles holds "
                                                 "nothing; the formation is kept.",
                                                 engine::EnumName(gridType), columns, rows));
        return dropped;
    }
    const AnimalsContainer* catalogue = Catalogue();
    std::vector<bool> covered(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), false);
    auto index = [columns](int x, int y) { return static_cast<std::size_t>(y) * static_cast<std::size_t>(columns) +
                                                  static_cast<std::size_t>(x); };

    std::vector<UnitLoccationContainer>& formation = *_currentFormation;
    for (auto it = formation.begin(); it != formation.end();) {
        if (it->GridType != gridType) {
            ++it;
            continue;
        }
        const UnitData* entry = catalogue != nullptr ? catalogue->FindAnimal(it->unitID) : nullptr;
        // Without a catalogue a squad is taken as one tile, so a failed lookup of the whole
        // catalogue does not empty the formation. With a catalogue, an unknown type is dropped.
        const std::array<int, 2> size = entry != nullptr ? entry->animal.size : std::array<int, 2>{1, 1};
        std::vector<std::size_t> tiles;
        const char* problem = catalogue != nullptr && entry == nullptr ? "its unit type is unknown" : nullptr;
        for (int cy = 0; problem == nullptr && cy < size[1]; ++cy) {
            for (int cx = 0; problem == nullptr && cx < size[0]; ++cx) {
                // The anchor is the cell of the squad that sits on the pivot tile. With pivot x 4,
                // anchor x 1 and width 2, the squad covers x 3 and 4.
                const int x = it->pivotTile.x + cx - it->anchorTile.x;
                const int y = it->pivotTile.y + cy - it->anchorTile.y;
                // The bounds test must come before index(): on a grid 8 wide, x = 8, y = 0 would
                // map to 8, which is tile (0, 1).
                if (x < 0 || y < 0 || x >= columns || y >= rows) {
                    problem = "it leaves the grid";
                } else if (covered[index(x, y)]) {
                    problem = "it covers a tile of an earlier squad";
                } else {
                    tiles.push_back(index(x, y));
                }
            }
        }
        if (problem == nullptr) {
            // Tiles are marked only once the whole squad fits, so a dropped squad blocks nothing
            // for those after it.
            for (std::size_t tile : tiles) covered[tile] = true;
            ++it;
            continue;
        }
        Logger::DebugLogError(*this, fmt::format("Dropped the formation record of unit {} with army id {} at tile "
                                                 "({}, {}) of the {} grid of {} x {} tiles: {}.",
                                                 it->unitID, it->armyID, it->pivotTile.x, it->pivotTile.y,
                                                 engine::EnumName(gridType), columns, rows, problem));
        dropped.push_back(*it);
        it = formation.erase(it);
    }
    if (dropped.empty()) return dropped;
    // Dropped units become free again, so they can be placed anew. ModifyAvailable ignores records
    // with a negative army id or a unit that is not owned.
    for (const UnitLoccationContainer& record : dropped) ModifyAvailable(record.unitID, record.armyID, false);
    WriteFormation();
    return dropped;
}

// ---------------------------------------------------------------- new-unit queue

void ArmyManager::ClearNewAnimalQueue() {
    _newAnimalQueue.clear();
    // The stored value is cleared together with the list in memory, so the two agree.
    Store().SetString(SavedValueName::NewAnimalQueue, "");
}

void ArmyManager::RemoveLastFromNewAnimalQueue() {
    if (!_newAnimalQueue.empty()) _newAnimalQueue.pop_back();
}
