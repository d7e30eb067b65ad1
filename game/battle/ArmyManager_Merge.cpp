// Merging two owned units of one type and rank, one by one or every pair at once.
#include "game/battle/ArmyManager.h"

#include <algorithm>
#include <cctype>
#include <exception>

#include <fmt/format.h>

#include "engine/core/GameObject.h"
#include "engine/core/audio/AudioPlayer.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values other than
// EOF, which a plain char can hold.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

// Raises the base unit by one rank and removes the merging unit from the army: two units of rank 2
// leave one of rank 3. A refusal changes nothing and returns the base as it is, or a default unit
// if the base is missing, so the result alone does not show whether the merge happened.
// MergeAllAnimals checks instead whether the merging army id still exists. The formation and the
// squads on the field are not updated here; MergeOnField does that for the merge-all path.
UnitContainer ArmyManager::MergeAnimals(int animalID, int baseArmyID, int mergingArmyID, bool fromMergeAll) {
    UnitContainer* base = FindUnit(animalID, baseArmyID);
    const UnitContainer* merging = FindUnit(animalID, mergingArmyID);
    if (base == nullptr || merging == nullptr) {
        Logger::DebugLogError(*this, fmt::format("Merge failed: One or both animals of id: {0} do not exist in army: "
                                                 "(Army indexes base: {1} merging: {2}",
                                                 animalID, baseArmyID, mergingArmyID));
        return base != nullptr ? *base : UnitContainer();
    }
    if (baseArmyID == mergingArmyID) {
        // Raising the unit and then removing "the other one" would lose it.
        Logger::DebugLogError(*this, fmt::format("Merge failed: the unit with army id {} cannot merge with itself.",
                                                 baseArmyID));
        return *base;
    }
    if (base->unitRank != merging->unitRank) {
        Logger::DebugLogError(*this, fmt::format("Attempting to merge 2 units that are not the same rank. "
                                                 "baseAnimalRank: {0}, mergingAnimalRank: {1}",
                                                 base->unitRank, merging->unitRank));
        return *base;
    }
    // Checked before the increment, so a merge cannot carry a rank past Global::maxRank.
    if (base->unitRank >= Global::maxRank) {
        Logger::DebugLogError(*this, "The unit attempting to be merged is max rank.");
        return *base;
    }

    ++base->unitRank;
    const UnitContainer merged = *base;  // the removal below moves the list's elements
    RemoveFromArmy(animalID, mergingArmyID);

    SendMergeAnalytics(animalID, merged.unitRank, fromMergeAll);
    if (::MissionManager* missions = Environment().MissionManager()) {
        missions->AddToMissionProgress(Missions::LevelUpAnimals, 1, true);
    }
    // The check also records the new rank, so it must run once per merge: a second call with the
    // same rank would return true and the event would not fire.
    if (!HasMergedUpToThisAnimalBefore(animalID, merged.unitRank)) OnFirstMergeToRank.Run(animalID, merged.unitRank);
    return merged;
}

// Sends the merge to two analytics channels, the first as one colon-separated name and the second
// as named parameters with the unit type in lower case. A missing catalogue or level manager does
// not stop the events: the type falls back to its number and the level to 0. For instance, type 7
// raised to rank 2 at level 3 by merge-all, with no catalogue, gives
// "animal_merged:Level_3:7:2:True".
void ArmyManager::SendMergeAnalytics(int animalID, int newRank, bool fromMergeAll) const {
    const AnimalsContainer* catalogue = Catalogue();
    const std::string kind =
        catalogue != nullptr ? std::string(engine::EnumName(catalogue->GetEnum(animalID))) : std::to_string(animalID);
    const ::LevelManager* levels = Environment().LevelManager();
    const int level = levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;
    AnalyticsManager::SendGameAnalyticEvent(
        fmt::format("animal_merged:Level_{}:{}:{}:{}", level, kind, newRank, fromMergeAll ? "True" : "False"));
    engine::Json parameters = engine::Json::object();
    parameters["animal"] = Lower(kind);
    parameters["animalRank"] = newRank;
    parameters["fromMergeAll"] = fromMergeAll;
    AnalyticsManager::SendDDNAEvent("animalMerged", parameters, true);
}

