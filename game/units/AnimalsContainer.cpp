/*
 * Keeps the unit entries in one vector and answers questions about them by id, kind, era or
 * rarity. Initialise derives the index tables and the unlock table from the entries, so index
 * reads before it find empty tables. Lookups by id go through FindAnimal, mostly by way of Lookup,
 * which logs a miss and leaves the getter to pick a neutral value. Returned pointers, views and
 * spans refer to the container's own storage and must not be kept across a change of catalogue or
 * a rebuild.
 */
#include "game/units/AnimalsContainer.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <tuple>
#include <utility>

#include <fmt/format.h>

#include "engine/core/EnumNames.h"
#include "game/battle/ArmyManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/progression/LevelManager.h"

namespace {

constexpr std::string_view kTag = "AnimalsContainer";

template <typename E>
constexpr std::size_t CountOf() {
    return engine::EnumCount<E>();
}

template <typename E>
std::size_t IndexOf(E value) {
    return static_cast<std::size_t>(engine::ToUnderlying(value));
}

template <typename E>
bool InTable(E value, std::size_t size) {
    return engine::ToUnderlying(value) >= 0 && IndexOf(value) < size;
}

// Takes the first set era in the order the enum lists them, so the result is the earliest only
// while that order is the order of time. A unit with no era set counts as Prehistoric and so still
// gets a place in the area index.
Areas EarliestArea(AreasFlags areas) {
    for (const auto& entry : engine::EnumEntries<Areas>()) {
        if (HasArea(areas, entry.value)) return entry.value;
    }
    return Areas::Prehistoric;
}

}  // namespace

// The indexes are rebuilt on each call, so a table put in by SetAnimalUnlocks is replaced by the
// next Initialise.
void AnimalsContainer::Initialise() {
    Logger::DebugLog(*this, "Initialise");
    if (!_hasCatalogue) LoadCatalogue();
    BuildIndexes();
}

// Leaves the index tables as they were: until Initialise runs they still hold the ids of the
// earlier catalogue.
void AnimalsContainer::SetCatalogue(std::vector<UnitData> animals, std::vector<int> defaultRewardUnitIds) {
    _animals = std::move(animals);
    _defaultRewardUnits = std::move(defaultRewardUnitIds);
    // Refilled together with the entries so that one position means the same unit in both vectors;
    // FindAnimal relies on this.
    _usedIds.clear();
    for (const UnitData& entry : _animals) _usedIds.push_back(entry.id);
    _hasCatalogue = true;
}

void AnimalsContainer::BuildIndexes() {
    // Assigning afresh drops the old contents, so a repeated call does not add ids twice. A kind
    // without an entry keeps 0.
    _animalIDsByRarity.assign(CountOf<AnimalRarity>(), {});
    _animalIDsByArea.assign(CountOf<Areas>(), {});
    _animalIDsByEnum.assign(CountOf<Animals>(), 0);
    _animalIDsByChronology.assign(CountOf<Animals>(), 0);

    for (const UnitData& entry : _animals) {
        // When two entries share a kind, the later one in the catalogue wins.
        if (InTable(entry.animalEnum, _animalIDsByEnum.size())) _animalIDsByEnum[IndexOf(entry.animalEnum)] = entry.id;
    }
    for (const UnitData& entry : _animals) {
        if (InTable(entry.rarity, _animalIDsByRarity.size()))
            _animalIDsByRarity[IndexOf(entry.rarity)].push_back(entry.id);
        _animalIDsByArea[IndexOf(EarliestArea(entry.areas))].push_back(entry.id);
    }

    // The order in which the player meets the units: by earliest era, the units that no level unlocks
    // (other than the starting unit) after those that one does, then by unlock level.
    std::vector<const UnitData*> chronology;
    for (const UnitData& entry : _animals) chronology.push_back(&entry);
    // Tuples compare field by field and false sorts before true. Within one era a Progression unit
    // of level 12, (era, false, 12), therefore precedes a unit with another condition and level 3,
    // (era, true, 3). Caveman counts as unlocked by level whatever its condition.
    auto key = [](const UnitData* entry) {
        const bool notByLevel =
            entry->unlockCondition != AnimalUnlockConditions::Progression && entry->animalEnum != Animals::Caveman;
        return std::tuple(engine::ToUnderlying(EarliestArea(entry->areas)), notByLevel, entry->levelUnlockedAt);
    };
    // Stability matters for equal keys: such units keep their catalogue order.
    std::stable_sort(chronology.begin(), chronology.end(),
                     [&](const UnitData* a, const UnitData* b) { return key(a) < key(b); });
    // The table has one slot per unit kind. Entries beyond that are left out, and with fewer
    // entries the slots at the end stay 0, which readers of UnitIDsByChronology must expect.
    for (std::size_t i = 0; i < chronology.size() && i < _animalIDsByChronology.size(); ++i) {
        _animalIDsByChronology[i] = chronology[i]->id;
    }

    _animalUnlocks.clear();
    const UnitData* caveman = nullptr;
    for (const UnitData& entry : _animals) {
        if (entry.unlockCondition == AnimalUnlockConditions::Progression)
            _animalUnlocks.push_back({entry.levelUnlockedAt, entry.id});
        if (caveman == nullptr && entry.animalEnum == Animals::Caveman) caveman = &entry;
    }
    // The first Caveman entry gets a row at level 0 whatever its condition, so the sort puts it
    // ahead of units unlocked from level 1 on.
    if (caveman != nullptr) _animalUnlocks.push_back({0, caveman->id});
    // Ordered by level alone with a sort that is not stable, so units unlocked at the same level
    // may come out in any order.
    std::sort(_animalUnlocks.begin(), _animalUnlocks.end(),
              [](const AnimalUnlock& a, const AnimalUnlock& b) { return a.x < b.x; });
}

