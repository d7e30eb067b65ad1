#include "game/menu/MenuDiorama.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "game/units/Unit.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using testing_support::BattlefieldFixture;

class MenuDioramaTest : public BattlefieldFixture {
protected:
    static constexpr int Archers = 4;  // one ranged unit

    MenuDiorama* diorama = nullptr;
    engine::GameObject* defence = nullptr;

    void SetUp() override {
        BattlefieldFixture::SetUp();
        auto sized = [](UnitData data, UnitData::PreviewSize size) {
            data.previewSize = size;
            return data;
        };
        catalogue->SetCatalogue({sized(Entry(Tiger, 1, {1, 1}), UnitData::PreviewSize::Large),
                                 sized(Entry(Raiders, 3, {1, 1}), UnitData::PreviewSize::Medium),
                                 sized(Entry(Caveman, 1, {1, 1}), UnitData::PreviewSize::Small),
                                 sized(Entry(Mammoth, 1, {2, 2}), UnitData::PreviewSize::Medium),
                                 Entry(Archers, 1, {1, 1}, UnitTypes::Ranged)},
                                {});
        catalogue->armyManager = army;
        catalogue->Initialise();
        pool->Initialise();
        // The shelf is laid out from the game's data: eight slots.
        diorama = world.CreateGameObject("Diorama")->AddComponent<MenuDiorama>();
        diorama->environment = environment;
        diorama->animalPool = pool;
        defence = world.CreateGameObject("Defence point");
        defence->GetTransform().SetPosition({5.0f, 0.0f, -2.0f});
        diorama->playerDefensePoint = defence;
    }

    std::vector<std::pair<int, int>> Shelf() const {
        std::vector<std::pair<int, int>> shown;
        for (const auto& slot : diorama->menuToyContainers) {
            const UnitPrefabContainer* squad = slot->animalPrefab.Get();
            shown.emplace_back(squad != nullptr ? squad->ID() : -1, squad != nullptr ? squad->Rank() : 0);
        }
        return shown;
    }
};

TEST_F(MenuDioramaTest, ShelfShowsTheHighestRanksOrderedByPreviewSizeThenRank) {
    const int ids[] = {Tiger, Caveman, Mammoth, Raiders};
    std::vector<OwnedUnit> units;
    for (int armyID = 0; armyID < 12; ++armyID) units.push_back({ids[armyID % 4], armyID, armyID % 10 + 1});
    StartArmy(units);
    ASSERT_EQ(diorama->menuToyContainers.size(), 8u);

    diorama->Activate();
    const std::vector<std::pair<int, int>> expected{{Caveman, 10}, {Caveman, 6}, {Raiders, 8}, {Mammoth, 7},
                                                    {Raiders, 4},  {Mammoth, 3}, {Tiger, 9},   {Tiger, 5}};
    EXPECT_EQ(Shelf(), expected);
    for (const auto& slot : diorama->menuToyContainers) {
        const UnitPrefabContainer& squad = *slot->animalPrefab;
        SCOPED_TRACE(squad.ID());
        EXPECT_TRUE(squad.GetGameObject().ActiveSelf());
        EXPECT_EQ(squad.ArmyID(), -1);
        EXPECT_TRUE(squad.GetAnimalScript()->isMenuAnimal());
        EXPECT_NEAR(engine::Vector3::Distance(squad.GetGameObject().GetTransform().Position(),
                                              slot->GetGameObject().GetTransform().Position()),
                    0.0f, 1e-4f);
    }
}

TEST_F(MenuDioramaTest, ShelfFillsOnceUntilDisabledAndClearedSlotsReturnTheirSquads) {
    StartArmy({{Caveman, 0, 2}, {Caveman, 1, 5}});
    auto inUse = [this] { return pool->PooledCount(Caveman) - pool->FreeCount(Caveman); };
    diorama->Activate();
    EXPECT_EQ(inUse(), 2);
    const std::vector<std::pair<int, int>> two{{Caveman, 5}, {Caveman, 2}, {-1, 0}, {-1, 0},
                                               {-1, 0},      {-1, 0},      {-1, 0}, {-1, 0}};
    EXPECT_EQ(Shelf(), two);

    // A second activation while live keeps the shelf as it is.
    StartArmy({{Caveman, 0, 2}, {Caveman, 1, 5}, {Caveman, 2, 7}});
    diorama->Activate();
    EXPECT_EQ(Shelf(), two);

    // Leaving the menu hands every squad back; the next activation refills from the army of now.
    diorama->GetGameObject().SetActive(false);
    EXPECT_EQ(inUse(), 0);
    EXPECT_EQ(diorama->menuToyContainers[0]->animalPrefab.Get(), nullptr);
    diorama->GetGameObject().SetActive(true);
    diorama->Activate();
    EXPECT_EQ(Shelf()[0], std::make_pair(Caveman, 7));
    EXPECT_EQ(inUse(), 3);

    diorama->menuToyContainers[0]->Clear();
    EXPECT_EQ(inUse(), 2);
}

TEST_F(MenuDioramaTest, SpawnDrawsUntilASingleMeleeUnitAndGivesUpAfterTheBound) {
    struct Case {
        std::vector<OwnedUnit> owned;
        int expected;  // -1: none
    };
    // Units once owned stay unlocked, so the cases only add units.
    for (const Case& c :
         {Case{{{Raiders, 0}, {Archers, 1}}, -1}, Case{{{Raiders, 0}, {Archers, 1}, {Caveman, 2}}, Caveman}}) {
        SCOPED_TRACE(c.expected);
        logs.Sink().Clear();
        StartArmy(c.owned);
        // The army starts with units of its own; only the listed ones stay unlocked.
        for (int id : {Tiger, Caveman, Mammoth}) {
            const bool listed =
                std::any_of(c.owned.begin(), c.owned.end(), [id](const OwnedUnit& u) { return u.unitID == id; });
            if (!listed) army->SetAnimalUnlocked(id, false);
        }
        UnitPrefabContainer* squad = diorama->SpawnAnimal(true);
        if (c.expected < 0) {
            EXPECT_EQ(squad, nullptr);
            EXPECT_TRUE(Logged("[MenuDiorama] No single-unit, non-ranged menu unit found for the player side after "
                               "20 draws; the slot stays empty."));
            EXPECT_EQ(pool->FreeCount(Raiders), pool->PooledCount(Raiders));  // rejected squads stay free
            continue;
        }
        ASSERT_NE(squad, nullptr);
        EXPECT_EQ(squad->ID(), c.expected);
        EXPECT_TRUE(squad->IsPlayer());
        EXPECT_TRUE(squad->GetGameObject().ActiveSelf());
        const Unit& unit = *squad->GetAnimalScript();
        EXPECT_TRUE(unit.isMenuAnimal());
        EXPECT_LE(engine::Vector3::Distance(unit.Position(), defence->GetTransform().Position()), 1.0f + 1e-4f);
        squad->ForceDisable();
    }
}

}  // namespace