// Makes the same tests as MergeAnimals without changing the army, so it can be asked before a
// merge is offered. Despite their names, baseIndex and mergingIndex are army ids, not positions in
// the unit list.
bool ArmyManager::AnimalsCanMerge(int animalID, int baseIndex, int mergingIndex) const {
    // GetUnit takes the army id first and the type second, the reverse of FindUnit. Both are ints,
    // so a swap would compile.
    const std::optional<UnitContainer> base = GetUnit(baseIndex, animalID);
    const std::optional<UnitContainer> merging = GetUnit(mergingIndex, animalID);
    if (!base || !merging) {
        Logger::DebugLogError(*this, fmt::format("Merge failed: One or both animals of id: {0} do not exist in army: "
                                                 "(Army indexes base: {1} merging: {2}",
                                                 animalID, baseIndex, mergingIndex));
        return false;
    }
    if (baseIndex == mergingIndex) {
        Logger::DebugLogError(*this, fmt::format("Merge failed: the unit with army id {} cannot merge with itself.",
                                                 baseIndex));
        return false;
    }
    if (base->unitRank >= Global::maxRank) return false;
    return base->unitRank == merging->unitRank;
}

// Answers whether this type has already reached the rank, and if not, stores the rank as its new
// best. With a best of 3, rank 3 returns true and writes nothing, while rank 4 returns false and
// saves 4.
bool ArmyManager::HasMergedUpToThisAnimalBefore(int animalId, int animalRank) {
    ISaveManager& store = Store();
    std::shared_ptr<LargestAnimalRanks> ranks =
        store.GetJson<LargestAnimalRanks>(SavedValueName::LargestAnimalRankAchieved);
    if (!ranks) ranks = std::make_shared<LargestAnimalRanks>();
    int best = -1;
    if (auto it = ranks->ranks.find(animalId); it != ranks->ranks.end()) best = it->second;
    // -1 stands for no entry in the current save, in which case the older per-type key is read. A
    // missing or unreadable older value counts as 0, so any rank above 0 is then a first.
    if (best == -1) {
        const std::string olderKey = fmt::format("LargestAnimalRankAchieved_{}", animalId);
        try {
            best = ExtendedPlayerPrefs::GetInt(olderKey, 0);
        } catch (const std::exception& error) {
            Logger::DebugLogError(*this, fmt::format("The older store's {} is not a number ({}); it counts as 0.",
                                                     olderKey, error.what()));
            best = 0;
        }
    }
    if (best >= animalRank) return true;
    ranks->ranks[animalId] = animalRank;
    store.SetJson(SavedValueName::LargestAnimalRankAchieved, ranks);
    store.Save();
    return false;
}

// Pairs units of equal rank below the maximum within each type, using each unit at most once. It
// plans a single round: two rank 1 pairs yield two rank 2 units, which are not paired with each
// other here.
std::vector<MergeableAnimalsData> ArmyManager::GetMergeableAnimalSets() const {
    std::vector<MergeableAnimalsData> sets;
    const std::vector<int> ids = GetAllAnimalIDsInArmy();
    for (auto id = ids.rbegin(); id != ids.rend(); ++id) {
        std::vector<UnitContainer> onField;
        std::vector<UnitContainer> candidates;
        // The dereference relies on GetAllAnimalIDsInArmy listing only types present in the army
        // map, so UnitsOf cannot return null.
        for (const UnitContainer& unit : *UnitsOf(*id)) {
            const UnitInArmyState state = GetUnitState(unit.armyID);
            if (state == UnitInArmyState::OnField) onField.push_back(unit);
            if (state == UnitInArmyState::Free) candidates.push_back(unit);
        }
        // Units on the field go to the front and so become the first member of a pair, while the
        // partner search below starts at the back, where the free units are. Field units are thus
        // matched with free ones first. For field unit F and free A, B, all of rank 1, the pair is
        // F with B, and A stays unpaired.
        candidates.insert(candidates.begin(), onField.begin(), onField.end());

        std::vector<bool> used(candidates.size(), false);
        for (std::size_t b = 0; b < candidates.size(); ++b) {
            if (used[b]) continue;
            // Marked before the partner search, or the unit could be matched with itself.
            used[b] = true;
            for (std::size_t p = candidates.size(); p-- > 0;) {
                if (used[p]) continue;
                if (candidates[b].unitRank >= Global::maxRank || candidates[b].unitRank != candidates[p].unitRank) {
                    continue;
                }
                sets.push_back({candidates[b], candidates[p]});
                used[p] = true;
                break;
            }
        }
    }
    return sets;
}