// --- lookups ---

const UnitData* AnimalsContainer::FindAnimal(int id) const {
    // The ids are kept beside the entries, in their order: a search of them reads a few lines, not every
    // entry's line.
    assert(_usedIds.size() == _animals.size());
    // With a repeated id the first entry is found, and the later ones cannot be reached by id.
    const auto it = std::find(_usedIds.begin(), _usedIds.end(), id);
    if (it == _usedIds.end()) return nullptr;
    const UnitData& entry = _animals[static_cast<std::size_t>(it - _usedIds.begin())];
    assert(entry.id == id);
    return &entry;
}

const UnitData* AnimalsContainer::Lookup(int id, std::string_view operation) const {
    const UnitData* entry = FindAnimal(id);
    if (entry == nullptr) {
        Logger::DebugLogError(kTag,
                              fmt::format("Failed to get animal in {0}: There is no entry for ID {1}.", operation, id));
    }
    return entry;
}

const UnitData* AnimalsContainer::GetAnimalUnit(int id) const { return Lookup(id, "GetAnimalUnit"); }

const SquadTemplate* AnimalsContainer::GetAnimalPrefab(int id) const {
    const UnitData* entry = Lookup(id, "GetAnimalPrefab");
    return entry != nullptr ? &entry->animal : nullptr;
}

// Boss squads use the same template as ordinary ones; only the operation name in the error line
// differs from GetAnimalPrefab.
const SquadTemplate* AnimalsContainer::GetBossPrefab(int id) const {
    const UnitData* entry = Lookup(id, "GetBossPrefab");
    return entry != nullptr ? &entry->animal : nullptr;
}

AnimalRarity AnimalsContainer::GetAnimalRarity(int id) const {
    const UnitData* entry = Lookup(id, "GetAnimalRarity");
    return entry != nullptr ? entry->rarity : AnimalRarity::Normal;
}

UnitTypes AnimalsContainer::GetAnimalType(int id) const {
    const UnitData* entry = Lookup(id, "GetAnimalType");
    return entry != nullptr ? entry->animalType : UnitTypes::Meelee;
}

Animals AnimalsContainer::GetEnum(int id) const {
    const UnitData* entry = Lookup(id, "GetEnum");
    return entry != nullptr ? entry->animalEnum : static_cast<Animals>(0);
}

int AnimalsContainer::GetAnimalBlendIndex(int id) const {
    const UnitData* entry = Lookup(id, "GetAnimalBlendIndex");
    return entry != nullptr ? entry->blendIndex : 0;
}

std::string_view AnimalsContainer::GetAnimalSound(int id) const {
    const UnitData* entry = Lookup(id, "GetAnimalSound");
    return entry != nullptr ? std::string_view(entry->animalSound) : std::string_view();
}

int AnimalsContainer::GetPerkUnlockRank(int id) const {
    const UnitData* entry = Lookup(id, "GetPerkUnlockRank");
    return entry != nullptr ? entry->rankPerkUnlockedAt : 0;
}

AnimalUnlockConditions AnimalsContainer::GetUnlockCondition(int id) const {
    const UnitData* entry = Lookup(id, "GetUnlockCondition");
    return entry != nullptr ? entry->unlockCondition : AnimalUnlockConditions::Progression;
}

const CurrencyAndType* AnimalsContainer::GetSellValue(int id, int rank) const {
    const UnitData* entry = Lookup(id, "GetSellValue");
    if (entry == nullptr) return nullptr;
    if (rank < 1 || static_cast<std::size_t>(rank) > entry->sellRewards.size()) {
        Logger::DebugLogError(kTag, fmt::format("GetSellValue: unit {} has no sell price for rank {}.", id, rank));
        return nullptr;
    }
    // Ranks start at 1 and the vector at 0, so rank 3 reads element 2.
    return &entry->sellRewards[static_cast<std::size_t>(rank - 1)];
}

const std::vector<std::string>* AnimalsContainer::GetBossNames(int id) const {
    const UnitData* entry = Lookup(id, "GetBossNames");
    return entry != nullptr ? &entry->bossNames : nullptr;
}

