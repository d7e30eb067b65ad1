/*
 * Checks the unit catalogue: the indexes it builds, its lookups by id and by kind, the random
 * draws, and the damage total of a formation. The fixture fills a small catalogue by hand and
 * calls Initialise, which derives the indexes that the later queries read. Draws also depend on
 * which units ArmyManager has unlocked, and menu draws on LevelManager's campaign as well. Failed
 * lookups return a neutral value and log an error, so many tests compare the error log along with
 * the result.
 */
#include "game/units/AnimalsContainer.h"

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "game/battle/ArmyManager.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "tests/support/TestRemoteSettings.h"
#include "game/progression/LevelManager.h"
#include "tests/support/WorldFixture.h"

namespace {

// The parameters are what the indexes and draws depend on. The other values are fixed or built
// from the id, such as "SFX_13" for id 13, so a lookup that returns the wrong entry is recognised
// by its text.
UnitData Entry(int id, Animals kind, AnimalRarity rarity, AreasFlags areas, AnimalUnlockConditions condition, int level,
               UnitTypes type = UnitTypes::Meelee) {
    UnitData data;
    data.id = id;
    data.animalEnum = kind;
    data.rarity = rarity;
    data.areas = areas;
    data.unlockCondition = condition;
    data.levelUnlockedAt = level;
    data.animalType = type;
    data.animalName = "Name_" + std::to_string(id);
    data.weight = UnitWeights::Middle;
    data.rankPerkUnlockedAt = 3;
    data.relativeProbability = 7;
    data.blendIndex = 4;
    data.animalSound = "SFX_" + std::to_string(id);
    data.bossNames = {"Boss_" + std::to_string(id)};
    // The reward for a rank sits at index rank - 1 and is worth ten times the rank: rank 1 gives
    // 10 coins, rank 10 gives 100.
    for (int rank = 1; rank <= Global::maxRank; ++rank) data.sellRewards.push_back({rank * 10, Currency::Coins});
    // Damage 10 at attack speed 2 makes 5 damage per second for one unit at any rank, unless a
    // test entry overrides it.
    data.animal.unit.baseDamages.fill(10.0f);
    data.animal.unit.baseAttackSpeeds.fill(2.0f);
    return data;
}

// Ids differ from the kinds' values, so a lookup that confuses the two shows.
class AnimalsContainerTest : public testing_support::WorldFixture {
protected:
    // The managers are wired by hand, as no scene does it here. The catalogue must be set before
    // Initialise, which builds its indexes from it.
    void SetUp() override {
        engine::GameObject* root = world.CreateGameObject("Managers");
        army = root->AddComponent<ArmyManager>();
        levels = root->AddComponent<LevelManager>();
        catalogue = root->AddComponent<AnimalsContainer>();
        catalogue->armyManager = army;
        catalogue->levelManager = levels;

        using C = AnimalUnlockConditions;
        // The entries cover the cases that the indexes have to tell apart: several eras, all eras,
        // no era, equal unlock levels, store-only units and a totem. Expected results in the tests
        // below follow this order.
        std::vector<UnitData> animals = {
            Entry(10, Animals::Caveman, AnimalRarity::Normal, AreasFlags::Prehistoric, C::AlwaysUnlocked, 0),
            Entry(11, Animals::SabreToothTiger, AnimalRarity::Normal, AreasFlags::Prehistoric | AreasFlags::Desert,
                  C::Progression, 5),
            Entry(12, Animals::WoollyMammoth, AnimalRarity::Epic, AreasFlags::Prehistoric, C::Progression, 5),
            Entry(13, Animals::Cobra, AnimalRarity::Normal, AreasFlags::Desert, C::CardPacks, 2),
            Entry(14, Animals::Tank, AnimalRarity::Legendary, AreasFlags::WW2, C::Progression, 40, UnitTypes::Ranged),
            Entry(15, Animals::Komodo, AnimalRarity::Normal, AreasFlags::None, C::CardPacks, 1),
            Entry(16, Animals::TotemAttack, AnimalRarity::Normal, AreasFlags::Everything, C::AlwaysUnlocked, 0,
                  UnitTypes::Totem),
            Entry(17, Animals::SpartanArmy, AnimalRarity::Normal, AreasFlags::Desert | AreasFlags::Space,
                  C::Progression, 20),
        };
        animals[1].animal.unitCount = 3;
        // Damage is stored by rank - 1, so index 1 is rank 2. Rank 1 of the same unit keeps 10,
        // and a total computed with the wrong rank would differ.
        animals[1].animal.unit.baseDamages[1] = 30.0f;  // rank 2: 30 / 2 s per unit
        animals[1].animalStoreDescription = "Store_11";
        // Entry 15 is a squad without units. It must add nothing to a damage total and cause no
        // division or error.
        animals[5].animal.unitCount = 0;
        // The second list holds the default unit of each rarity, in the order Normal, Epic,
        // Legendary.
        catalogue->SetCatalogue(std::move(animals), {10, 12, 14});
        catalogue->Initialise();
        // A fixed seed makes the draws the same in each run, so the statistical checks cannot fail
        // now and then.
        engine::Random::InitState(1234);
    }
    void TearDown() override { testing_support::TestRemoteSettings::Reset(); }

