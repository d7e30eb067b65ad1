/*
 * Keeps the player's units and the formation made from them, loading them at start-up and changing
 * them when units are unlocked, added, removed or sold. Initialise reads the army first, because
 * whether it has any types decides between loading the saved formation and handing out the
 * starting army. Three records have to agree from then on: the units by type, the flat list of
 * army ids and the army size. AddToArmy and RemoveFromArmy change all three, then save, and only
 * then tell the listeners. Other managers are reached through the environment, and most of them
 * may be absent.
 */
#include "game/battle/ArmyManager.h"

#include <algorithm>
#include <optional>
#include <set>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/content/Resources.h"
#include "engine/core/di/Container.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/Global.h"
#include "game/core/GlobalSceneContext.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/UnitEnvironment.h"

namespace {

// Spells the flags of recorded calls as words, so that an addition reads like "AddToArmy 2 1 true
// false true".
const char* Flag(bool value) { return value ? "true" : "false"; }

bool IsRank(int rank) { return rank >= 1 && rank <= Global::maxRank; }

}  // namespace

// ---------------------------------------------------------------- what it reaches

const UnitEnvironment& ArmyManager::Environment() const {
    return environment ? *environment : *UnitEnvironment::Registry();
}

ISaveManager& ArmyManager::Store() const { return Environment().SaveManager(); }

AnimalsContainer* ArmyManager::Catalogue() const { return Environment().AnimalsContainer(); }

// The service given to Construct wins over the scene container's. A service found in the container
// is not kept, so each call asks again and one bound later is still picked up. The result may be
// null, which is reported only once however often it happens.
std::shared_ptr<IUnitStateManager> ArmyManager::UnitStates() const {
    if (_unitStateManager) return _unitStateManager;
    const std::shared_ptr<engine::di::Container>& scene = GlobalSceneContext::SceneContainer();
    std::shared_ptr<IUnitStateManager> states = scene ? scene->TryResolve<IUnitStateManager>() : nullptr;
    if (!states && !_reportedNoUnitStates) {
        _reportedNoUnitStates = true;
        Logger::DebugLogWarning(*this, "No unit-state service; every unit counts as free.");
    }
    return states;
}

::AnimalPool* ArmyManager::Pool() const {
    if (::AnimalPool* pool = animalPool.Get()) return pool;
    // An environment that does not fall back to the registry gets no pool rather than the
    // registry's, so callers must accept null.
    if (!Environment().fallBackToRegistry) return nullptr;
    MasterManager* registry = MasterManager::Instance();
    return registry != nullptr ? registry->GetComponent<::AnimalPool>() : nullptr;
}

void ArmyManager::Construct(std::shared_ptr<IUnitStateManager> unitStateManager) {
    _unitStateManager = std::move(unitStateManager);
}

// ---------------------------------------------------------------- start-up

void ArmyManager::Initialise() {
    Record("Initialise");
    // The ids and, further down, the size are rebuilt from the loaded army; without the resets a
    // second call would count every unit twice.
    _armyIDs.clear();
    LoadArmy();
    // Rewrites older or repaired forms in the current one. A new player's army is written with the starting
    // army below, in the same save: written here first, it would be one more commit of the empty army.
    if (!_army->units.empty()) WriteArmy();
    _armySize = 0;
    // A new list rather than a cleared one: the old list was handed to the save store by pointer,
    // and clearing it would empty it for anyone still holding it.
    _currentFormation = std::make_shared<std::vector<UnitLoccationContainer>>();
    _newAnimalQueue = ParseNewAnimalQueue(Store().GetString(SavedValueName::NewAnimalQueue));

    // This tests for unlocked types, not for units. A player who has sold every unit still has the
    // types, each with an empty list, and so does not get the starting army again.
    if (!_army->units.empty()) {
        for (const auto& [typeId, units] : _army->units) {
            _armySize += static_cast<int>(units.size());
            for (const UnitContainer& unit : units) _armyIDs.push_back(unit.armyID);
        }
        LoadFormation();
        // Writes the formation back without the records that LoadFormation left out, so they are
        // not reported again at the next start.
        WriteFormation();
        CheckForMissedAnimals();
    } else {
        StartNewPlayer();
    }
    _isInitialized = true;
}