int AnimalsContainer::GetRelativeProbability(int id) const {
    const UnitData* entry = Lookup(id, "GetRelativeProbability");
    return entry != nullptr ? entry->relativeProbability : -1;
}

std::string_view AnimalsContainer::GetAnimalName(int id) const {
    const UnitData* entry = Lookup(id, "GetAnimalName");
    return entry != nullptr ? std::string_view(entry->animalName) : std::string_view();
}

// A kind without an entry maps to id 0, which is then looked up like any other; unless an entry
// has that id, the miss is logged and the name is empty.
std::string_view AnimalsContainer::GetAnimalName(Animals kind) const { return GetAnimalName(GetIDFromEnum(kind)); }

std::string_view AnimalsContainer::GetAnimalStoreDescription(int id) const {
    const UnitData* entry = Lookup(id, "GetAnimalStoreDescription");
    if (entry == nullptr) return {};
    return entry->animalStoreDescription.empty() ? entry->animalName : entry->animalStoreDescription;
}

Areas AnimalsContainer::GetUnitEarliestArea(int id) const {
    const UnitData* entry = Lookup(id, "GetUnitEarliestArea");
    return entry != nullptr ? EarliestArea(entry->areas) : Areas::Prehistoric;
}

UnitWeights AnimalsContainer::GetWeightClass(int id) const {
    const UnitData* entry = FindAnimal(id);
    if (entry != nullptr) return entry->weight;
    Logger::DebugLogError(kTag, "Failed to find animal in GetWeightClass: There is no entry for ID .");
    return UnitWeights::Light;
}

// --- indexes ---

int AnimalsContainer::GetIDFromEnum(Animals kind) const {
    // The error below covers only values outside the table. A known kind with no entry returns 0
    // without a log line.
    if (InTable(kind, _animalIDsByEnum.size())) return _animalIDsByEnum[IndexOf(kind)];
    Logger::DebugLogError(kTag, fmt::format("GetIDFromEnum: no unit kind {}.", engine::ToUnderlying(kind)));
    return 0;
}

// Each unit is listed under its earliest era only, not under every era it has.
std::span<const int> AnimalsContainer::GetUnitsForArea(Areas area) const {
    if (InTable(area, _animalIDsByArea.size())) return _animalIDsByArea[IndexOf(area)];
    Logger::DebugLogError(kTag, fmt::format("GetUnitsForArea: no era {}.", engine::ToUnderlying(area)));
    return {};
}

std::span<const int> AnimalsContainer::GetUnitsOfRarity(AnimalRarity rarity) const {
    if (InTable(rarity, _animalIDsByRarity.size())) return _animalIDsByRarity[IndexOf(rarity)];
    Logger::DebugLogError(kTag, fmt::format("GetUnitsOfRarity: no rarity {}.", engine::ToUnderlying(rarity)));
    return {};
}

std::vector<std::string> AnimalsContainer::GetAnimalNames() const {
    std::vector<std::string> names;
    names.reserve(_animals.size());
    for (const UnitData& entry : _animals) names.push_back(entry.animalName);
    return names;
}

std::vector<const SquadTemplate*> AnimalsContainer::GetAllBossPrefabs() const {
    std::vector<const SquadTemplate*> squads;
    squads.reserve(_animals.size());
    for (const UnitData& entry : _animals) squads.push_back(&entry.animal);
    return squads;
}

float AnimalsContainer::GetTotalDPS(std::span<const SquadRecord> squads) const {
    float total = 0.0f;
    for (const SquadRecord& squad : squads) {
        const SquadTemplate* squadTemplate = GetAnimalPrefab(squad.unitID);
        // This test comes before the boss branch, so a boss whose template has no units adds
        // nothing either.
        if (squadTemplate == nullptr || squadTemplate->unitCount <= 0) continue;
        // A boss adds its flat amount once, whatever its unit count, and its rank is not looked
        // at.
        if (squad.isBoss) {
            total += 50.0f;
            continue;
        }
        if (squad.unitRank < 1 || squad.unitRank > Global::maxRank) {
            Logger::DebugLogError(kTag,
                                  fmt::format("GetTotalDPS: unit {} has no rank {}.", squad.unitID, squad.unitRank));
            continue;
        }
        // Three units at 2.5 damage per second each add 7.5.
        total += static_cast<float>(squadTemplate->unitCount) * squadTemplate->unit.DamagePerSecond(squad.unitRank);
    }
    return total;
}

UnitPrefabContainer* AnimalsContainer::InstantiateAnimal(int id) const {
    (void)id;
    return nullptr;
}

// --- neighbours ---

ArmyManager* AnimalsContainer::Army() const {
    // The handle is read at each call, so the registry's manager takes over once the assigned one
    // is gone.
    if (ArmyManager* army = armyManager.Get()) return army;
    return MasterManager::ArmyManager();
}

LevelManager* AnimalsContainer::Levels() const {
    if (LevelManager* levels = levelManager.Get()) return levels;
    return MasterManager::LevelManager();
}