    void Unlock(std::initializer_list<int> ids) {
        for (int id : ids) army->SetAnimalUnlocked(id);
    }
    // The distinct results of many draws.
    std::set<int> Draws(const std::function<int()>& draw, int times = 200) {
        std::set<int> seen;
        // With four equally likely candidates, the chance that 200 draws miss a given one is 0.75
        // to the power of 200, practically zero. The set can therefore be compared for equality.
        for (int i = 0; i < times; ++i) seen.insert(draw());
        return seen;
    }
    std::vector<std::string> Errors() { return logs.Sink().Lines(engine::LogLevel::Error); }

    ArmyManager* army = nullptr;
    LevelManager* levels = nullptr;
    AnimalsContainer* catalogue = nullptr;
};

TEST_F(AnimalsContainerTest, IndexesByRarityEraAndKindInCatalogueOrder) {
    // Copies the span into a vector, which can be compared and is printed when a check fails.
    auto ids = [](std::span<const int> span) { return std::vector<int>(span.begin(), span.end()); };
    EXPECT_EQ(ids(catalogue->GetUnitsOfRarity(AnimalRarity::Normal)), (std::vector<int>{10, 11, 13, 15, 16, 17}));
    EXPECT_EQ(ids(catalogue->GetUnitsOfRarity(AnimalRarity::Epic)), (std::vector<int>{12}));
    EXPECT_EQ(ids(catalogue->GetUnitsOfRarity(AnimalRarity::Legendary)), (std::vector<int>{14}));
    // By earliest era: no era at all counts as Prehistoric, and so does every era.
    EXPECT_EQ(ids(catalogue->GetUnitsForArea(Areas::Prehistoric)), (std::vector<int>{10, 11, 12, 15, 16}));
    // Each unit is listed under one era only. Unit 11 also has Desert but is already under
    // Prehistoric, and unit 17 has Desert and Space, which is why the Space list is empty below.
    EXPECT_EQ(ids(catalogue->GetUnitsForArea(Areas::Desert)), (std::vector<int>{13, 17}));
    EXPECT_TRUE(catalogue->GetUnitsForArea(Areas::Medieval).empty());
    EXPECT_EQ(ids(catalogue->GetUnitsForArea(Areas::WW2)), (std::vector<int>{14}));
    EXPECT_TRUE(catalogue->GetUnitsForArea(Areas::Space).empty());
    EXPECT_EQ(catalogue->GetUnitEarliestArea(15), Areas::Prehistoric);
    EXPECT_EQ(catalogue->GetUnitEarliestArea(17), Areas::Desert);

    EXPECT_EQ(catalogue->GetIDFromEnum(Animals::Cobra), 13);
    EXPECT_EQ(catalogue->GetIDFromEnum(Animals::TotemAttack), 16);
    // 0 is the id given for a kind without an entry, so it must not be used as the id of a real
    // unit.
    EXPECT_EQ(catalogue->GetIDFromEnum(Animals::Robot), 0);  // not in the catalogue
    EXPECT_EQ(catalogue->GetAnimalIDs(), (std::vector<int>{10, 11, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(catalogue->GetAnimalName(Animals::Tank), "Name_14");
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AnimalsContainerTest, ChronologyOrdersByEraThenLevelUnlocksFirstThenLevel) {
    // Inside Prehistoric, the units of the level unlock table come first: the caveman at level 0,
    // then 11 and 12 at level 5. The totem (level 0) and unit 15 (level 1) follow. In Desert, 17
    // precedes 13 although its level is 20 against 2, because 13 comes from card packs.
    std::vector<int> expected = {10, 11, 12, 16, 15, 17, 13, 14};
    // The list has one slot for each kind in the enum, and the slots left over hold 0. Code that
    // walks it has to expect them.
    expected.resize(engine::EnumCount<Animals>(), 0);
    EXPECT_EQ(catalogue->UnitIDsByChronology(), expected);
}

TEST_F(AnimalsContainerTest, UnlockTableHoldsProgressionUnitsAndTheCavemanSortedByLevel) {
    const std::vector<AnimalUnlock>& unlocks = catalogue->AnimalUnlocks();
    // Units 10, 11, 12, 17 and 14. The card pack units 13 and 15 are left out, and so is the
    // totem, although it is always unlocked like the caveman.
    ASSERT_EQ(unlocks.size(), 5u);
    // In each pair x is the level and y the unit's id.
    EXPECT_EQ(unlocks[0], (AnimalUnlock{0, 10}));
    // Equal levels may come in either order.
    EXPECT_EQ((std::set<int>{unlocks[1].y, unlocks[2].y}), (std::set<int>{11, 12}));
    EXPECT_EQ(unlocks[1].x, 5);
    EXPECT_EQ(unlocks[2].x, 5);
    EXPECT_EQ(unlocks[3], (AnimalUnlock{20, 17}));
    EXPECT_EQ(unlocks[4], (AnimalUnlock{40, 14}));
    // A second start-up builds the same table, not a doubled one.
    catalogue->Initialise();
    EXPECT_EQ(catalogue->AnimalUnlocks().size(), 5u);
}

TEST_F(AnimalsContainerTest, LookupsGiveTheEntrysValues) {
    EXPECT_EQ(catalogue->GetAnimalUnit(12)->animalEnum, Animals::WoollyMammoth);
    EXPECT_EQ(catalogue->GetAnimalPrefab(11)->unitCount, 3);
    // Compares the pointers: a boss uses the very same prefab as the ordinary unit, not a copy.
    EXPECT_EQ(catalogue->GetBossPrefab(11), catalogue->GetAnimalPrefab(11));
    EXPECT_EQ(catalogue->GetAnimalRarity(14), AnimalRarity::Legendary);
    EXPECT_EQ(catalogue->GetAnimalType(14), UnitTypes::Ranged);
    EXPECT_EQ(catalogue->GetEnum(13), Animals::Cobra);
    EXPECT_EQ(catalogue->GetAnimalBlendIndex(13), 4);
    EXPECT_EQ(catalogue->GetAnimalSound(13), "SFX_13");
    EXPECT_EQ(catalogue->GetPerkUnlockRank(13), 3);
    EXPECT_EQ(catalogue->GetUnlockCondition(13), AnimalUnlockConditions::CardPacks);
    // Ranks count from 1, so rank 1 reads the first reward and rank 10 the last.
    EXPECT_EQ(*catalogue->GetSellValue(13, 1), (CurrencyAndType{10, Currency::Coins}));
    EXPECT_EQ(*catalogue->GetSellValue(13, 10), (CurrencyAndType{100, Currency::Coins}));
    EXPECT_EQ(*catalogue->GetBossNames(13), std::vector<std::string>{"Boss_13"});
    EXPECT_EQ(catalogue->GetRelativeProbability(13), 7);
    EXPECT_EQ(catalogue->GetAnimalName(13), "Name_13");
    EXPECT_EQ(catalogue->GetAnimalStoreDescription(11), "Store_11");
    EXPECT_EQ(catalogue->GetAnimalStoreDescription(13), "Name_13");  // no store text: the name
    EXPECT_EQ(catalogue->GetWeightClass(13), UnitWeights::Middle);
    EXPECT_EQ(catalogue->GetAnimalNames().size(), 8u);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(AnimalsContainerTest, MissingIdsLogTheOperationAndGiveNeutralValues) {
    // One lookup with an unknown id. The operation is the name expected in the error text, and
    // neutral makes the call and tells whether the harmless value came back.
    struct Case {
        std::string operation;
        std::function<bool()> neutral;
    };
    const std::vector<Case> cases = {
        {"GetAnimalUnit", [&] { return catalogue->GetAnimalUnit(99) == nullptr; }},
        {"GetAnimalPrefab", [&] { return catalogue->GetAnimalPrefab(99) == nullptr; }},
        {"GetBossPrefab", [&] { return catalogue->GetBossPrefab(99) == nullptr; }},
        {"GetAnimalRarity", [&] { return catalogue->GetAnimalRarity(99) == AnimalRarity::Normal; }},
        {"GetAnimalType", [&] { return catalogue->GetAnimalType(99) == UnitTypes::Meelee; }},
        {"GetEnum", [&] { return catalogue->GetEnum(99) == Animals::SabreToothTiger; }},
        {"GetAnimalBlendIndex", [&] { return catalogue->GetAnimalBlendIndex(99) == 0; }},
        {"GetAnimalSound", [&] { return catalogue->GetAnimalSound(99).empty(); }},
        {"GetPerkUnlockRank", [&] { return catalogue->GetPerkUnlockRank(99) == 0; }},
        {"GetUnlockCondition",
         [&] { return catalogue->GetUnlockCondition(99) == AnimalUnlockConditions::Progression; }},
        {"GetSellValue", [&] { return catalogue->GetSellValue(99, 1) == nullptr; }},
        {"GetBossNames", [&] { return catalogue->GetBossNames(99) == nullptr; }},
        {"GetRelativeProbability", [&] { return catalogue->GetRelativeProbability(99) == -1; }},
        {"GetAnimalName", [&] { return catalogue->GetAnimalName(99).empty(); }},
        {"GetAnimalStoreDescription", [&] { return catalogue->GetAnimalStoreDescription(99).empty(); }},
        {"GetUnitEarliestArea", [&] { return catalogue->GetUnitEarliestArea(99) == Areas::Prehistoric; }},
    };
    // A lookup added to the catalogue can be covered by one more row. The trace names the
    // operation, as a failure inside the loop would otherwise not show which row it belongs to.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.operation);
        // Cleared for each row, so the comparison below proves that the lookup logged exactly one
        // error and not merely that its text is somewhere in the log.
        logs.Sink().Clear();
        EXPECT_TRUE(c.neutral());
        EXPECT_EQ(Errors(), std::vector<std::string>{"[AnimalsContainer] Failed to get animal in " + c.operation +
                                                     ": There is no entry for ID 99."});
    }
    logs.Sink().Clear();
    // Kept out of the table because this lookup words its error differently.
    EXPECT_EQ(catalogue->GetWeightClass(99), UnitWeights::Light);
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "[AnimalsContainer] Failed to find animal in GetWeightClass: There is no entry for ID ."});
    // By kind: the kind's slot holds 0, and the error names that id.
    logs.Sink().Clear();
    EXPECT_TRUE(catalogue->GetAnimalName(Animals::Robot).empty());
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "[AnimalsContainer] Failed to get animal in GetAnimalName: There is no entry for ID 0."});
    EXPECT_EQ(catalogue->FindAnimal(99), nullptr);
}

