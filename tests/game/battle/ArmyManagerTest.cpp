// Owned units: the starting army, adding, selling and removing, unlocks, availability, merges, merge-all
// and the highest ranks reached.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/di/Container.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/UnitPrefabContainer.h"
#include "game/core/GlobalSceneContext.h"
#include "game/units/PooledEffects.h"
#include "game/units/Unit.h"
#include "game/units/UnitFXController.h"
#include "tests/game/battle/ArmyFixture.h"

namespace {

using testing_support::Caveman;
using testing_support::Cobra;
using testing_support::Komodo;
using testing_support::Samurai;
using testing_support::Tank;
using testing_support::Totem;
using UnitList = std::vector<std::pair<int, int>>;  // (army id, rank)
using S = SavedValueName;

// Adds two helpers to the army fixture: one starts the army from a saved inventory with known army
// ids, the other puts a squad on the field so that its state, its formation record and its live
// object agree.
class ArmyManagerTest : public testing_support::ArmyFixture {
protected:
    // A returning player's army: every unit of the list as (type, rank), army ids 0, 1, 2, ...
    void StartWithUnits(const std::vector<std::pair<int, int>>& units) {
        OrderedMap<int, std::vector<UnitContainer>> byType;
        for (std::size_t i = 0; i < units.size(); ++i) {
            // The army id is the unit's position in the whole list and not within its type:
            // {Caveman, Samurai, Caveman} gives the Cavemen ids 0 and 2 and the Samurai id 1.
            byType[units[i].first].emplace_back(units[i].second, static_cast<int>(i), 0);
        }
        engine::Json json = engine::Json::object();
        for (const auto& [type, list] : byType) {
            engine::Json array = engine::Json::array();
            for (const UnitContainer& unit : list) array.push_back(unit.ToJson(0));
            json[std::to_string(type)] = array;
        }
        // The army is started from saved text, so it takes the path of a returning player. An
        // empty list still stores an empty object and not a missing value.
        StartWith({{S::ArmyInventory, engine::ToJsonText(json)}});
    }

