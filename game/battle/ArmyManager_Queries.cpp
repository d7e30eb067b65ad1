// What the army answers: units by type and army id, counts, availability and the rank materials.
#include "game/battle/ArmyManager.h"

#include <algorithm>
#include <set>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "game/core/Logger.h"
#include "game/units/AnimalsContainer.h"

// ---------------------------------------------------------------- queries

std::vector<UnitContainer>* ArmyManager::UnitsOf(int id) {
    // Uses find, so asking about an unknown type does not add an entry to the map. Null means the
    // type has no entry, which differs from an empty list, where the type is known but no unit is
    // owned.
    auto it = _army->units.find(id);
    return it != _army->units.end() ? &it->second : nullptr;
}

const std::vector<UnitContainer>* ArmyManager::UnitsOf(int id) const {
    auto it = _army->units.find(id);
    return it != _army->units.end() ? &it->second : nullptr;
}

// The pointer leads into the type's vector, so a change to the army through it takes effect
// directly. Adding or removing units of that type can invalidate it; MergeAnimals copies the unit
// before its removal step for that reason.
UnitContainer* ArmyManager::FindUnit(int id, int armyID) {
    std::vector<UnitContainer>* units = UnitsOf(id);
    if (units == nullptr) return nullptr;
    auto it = std::find_if(units->begin(), units->end(), [armyID](const UnitContainer& u) { return u.armyID == armyID; });
    return it != units->end() ? &*it : nullptr;
}

// Returns -1 for a type with no entry and 0 for a known type with no units, so callers that add up
// counts must handle the negative value.
int ArmyManager::GetAmountOwned(int id) const {
    const std::vector<UnitContainer>* units = UnitsOf(id);
    if (units == nullptr) {
        Logger::DebugLogError(*this, fmt::format("{}: {} has no entry in the army manager.", "GetAmountOwned", id));
        return -1;
    }
    return static_cast<int>(units->size());
}

int ArmyManager::GetAmountAvailable(int id) const {
    const std::vector<UnitContainer>* units = UnitsOf(id);
    if (units == nullptr) {
        Logger::DebugLogError(*this, fmt::format("{}: {} has no entry in the army manager.", "GetAmountAvailable", id));
        return -1;
    }
    // Counts free units only; those on the field or in another state are left out.
    return static_cast<int>(std::count_if(units->begin(), units->end(), [this](const UnitContainer& unit) {
        return GetUnitState(unit.armyID) == UnitInArmyState::Free;
    }));
}

int ArmyManager::AmountInBarracks() const {
    // Counts over the flat list of army ids, so all types are included without a walk through the
    // army map.
    return static_cast<int>(std::count_if(_armyIDs.begin(), _armyIDs.end(), [this](int armyID) {
        return GetUnitState(armyID) == UnitInArmyState::Free;
    }));
}

std::optional<std::vector<UnitContainer>> ArmyManager::GetUnits(int id) const {
    const std::vector<UnitContainer>* units = UnitsOf(id);
    if (units == nullptr) return std::nullopt;
    return *units;
}

std::vector<UnitContainer> ArmyManager::GetAllUnits() const {
    std::vector<UnitContainer> all;
    for (const auto& [typeId, units] : _army->units) all.insert(all.end(), units.begin(), units.end());
    return all;
}

std::vector<int> ArmyManager::GetAllAnimalIDsInArmy() const {
    std::vector<int> ids;
    for (const auto& [typeId, units] : _army->units) {
        // Types with an empty list are skipped, so each returned id has at least one unit.
        // GetRandomUnlockedAnimal relies on this to draw only types that are owned.
        if (!units.empty()) ids.push_back(typeId);
    }
    return ids;
}

OrderedMap<int, int> ArmyManager::GetAnimalsNeeded() const {
    OrderedMap<int, int> needed;
    // Unlike the formation count below, a known type with no units still gets an entry, with the
    // value 0.
    for (const auto& [typeId, units] : _army->units) needed[typeId] = static_cast<int>(units.size());
    return needed;
}

OrderedMap<int, int> ArmyManager::GetAnimalsNeededInFormation() const {
    OrderedMap<int, int> needed;
    // Counts placed records by type: unit ids 4, 4, 9 give 4 → 2 and 9 → 1. A type without a
    // record has no entry.
    for (const UnitLoccationContainer& record : *_currentFormation) ++needed[record.unitID];
    return needed;
}

// Returns a copy, so changing it leaves the army untouched; FindUnit is the way to edit a unit.
std::optional<UnitContainer> ArmyManager::GetUnit(int armyID, int id) const {
    const std::vector<UnitContainer>* units = UnitsOf(id);
    if (units == nullptr) {
        Logger::DebugLog(*this, fmt::format("Army does not contain an animal with id {}.", id));
        return std::nullopt;
    }
    auto it = std::find_if(units->begin(), units->end(), [armyID](const UnitContainer& u) { return u.armyID == armyID; });
    if (it == units->end()) return std::nullopt;
    return *it;
}

// Searches all types for an army id when the type is not known. Both outputs are written in either
// case: on failure animalId is -1 and unit is a default one, so old values do not linger.
bool ArmyManager::TryGetAnimalIDAndUnit(int armyID, int& animalId, UnitContainer& unit) const {
    for (const auto& [typeId, units] : _army->units) {
        auto it = std::find_if(units.begin(), units.end(), [armyID](const UnitContainer& u) { return u.armyID == armyID; });
        if (it != units.end()) {
            animalId = typeId;
            unit = *it;
            return true;
        }
    }
    animalId = -1;
    unit = UnitContainer();
    return false;
}