// Merges the pairs found at the start, brings the field and formation into line after each merge,
// then clears the new-unit queue and plays at most one sound for the whole batch. The pairs hold
// copies of the units, so each army id is looked up again before use.
int ArmyManager::MergeAllAnimals() {
    const std::vector<MergeableAnimalsData> sets = GetMergeableAnimalSets();
    Logger::DebugLog(*this, fmt::format("Attempting to merge {} pairs of animals.", sets.size()));
    if (sets.empty()) {
        ClearNewAnimalQueue();
        return 0;
    }
    int best = 1;
    for (const MergeableAnimalsData& set : sets) {
        const bool aIsFree = GetUnitState(set.animalA.armyID) == UnitInArmyState::Free;
        // The unit on the field must survive as the base, so its squad keeps its place. If animalA
        // is free, animalB takes the role of base; since field units are paired first, both are
        // then free and the choice does not disturb the field.
        const int baseArmyID = aIsFree ? set.animalB.armyID : set.animalA.armyID;
        const int mergingArmyID = aIsFree ? set.animalA.armyID : set.animalB.armyID;
        int animalID = -1;
        if (!TryGetAnimalID(baseArmyID, animalID)) {
            Logger::DebugLogError(*this, "Attempted to merge invalid animal animal1 in merge all.");
            continue;
        }
        if (!DoesAnimalExistInArmy(mergingArmyID)) {
            Logger::DebugLogError(*this, "Attempted to merge invalid animal animal2 in merge all.");
            continue;
        }
        // Both states are read before the merge, because the merging unit has left the army
        // afterwards and MergeOnField still needs to know where it stood.
        const bool baseOnField = GetUnitState(baseArmyID) == UnitInArmyState::OnField;
        const bool mergingOnField = GetUnitState(mergingArmyID) == UnitInArmyState::OnField;
        const int newRank = MergeAnimals(animalID, baseArmyID, mergingArmyID, true).unitRank;
        if (DoesAnimalExistInArmy(mergingArmyID)) continue;  // refused: nothing changed
        // Capped at 5 to choose the sound: a best new rank of 7 plays UI_UpgradeLvl5. If best
        // stays at 1, no sound is played.
        best = std::max(best, std::min(newRank, 5));
        MergeOnField(animalID, baseArmyID, mergingArmyID, baseOnField, mergingOnField, newRank);
    }
    ClearNewAnimalQueue();
    if (best > 1) engine::Audio::Player().Play(fmt::format("UI_UpgradeLvl{}", best));
    return static_cast<int>(sets.size());
}

// Carries a finished merge over to the battle: the merging squad leaves the formation and the
// grid, and the base squad takes the new rank. The two flags come from the caller, who read them
// before the merge.
void ArmyManager::MergeOnField(int animalID, int baseArmyID, int mergingArmyID, bool baseOnField, bool mergingOnField,
                               int newRank) {
    ::BattleManager* battle = Environment().BattleManager();
    if (mergingOnField) {
        // Done before the squad is looked up, so the record goes even when there is no battle
        // manager or no such squad.
        RemoveFromFormation(mergingArmyID);
        if (UnitPrefabContainer* squad = battle != nullptr ? battle->GetFromCurrent(mergingArmyID) : nullptr) {
            squad->RemoveFromGrid(false, false);
            for (Unit* unit : squad->GetAnimals()) battle->RemoveFromCurrentAnimals(unit, true, true);
        } else {
            Logger::DebugLogError(*this, fmt::format("Merge all merging animal with army id {} was not found on field.",
                                                     mergingArmyID));
        }
    }
    if (!baseOnField) return;
    UnitPrefabContainer* squad = battle != nullptr ? battle->GetFromCurrent(baseArmyID) : nullptr;
    if (squad == nullptr) {
        Logger::DebugLog(*this, fmt::format("Merge all base animal with army id {} was not found on field.", baseArmyID));
        return;
    }
    squad->Upgrade(newRank, false);
    squad->ShowMergePFX();
    const AnimalsContainer* catalogue = Catalogue();
    const UnitData* entry = catalogue != nullptr ? catalogue->FindAnimal(animalID) : nullptr;
    if (::FlyoutManager* flyouts = Environment().FlyoutManager(); flyouts != nullptr && entry != nullptr) {
        flyouts->ShowStarsFlyout(squad->GetTransform(), newRank, animalID, *entry);
    }
    // A formation record keeps its own copy of the rank, so raising the army's unit is not enough.
    UpdateInFormation(baseArmyID, newRank);
}