    // A player squad of the type standing on the field for an owned unit, with its formation record.
    UnitPrefabContainer& PlaceOnField(int type, int armyId, int rank, GridTile pivot) {
        UnitPrefabContainer& squad = SpawnSquad({.id = type}, true, {static_cast<float>(pivot.x), 0.0f, 0.0f}, rank);
        // Ties the spawned squad to the owned unit through its army id, by which a merge later
        // finds it on the field.
        squad.Reset(true, rank, armyId, UnitBehaviour::Default);
        // The record has to exist before the squad joins the formation, because AddToFormation
        // refuses a squad without one.
        squad.locationRecord = std::make_shared<UnitLoccationContainer>(type, armyId, rank, GridTile{0, 0}, pivot,
                                                                        GridType::Player, false);
        army->ModifyAvailable(type, armyId, true);
        army->AddToFormation(squad);
        return squad;
    }
};

TEST_F(ArmyManagerTest, ANewPlayerGetsTheStartingArmyWithArmyIdsInEntryOrder) {
    // The entries all claim army id 9, so the ids 0, 1 and 2 found below can only have been handed
    // out by the army, one after another across both types.
    army->startingArmy = {{Caveman, 9, 1, {0, 0}, {0, 0}, GridType::Player, false},
                          {Samurai, 9, 2, {0, 0}, {1, 0}, GridType::Player, false},
                          {Caveman, 9, 1, {0, 0}, {0, 1}, GridType::Player, false}};
    const int flushesBefore = disk->flushCount;
    army->Initialise();
    // The army and its formation reach the disk together, in one write.
    EXPECT_EQ(disk->flushCount, flushesBefore + 1);

    EXPECT_EQ(Units(Caveman), (UnitList{{0, 1}, {2, 1}}));
    EXPECT_EQ(Units(Samurai), (UnitList{{1, 2}}));
    EXPECT_EQ(army->ArmySize(), 3);
    std::vector<int> placed;
    for (const UnitLoccationContainer& record : army->CurrentFormation()) placed.push_back(record.armyID);
    EXPECT_EQ(placed, (std::vector<int>{0, 1, 2}));
    // Six characters cover the opening brace and the first key, enough to show that the inventory
    // begins with the Caveman type.
    EXPECT_EQ(Stored(S::ArmyInventory).substr(0, 6), R"({"20":)");
    // The formation is saved with the assigned id 1 and not with the 9 of the entry, so its
    // records point at units the army really holds.
    EXPECT_NE(Stored(S::CurrentFormation).find(R"("unitID":21,"armyID":1,"unitRank":2)"), std::string::npos);
    EXPECT_TRUE(army->IsInitialized());
    EXPECT_EQ(army->Calls().back(), "Initialise");
}

TEST_F(ArmyManagerTest, SellingFreesTheArmyIdThatTheNextUnitGets) {
    StartWithUnits({{Caveman, 3}, {Samurai, 1}});
    std::vector<std::string> seen;
    // Both handlers write to one list, so the order of the two events is checked along with their
    // ids.
    army->OnAddedToArmy.Add([&](int id) { seen.push_back("added " + std::to_string(id)); });
    army->OnRemovedFromArmy.Add([&](int id) { seen.push_back("removed " + std::to_string(id)); });

    army->SellAnimal(Caveman, 0);
    EXPECT_EQ(inventory->GetAmountOfCurrency(Currency::Coins), 30);  // the rank-3 price
    // Army id 1 is still the Samurai's, so the lowest free id is the 0 that the sale released. Ids
    // are reused, and anything that keeps one after a sale would then name the new unit.
    EXPECT_EQ(army->AddToArmy(Tank, 1, false, true, true), 0);
    EXPECT_EQ(seen, (std::vector<std::string>{"removed 0", "added 0"}));
    EXPECT_EQ(Units(Tank), (UnitList{{0, 1}}));
    EXPECT_EQ(army->ArmySize(), 2);
    EXPECT_EQ(missions->Calls().back(), "AddToMissionProgress GetNewAnimals 1 saved");
    EXPECT_EQ(pool->FreeCount(Tank), 1);  // a squad for it, ready in the pool
    EXPECT_EQ(std::count(AnalyticsManager::recordedEvents.begin(), AnalyticsManager::recordedEvents.end(),
                         "AddToAnimalsUnlocked 1"),
              1);
    // The sale came before the addition, so its event is the first one recorded.
    EXPECT_NE(AnalyticsManager::recordedEvents.front().find(R"("placementId":"sellUnit")"), std::string::npos);

    // A sale at a given price pays that price.
    army->SellAnimal(Samurai, 1, CurrencyAndType{7, Currency::Gems});
    EXPECT_EQ(inventory->GetAmountOfCurrency(Currency::Gems), 7);
    EXPECT_FALSE(army->DoesAnimalExistInArmy(1));
}

TEST_F(ArmyManagerTest, RemovingOrSellingAUnitTheArmyDoesNotHoldChangesNothing) {
    StartWithUnits({{Caveman, 1}});
    int removals = 0;
    army->OnRemovedFromArmy.Add([&](int) { ++removals; });
    const int coins = inventory->GetAmountOfCurrency(Currency::Coins);

    // The first call names a type the army holds but an id it does not, and the second a type it
    // has no entry for. Both are refused before the removal event.
    army->RemoveFromArmy(Caveman, 5);
    army->RemoveFromArmy(Tank, 0);
    // The sale has to check ownership before paying, or coins would be handed out for a unit that
    // was never there.
    army->SellAnimal(Samurai, 0);

    EXPECT_EQ(army->ArmySize(), 1);
    // Id 0 is still taken, so the next free one is 1. The failed calls have released nothing.
    EXPECT_EQ(army->GetNewID(), 1);
    EXPECT_EQ(removals, 0);
    EXPECT_EQ(inventory->GetAmountOfCurrency(Currency::Coins), coins);
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[ArmyManager] RemoveFromArmy: the army has no unit of type 20 with army id 5.",
                            "[ArmyManager] RemoveFromArmy: the army has no unit of type 22 with army id 0.",
                            "[ArmyManager] SellAnimal: the army has no unit of type 21 with army id 0.",
                        }));
}

