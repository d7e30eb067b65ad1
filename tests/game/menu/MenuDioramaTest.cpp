/*
 * Exercises the main menu diorama on a simulated battlefield: a shelf of eight squads, a chest
 * with an animation and two sounds, coins from menu deaths, and the choice of a target for the
 * player. The fixture builds the world, then each test sets up an army, a chest or enemies and
 * steps frames or calls the diorama directly. Results are read from the diorama's own lists and
 * from shared helpers such as the squad pool, the audio record and the log. Activate comes before
 * any check of a filled shelf or a shown coin, because both stay empty until then. Panel requests
 * are static state, so they are cleared between cases and after each test.
 */
#include "game/menu/MenuDiorama.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/animation/Animator.h"
#include "game/fx/FXMaster.h"
#include "game/screens/UI_MainMenuScreen.h"
#include "game/ui/PanelManager.h"
#include "game/units/Unit.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using testing_support::BattlefieldFixture;

class MenuDioramaTest : public BattlefieldFixture {
protected:
    static constexpr int Archers = 4;  // one ranged unit

    MenuDiorama* diorama = nullptr;
    engine::GameObject* defence = nullptr;
    FXMaster* effects = nullptr;
    UI_MainMenuScreen* mainMenu = nullptr;

    void SetUp() override {
        BattlefieldFixture::SetUp();
        engine::GameObject* fx = world.CreateGameObject("FXMaster");
        // The object stays inactive until the coin pool is in the list, so whatever FXMaster does
        // on activation already finds it there.
        fx->SetActive(false);
        effects = fx->AddComponent<FXMaster>();
        FXPool coins;
        coins.fXType = FXTypes::MenuCoinDeath;
        coins.prefab = engine::Prefab{"FX_MenuCoinDeath", [](engine::GameObject&) {}};
        // One coin with Expand lets a test see both outcomes: a finished coin is reused and the
        // pool stays at one, while two coins shown together need a second object.
        coins.poolSize = 1;
        coins.behaviourType = PoolBehaviourType::Expand;
        effects->pools.push_back(coins);
        fx->SetActive(true);
        mainMenu = world.CreateGameObject("Main menu")->AddComponent<UI_MainMenuScreen>();
        auto sized = [](UnitData data, UnitData::PreviewSize size) {
            data.previewSize = size;
            return data;
        };
        // Raiders and Mammoth share the Medium size on purpose. With two kinds in one size group,
        // the shelf test can tell ordering by rank inside a group from ordering by unit kind.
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
        // The point lies away from the origin, about 5.4 units off, so a squad left at the origin
        // fails the one-unit distance check in the spawn test.
        defence->GetTransform().SetPosition({5.0f, 0.0f, -2.0f});
        diorama->playerDefensePoint = defence;
        environment->menuDiorama = diorama;
    }

    // Requests held by PanelManager would outlive the world and reach the next test, so they go
    // before the base class tears down.
    void TearDown() override {
        PanelManager::ClearPanelRequests();
        BattlefieldFixture::TearDown();
    }

    // The chest is filled and emptied through the rewards object, never by setting the animator,
    // so the tests cover how the diorama picks up the change. The developer guard answers true
    // here to let the debug fill run.
    void FillChest(bool full) const {
        rewards->environment = environment;
        rewards->developerStatusGuard = [] { return true; };
        if (full) {
            rewards->DebugFillIdleChest();
        } else {
            rewards->ClaimIdleChest(false);
        }
    }
    // Starts from no requests at all, so a false argument means the panel is really not shown,
    // whatever the case before asked for.
    static void ShowScreens(bool mainMenuShown, bool settingsShown) {
        PanelManager::ClearPanelRequests();
        if (mainMenuShown) PanelManager::EnablePanel(PanelID::MainMenu);
        if (settingsShown) PanelManager::EnablePanel(PanelID::Settings);
    }
    engine::Animator& Chest() const { return *diorama->chestAnimator; }
    bool ChestIn(std::string_view state) const { return Chest().GetCurrentAnimatorStateInfo(0).IsName(state); }
    bool Playing(std::string_view sound) const { return audio->IsPlaying(sound); }
    // A menu enemy that has just died where it stood.
    engine::Vector3 KillMenuEnemy() {
        UnitPrefabContainer& squad = PlayerSquad(Caveman);
        // PlayerSquad supplies the squad, and this reset turns it into a menu enemy. It has to
        // come before the move and the death, which are meant to happen to a unit in the Menu
        // behaviour.
        squad.Reset(false, 1, -1, UnitBehaviour::Menu);
        Unit& unit = *squad.GetAnimalScript();
        unit.ChangePosition({1.0f, 0.0f, 1.0f});
        unit.DieImmedietly();
        return unit.Position();
    }

