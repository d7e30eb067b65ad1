// The shipped roster: every unit kind has a valid entry, and the numbers keep the balance rules the
// designers set (rank, rarity and era scaling, fragile shooters, slow heavies, unlocks by era).

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

#include "game/units/AnimalsContainer.h"
#include "tests/support/WorldFixture.h"

namespace {

// Gives each test its own world with a freshly initialised catalogue. The log sink therefore still
// holds what Initialise wrote when a test starts, which the first test relies on.
class RosterDataTest : public testing_support::WorldFixture {
protected:
    void SetUp() override {
        catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
        catalogue->Initialise();
    }
    // A whole squad's health and damage per second at a rank.
    static float SquadHealth(const UnitData& e, int rank) {
        // Ranks count from 1 and the array from 0, so rank 1 reads entry 0; a rank of 0 would turn
        // -1 into a huge index. A squad of 4 units with 50 health each gives 200.
        return static_cast<float>(e.animal.unitCount) * e.animal.unit.baseHealths[static_cast<std::size_t>(rank - 1)];
    }
    static float SquadDps(const UnitData& e, int rank) {
        return static_cast<float>(e.animal.unitCount) * e.animal.unit.DamagePerSecond(rank);
    }

    AnimalsContainer* catalogue = nullptr;
};

TEST_F(RosterDataTest, EveryKindHasOneValidEntryWithItsOwnValueAsId) {
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
    // The count closes the gap the loop leaves: the loop finds an entry for each kind with that
    // kind in it, so with equal counts no kind can have a second entry.
    ASSERT_EQ(catalogue->AllAnimals().size(), engine::EnumCount<Animals>());
    for (const auto& kind : engine::EnumEntries<Animals>()) {
        SCOPED_TRACE(kind.name);
        const UnitData* entry = catalogue->FindAnimal(engine::ToUnderlying(kind.value));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->animalEnum, kind.value);
        EXPECT_EQ(catalogue->GetIDFromEnum(kind.value), entry->id);
        EXPECT_FALSE(entry->animalName.empty());
        EXPECT_FALSE(entry->animalSound.empty());
        EXPECT_EQ(entry->canBeBoss, !entry->bossNames.empty());
        EXPECT_GE(entry->animal.unitCount, 1);
        if (entry->animalType == UnitTypes::Ranged) {
            EXPECT_TRUE(entry->animal.unit.projectileType.has_value());
        }
        if (entry->animalType == UnitTypes::Totem) {
            EXPECT_EQ(entry->animal.unit.DamagePerSecond(1), 0.0f);
        } else {
            EXPECT_GT(entry->animal.unit.DamagePerSecond(1), 0.0f);  // no matchup can stall
        }
    }
    for (AnimalRarity rarity : {AnimalRarity::Normal, AnimalRarity::Epic, AnimalRarity::Legendary}) {
        const UnitData* fallback = catalogue->GetDefaultUnit(rarity);
        ASSERT_NE(fallback, nullptr);
        EXPECT_EQ(fallback->rarity, rarity);
        EXPECT_NE(fallback->animalType, UnitTypes::Totem);
    }
}