TEST_F(ArmyManagerTest, UnknownAndTotemIdsJoinAsACaveman) {
    // The army starts without a Caveman, so the type found below must come from the substitution.
    StartWithUnits({{Tank, 1}});
    struct Case {
        int id;
        std::string error;
    };
    for (const Case& c : {Case{99, "[ArmyManager] Attempted to add animal with ID 99 that does not exist."},
                          Case{Totem, "[ArmyManager] Attempted to add totem to the army with ID 23."}}) {
        SCOPED_TRACE(c.id);
        logs.Sink().Clear();
        const int armyId = army->AddToArmy(c.id, 2, false, false, false);
        EXPECT_EQ(Errors(), std::vector<std::string>{c.error});
        int type = -1;
        // The returned army id is looked up to learn which type really joined. The type is used in
        // the next line, so a failed lookup ends the test.
        ASSERT_TRUE(army->TryGetAnimalID(armyId, type));
        EXPECT_EQ(type, Caveman);
    }
    // The substitute unlocks the Caveman and not the requested id, so a totem or an unknown type
    // stays locked.
    EXPECT_FALSE(army->AnimalUnlocked(Totem));
    EXPECT_FALSE(army->AnimalUnlocked(99));
}

TEST_F(ArmyManagerTest, NewUnitsQueueOutsideTheFirstRunCutsceneAndNotifyTheBarracksInIt) {
    StartWithUnits({{Tank, 1}});
    ftue->SetInFTUECutscene(true);
    army->AddToArmy(Caveman, 1, true, false, false);
    // During the cutscene a new unit sets the saved barracks notification in place of joining the
    // queue.
    EXPECT_TRUE(army->GetNewAnimalQueue().empty());
    EXPECT_TRUE(save->GetBool(S::BarracksNotification));

    ftue->SetInFTUECutscene(false);
    const int second = army->AddToArmy(Caveman, 1, true, false, false);
    // The earlier unit is not queued afterwards, so the queue holds just this army id, and its
    // saved form is that id as text.
    EXPECT_EQ(army->GetNewAnimalQueue(), std::vector<int>{second});
    EXPECT_EQ(save->GetString(S::NewAnimalQueue), std::to_string(second));
}

TEST_F(ArmyManagerTest, UnlockingATypeKeepsItWithoutUnitsAndOnlyOnce) {
    StartWithUnits({{Tank, 1}});
    army->UnlockAnimal(Caveman);
    army->UnlockAnimal(Caveman);
    EXPECT_TRUE(army->AnimalUnlocked(Caveman));
    // An unlocked type without units counts as 0, while a type with no entry at all gives -1.
    // Callers can tell the two apart.
    EXPECT_EQ(army->GetAmountOwned(Caveman), 0);
    // The unlocked type is stored as an empty list, so the unlock survives a restart with no unit
    // to stand for it.
    EXPECT_EQ(Stored(S::ArmyInventory).find(R"("20":[])") != std::string::npos, true);
    EXPECT_TRUE(logs.Sink().Contains("[ArmyManager] Unit 20 has already been unlocked."));

    // Developer tools only: without developer status nothing is added.
    army->UnlockAllAnimals();
    // Still just the Tank: the refused call has added no units.
    EXPECT_EQ(army->ArmySize(), 1);
    // With the guard answering true, the same call now gives a unit of each type checked here, the
    // card-pack Cobra included.
    army->developerStatusGuard = [] { return true; };
    army->UnlockAllAnimals();
    EXPECT_EQ(army->GetAmountOwned(Samurai), 1);
    EXPECT_EQ(army->GetAmountOwned(Cobra), 1);
}

TEST_F(ArmyManagerTest, AReturningPlayerGetsTheTypesUnlockedByProgressBehindTheCurrentLevel) {
    // Progress unlocks compare strictly: Komodo's level 3 is not below the current level 3 but is
    // below 4. Cobra's level 1 is below both and still does not count, since card packs unlock it.
    levels->SetCurrentCampaignLevelIndex(3);
    StartWithUnits({{Tank, 1}});
    EXPECT_TRUE(army->AnimalUnlocked(Caveman));  // unlocked at level 0
    EXPECT_FALSE(army->AnimalUnlocked(Komodo));  // unlocked at level 3: not behind level 3
    EXPECT_FALSE(army->AnimalUnlocked(Cobra));   // card packs only
    levels->SetCurrentCampaignLevelIndex(4);
    // The unlocks are worked out when the army starts, so it is started again after the level has
    // moved on.
    army->Initialise();
    EXPECT_TRUE(army->AnimalUnlocked(Komodo));
    EXPECT_FALSE(army->AnimalUnlocked(Cobra));
}