void ArmyManager::LoadArmy() {
    std::shared_ptr<ArmyDictionary> saved = Store().GetJson<ArmyDictionary>(SavedValueName::ArmyInventory);
    _army = saved ? std::move(saved) : std::make_shared<ArmyDictionary>();
    _army->catalogue = Catalogue();
    ValidateLoadedArmy();
}

void ArmyManager::ValidateLoadedArmy() {
    const AnimalsContainer* catalogue = Catalogue();
    // An absent or empty catalogue turns the type check off. Otherwise a catalogue that failed to
    // load would make every saved unit look unknown and erase the whole army.
    const bool knowsTypes = catalogue != nullptr && !catalogue->AllAnimals().empty();
    // Shared by all types, because an army id must be unique across the army and not just within
    // its type.
    std::set<int> seen;
    for (auto it = _army->units.begin(); it != _army->units.end();) {
        const int typeId = it->first;
        std::vector<UnitContainer>& units = it->second;
        if (knowsTypes && catalogue->FindAnimal(typeId) == nullptr) {
            // The dropped units go into the log in full, since the next save no longer contains
            // them.
            engine::Json held = engine::Json::array();
            for (const UnitContainer& unit : units) held.push_back(unit.ToJson(unit.craftingPower));
            Logger::DebugLogError(*this, fmt::format("Left the saved units of unit type {} out: the unit catalogue has "
                                                     "no such type: {}",
                                                     typeId, engine::ToJsonText(held)));
            // erase gives the next entry, so the loop must not advance again; that is why the
            // increment stands at the end of the body.
            it = _army->units.erase(it);
            continue;
        }
        // The first unit to carry an id keeps it. If types 2 and 5 both hold a unit with id 7 and
        // type 2 comes first, the one under type 5 is dropped.
        std::erase_if(units, [&](const UnitContainer& unit) {
            const char* problem = !IsRank(unit.unitRank)     ? "its rank is not 1 to 10"
                                  : unit.armyID < 0          ? "its army id is negative"
                                  : seen.contains(unit.armyID) ? "its army id is already in use"
                                                             : nullptr;
            // Only a unit that is kept claims its id, so a unit dropped for its rank does not push
            // out a sound one with the same id later on.
            if (problem == nullptr) {
                seen.insert(unit.armyID);
                return false;
            }
            Logger::DebugLogError(*this, fmt::format("Left a saved unit of unit type {} out: {}: {}", typeId, problem,
                                                     engine::ToJsonText(unit.ToJson(unit.craftingPower))));
            return true;
        });
        // A type whose units were all dropped keeps its empty entry and so stays unlocked.
        ++it;
    }
}

void ArmyManager::LoadFormation() {
    std::shared_ptr<std::vector<UnitLoccationContainer>> saved =
        Store().GetJson<std::vector<UnitLoccationContainer>>(SavedValueName::CurrentFormation);
    // No saved formation leaves the empty list that Initialise has just made.
    if (!saved) return;
    const AnimalsContainer* catalogue = Catalogue();
    const bool knowsTypes = catalogue != nullptr && !catalogue->AllAnimals().empty();
    std::set<int> armyIds;
    for (const UnitLoccationContainer& record : *saved) {
        // The first problem found is the one logged. Only army ids of zero and above must be
        // unique; records with a negative id may occur any number of times. Whether the army owns
        // the id is not asked here.
        const char* problem = !IsRank(record.unitRank) ? "its rank is not 1 to 10"
                              : knowsTypes && catalogue->FindAnimal(record.unitID) == nullptr
                                  ? "the unit catalogue has no such unit type"
                              : !engine::IsDefinedEnumValue(record.GridType) ? "it names no grid"
                              : record.armyID >= 0 && armyIds.contains(record.armyID)
                                  ? "its army id is placed already"
                                  : nullptr;
        if (problem != nullptr) {
            Logger::DebugLogError(*this, fmt::format("Left a saved formation record out: {}: {}", problem,
                                                     engine::ToJsonText(engine::Json(record))));
            continue;
        }
        if (record.armyID >= 0) armyIds.insert(record.armyID);
        _currentFormation->push_back(record);
    }
}