TEST_F(AnimalsContainerTest, OutOfRangeArgumentsAreRefusedNotRead) {
    // Ranks run from 1 to 10, so 0 and 11 are the nearest values outside on either side.
    EXPECT_EQ(catalogue->GetSellValue(13, 0), nullptr);
    EXPECT_EQ(catalogue->GetSellValue(13, 11), nullptr);
    // The casts make values outside the enums, as damaged or newer data could. They must be
    // checked before they are used as an index.
    EXPECT_EQ(catalogue->GetIDFromEnum(static_cast<Animals>(53)), 0);
    EXPECT_TRUE(catalogue->GetUnitsForArea(static_cast<Areas>(-1)).empty());
    // The four calls above log four errors in total; none of them fails silently.
    EXPECT_EQ(Errors().size(), 4u);
}

TEST_F(AnimalsContainerTest, RarityDrawTakesOnlyUnlockedNonTotemUnits) {
    // Of the Normal units, 17 stays locked and 16 is a totem, so only 10 and 11 remain. Unit 12 is
    // Epic and must not turn up among them.
    Unlock({10, 11, 16, 12});
    EXPECT_EQ(Draws([&] { return catalogue->GetUnlockedAnimalOfRarity(AnimalRarity::Normal, false, false); }),
              (std::set<int>{10, 11}));
    // Store-only units may be drawn before they are unlocked, but only when asked.
    EXPECT_EQ(Draws([&] { return catalogue->GetUnlockedAnimalOfRarity(AnimalRarity::Normal, true, false); }),
              (std::set<int>{10, 11, 13, 15}));
    // The only Epic unit is unlocked, so the draw finds it without falling back, and no warning is
    // logged.
    EXPECT_EQ(Draws([&] { return catalogue->GetUnlockedAnimalOfRarity(AnimalRarity::Epic, false, false); }),
              (std::set<int>{12}));
    EXPECT_FALSE(logs.Sink().Contains("was attempted to be chosen"));
}