TEST_F(ArmyManagerTest, AvailabilityFollowsTheUnitStates) {
    StartWithUnits({{Caveman, 1}, {Caveman, 1}, {Samurai, 1}});
    army->ModifyAvailable(Caveman, 0, true);
    army->ModifyAvailable(Samurai, 1, true);  // army id 1 is a Caveman: ignored
    // An army id of -1 belongs to no owned unit and is ignored, which is also what lets totem
    // records pass through the same call.
    army->ModifyAvailable(Caveman, -1, true);
    states->SetUnitState(2, UnitInArmyState::InForge);
    EXPECT_EQ(army->GetAmountOwned(Caveman), 2);
    EXPECT_EQ(army->GetAmountAvailable(Caveman), 1);
    // Of the three units, Caveman 0 is on the field and Samurai 2 is in the forge, which leaves
    // Caveman 1.
    EXPECT_EQ(army->AmountInBarracks(), 1);

    // Brings units back from the field but leaves the forge alone, so a worker is not released by
    // the end of a battle.
    army->ModifyAllAvailable();
    EXPECT_EQ(army->GetAmountAvailable(Caveman), 2);
    EXPECT_EQ(states->GetUnitState(2), UnitInArmyState::InForge);

    // Cobra has no entry, so both queries answer -1 and log a line each. Code that adds these
    // amounts up has to allow for the negative value.
    EXPECT_EQ(army->GetAmountOwned(Cobra), -1);
    EXPECT_EQ(army->GetAmountAvailable(Cobra), -1);
    EXPECT_EQ(Errors(), (std::vector<std::string>{"[ArmyManager] GetAmountOwned: 25 has no entry in the army manager.",
                                                  "[ArmyManager] GetAmountAvailable: 25 has no entry in the army manager."}));
}

TEST_F(ArmyManagerTest, TheForgeSetsItsWorkersStateThroughTheScenesService) {
    auto scene = engine::di::Container::Create();
    scene->Bind<IUnitStateManager>().FromInstance(std::static_pointer_cast<IUnitStateManager>(states));
    // The scene container is global, so it is set back to null at the end to keep the binding out
    // of the tests that follow.
    GlobalSceneContext::SetSceneContainer(scene);
    StartWithUnits({{Caveman, 1}, {Caveman, 1}});
    army->Construct(nullptr);  // the army finds the scene's service too

    // The worker is a copy of the army's unit. Its state lives in the service under the army id,
    // so a change made through the copy is seen by the army as well.
    UnitContainer worker = *army->GetUnit(1, Caveman);
    worker.OnAssignToCraft();
    EXPECT_EQ(states->GetUnitState(1), UnitInArmyState::InForge);
    EXPECT_EQ(army->GetAmountAvailable(Caveman), 1);
    // One free Caveman and one in the forge make no pair, although both have rank 1.
    EXPECT_TRUE(army->GetMergeableAnimalSets().empty());
    worker.OnReleaseFromCraft();
    EXPECT_EQ(states->GetUnitState(1), UnitInArmyState::Free);
    GlobalSceneContext::SetSceneContainer(nullptr);
}

// --- merges ---