TEST_F(RosterDataTest, KindsGetTheUnitTypeTheirNamesSuggest) {
    using U = UnitTypes;
    // Only the kinds listed here are checked, so a newly added kind needs its own line to be
    // covered. An added totem shows up anyway, through the count below.
    const std::map<Animals, UnitTypes> expected = {
        {Animals::CavemanArcher, U::Ranged},
        {Animals::SpartanArchers, U::Ranged},
        {Animals::Musketeer, U::Ranged},
        {Animals::USMarine, U::Ranged},
        {Animals::Tank, U::Ranged},
        {Animals::Cowboy, U::Ranged},
        {Animals::SpaceJet, U::Flying},
        {Animals::BiPlane, U::Flying},
        {Animals::BlackHawk, U::Flying},
        {Animals::Wasps, U::Flying},
        {Animals::Dragonfly, U::Flying},
        {Animals::TotemAttack, U::Totem},
        {Animals::TotemResurrection, U::Totem},
        {Animals::TotemSpikes, U::Totem},
        {Animals::Caveman, U::Meelee},
        {Animals::WoollyMammoth, U::Meelee},
        {Animals::KnightsTemplar, U::Meelee},
        {Animals::Samurai, U::Meelee},
    };
    for (const auto& [kind, type] : expected) {
        EXPECT_EQ(catalogue->GetAnimalType(engine::ToUnderlying(kind)), type) << engine::EnumName(kind);
    }
    int totems = 0;
    for (const UnitData& e : catalogue->AllAnimals()) totems += e.animalType == UnitTypes::Totem ? 1 : 0;
    EXPECT_EQ(totems, 3);
}

TEST_F(RosterDataTest, RankRarityAndEraScaleTheStats) {
    // Same type, weight and era: an Epic is about 1.3×, a Legendary about 1.7× a Normal.
    std::map<std::tuple<UnitTypes, UnitWeights, Areas, AnimalRarity>, const UnitData*> byGroup;
    for (const UnitData& e : catalogue->AllAnimals()) {
        SCOPED_TRACE(engine::EnumName(e.animalEnum));
        // Stops one short of maxRank because each step also reads rank + 1. The unit count is the
        // same at both ranks and cancels out, so this tests growth per unit: 200 to 250 health is
        // exactly 1.25, and about 1.20 to 1.30 passes.
        for (int rank = 1; rank < Global::maxRank; ++rank) {
            EXPECT_NEAR(SquadHealth(e, rank + 1) / SquadHealth(e, rank), 1.25f, 0.05f);
            // Totems have zero damage, and 0 / 0 is NaN, which EXPECT_NEAR does not accept.
            if (e.animalType != UnitTypes::Totem) {
                EXPECT_NEAR(SquadDps(e, rank + 1) / SquadDps(e, rank), 1.25f, 0.05f);
            }
            EXPECT_GT(e.sellRewards[static_cast<std::size_t>(rank)].amount,
                      e.sellRewards[static_cast<std::size_t>(rank - 1)].amount);
        }
        // Entries with the same four-part key overwrite each other, so a group is represented by
        // the one that comes last in the catalogue.
        byGroup[{e.animalType, e.weight, catalogue->GetUnitEarliestArea(e.id), e.rarity}] = &e;
    }
    int compared = 0;
    for (const auto& [key, entry] : byGroup) {
        const auto& [type, weight, era, rarity] = key;
        if (rarity == AnimalRarity::Normal || type == UnitTypes::Totem) continue;
        auto normal = byGroup.find({type, weight, era, AnimalRarity::Normal});
        if (normal == byGroup.end()) continue;
        const float expected = rarity == AnimalRarity::Epic ? 1.3f : 1.7f;
        SCOPED_TRACE(engine::EnumName(entry->animalEnum));
        // Against a Normal squad of 200 health, an Epic one should have about 230 to 290 and a
        // Legendary one about 310 to 370.
        EXPECT_NEAR(SquadHealth(*entry, 1) / SquadHealth(*normal->second, 1), expected, 0.15f);
        ++compared;
    }
    // Without this the test would pass even if no pair had been found to compare.
    EXPECT_GT(compared, 0);

    // Later eras are stronger: the era's strongest Normal melee middle squad beats the era before.
    float previous = 0.0f;
    for (const auto& era : engine::EnumEntries<Areas>()) {
        float best = 0.0f;
        for (const UnitData& e : catalogue->AllAnimals()) {
            if (catalogue->GetUnitEarliestArea(e.id) != era.value || e.rarity != AnimalRarity::Normal ||
                e.animalType != UnitTypes::Meelee || e.weight != UnitWeights::Middle) {
                continue;
            }
            // Strength is health times damage, so a squad with double the health and half the
            // damage scores the same.
            best = std::max(best, SquadHealth(e, 1) * SquadDps(e, 1));
        }
        // An era without such a squad leaves previous alone, so the next one is measured against
        // the last era that had one.
        if (best == 0.0f) continue;
        EXPECT_GT(best, previous) << era.name;
        previous = best;
    }
}