bool ArmyManager::TryGetAnimalID(int armyID, int& animalId) const {
    UnitContainer unit;
    return TryGetAnimalIDAndUnit(armyID, animalId, unit);
}

bool ArmyManager::DoesAnimalExistInArmy(int armyID) const {
    int animalId = -1;
    return TryGetAnimalID(armyID, animalId);
}

// Gives the position in the type's list, which is not the army id and can shift when an earlier
// unit is removed.
int ArmyManager::GetIndex(int animalID, int armyID) const {
    const std::vector<UnitContainer>* units = UnitsOf(animalID);
    if (units == nullptr) return -1;
    for (std::size_t i = 0; i < units->size(); ++i) {
        if ((*units)[i].armyID == armyID) return static_cast<int>(i);
    }
    return -1;
}

// Returns the smallest id not in use: with 0, 1 and 3 taken it gives 2. Nothing is reserved, so
// the same id comes back until it is added to _armyIDs.
int ArmyManager::GetNewID() const {
    const std::set<int> used(_armyIDs.begin(), _armyIDs.end());
    int id = 0;
    while (used.contains(id)) ++id;
    return id;
}

// Draws an owned type in proportion to its catalogue weight, or with equal weights when there is
// no catalogue. Returns -1 for an empty army.
int ArmyManager::GetRandomUnlockedAnimal() const {
    const std::vector<int> ids = GetAllAnimalIDsInArmy();
    if (ids.empty()) return -1;
    if (ids.size() == 1) return ids.front();
    const AnimalsContainer* catalogue = Catalogue();
    std::vector<int> weights;
    int total = 0;
    for (int id : ids) {
        // A negative weight is raised to 0, since it would shrink the total and upset the
        // subtraction below.
        const int weight = catalogue != nullptr ? std::max(0, catalogue->GetRelativeProbability(id)) : 1;
        weights.push_back(weight);
        total += weight;
    }
    if (total <= 0) return ids.front();
    int draw = engine::Random::Range(0, total);
    for (std::size_t i = 0; i < ids.size(); ++i) {
        // Each weight is taken off the draw until the rest falls inside one. For weights 2, 0, 3 a
        // draw of 3 becomes 1 after the first, passes the zero weight, and lands on the third
        // type.
        if (draw < weights[i]) return ids[i];
        draw -= weights[i];
    }
    return ids.back();
}

std::shared_ptr<engine::Material> ArmyManager::GetMaterialForRank(int rank) const {
    if (rank < materialUpgradeStart || levelUpgradeMaterials.empty()) return nullptr;
    // Ranks above the last material share it. With a start of 2 and three materials, rank 3 uses
    // index 1 and rank 9 is held at index 2.
    const auto index = std::min(static_cast<std::size_t>(rank - materialUpgradeStart), levelUpgradeMaterials.size() - 1);
    return levelUpgradeMaterials[index];
}

// Keeps slot i assigned to rank materialUpgradeStart + i while the list grows at either end. Ranks
// in between that have no material yet hold null.
void ArmyManager::SetMaterialForRank(int rank, std::shared_ptr<engine::Material> material) {
    if (levelUpgradeMaterials.empty()) materialUpgradeStart = rank;
    if (rank < materialUpgradeStart) {
        // The front is padded before the start moves, so existing materials keep their ranks. With
        // a start of 4, setting rank 2 inserts two nulls, and the material for rank 4 moves from
        // index 0 to 2.
        levelUpgradeMaterials.insert(levelUpgradeMaterials.begin(), static_cast<std::size_t>(materialUpgradeStart - rank),
                                     nullptr);
        materialUpgradeStart = rank;
    }
    const auto index = static_cast<std::size_t>(rank - materialUpgradeStart);
    if (index >= levelUpgradeMaterials.size()) levelUpgradeMaterials.resize(index + 1);
    levelUpgradeMaterials[index] = std::move(material);
}

// ---------------------------------------------------------------- army ids and availability

void ArmyManager::AddArmyID(int id) {
    if (std::find(_armyIDs.begin(), _armyIDs.end(), id) == _armyIDs.end()) _armyIDs.push_back(id);
}

UnitInArmyState ArmyManager::GetUnitState(int armyID) const {
    std::shared_ptr<IUnitStateManager> states = UnitStates();
    // Without a state manager each unit counts as free, so the availability counts then equal the
    // owned counts.
    return states ? states->GetUnitState(armyID) : UnitInArmyState::Free;
}

void ArmyManager::ModifyAvailable(int id, int armyID, bool inUse) {
    // Ids that are negative or not owned are ignored, which lets callers pass formation records
    // without checking them first.
    if (id < 0 || armyID < 0 || FindUnit(id, armyID) == nullptr) return;
    if (std::shared_ptr<IUnitStateManager> states = UnitStates()) {
        states->SetUnitState(armyID, inUse ? UnitInArmyState::OnField : UnitInArmyState::Free);
    }
}

void ArmyManager::ModifyAllAvailable() {
    std::shared_ptr<IUnitStateManager> states = UnitStates();
    if (!states) return;
    for (const auto& [typeId, units] : _army->units) {
        for (const UnitContainer& unit : units) {
            // Only units on the field are released; any other state is left as it is.
            if (states->GetUnitState(unit.armyID) == UnitInArmyState::OnField) {
                states->SetUnitState(unit.armyID, UnitInArmyState::Free);
            }
        }
    }
}