// A unit's army id is its position in the starting list: three entries give ids 0, 1 and 2 and an
// army size of 3. Both loops must number the same way, since the id is all that ties a formation
// record to its unit. It relies on Initialise having emptied the ids, the size and the formation.
void ArmyManager::StartNewPlayer() {
    for (std::size_t i = 0; i < startingArmy.size(); ++i) {
        const UnitLoccationContainer& entry = startingArmy[i];
        _army->units[entry.unitID].emplace_back(entry.unitRank, static_cast<int>(i), 0);
        ++_armySize;
    }
    for (std::size_t i = 0; i < startingArmy.size(); ++i) {
        UnitLoccationContainer& entry = startingArmy[i];
        // Written into the starting list itself, before the copy goes into the formation, so both
        // carry the id.
        entry.armyID = static_cast<int>(i);
        _armyIDs.push_back(entry.armyID);
        _currentFormation->push_back(entry);
    }
    // Both in one save, so that a crash never leaves a formation without its army.
    ISaveManager& store = Store();
    store.SetJson(SavedValueName::CurrentFormation, _currentFormation);
    store.SetJson(SavedValueName::ArmyInventory, _army);
    store.Save();
}

std::vector<UnitLoccationContainer> ArmyManager::LoadStartingArmy(std::string_view path) {
    constexpr std::string_view Tag = "ArmyManager";
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    std::optional<engine::Json> json = asset ? engine::TryParseJson(asset->text, path) : std::nullopt;
    std::vector<UnitLoccationContainer> units;
    try {
        // Thrown so that a missing file, unreadable JSON and a missing list all end in the one
        // handler below.
        if (!json || !json->is_object() || !json->contains("units")) throw std::runtime_error("no \"units\" list");
        // The list is read as a whole: one record that cannot be converted discards them all, so a
        // new player never starts with part of an army.
        units = (*json)["units"].get<std::vector<UnitLoccationContainer>>();
    } catch (const std::exception& e) {
        Logger::DebugLogError(Tag, fmt::format("The starting army \"{}\" could not be read ({}); a new player starts with none",
                                                 path, e.what()));
        units.clear();
    }
    return units;
}

// Unlocks types the player's progress has already passed but the save lacks, for example a type
// added to the catalogue later. The comparison is strict: at level index 5 a type set to level 4
// is unlocked, while one set to 5 is not yet. Without a level manager the index counts as 0.
void ArmyManager::CheckForMissedAnimals() {
    const AnimalsContainer* catalogue = Catalogue();
    if (catalogue == nullptr) return;
    const ::LevelManager* levels = Environment().LevelManager();
    const int levelIndex = levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
    bool added = false;
    for (const UnitData& entry : catalogue->AllAnimals()) {
        if (_army->units.contains(entry.id)) continue;
        if (entry.unlockCondition != AnimalUnlockConditions::Progression || entry.levelUnlockedAt >= levelIndex) continue;
        // Indexing creates the entry, and an entry with no units is what marks a type as unlocked.
        _army->units[entry.id];
        added = true;
    }
    // One save for all the types found, and none when nothing changed.
    if (added) WriteArmy();
}

void ArmyManager::WriteArmy() {
    ISaveManager& store = Store();
    store.SetJson(SavedValueName::ArmyInventory, _army);
    store.Save();
}

void ArmyManager::WriteFormation() {
    ISaveManager& store = Store();
    store.SetJson(SavedValueName::CurrentFormation, _currentFormation);
    store.Save();
}