    // Reads each slot as unit ID and rank, in slot order. An empty slot becomes {-1, 0}, so one
    // comparison checks content, order and gaps together.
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
    // Gives twelve units for eight slots. Army IDs 0 to 9 get ranks 1 to 10, and 10 and 11 start
    // again at 1 and 2, so Tiger 1, Caveman 2, Mammoth 1 and Raiders 2 are the four that must drop
    // out.
    for (int armyID = 0; armyID < 12; ++armyID) units.push_back({ids[armyID % 4], armyID, armyID % 10 + 1});
    StartArmy(units);
    ASSERT_EQ(diorama->menuToyContainers.size(), 8u);

    diorama->Activate();
    // Small comes first, then Medium, then Large, with the higher rank first inside a size. The
    // Medium group therefore mixes kinds: Raiders 8, Mammoth 7, Raiders 4, Mammoth 3.
    const std::vector<std::pair<int, int>> expected{{Caveman, 10}, {Caveman, 6}, {Raiders, 8}, {Mammoth, 7},
                                                    {Raiders, 4},  {Mammoth, 3}, {Tiger, 9},   {Tiger, 5}};
    EXPECT_EQ(Shelf(), expected);
    for (const auto& slot : diorama->menuToyContainers) {
        const UnitPrefabContainer& squad = *slot->animalPrefab;
        SCOPED_TRACE(squad.ID());
        EXPECT_TRUE(squad.GetGameObject().ActiveSelf());
        // The owned units have army IDs 0 to 11, so -1 shows that a shelf squad is for display and
        // is not tied to an entry of the army.
        EXPECT_EQ(squad.ArmyID(), -1);
        EXPECT_TRUE(squad.GetAnimalScript()->isMenuAnimal());
        EXPECT_NEAR(engine::Vector3::Distance(squad.GetGameObject().GetTransform().Position(),
                                              slot->GetGameObject().GetTransform().Position()),
                    0.0f, 1e-4f);
    }
}

TEST_F(MenuDioramaTest, ShelfFillsOnceUntilDisabledAndClearedSlotsReturnTheirSquads) {
    StartArmy({{Caveman, 0, 2}, {Caveman, 1, 5}});
    // Counts the Caveman squads taken from the pool. An empty slot alone would not prove that its
    // squad went back, but this number does.
    auto inUse = [this] { return pool->PooledCount(Caveman) - pool->FreeCount(Caveman); };
    diorama->Activate();
    EXPECT_EQ(inUse(), 2);
    const std::vector<std::pair<int, int>> two{{Caveman, 5}, {Caveman, 2}, {-1, 0}, {-1, 0},
                                               {-1, 0},      {-1, 0},      {-1, 0}, {-1, 0}};
    EXPECT_EQ(Shelf(), two);

    // A second activation while live keeps the shelf as it is.
    StartArmy({{Caveman, 0, 2}, {Caveman, 1, 5}, {Caveman, 2, 7}});
    // The army now holds a rank 7 Caveman that would take the first slot if this call filled the
    // shelf again.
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

    // Clearing a single slot returns just its own squad, from three in use to two, with the menu
    // still open.
    diorama->menuToyContainers[0]->Clear();
    EXPECT_EQ(inUse(), 2);
}