TEST_F(AnimalsContainerTest, RarityWithNothingUnlockedFallsBackToNormalOrTheDefaultUnit) {
    Unlock({10, 16});
    // With the last argument true, a rarity that has nothing unlocked gives its default unit, here
    // 14, although that unit is itself locked. No warning is logged, as the rarity asked for was
    // kept.
    EXPECT_EQ(catalogue->GetUnlockedAnimalOfRarity(AnimalRarity::Legendary, false, true), 14);
    EXPECT_FALSE(logs.Sink().Contains("was attempted to be chosen"));

    // Without the default unit: the unlocked Normal units, the totem left out.
    EXPECT_EQ(Draws([&] { return catalogue->GetUnlockedAnimalOfRarity(AnimalRarity::Legendary, false, false); }, 50),
              (std::set<int>{10}));
    EXPECT_TRUE(
        logs.Sink().Contains("An animal of Rarity Legendary was attempted to be chosen but none have been "
                             "unlocked, using normal rarity instead"));

    // Nothing unlocked at all: the Normal default unit, with an error.
    army->SetAnimalUnlocked(10, false);
    army->SetAnimalUnlocked(16, false);
    // Drops the messages of the earlier draws, because the check of the errors below compares the
    // whole list.
    logs.Sink().Clear();
    // The fallback to Normal finds nothing either, so the Normal default unit is given although it
    // is locked. The caller gets a usable id as long as the catalogue has entries.
    EXPECT_EQ(catalogue->GetUnlockedAnimalOfRarity(AnimalRarity::Epic, false, false), 10);
    EXPECT_TRUE(
        logs.Sink().Contains("An animal of Rarity Epic was attempted to be chosen but none have been unlocked, using "
                             "normal rarity instead"));
    EXPECT_EQ(Errors(), std::vector<std::string>{
                            "[AnimalsContainer] No unlocked unit to choose from; using the default unit 10."});
}