TEST_F(ArmyManagerTest, TwoRankNineUnitsMakeARankTenThatMergesNoFurther) {
    StartWithUnits({{Caveman, 9}, {Caveman, 9}, {Caveman, 10}, {Caveman, 2}});
    EXPECT_TRUE(army->AnimalsCanMerge(Caveman, 0, 1));
    // The first id is the base: it keeps its army id and gains a rank, while the second unit
    // leaves the army. Ids 0 and 1 at rank 9 become id 0 at rank 10, and id 1 is free again.
    const UnitContainer merged = army->MergeAnimals(Caveman, 0, 1, false);
    EXPECT_EQ(merged.unitRank, 10);
    EXPECT_EQ(merged.armyID, 0);
    EXPECT_EQ(Units(Caveman), (UnitList{{0, 10}, {2, 10}, {3, 2}}));
    EXPECT_EQ(missions->Calls().back(), "AddToMissionProgress LevelUpAnimals 1 saved");
    EXPECT_EQ(AnalyticsManager::recordedEvents,
              (std::vector<std::string>{"animal_merged:Level_0:Caveman:10:False",
                                        R"(animalMerged {"animal":"caveman","animalRank":10,"fromMergeAll":false} defaults)"}));

    logs.Sink().Clear();
    // Both units are at rank 10, so equal ranks are not enough once the highest rank is reached.
    EXPECT_FALSE(army->AnimalsCanMerge(Caveman, 0, 2));
    EXPECT_EQ(army->MergeAnimals(Caveman, 0, 2, false).unitRank, 10);
    EXPECT_FALSE(army->AnimalsCanMerge(Caveman, 0, 3));
    // A refused merge returns the base unit as it stands, so the result has rank 2 here and rank
    // 10 above. Callers cannot take a returned unit as proof that a merge took place.
    EXPECT_EQ(army->MergeAnimals(Caveman, 3, 0, false).unitRank, 2);
    EXPECT_EQ(army->ArmySize(), 3);
    // The mismatch line gives base rank 2 and merging rank 10, so it comes from the merge itself
    // and not from the check before it, which had the units the other way round.
    EXPECT_EQ(Errors(), (std::vector<std::string>{
                            "[ArmyManager] The unit attempting to be merged is max rank.",
                            "[ArmyManager] Attempting to merge 2 units that are not the same rank. baseAnimalRank: 2, "
                            "mergingAnimalRank: 10",
                        }));
}

TEST_F(ArmyManagerTest, AUnitNeverMergesWithItself) {
    StartWithUnits({{Caveman, 2}});
    // The unit trivially has the same rank as itself, so it needs a check of its own. Without one
    // the merge would raise the unit and then remove it.
    EXPECT_FALSE(army->AnimalsCanMerge(Caveman, 0, 0));
    const UnitContainer unchanged = army->MergeAnimals(Caveman, 0, 0, false);
    EXPECT_EQ(unchanged.unitRank, 2);
    EXPECT_EQ(Units(Caveman), (UnitList{{0, 2}}));
    EXPECT_EQ(army->ArmySize(), 1);
    // The check and the merge each log the line, which makes two.
    EXPECT_EQ(Errors(), (std::vector<std::string>(
                            2, "[ArmyManager] Merge failed: the unit with army id 0 cannot merge with itself.")));
}

TEST_F(ArmyManagerTest, MergesOfUnitsTheArmyDoesNotHoldAreRefused) {
    StartWithUnits({{Caveman, 2}});
    // The base is held and the other unit is not. In the next line not even the type has an entry.
    EXPECT_FALSE(army->AnimalsCanMerge(Caveman, 0, 4));
    EXPECT_FALSE(army->AnimalsCanMerge(Tank, 0, 1));
    // The base exists, so it comes back unchanged at rank 2 and stays in the army.
    EXPECT_EQ(army->MergeAnimals(Caveman, 0, 4, false).unitRank, 2);
    EXPECT_EQ(army->ArmySize(), 1);
    EXPECT_TRUE(logs.Sink().Contains("[ArmyManager] Army does not contain an animal with id 22."));
    EXPECT_TRUE(logs.Sink().Contains("[ArmyManager] Merge failed: One or both animals of id: 20 do not exist in army: "
                                     "(Army indexes base: 0 merging: 4"));
}

TEST_F(ArmyManagerTest, MergeAllMergesEachUnitOnceAndLeavesTheOddOneOut) {
    struct Case {
        int units;
        int pairs;
        UnitList after;
    };
    // The first free unit pairs with the last one; with both free the later one stays as the base.
    for (const Case& c : {Case{4, 2, {{2, 2}, {3, 2}}}, Case{3, 1, {{1, 1}, {2, 2}}}, Case{1, 0, {{0, 1}}}}) {
        SCOPED_TRACE(c.units);
        audio->Clear();
        StartWithUnits(std::vector<std::pair<int, int>>(static_cast<std::size_t>(c.units), {Caveman, 1}));
        // The Tank has no partner, so it does not change the number of pairs. It is there to put
        // something in the queue of new units, which the run has to empty even when nothing
        // merges.
        army->AddToArmy(Tank, 1, true, false, false);
        ASSERT_FALSE(army->GetNewAnimalQueue().empty());

        EXPECT_EQ(army->MergeAllAnimals(), c.pairs);
        EXPECT_EQ(Units(Caveman), c.after);
        EXPECT_TRUE(army->GetNewAnimalQueue().empty());
        // The sound plays once for the whole run, not once for each pair, and not at all without a
        // merge.
        EXPECT_EQ(PlayCount("UI_UpgradeLvl2"), c.pairs > 0 ? 1 : 0);
        EXPECT_TRUE(logs.Sink().Contains("[ArmyManager] Attempting to merge " + std::to_string(c.pairs) +
                                         " pairs of animals."));
    }
}