// Raiders fail because the squad has three units and Archers because they are ranged, so the first
// case has nothing to accept. Adding Caveman gives the draws one valid result.
TEST_F(MenuDioramaTest, SpawnDrawsUntilASingleMeleeUnitAndGivesUpAfterTheBound) {
    struct Case {
        std::vector<OwnedUnit> owned;
        int expected;  // -1: none
    };
    // Units once owned stay unlocked, so the cases only add units.
    for (const Case& c :
         {Case{{{Raiders, 0}, {Archers, 1}}, -1}, Case{{{Raiders, 0}, {Archers, 1}, {Caveman, 2}}, Caveman}}) {
        SCOPED_TRACE(c.expected);
        // Without this, a message logged by an earlier case could satisfy the check for the one
        // expected here.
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
        // Has to be an assertion that stops the test, since the lines below dereference the squad.
        ASSERT_NE(squad, nullptr);
        EXPECT_EQ(squad->ID(), c.expected);
        EXPECT_TRUE(squad->IsPlayer());
        EXPECT_TRUE(squad->GetGameObject().ActiveSelf());
        const Unit& unit = *squad->GetAnimalScript();
        EXPECT_TRUE(unit.isMenuAnimal());
        // The squad may appear anywhere within one unit of the defence point. The small extra
        // allows for float rounding at the edge.
        EXPECT_LE(engine::Vector3::Distance(unit.Position(), defence->GetTransform().Position()), 1.0f + 1e-4f);
        squad->ForceDisable();
    }
}

TEST_F(MenuDioramaTest, AFullChestHoldsItsAnimationAndPlaysItsSoundsOnlyOnTheMainMenuWithoutSettings) {
    struct Case {
        bool mainMenu;
        bool settings;
        bool sounds;
    };
    diorama->Activate();
    FillChest(true);
    for (const Case& c : {Case{true, false, true}, Case{true, true, false}, Case{false, false, false}}) {
        SCOPED_TRACE(testing::Message() << "main menu " << c.mainMenu << ", settings " << c.settings);
        ShowScreens(c.mainMenu, c.settings);
        // Clearing the audio and rebinding the animator make each case begin from a fresh start,
        // so the counts below belong to this case alone.
        audio->Clear();
        Chest().Rebind();
        StepFrames(10);
        EXPECT_TRUE(ChestIn("Idle Full"));
        EXPECT_TRUE(Chest().GetBool("ChestFull"));
        for (std::string_view sound : {MenuDiorama::ChestShimmerSound, MenuDiorama::ChestPulseSound}) {
            EXPECT_EQ(Playing(sound), c.sounds) << sound;
            // Ten frames have passed, so a count of one also shows that the sound is not started
            // again on every frame.
            EXPECT_EQ(audio->PlayCount(sound), c.sounds ? 1 : 0) << sound;
        }
    }

    // A menu death with the chest full shows no coin, and the death plays no chest fill.
    ShowScreens(true, false);
    KillMenuEnemy();
    StepFrames(1);
    EXPECT_TRUE(diorama->activeCoinFX.empty());
    // The same kind of death with a closed chest makes this call once, as the coin test checks; a
    // full chest has to suppress it along with the coin.
    EXPECT_EQ(mainMenu->CallCount("ToggleIdleAnimator"), 0);
    EXPECT_EQ(PlayCount("UI_MMChestFillAnim"), 0);
}