TEST_F(AnimalsContainerTest, DefaultUnitIsTheRaritysSlotOrTheFirstEntry) {
    // Only two slots this time: Normal is 11, Epic is marked empty by -1, and Legendary has no
    // slot at all. Both gaps lead to the first entry of the catalogue, 10.
    catalogue->SetCatalogue(catalogue->AllAnimals(), {11, -1});
    catalogue->Initialise();
    EXPECT_EQ(catalogue->GetDefaultUnit(AnimalRarity::Normal)->id, 11);
    EXPECT_EQ(catalogue->GetDefaultUnit(AnimalRarity::Epic)->id, 10);       // empty slot
    EXPECT_EQ(catalogue->GetDefaultUnit(AnimalRarity::Legendary)->id, 10);  // beyond the slots
    // With no entries there is nothing left to fall back to. The default unit becomes null and a
    // draw gives -1, and callers must be ready for both.
    catalogue->SetCatalogue({}, {});
    catalogue->Initialise();
    EXPECT_EQ(catalogue->GetDefaultUnit(AnimalRarity::Normal), nullptr);
    EXPECT_EQ(catalogue->GetUnlockedAnimalOfRarity(AnimalRarity::Normal, true, true), -1);
}

// Adds a campaign of six levels, 0 to 5, with the player at level 1. Levels 2 and 4 unlock the
// tank and level 3 the spartans. Only unit 10 is unlocked, so a draw that gives anything else must
// have come from looking ahead.
class MenuAnimalTest : public AnimalsContainerTest {
protected:
    void SetUp() override {
        AnimalsContainerTest::SetUp();
        std::vector<Level> campaign(6);
        for (int i = 0; i < 6; ++i) campaign[static_cast<std::size_t>(i)].levelIndex = i;
        campaign[2].levelIndex = 2;
        campaign[2].unlocksAnimal = true;
        campaign[2].animalUnlockable = Animals::Tank;
        campaign[3].levelIndex = 3;
        campaign[3].unlocksAnimal = true;
        campaign[3].animalUnlockable = Animals::SpartanArmy;
        campaign[4].levelIndex = 4;
        campaign[4].unlocksAnimal = true;
        campaign[4].animalUnlockable = Animals::Tank;
        levels->SetLevels(std::move(campaign));
        // Set after the levels, since the index refers to the campaign just handed over.
        levels->SetCurrentCampaignLevelIndex(1);
        Unlock({10});
    }
};