TEST_F(ArmyManagerTest, MergeAllNeverOffersAUnitInTheForge) {
    StartWithUnits({{Caveman, 1}, {Caveman, 1}, {Caveman, 1}});
    // Unit 0 has a matching rank but is busy, so 1 and 2 form the one pair. Unit 1 goes into 2,
    // and the forge keeps its worker.
    states->SetUnitState(0, UnitInArmyState::InForge);
    EXPECT_EQ(army->GetMergeableCount(), 1);
    army->MergeAllAnimals();
    EXPECT_EQ(Units(Caveman), (UnitList{{0, 1}, {2, 2}}));
}

TEST_F(ArmyManagerTest, MergeAllKeepsTheUnitOnTheFieldAsTheBase) {
    auto effects = std::make_shared<RecordingPooledEffects>(world);
    environment->effects = effects;
    StartWithUnits({{Caveman, 1}, {Caveman, 1}});
    // Unit 0 stays free while unit 1 gets a squad. Its place on the field must outlive the merge,
    // so 0 is the one that goes.
    UnitPrefabContainer& squad = PlaceOnField(Caveman, 1, 1, {2, 0});
    const FXTypes mergeEffect = squad.GetAnimalScript()->fxController->GetFXType(AnimalPFX::Merge);
    // Without a real effect for merging, the emit count below would say nothing.
    ASSERT_NE(mergeEffect, FXTypes::None);

    EXPECT_EQ(army->MergeAllAnimals(), 1);
    EXPECT_EQ(Units(Caveman), (UnitList{{1, 2}}));
    // The rank has to change in four places: the owned unit, the squad on the field, the formation
    // in memory and its saved text. Any one left behind would bring the old rank back later.
    EXPECT_EQ(squad.Rank(), 2);
    EXPECT_EQ(effects->EmitCount(mergeEffect), 1);
    EXPECT_EQ(army->CurrentFormation().front().unitRank, 2);
    EXPECT_NE(Stored(S::CurrentFormation).find(R"("armyID":1,"unitRank":2)"), std::string::npos);
    EXPECT_EQ(flyouts->CallCount("ShowStarsFlyout " + squad.GetGameObject().Name() + " 2 20"), 1);
}

TEST_F(ArmyManagerTest, MergeAllTakesAMergedSquadOffTheFieldAndTheLiveArmy) {
    StartWithUnits({{Caveman, 3}, {Caveman, 3}});
    UnitPrefabContainer& base = PlaceOnField(Caveman, 0, 3, {0, 0});
    UnitPrefabContainer& merged = PlaceOnField(Caveman, 1, 3, {1, 0});
    // Both squads have to be counted in the live army beforehand, so that the drop to 1 can be put
    // down to the merge.
    ASSERT_EQ(battle->PlayerArmySize(), 2);

    army->MergeAllAnimals();
    // With both units on the field the earlier one stays as the base, the opposite of two free
    // units, where the later one stays.
    EXPECT_EQ(Units(Caveman), (UnitList{{0, 4}}));
    EXPECT_EQ(base.Rank(), 4);
    // The merged unit's squad is taken out of play and its formation record goes too, or the next
    // battle would place a unit that is no longer owned.
    EXPECT_FALSE(merged.GetGameObject().ActiveSelf());
    EXPECT_EQ(battle->PlayerArmySize(), 1);
    ASSERT_EQ(army->CurrentFormation().size(), 1u);
    EXPECT_EQ(army->CurrentFormation().front().armyID, 0);
    // The sound follows the rank reached: level 4 for two units of rank 3, level 2 for units of
    // rank 1.
    EXPECT_EQ(PlayCount("UI_UpgradeLvl4"), 1);
}