TEST_F(MenuDioramaTest, ChestSoundsStopWithTheSettingsScreenAndWhenTheChestEmpties) {
    diorama->Activate();
    FillChest(true);
    ShowScreens(true, false);
    StepFrames(2);
    ASSERT_TRUE(Playing(MenuDiorama::ChestShimmerSound));

    // The settings screen opens over the main menu and closes again.
    PanelManager::EnablePanel(PanelID::Settings);
    // The test opens the panel by itself, so it also makes the diorama calls by hand. CheckAudio
    // follows DisableAudio to show that it does not restart the sounds while Settings is
    // requested.
    diorama->DisableAudio();
    diorama->CheckAudio();
    EXPECT_FALSE(Playing(MenuDiorama::ChestShimmerSound));
    EXPECT_FALSE(Playing(MenuDiorama::ChestPulseSound));
    PanelManager::DisablePanel(PanelID::Settings);
    diorama->CheckAudio();
    diorama->CheckAudio();  // a sound already playing is not started twice
    // One start came when the chest filled and one when Settings closed. The second CheckAudio
    // must not make it three.
    EXPECT_EQ(audio->PlayCount(MenuDiorama::ChestShimmerSound), 2);
    EXPECT_EQ(audio->PlayCount(MenuDiorama::ChestPulseSound), 2);

    // Claimed: the chest closes and falls silent.
    FillChest(false);
    StepFrames(2);
    EXPECT_TRUE(ChestIn("Idle Closed"));
    EXPECT_FALSE(Chest().GetBool("ChestFull"));
    // The main menu is still shown and Settings is closed, so only the emptied chest can explain
    // the silence.
    EXPECT_FALSE(Playing(MenuDiorama::ChestShimmerSound));
    EXPECT_FALSE(Playing(MenuDiorama::ChestPulseSound));
}

TEST_F(MenuDioramaTest, ACoinFromAMenuDeathJumpsIntoTheChestAtItsWaitTimeAndEndsAtItsLifeSpan) {
    // The wait is shorter than the life span, which leaves a second in which the coin sits in the
    // chest. At 0.25 s a frame, the jump falls on frame 4 and the end on frame 8.
    diorama->coinWaitTime = 1.0f;
    diorama->coinLifeSpan = 2.0f;
    diorama->Activate();
    const engine::Vector3 died = KillMenuEnemy();
    ASSERT_EQ(diorama->activeCoinFX.size(), 1u);
    EXPECT_EQ(mainMenu->CallCount("ToggleIdleAnimator"), 1);
    // The pointer is kept because the list is empty once the coin ends, and the last checks
    // compare the reused object with it.
    engine::GameObject* coin = diorama->activeCoinFX[0].Get();
    const engine::Vector3 chest = Chest().GetGameObject().GetTransform().Position();

    // Quarter-second frames add up exactly.
    StepFrames(3, 0.25f);
    EXPECT_EQ(coin->GetTransform().Position(), died);
    EXPECT_TRUE(ChestIn("Idle Closed"));
    StepFrames(1, 0.25f);
    EXPECT_EQ(coin->GetTransform().Position(), chest);
    EXPECT_TRUE(ChestIn("Coin Collection"));
    // These bring the total to 1.75 s: the coin has jumped but must still be active and listed.
    StepFrames(3, 0.25f);
    EXPECT_TRUE(coin->ActiveSelf());
    ASSERT_EQ(diorama->activeCoinFX.size(), 1u);
    StepFrames(1, 0.25f);
    EXPECT_FALSE(coin->ActiveSelf());
    EXPECT_TRUE(diorama->activeCoinFX.empty());
    // Coins and their timers sit in two lists that must shrink together, or a later coin would be
    // paired with the wrong timer.
    EXPECT_TRUE(diorama->activeCoinTimer.empty());

    // The ended coin is free again: the next one reuses it and the pool does not grow.
    diorama->ShowCoinFX({});
    ASSERT_EQ(diorama->activeCoinFX.size(), 1u);
    EXPECT_EQ(diorama->activeCoinFX[0].Get(), coin);
    EXPECT_EQ(effects->PoolOf(FXTypes::MenuCoinDeath)->objects.size(), 1u);
}