// Sets the text without calling Save, unlike the two writers above.
void ArmyManager::WriteNewAnimalQueue() {
    Store().SetString(SavedValueName::NewAnimalQueue, FormatNewAnimalQueue(_newAnimalQueue));
}

// ---------------------------------------------------------------- unlocking, adding, removing

void ArmyManager::UnlockAnimal(int id) {
    Record("UnlockAnimal " + std::to_string(id));
    if (_army->units.contains(id)) {
        Logger::DebugLog(*this, fmt::format("Unit {} has already been unlocked.", id));
        return;
    }
    _army->units[id];
    WriteArmy();
}

void ArmyManager::UnlockAllAnimals() {
    // A guard that was never set refuses just like one that answers false.
    if (!developerStatusGuard || !developerStatusGuard()) {
        Logger::DebugLogError(*this, "UnlockAllAnimals needs developer status; nothing was added.");
        return;
    }
    const AnimalsContainer* catalogue = Catalogue();
    if (catalogue == nullptr) return;
    const std::vector<int> ids = catalogue->GetAnimalIDs();
    // Types already unlocked get one more unit too. The units count towards missions and are
    // offered to the pool but are not queued as new, and each addition saves the army.
    for (int id : ids) AddToArmy(id, 1, false, true, true);
}

void ArmyManager::SetAnimalUnlocked(int animalID, bool unlocked) {
    if (unlocked) {
        _army->units[animalID];
        return;
    }
    auto it = _army->units.find(animalID);
    if (it == _army->units.end()) return;
    // The ids and the count must be taken from the list before the entry is erased, which destroys
    // it. Nothing is saved and no listener is told.
    for (const UnitContainer& unit : it->second) std::erase(_armyIDs, unit.armyID);
    _armySize -= static_cast<int>(it->second.size());
    _army->units.erase(it);
}

int ArmyManager::AddToArmy(int id, int rank, bool addToNewAnimals, bool addToMissionProgress, bool tryAddToPool) {
    Record(fmt::format("AddToArmy {} {} {} {} {}", id, rank, Flag(addToNewAnimals), Flag(addToMissionProgress),
                       Flag(tryAddToPool)));
    // Without a catalogue the id is taken as it stands, with neither the unknown-type nor the
    // totem check.
    if (const AnimalsContainer* catalogue = Catalogue()) {
        const UnitData* entry = catalogue->FindAnimal(id);
        if (entry == nullptr) {
            Logger::DebugLogError(*this, fmt::format("Attempted to add animal with ID {} that does not exist.", id), true);
            id = catalogue->GetIDFromEnum(Animals::Caveman);
            // Looked up again so that the totem check below judges the replacement and not the
            // missing entry.
            entry = catalogue->FindAnimal(id);
        }
        if (entry != nullptr && entry->animalType == UnitTypes::Totem) {
            Logger::DebugLogError(*this, fmt::format("Attempted to add totem to the army with ID {}.", id));
            id = catalogue->GetIDFromEnum(Animals::Caveman);
        }
    }
    if (!IsRank(rank)) {
        // A rank outside 1 to 10 would be dropped as corrupt at the next start: keep the unit, held to the range.
        Logger::DebugLogError(*this, fmt::format("Attempted to add unit {} with rank {}; it joins with rank {}.", id,
                                                 rank, std::clamp(rank, 1, Global::maxRank)));
        // Rank 0 becomes 1, and anything above the highest rank becomes the highest.
        rank = std::clamp(rank, 1, Global::maxRank);
    }
    // The unlock is counted before the entry exists, so only the first unit of a type adds to the
    // count.
    if (!_army->units.contains(id)) {
        AnalyticsManager::AddToAnimalsUnlocked(1);
        _army->units[id];
    }

    // GetNewID gives the smallest id not in use, so with 0, 1 and 3 taken it gives 2. The id must
    // be listed straight away, or a later call could hand it out again. It also means that the id
    // of a removed unit can come back for another one.
    const int armyId = GetNewID();
    _armyIDs.push_back(armyId);
    _army->units[id].emplace_back(rank, armyId, 0);
    ++_armySize;
    // Saved before missions, pool and listeners are called, so whatever they do starts from an
    // army already written.
    WriteArmy();

    if (addToMissionProgress) {
        if (::MissionManager* missions = Environment().MissionManager()) {
            missions->AddToMissionProgress(Missions::GetNewAnimals, 1, true);
        }
    }
    if (tryAddToPool) {
        if (::AnimalPool* pool = Pool()) pool->TryAddToAnimalPool(id);
    }
    if (addToNewAnimals) {
        const ::FTUEManager* ftue = Environment().FTUEManager();
        // During the FTUE cutscene, or with no manager to ask, the unit is not queued; only the
        // barracks notification is set.
        if (ftue == nullptr || ftue->IsInFTUECutscene()) {
            Store().SetBool(SavedValueName::BarracksNotification, true);
        } else {
            _newAnimalQueue.push_back(armyId);
            WriteNewAnimalQueue();
        }
    }
    // Runs last, when the unit can already be found by its id and the queue is up to date.
    OnAddedToArmy.Run(armyId);
    return armyId;
}