TEST_F(RosterDataTest, ShootersAreFragileAndHeaviesAreSlow) {
    for (const UnitData& e : catalogue->AllAnimals()) {
        SCOPED_TRACE(engine::EnumName(e.animalEnum));
        const UnitTemplate& unit = e.animal.unit;
        for (const UnitData& other : catalogue->AllAnimals()) {
            const bool sameStanding = other.rarity == e.rarity && other.weight == e.weight &&
                                      catalogue->GetUnitEarliestArea(other.id) == catalogue->GetUnitEarliestArea(e.id);
            if (e.animalType == UnitTypes::Ranged && other.animalType == UnitTypes::Meelee && sameStanding) {
                EXPECT_LT(SquadHealth(e, 1), SquadHealth(other, 1)) << engine::EnumName(other.animalEnum);
            }
            // Unlike the check above, this one ignores rarity and era: a heavy unit has to be
            // slower than each non-heavy unit of its type in the whole catalogue.
            if (e.weight == UnitWeights::Heavy && other.weight != UnitWeights::Heavy &&
                e.animalType != UnitTypes::Totem && other.animalType == e.animalType) {
                EXPECT_LT(unit.baseMoveSpeeds[0], other.animal.unit.baseMoveSpeeds[0])
                    << engine::EnumName(other.animalEnum);
            }
        }
        if (e.animalType == UnitTypes::Ranged) {
            EXPECT_GT(unit.baseAttackRange, 3.0f);
        }
    }
}

TEST_F(RosterDataTest, UnlockLevelsRunThroughTheErasInOrder) {
    std::map<Areas, std::pair<int, int>> levelsByEra;  // lowest and highest unlock level
    for (const UnitData& e : catalogue->AllAnimals()) {
        if (e.unlockCondition != AnimalUnlockConditions::Progression) continue;
        // try_emplace sets both ends to the first level seen and leaves an existing range
        // untouched; the two lines below then widen it. Levels 4, 2 and 7 give 4-4, 2-4 and 2-7.
        auto [it, added] =
            levelsByEra.try_emplace(catalogue->GetUnitEarliestArea(e.id), e.levelUnlockedAt, e.levelUnlockedAt);
        it->second.first = std::min(it->second.first, e.levelUnlockedAt);
        it->second.second = std::max(it->second.second, e.levelUnlockedAt);
    }
    ASSERT_EQ(levelsByEra.size(), engine::EnumCount<Areas>());
    // Starts below 0 so that the first era may begin at level 0.
    int previousHighest = -1;
    for (const auto& [era, range] : levelsByEra) {
        // The ranges may not even touch: if one era ends at level 7, the next has to start at 8 or
        // later. The map is sorted by era, so the loop meets them in enum order.
        EXPECT_GT(range.first, previousHighest) << engine::EnumName(era);
        previousHighest = range.second;
    }
    EXPECT_EQ(catalogue->AnimalUnlocks().front(), (AnimalUnlock{0, engine::ToUnderlying(Animals::Caveman)}));
    EXPECT_EQ(catalogue->UnitIDsByChronology()[0], engine::ToUnderlying(Animals::Caveman));
    // Every unit met exactly once.
    std::vector<int> chronology = catalogue->UnitIDsByChronology();
    std::vector<int> ids = catalogue->GetAnimalIDs();
    // Sorting both copies makes the comparison independent of order but still sensitive to a
    // missing, repeated or unknown id.
    std::sort(chronology.begin(), chronology.end());
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(chronology, ids);
}

}  // namespace