TEST_F(MenuDioramaTest, DisablingTheDioramaDropsItsCoinsAndShowsNoMore) {
    diorama->ShowCoinFX({});
    EXPECT_TRUE(diorama->activeCoinFX.empty());  // not activated yet
    diorama->Activate();
    diorama->ShowCoinFX({1.0f, 0.0f, 0.0f});
    // The pool was built with one coin, so this second one exists only because the pool may
    // expand.
    diorama->ShowCoinFX({2.0f, 0.0f, 0.0f});
    ASSERT_EQ(diorama->activeCoinFX.size(), 2u);
    // Taken before the diorama is disabled, because that empties the list and the coins could no
    // longer be reached through it.
    std::vector<engine::GameObject*> coins{diorama->activeCoinFX[0].Get(), diorama->activeCoinFX[1].Get()};

    diorama->GetGameObject().SetActive(false);
    EXPECT_FALSE(diorama->isActivated);
    EXPECT_TRUE(diorama->activeCoinFX.empty());
    EXPECT_TRUE(diorama->activeCoinTimer.empty());
    for (engine::GameObject* coin : coins) EXPECT_FALSE(coin->ActiveSelf());
    diorama->ShowCoinFX({});
    EXPECT_TRUE(diorama->activeCoinFX.empty());
}

TEST_F(MenuDioramaTest, PlayerTargetIsTheNearestEnemyInReachAndMissingDataIsLoggedAndSkipped) {
    diorama->Activate();
    auto enemyAt = [this](int id, engine::Vector3 at) -> UnitPrefabContainer& {
        UnitPrefabContainer& squad = PlayerSquad(id);
        squad.Reset(false, 1, -1, UnitBehaviour::Menu);
        // Every unit of the squad goes to the same spot, so the distance to the defence point does
        // not depend on the formation.
        for (Unit* unit : squad.GetAnimals()) unit->ChangePosition(at);
        return squad;
    };
    const engine::Vector3 centre = defence->GetTransform().Position();
    UnitPrefabContainer& noUnits = enemyAt(Caveman, centre);
    UnitPrefabContainer& missingUnit = enemyAt(Raiders, centre + engine::Vector3{1.0f, 0.0f, 0.0f});
    UnitPrefabContainer& near = enemyAt(Caveman, centre + engine::Vector3{2.0f, 0.0f, 0.0f});
    UnitPrefabContainer& far = enemyAt(Tiger, centre + engine::Vector3{7.0f, 0.0f, 0.0f});
    // The missing unit and the unitless squad are made by hand and put back after.
    const std::vector<engine::Handle<Unit>> noUnitsAnimals = noUnits.animals;
    const std::vector<engine::Handle<Unit>> missingUnitAnimals = missingUnit.animals;
    noUnits.animals.clear();
    // Only the unit at index 1 stays. The search has to pass the null at index 0, find this unit
    // and still report the null at index 2.
    for (std::size_t i = 0; i < missingUnit.animals.size(); ++i) {
        if (i != 1) missingUnit.animals[i] = nullptr;
    }
    // Seen from the defence point, the squads stand at 0, 1, 2 and 7 units. The one at 0 has no
    // units, so the nearest real target is the survivor at 1, ahead of the Caveman at 2.
    diorama->enemies = {nullptr, &noUnits, &missingUnit, &near, &far};

    EXPECT_EQ(diorama->GetTargetForPlayer(), missingUnitAnimals[1].Get());
    EXPECT_TRUE(Logged("[MenuDiorama] Enemies at index 0 is null"));
    EXPECT_TRUE(Logged("[MenuDiorama] Animal " + noUnits.GetGameObject().Name() + " enemies are null"));
    EXPECT_TRUE(Logged("[MenuDiorama] Animal " + missingUnit.GetGameObject().Name() + " enemies[2] is null"));

    // Only the far enemy left: it is out of reach.
    diorama->enemies = {&far};
    EXPECT_EQ(diorama->GetTargetForPlayer(), nullptr);
    diorama->enemies.clear();
    EXPECT_EQ(diorama->GetTargetForPlayer(), nullptr);
    EXPECT_TRUE(Logged("[MenuDiorama] Attempting to get Target Player when enemies are null"));

    noUnits.animals = noUnitsAnimals;
    missingUnit.animals = missingUnitAnimals;
}

}  // namespace