TEST_F(MenuAnimalTest, PlayerSideAndCertainChanceNeverLookAhead) {
    // Each of these three lines has one reason not to look ahead: the player's side, a chance of
    // 1, and a range of no levels. The other arguments would allow it in each case, so a unit
    // other than 10 would show which condition was ignored.
    EXPECT_EQ(Draws([&] { return catalogue->GetMenuAnimal(true, 0.0f, 3); }), (std::set<int>{10}));
    EXPECT_EQ(Draws([&] { return catalogue->GetMenuAnimal(false, 1.0f, 3); }), (std::set<int>{10}));
    EXPECT_EQ(Draws([&] { return catalogue->GetMenuAnimal(false, 0.0f, 0); }), (std::set<int>{10}));
}

TEST_F(MenuAnimalTest, EnemySideLooksAheadWithProbabilityOneMinusTheChance) {
    // Levels 1, 2 and 3: the tank and the spartans, each once.
    EXPECT_EQ(Draws([&] { return catalogue->GetMenuAnimal(false, 0.0f, 3); }), (std::set<int>{14, 17}));
    // A chance of 0.75 for an ordinary unit leaves 0.25 for looking ahead, about 250 of 1000
    // draws. The standard deviation is near 14, so the limits of 180 and 320 lie about five of
    // them away.
    int lookedAhead = 0;
    for (int i = 0; i < 1000; ++i) lookedAhead += catalogue->GetMenuAnimal(false, 0.75f, 3) != 10 ? 1 : 0;
    EXPECT_GT(lookedAhead, 180);
    EXPECT_LT(lookedAhead, 320);
}

TEST_F(MenuAnimalTest, LookAheadStopsAtTheCampaignsEndAndNeedsAnUnlockingLevel) {
    // Ten levels from 4 would reach 13, but the campaign ends at 5. Level 6 is asked for once in a
    // draw and not found, and the search stops there, which is why level 7 must not appear in the
    // log. Of the levels that exist, only 4 unlocks a unit, the tank.
    levels->SetCurrentCampaignLevelIndex(4);
    EXPECT_EQ(Draws([&] { return catalogue->GetMenuAnimal(false, 0.0f, 10); }, 20), (std::set<int>{14}));
    EXPECT_TRUE(
        logs.Sink().Contains("[LevelManager] Could not find the desired level [LevelId=6] in the Levels Containers."));
    EXPECT_FALSE(logs.Sink().Contains("[LevelManager] Could not find the desired level [LevelId=7]"));
    // Only level 0 and 1 ahead, neither unlocks anything: a random unlocked unit.
    levels->SetCurrentCampaignLevelIndex(0);
    EXPECT_EQ(Draws([&] { return catalogue->GetMenuAnimal(false, 0.0f, 2); }, 20), (std::set<int>{10}));
    // With no unlocked unit a menu draw gives -1. Unlike the draw by rarity, it does not turn to a
    // default unit.
    army->SetAnimalUnlocked(10, false);
    EXPECT_EQ(catalogue->GetMenuAnimal(true, 0.0f, 2), -1);
}