void ArmyManager::RemoveFromArmy(int animalID, int armyID) {
    std::vector<UnitContainer>* units = UnitsOf(animalID);
    // With no list for the type the iterator is only a placeholder; the check below tests the
    // pointer first and so never compares it.
    auto found = units != nullptr ? std::find_if(units->begin(), units->end(),
                                                 [armyID](const UnitContainer& u) { return u.armyID == armyID; })
                                  : std::vector<UnitContainer>::iterator();
    if (units == nullptr || found == units->end()) {
        // Counting a removal that removed nothing would leave the army size and ids out of step.
        Logger::DebugLogError(*this, fmt::format("RemoveFromArmy: the army has no unit of type {} with army id {}.",
                                                 animalID, armyID));
        return;
    }
    if (::BattleManager* battle = Environment().BattleManager()) {
        // A squad of this unit in the current battle is switched off, not destroyed.
        if (UnitPrefabContainer* squad = battle->GetFromCurrent(armyID)) squad->GetGameObject().SetActive(false);
    }
    // Only the unit goes; the type's entry stays even when its list becomes empty, so the type
    // remains unlocked.
    units->erase(found);
    std::erase(_armyIDs, armyID);
    --_armySize;
    WriteArmy();
    OnRemovedFromArmy.Run(armyID);
}

void ArmyManager::SellAnimal(int animalID, int armyID, std::optional<CurrencyAndType> sellValue) {
    // Points into the type's list, so it is valid only until RemoveFromArmy erases the unit and
    // must not be read after that call.
    const UnitContainer* unit = FindUnit(animalID, armyID);
    if (unit == nullptr) {
        Logger::DebugLogError(*this, fmt::format("SellAnimal: the army has no unit of type {} with army id {}.",
                                                 animalID, armyID));
        return;
    }
    // A price given by the caller is used as it is; the catalogue is asked only when there is
    // none, with the unit's current rank.
    if (!sellValue) {
        const AnimalsContainer* catalogue = Catalogue();
        const CurrencyAndType* price = catalogue != nullptr ? catalogue->GetSellValue(animalID, unit->unitRank) : nullptr;
        if (price == nullptr) {
            // Selling without paying would lose the unit for nothing.
            Logger::DebugLogError(*this, fmt::format("SellAnimal: no sell price for unit type {} at rank {}; the "
                                                     "unit is kept.",
                                                     animalID, unit->unitRank));
            return;
        }
        sellValue = *price;
    }
    if (::InventoryManager* inventory = Environment().InventoryManager()) {
        inventory->AddToCurrencies(sellValue->amount, sellValue->type, CurrencyPlacement::sellUnit, true, "", false);
    }
    // The removal also saves the army and tells the listeners, so the payment above is already in
    // the inventory when they run.
    RemoveFromArmy(animalID, armyID);
}