TEST_F(ArmyManagerTest, MergeAllReportsUnitsMarkedOnTheFieldWithoutASquad) {
    StartWithUnits({{Caveman, 1}, {Caveman, 1}});
    // Marks the units as on the field without spawning squads, so the states promise something the
    // field cannot deliver.
    army->ModifyAvailable(Caveman, 0, true);
    army->ModifyAvailable(Caveman, 1, true);
    army->MergeAllAnimals();
    EXPECT_TRUE(logs.Sink().Contains("[ArmyManager] Merge all merging animal with army id 1 was not found on field."));
    EXPECT_TRUE(logs.Sink().Contains("[ArmyManager] Merge all base animal with army id 0 was not found on field."));
    // The missing squads are reported, but the merge of the owned units still goes through, with
    // id 0 as the base because both count as on the field.
    EXPECT_EQ(Units(Caveman), (UnitList{{0, 2}}));
}

TEST_F(ArmyManagerTest, TheFirstMergeToARankOfATypeIsShownOnce) {
    StartWithUnits({{Caveman, 3}, {Caveman, 3}, {Caveman, 3}, {Caveman, 3}, {Caveman, 2}, {Caveman, 2}});
    std::vector<std::pair<int, int>> shown;
    army->OnFirstMergeToRank.Add([&](int type, int rank) { shown.emplace_back(type, rank); });

    army->MergeAnimals(Caveman, 0, 1, false);  // first time at 4
    army->MergeAnimals(Caveman, 2, 3, false);  // 4 again
    // Rank 3 has never been merged to, yet it is below the 4 already reached. The best rank of a
    // type is what counts, not a list of ranks seen.
    army->MergeAnimals(Caveman, 4, 5, false);  // 3, below the best
    EXPECT_EQ(shown, (std::vector<std::pair<int, int>>{{Caveman, 4}}));

    // Before the saved value existed the older store held the best rank.
    ExtendedPlayerPrefs::SetInt("LargestAnimalRankAchieved_21", 5);
    EXPECT_TRUE(army->HasMergedUpToThisAnimalBefore(Samurai, 5));
    // The question also records its answer: asking about 6 returns false once and stores 6 as the
    // best rank, so the same question in the next line returns true. It should not be asked just
    // to look.
    EXPECT_FALSE(army->HasMergedUpToThisAnimalBefore(Samurai, 6));
    EXPECT_TRUE(army->HasMergedUpToThisAnimalBefore(Samurai, 6));
    // The Caveman's entry comes from the merges. The Samurai's began with the 5 in the older store
    // and is now saved here as 6.
    EXPECT_EQ(Stored(S::LargestAnimalRankAchieved), R"({"20":4,"21":6})");
}

TEST_F(ArmyManagerTest, QueriesOfAnEmptyOrSingleTypeArmy) {
    StartWithUnits({});
    // With no unlocked type there is nothing to pick from, and the answer is -1, so it has to be
    // checked before it is used as a type.
    EXPECT_EQ(army->GetRandomUnlockedAnimal(), -1);
    EXPECT_EQ(army->GetMaterialForRank(-3), nullptr);
    army->AddToArmy(Samurai, 1, false, false, false);
    army->AddToArmy(Samurai, 1, false, false, false);
    EXPECT_EQ(army->GetRandomUnlockedAnimal(), Samurai);
    // The index is the position in the type's own list, and the second argument is an army id. The
    // two agree here because the Samurai have ids 0 and 1; an id that is not held gives -1.
    EXPECT_EQ(army->GetIndex(Samurai, 1), 1);
    EXPECT_EQ(army->GetIndex(Samurai, 7), -1);
    // A type without an entry has no list at all, which is different from an unlocked type with an
    // empty one.
    EXPECT_FALSE(army->GetUnits(Tank).has_value());

    // Materials start at the first upgrade rank and hold to the table's last entry.
    auto silver = std::make_shared<engine::Material>("silver");
    auto gold = std::make_shared<engine::Material>("gold");
    // The table index is the rank minus this start: rank 3 gives 0 and silver, while rank 10 gives
    // 7 and is held to the last index, 1, for gold. Rank 2 lies below the start and has no
    // material.
    army->materialUpgradeStart = 3;
    army->levelUpgradeMaterials = {silver, gold};
    EXPECT_EQ(army->GetMaterialForRank(2), nullptr);
    EXPECT_EQ(army->GetMaterialForRank(3), silver);
    EXPECT_EQ(army->GetMaterialForRank(10), gold);
}

}  // namespace