TEST_F(AnimalsContainerTest, NewAnimalsAreTheRemoteListsKnownEntriesOnce) {
    EXPECT_TRUE(catalogue->GetNewAnimals().empty());  // the default list holds -1 only
    // 99 has no entry and the second 13 is a repeat, so both are left out. The others keep the
    // order of the list, not that of the catalogue. TearDown resets the setting for the next test.
    testing_support::TestRemoteSettings::Set("NewStoreAnimalsList", "13,99,13,11");
    std::vector<int> ids;
    for (const UnitData* entry : catalogue->GetNewAnimals()) ids.push_back(entry->id);
    EXPECT_EQ(ids, (std::vector<int>{13, 11}));
}

TEST_F(AnimalsContainerTest, TotalDpsCountsBossesFlatAndSquadsPerUnit) {
    // Each record gives the unit's id, its rank and whether it is a boss.
    const std::vector<SquadRecord> formation = {
        {11, 2, false},  // 3 units × 30 / 2
        {12, 1, false},  // 1 unit × 10 / 2
        {14, 7, true},   // a boss: 50 whatever the rank
        {15, 1, false},  // no unit in the squad
        {99, 1, false},  // no such unit
    };
    // The ordinary squads give 3 × 30 / 2 = 45 and 1 × 10 / 2 = 5, and the boss adds 50. The last
    // two records add nothing, so the total is 100.
    EXPECT_FLOAT_EQ(catalogue->GetTotalDPS(formation), 45.0f + 5.0f + 50.0f);
    // Only the unknown id is an error. The squad without units is valid and passes silently.
    EXPECT_EQ(Errors(),
              std::vector<std::string>{
                  "[AnimalsContainer] Failed to get animal in GetAnimalPrefab: There is no entry for ID 99."});
    EXPECT_FLOAT_EQ(catalogue->GetTotalDPS({}), 0.0f);
}

TEST(UnitData, ForgePowerAndInitCopies) {
    // The power rises by one with each rarity: 1 for Normal, 2 for Epic, 3 for Legendary. A fresh
    // UnitData gives 1.
    UnitData epic;
    epic.rarity = AnimalRarity::Epic;
    EXPECT_EQ(epic.ForgePower(), 2);
    UnitData legendary;
    legendary.rarity = AnimalRarity::Legendary;
    EXPECT_EQ(legendary.ForgePower(), 3);
    EXPECT_EQ(UnitData().ForgePower(), 1);

    UnitData source =
        Entry(5, Animals::Tank, AnimalRarity::Epic, AreasFlags::WW2, AnimalUnlockConditions::CardPacks, 9);
    UnitData copy;
    // Takes over only part of the source. The source has an era and level 9, so the default values
    // checked below show that those two fields are left alone.
    copy.Init(source);
    EXPECT_EQ(copy.id, 5);
    EXPECT_EQ(copy.animalEnum, Animals::Tank);
    EXPECT_EQ(copy.rarity, AnimalRarity::Epic);
    EXPECT_EQ(copy.animalName, "Name_5");
    EXPECT_EQ(copy.relativeProbability, 7);
    EXPECT_EQ(copy.areas, AreasFlags::None);  // not copied
    EXPECT_EQ(copy.levelUnlockedAt, 0);
    // The overload that takes a number sets the id, here replacing the 5 copied before.
    copy.Init(8);
    EXPECT_EQ(copy.id, 8);
}

}  // namespace
