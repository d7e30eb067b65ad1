/*
 * Drives a real InputManager with scripted touches and checks the results on the grids, the
 * formation, the barracks cards, the panels and the camera. A test registers an object at a screen
 * x, then Touch injects one finger phase and steps the world. During that step the manager asks
 * the pointerCast lambda from SetUp what lies under the finger, and the lambda answers from
 * targets. Hovering over the barracks or the sell zone is not cast but set by hand through the
 * cursor flags. Popups, panels, analytics events and haptics live in statics shared by the whole
 * run, so SetUp resets them before a test fills them.
 */
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Input.h"
#include "engine/core/Screen.h"
#include "engine/core/audio/RecordingAudioPlayer.h"
#include "engine/core/render/Camera.h"
#include "game/battle/BattlefieldCamera.h"
#include "game/battle/InputManager.h"
#include "game/core/Haptics.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/screens/AnimalInfoPreviewOnScreen.h"
#include "game/screens/GameResources.h"
#include "game/screens/UI_AnimalInfoPanel.h"
#include "game/screens/UI_AnimalTileManager.h"
#include "game/screens/UI_BattlefieldSetUp.h"
#include "game/ui/PanelManager.h"
#include "game/ui/PopupManager.h"
#include "game/units/Unit.h"
#include "game/units/totems/TotemsResourcesDataRegistry.h"
#include "tests/game/battle/BattlefieldFixture.h"

namespace {

using testing_support::BattlefieldFixture;

// Keeps the played types in call order so that HapticCount can count them. Vibrate leaves no
// trace, so a test cannot observe it here.
class RecordingHaptics final : public IHapticsDevice {
public:
    void Play(HapticTypes type) override { played.push_back(type); }
    void Vibrate() override {}
    std::vector<HapticTypes> played;
};

// Touches are scripted at screen x positions; each position casts onto the object registered for it, when
// the cast is from that object's area and its layer is in the mask. Selection casts (the ones that may hit
// the ground) are counted.
class InputManagerTest : public BattlefieldFixture {
protected:
    // What a cast finds at one x. The area must equal the area the cast asks for; the default
    // suits squads and tiles, and only the chest test sets Menu.
    struct Target {
        engine::GameObject* object = nullptr;
        engine::Vector3 point{};
        MenuAreas area = MenuAreas::GameArea;
    };

    InputManager* input = nullptr;
    UI_AnimalTileManager* tiles = nullptr;
    UI_BattlefieldSetUp* setUp = nullptr;
    engine::Camera* menuCamera = nullptr;
    engine::Camera* gameCamera = nullptr;
    // Keyed by whole screen x; y plays no part in a lookup. Registering the same x again replaces
    // the earlier target.
    std::map<int, Target> targets;
    int selectionCasts = 0;
    std::shared_ptr<RecordingHaptics> haptics = std::make_shared<RecordingHaptics>();
    std::shared_ptr<engine::RecordingAudioPlayer> audio = std::make_shared<engine::RecordingAudioPlayer>();
    // Optional so that SetUp can open the scope and TearDown can close it at a chosen point,
    // before the base fixture is torn down.
    std::optional<engine::ScopedAudioPlayer> audioScope;
    std::vector<Level> fixtures;

    // The base SetUp has to run first, because world, levels, areas and environment used below
    // come from it.
    void SetUp() override {
        BattlefieldFixture::SetUp();
        // The camera tests compute with this width: a finger move from 640 to 512 is 128 / 1280, a
        // tenth of the screen.
        engine::Screen::Set(1280, 720, 96.0f);
        PopupManager::ClearStaticValues();
        PanelManager::ClearCalls();
        AnalyticsManager::recordedEvents.clear();
        Haptics::Reset();
        Haptics::SetDevice(haptics);
        Haptics::SetOperatingSystemSource([] { return std::string("Android OS 14 / API-34"); });
        audioScope.emplace(audio);
        fixtures = LevelLayouts::Load(LevelLayouts::FixtureLevelsPath);
        levels->SetLevels(fixtures);
        // Index 2 is a level where equal squads merge. The test of the refused merge lowers it to
        // 1.
        levels->SetCurrentCampaignLevelIndex(2);
        menuCamera = world.CreateGameObject("MenuCamera")->AddComponent<engine::Camera>();
        gameCamera = world.CreateGameObject("GameCamera")->AddComponent<engine::Camera>();
        areas->areaCameras = {menuCamera, gameCamera};
        engine::GameObject* screens = world.CreateGameObject("Screens");
        tiles = screens->AddComponent<UI_AnimalTileManager>();
        setUp = screens->AddComponent<UI_BattlefieldSetUp>();
        input = world.CreateGameObject("InputManager")->AddComponent<InputManager>();
        input->environment = environment;
        input->animalTiles = tiles;
        input->setUpScreen = setUp;
        // With no wait between casts, each injected move is looked up in its own frame. Only the
        // interval test raises this.
        input->inputRaycastInterval = 0.0f;
        // Stands in for the physics cast. A hit needs three things in turn: a target at this x,
        // the same area, and the target's layer bit in the mask. A target failing one of them
        // gives an empty result, just like an empty spot.
        input->pointerCast = [this](MenuAreas area, engine::Vector2 screen,
                                    std::uint32_t mask) -> std::optional<InputManager::PointerHit> {
            // Counted before the lookup, so a selection cast that hits nothing counts as well. The
            // interval test depends on this, as its finger moves over positions without targets.
            if ((mask & (1u << static_cast<unsigned>(Global::GroundLayer))) != 0) ++selectionCasts;
            auto found = targets.find(static_cast<int>(screen.x));
            if (found == targets.end() || found->second.area != area) return std::nullopt;
            const Target& target = found->second;
            if ((mask & (1u << static_cast<unsigned>(target.object->Layer()))) == 0) return std::nullopt;
            return InputManager::PointerHit{target.object, target.point};
        };
        // Comes after the wiring above, so whatever entering the state does already finds the
        // screens, the cameras and the cast in place.
        input->ChangeState(InputStates::BattlefieldSetUp);
    }
    // Undoes SetUp with the base fixture last, so the statics and the audio scope are released
    // while the world still exists.
    void TearDown() override {
        PopupManager::ClearStaticValues();
        PanelManager::ClearCalls();
        Haptics::Reset();
        audioScope.reset();
        BattlefieldFixture::TearDown();
    }

    // Registers the squad on the tile as a pick target at x and returns x.
    int SquadAt(GridManager& grid, GridTile at, int x) {
        // The tile must hold a squad, since the pointer is used right after the check. The pick
        // point is the squad's position at this moment and does not follow it later; a test that
        // moves the squad has to register it again.
        UnitPrefabContainer* squad = grid.Tile(at)->CurrentAnimal();
        EXPECT_NE(squad, nullptr);
        squad->GetGameObject().SetTag("Animal");
        targets[x] = {&squad->GetGameObject(), squad->GetTransform().Position()};
        return x;
    }
    // Registers an empty or occupied tile as a drop target at x. The layer depends on the grid's
    // type, because the cast's mask decides by layer whether a totem tile or an ordinary tile can
    // be hit.
    int TileAt(GridManager& grid, GridTile at, int x) {
        engine::GameObject& tile = grid.Tile(at)->GetGameObject();
        tile.SetTag("Tile");
        tile.SetLayer(grid.gridType == GridType::Totems ? Global::GridsTotemsLayer : Global::GridsLayer);
        targets[x] = {&tile, tile.GetTransform().Position()};
        return x;
    }
    // One call is one frame for finger 0: the phase is injected first and then the world steps, so
    // its effects can be checked on return. A phase other than these three injects nothing and
    // only steps.
    void Touch(engine::TouchPhase phase, int x, float y = 0.0f) {
        engine::InputSystem& system = world.Input();
        const engine::Vector2 at{static_cast<float>(x), y};
        if (phase == engine::TouchPhase::Began) system.InjectTouchBegan(0, at);
        if (phase == engine::TouchPhase::Moved) system.InjectTouchMoved(0, at);
        if (phase == engine::TouchPhase::Ended) system.InjectTouchEnded(0, at);
        Step();
    }
    // Finger down on from, a move onto to, and (unless the test holds) finger up.
    void Drag(int from, int to, bool lift = true) {
        // Takes three frames, or two when lift is false, which leaves the squad in the hand so
        // that a test can look at the held state.
        Touch(engine::TouchPhase::Began, from);
        Touch(engine::TouchPhase::Moved, to);
        if (lift) Touch(engine::TouchPhase::Ended, to);
    }
    // Keeps the order of the current formation, so comparing with a fixed list checks the order as
    // well as the members.
    std::vector<int> FormationIds() const {
        std::vector<int> ids;
        for (const UnitLoccationContainer& record : army->CurrentFormation()) ids.push_back(record.armyID);
        return ids;
    }
    // In the occupancy text each row ends at a bar, a digit is the squad's army id and a dot is a
    // free tile. Cavemen 0 and 1 and tiger 2 stand in columns 0, 2 and 4 of the first row, hence
    // 0.1.2. A failed ASSERT here leaves only this helper, and the calling test goes on.
    void StartTwoCavemenAndTiger() {
        StartArmy({{Caveman, 0}, {Caveman, 1}, {Tiger, 2}},
                  {Record(Caveman, 0, {0, 0}), Record(Caveman, 1, {2, 0}), Record(Tiger, 2, {4, 0})});
        fightArea->SetUpFightArea();
        ASSERT_EQ(Occupancy(PlayerGrid()), "0.1.2|.....|.....|.....");
    }
    // A caveman on the player grid and a totem on the totem grid.
    void StartCavemanAndTotem() {
        // The totem is only a formation record with army id -1 and has no entry in the army list.
        // An empty totem grid prints as five dots, so in 50.... the first tile prints as 50 and
        // four tiles are free.
        StartArmy({{Caveman, 0}}, {Record(Caveman, 0, {0, 0}), Record(Totem, -1, {0, 0}, GridType::Totems)});
        fightArea->SetUpFightArea();
        ASSERT_EQ(Occupancy(TotemsGrid()), "50....");
    }
    int HapticCount(HapticTypes type) const {
        return static_cast<int>(std::count(haptics->played.begin(), haptics->played.end(), type));
    }
    // The added space makes the whole name match: animalMoved does not count an event whose name
    // merely starts with those letters.
    static int EventCount(const std::string& name) {
        int n = 0;
        for (const std::string& event : AnalyticsManager::recordedEvents) n += event.starts_with(name + " ") ? 1 : 0;
        return n;
    }
    // Matches the full call text, arguments included, as in EnablePanel IdleRewards.
    static int PanelCalls(const std::string& call) {
        return static_cast<int>(std::count(PanelManager::Calls().begin(), PanelManager::Calls().end(), call));
    }
    // The battlefield camera rig with its camera, its pan limits wide open, in place of the one the areas
    // manager brings with its game area.
    BattlefieldCamera* MakeCameraRig() {
        // Removed at once rather than at the end of the frame, so that a search by type can find
        // only the new rig.
        if (auto* scene = world.FindObjectOfType<BattlefieldCamera>(true)) world.DestroyImmediate(&scene->GetGameObject());
        engine::GameObject* rigObject = world.CreateGameObject("Rig");
        engine::GameObject* container = world.CreateGameObject("Container", rigObject);
        world.CreateGameObject("RigCamera", container)->AddComponent<engine::Camera>()->fieldOfView = 60.0f;
        BattlefieldCamera* rig = rigObject->AddComponent<BattlefieldCamera>();
        rig->environment = MakeSceneCameraEnvironment(environment);
        // Limits this wide keep clamping out of the measured movements, which are fractions of a
        // unit.
        rig->xMin = rig->zMin = -100.0f;
        rig->xMax = rig->zMax = 100.0f;
        return rig;
    }
};

// ---------------------------------------------------------------- set-up drag and drop

TEST_F(InputManagerTest, AMoveFromTileToTileSavesTheFormationAndClaimsTheMovingNerf) {
    StartTwoCavemenAndTiger();
    // The two helpers may run in either order, because they write different keys; both targets
    // exist before the first touch. The squad goes from column 0 of row 0 to column 1 of row 2,
    // which gives .0... as the third row.
    Drag(SquadAt(PlayerGrid(), {0, 0}, 10), TileAt(PlayerGrid(), {1, 2}, 20));

    EXPECT_EQ(Occupancy(PlayerGrid()), "..1.2|.....|.0...|.....");
    EXPECT_FALSE(input->HasAnimal());
    EXPECT_EQ(EventCount("animalMoved"), 1);
    EXPECT_TRUE(save->GetBool(SavedValueName::MovingNerfClaimed));
    // A move keeps all three units in the formation; none is lost or added twice.
    ASSERT_EQ(FormationIds().size(), 3u);
    EXPECT_FALSE(tiles->sellZoneShown);
}

// The held squad is used up and the target survives: id 0 leaves the grid and the formation, while
// id 1 stays on its tile and rises from rank 1 to 2.
TEST_F(InputManagerTest, DroppingOnAnEqualSquadMergesFromLevelIndexTwoOn) {
    StartTwoCavemenAndTiger();
    Drag(SquadAt(PlayerGrid(), {0, 0}, 10), TileAt(PlayerGrid(), {2, 0}, 20));
    EXPECT_EQ(Occupancy(PlayerGrid()), "..1.2|.....|.....|.....");
    EXPECT_EQ(PlayerGrid().Tile({2, 0})->CurrentAnimal()->Rank(), 2);
    EXPECT_EQ(FormationIds(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(save->GetBool(SavedValueName::MovingNerfClaimed));
}

// Same drag as in the merge test, only one level lower. The refusal shows as one failure haptic,
// unchanged ranks and the squad back on its own tile.
TEST_F(InputManagerTest, AtLevelIndexOneAnEqualSquadDoesNotMergeAndTheHeldOneGoesBack) {
    StartTwoCavemenAndTiger();
    levels->SetCurrentCampaignLevelIndex(1);
    Drag(SquadAt(PlayerGrid(), {0, 0}, 10), TileAt(PlayerGrid(), {2, 0}, 20));
    EXPECT_EQ(Occupancy(PlayerGrid()), "0.1.2|.....|.....|.....");
    EXPECT_EQ(PlayerGrid().Tile({2, 0})->CurrentAnimal()->Rank(), 1);
    EXPECT_EQ(HapticCount(HapticTypes::Failure), 1);
}

// Dropped onto its pair on the grid (false) or onto its pair's barracks card (true).
class InputManagerRankTenTest : public InputManagerTest, public testing::WithParamInterface<bool> {};

// Both drop targets hold an equal squad, so nothing but the rank can refuse the merge. Either way
// the target keeps rank 10 and no success haptic plays.
TEST_P(InputManagerRankTenTest, ARankTenPairNeverMerges) {
    StartArmy({{Caveman, 0, 10}, {Caveman, 1, 10}, {Caveman, 2, 10}},
              {Record(Caveman, 0, {0, 0}, GridType::Player, {0, 0}, 10),
               Record(Caveman, 1, {2, 0}, GridType::Player, {0, 0}, 10)});
    fightArea->SetUpFightArea();
    // The third caveman is in the army but not in the formation, so it can stand behind the
    // barracks card that the held one is dropped on.
    tiles->AddToAnimalTiles(Caveman, 2, 10);
    const int squad = SquadAt(PlayerGrid(), {0, 0}, 10);
    if (GetParam()) {
        Touch(engine::TouchPhase::Began, squad);
        input->cursorOverBarracks = true;
        input->cursorOverTile = true;
        tiles->tileOverIndex = 0;
        // Nothing is registered at x 99, so the cast misses and the cursor flags alone decide
        // where the squad lands.
        Touch(engine::TouchPhase::Ended, 99);
        ASSERT_EQ(tiles->tiles.size(), 2u);  // the held unit got a card of its own
        EXPECT_EQ(tiles->tiles[0].rank, 10);
    } else {
        Drag(squad, TileAt(PlayerGrid(), {2, 0}, 20));
        EXPECT_EQ(Occupancy(PlayerGrid()), "0.1..|.....|.....|.....");
        EXPECT_EQ(HapticCount(HapticTypes::Failure), 1);
    }
    EXPECT_EQ(PlayerGrid().Tile({2, 0})->CurrentAnimal()->Rank(), 10);
    EXPECT_EQ(HapticCount(HapticTypes::Success), 0);
}

INSTANTIATE_TEST_SUITE_P(OntoTheGridOrACard, InputManagerRankTenTest, testing::Bool());

// The tiger leaves column 4 and id 2 leaves the formation, while the new card carries the same id
// 2, so it remains the same unit of the army.
TEST_F(InputManagerTest, FromTheGridToTheBarracksTheUnitGetsACardAndLeavesTheFormation) {
    StartTwoCavemenAndTiger();
    const int squad = SquadAt(PlayerGrid(), {4, 0}, 10);
    Touch(engine::TouchPhase::Began, squad);
    input->cursorOverBarracks = true;
    Touch(engine::TouchPhase::Ended, 99);

    EXPECT_EQ(Occupancy(PlayerGrid()), "0.1..|.....|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0, 1}));
    ASSERT_EQ(tiles->tiles.size(), 1u);
    EXPECT_EQ(tiles->tiles[0].armyID, 2);
    EXPECT_EQ(EventCount("animalReturned"), 1);
}

// The last unit cannot leave the field. The drop is refused with a failure haptic, no card is made
// and no return event is recorded. Since the squad was hidden while the finger carried its card,
// it must also become visible again.
TEST_F(InputManagerTest, WithASingleUnitOnTheFieldTheBarracksPutItBackOnItsTiles) {
    StartArmy({{Caveman, 0}}, {Record(Caveman, 0, {1, 0})});
    fightArea->SetUpFightArea();
    UnitPrefabContainer* squad = PlayerGrid().Tile({1, 0})->CurrentAnimal();
    Touch(engine::TouchPhase::Began, SquadAt(PlayerGrid(), {1, 0}, 10));
    ASSERT_TRUE(input->HasAnimal());
    EXPECT_FALSE(tiles->sellZoneShown);
    input->cursorOverBarracks = true;
    Touch(engine::TouchPhase::Moved, 99);  // over the barracks the finger carries the card
    EXPECT_FALSE(squad->GetGameObject().ActiveSelf());
    Touch(engine::TouchPhase::Ended, 99);

    EXPECT_EQ(Occupancy(PlayerGrid()), ".0...|.....|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0}));
    EXPECT_TRUE(tiles->tiles.empty());
    EXPECT_EQ(EventCount("animalReturned"), 0);
    EXPECT_EQ(HapticCount(HapticTypes::Failure), 1);
    EXPECT_TRUE(squad->GetGameObject().ActiveSelf());
    EXPECT_TRUE(squad->GetAnimalScript()->GetGameObject().ActiveSelf()) << "its units are shown again too";
}

TEST_F(InputManagerTest, FromTheBarracksToATileTheCardLeavesAndTheUnitJoinsTheFormation) {
    StartArmy({{Caveman, 0}, {Tiger, 2}}, {Record(Caveman, 0, {0, 0})});
    fightArea->SetUpFightArea();
    tiles->AddToAnimalTiles(Tiger, 2, 1);
    // Names the card the unit came from, the one to disappear once the unit stands on a tile.
    // There is just one card, so its index is 0.
    tiles->tileToDisableIndex = 0;
    // Puts the tiger in the hand directly, as a drag from a card would, before any finger is down.
    // The drop on column 3 of row 1 then gives ...2. as the second row.
    input->AttachToCursorBarracks(Tiger, 1, 2, nullptr);
    ASSERT_TRUE(input->HasAnimal());
    Touch(engine::TouchPhase::Began, 0);  // over the barracks card: nothing to pick up there
    Touch(engine::TouchPhase::Moved, TileAt(PlayerGrid(), {3, 1}, 20));
    Touch(engine::TouchPhase::Ended, 20);

    EXPECT_EQ(Occupancy(PlayerGrid()), "0....|...2.|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0, 2}));
    EXPECT_TRUE(tiles->tiles.empty());
    EXPECT_EQ(EventCount("animalPlaced"), 1);
}

TEST_F(InputManagerTest, TheHeldSquadFollowsTheFingerOntoATilePointWithItsTagOverIt) {
    StartTwoCavemenAndTiger();
    UnitPrefabContainer* squad = PlayerGrid().Tile({0, 0})->CurrentAnimal();
    // Half the unit's height is 0.75, and the held squad is raised by that much above the tile
    // point.
    squad->GetAnimalScript()->extents = {0.5f, 0.75f, 0.5f};
    // The raised point projects to the middle of the screen, so the tag's local position is 0
    // across and exactly this offset upwards.
    input->infoHeightOffset = 40.0f;
    const int tile = TileAt(PlayerGrid(), {1, 2}, 20);
    const engine::Vector3 point = targets[tile].point;
    // The game camera looks straight at the raised point: it shows at the middle of the screen.
    gameCamera->GetTransform().SetPosition(point + engine::Vector3{0.0f, 0.75f, -10.0f});

    // The finger stays down, because the follow position and the tag are those of a squad still
    // held.
    Drag(SquadAt(PlayerGrid(), {0, 0}, 10), tile, false);
    const engine::Vector3 at = squad->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, point.x);
    EXPECT_FLOAT_EQ(at.y, point.y + 0.75f);
    EXPECT_FLOAT_EQ(at.z, point.z);
    AnimalInfoPreviewOnScreen* tag = input->animalPreviewInfo.Get();
    ASSERT_NE(tag, nullptr);
    EXPECT_TRUE(tag->GetGameObject().ActiveSelf());
    EXPECT_EQ(tag->shownUnitID, Caveman);
    EXPECT_NEAR(tag->GetTransform().localPosition.x, 0.0f, 1e-3f);
    EXPECT_NEAR(tag->GetTransform().localPosition.y, 40.0f, 1e-3f);
}

TEST_F(InputManagerTest, ASquadWithoutUnitsIsDroppedWithALogLine) {
    StartTwoCavemenAndTiger();
    UnitPrefabContainer* squad = PlayerGrid().Tile({0, 0})->CurrentAnimal();
    Touch(engine::TouchPhase::Began, SquadAt(PlayerGrid(), {0, 0}, 10));
    ASSERT_TRUE(input->HasAnimal());
    // The units are taken away for a single frame and put back before the checks, so the squad is
    // whole again for the rest of the test and the teardown.
    const auto units = squad->animals;
    squad->animals.clear();
    Step();
    squad->animals = units;
    EXPECT_FALSE(input->HasAnimal());
    EXPECT_TRUE(Logged("[InputManager] currentAnimal '" + squad->GetGameObject().Name() +
                       "' does not have an animal script attached"));
}

TEST_F(InputManagerTest, AMovingFingerCastsAtMostOncePerInterval) {
    StartTwoCavemenAndTiger();
    input->inputRaycastInterval = 0.1f;
    constexpr float Frame = 0.03125f;  // exact in binary: four frames make 0.125 s
    // Injected directly, since Touch would step with the default frame time and spoil the count of
    // seconds.
    world.Input().InjectTouchBegan(0, {10.0f, 0.0f});
    SquadAt(PlayerGrid(), {0, 0}, 10);
    Step(Frame);
    ASSERT_TRUE(input->HasAnimal());
    EXPECT_EQ(selectionCasts, 1);
    for (int frame = 1; frame <= 12; ++frame) {
        world.Input().InjectTouchMoved(0, {10.0f + static_cast<float>(frame), 0.0f});
        Step(Frame);
        // Three frames make 0.09375 s, still under 0.1, and the fourth makes 0.125, so casts fall
        // on frames 4, 8 and 12. The wait starts afresh at each cast; if the surplus were carried
        // over, the second would already come at frame 7.
        EXPECT_EQ(selectionCasts, 1 + frame / 4) << "frame " << frame;
    }
}

TEST_F(InputManagerTest, AFingerThatBeginsOverTheUiPicksUpNothing) {
    StartTwoCavemenAndTiger();
    world.Input().SetPointerOverUiTest([](engine::Vector2, void*) { return true; }, nullptr);
    Touch(engine::TouchPhase::Began, SquadAt(PlayerGrid(), {0, 0}, 10));
    EXPECT_FALSE(input->HasAnimal());
    // The touch is turned away before any selection cast, not merely after a hit.
    EXPECT_EQ(selectionCasts, 0);
}

// Each screen is opened alone, tapped through and closed again, so a failure points to that one
// screen through the trace.
TEST_F(InputManagerTest, NothingIsPickedUpWhileAScreenOrTutorialIsInFront) {
    StartTwoCavemenAndTiger();
    const int squad = SquadAt(PlayerGrid(), {0, 0}, 10);
    for (const PanelID screen : {PanelID::NewAnimalUnlock, PanelID::NewCard, PanelID::MergeFtue,
                                 PanelID::FutureChallenges, PanelID::LuckyBoost, PanelID::ToyPreview}) {
        SCOPED_TRACE(engine::EnumName(screen));
        PanelManager::EnablePanel(screen);
        Touch(engine::TouchPhase::Began, squad);
        Touch(engine::TouchPhase::Ended, squad);
        EXPECT_FALSE(input->HasAnimal());
        PanelManager::DisablePanel(screen);
    }
    setUp->ftueActive = true;
    Touch(engine::TouchPhase::Began, squad);
    EXPECT_FALSE(input->HasAnimal()) << "the buying tutorial shows and was not seen";
    Touch(engine::TouchPhase::Ended, squad);
    save->SetBool(SavedValueName::HasSeenBuyingFTUE, true);
    // The tutorial is still active and only the saved flag has changed. This pick-up also proves
    // that the squad could be hit all along, so the refusals above came from the screens.
    Touch(engine::TouchPhase::Began, squad);
    EXPECT_TRUE(input->HasAnimal());
}

// ---------------------------------------------------------------- totems

TEST_F(InputManagerTest, AHeldTotemPreviewsOnTheTotemGridButNotOnTheEnemyGrid) {
    StartCavemanAndTotem();
    Touch(engine::TouchPhase::Began, SquadAt(TotemsGrid(), {0, 0}, 10));
    ASSERT_TRUE(input->HasAnimal());
    EXPECT_FALSE(tiles->sellZoneShown);

    // An enemy tile is a registered target, yet it must neither become the selected tile nor show
    // a preview while a totem is held.
    Touch(engine::TouchPhase::Moved, TileAt(EnemyGrid(), {0, 0}, 30));
    EXPECT_EQ(input->selectedTile.Get(), nullptr);
    EXPECT_NE(EnemyGrid().Tile({0, 0})->currentState, TileState::Previewing);

    Touch(engine::TouchPhase::Moved, TileAt(TotemsGrid(), {2, 0}, 40));
    EXPECT_EQ(input->selectedTile.Get(), TotemsGrid().Tile({2, 0}));
    EXPECT_EQ(TotemsGrid().Tile({2, 0})->currentState, TileState::Previewing);
}

TEST_F(InputManagerTest, ATotemDroppedOnTheBarracksGoesBackToTheResourcesAsOneItem) {
    auto resources = std::make_shared<GameResourcesDataRegistry>(std::vector<std::shared_ptr<const IGameResourceData>>{
        std::make_shared<TotemsResourceData>(10, "AttackTotem", Totem)});
    auto stock = std::make_shared<GameResourcesInventory>();
    // Gives the manager an empty stock and a registry that links item 10 with the totem unit, so
    // the returned totem can be counted as that item.
    input->Construct(stock, std::make_shared<TotemsResourcesDataRegistry>(resources));
    StartCavemanAndTotem();
    Touch(engine::TouchPhase::Began, SquadAt(TotemsGrid(), {0, 0}, 10));
    input->cursorOverBarracks = true;
    Touch(engine::TouchPhase::Ended, 99);

    EXPECT_EQ(stock->GetCount(*resources->GetById(10)), 1);
    EXPECT_EQ(Occupancy(TotemsGrid()), ".....");
    EXPECT_TRUE(tiles->tiles.empty()) << "a totem gets no unit card";
    EXPECT_TRUE(returnedTotems.empty()) << "returned once, not by the squad as well";
}

// ---------------------------------------------------------------- selling

class InputManagerSellTest : public InputManagerTest {
protected:
    void SetUp() override {
        InputManagerTest::SetUp();
        // The tiger gets a sell reward in a rebuilt catalogue. The other units are listed again
        // because SetCatalogue is given the full set, and Initialise follows once it is in place.
        UnitData tiger = Entry(Tiger, 1, {1, 1});
        tiger.sellRewards = {{50, Currency::Coins}};
        catalogue->SetCatalogue({tiger, Entry(Raiders, 3, {1, 1}), Entry(Caveman, 1, {1, 1}), Entry(Mammoth, 1, {2, 2}),
                                 Entry(Totem, 1, {1, 1}, UnitTypes::Totem)},
                                {});
        catalogue->Initialise();
    }
    // Drags the tiger off the grid onto the sell drop zone and answers the confirmation with the button.
    void DropOnSellZoneAndAnswer(int button) {
        StartTwoCavemenAndTiger();
        Touch(engine::TouchPhase::Began, SquadAt(PlayerGrid(), {4, 0}, 10));
        EXPECT_TRUE(tiles->sellZoneShown);
        // Both flags are set, and the sell zone takes precedence: the barracks flag alone would
        // turn the squad into a card.
        input->cursorOverBarracks = true;
        input->cursorOverSell = true;
        Touch(engine::TouchPhase::Ended, 99);
        ASSERT_TRUE(PopupManager::PopupActive());
        EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::SellConfirmation);
        EXPECT_TRUE(input->HasAnimal());  // held until the popup answers
        // Button 0 confirms the sale and button 1 cancels it. In both cases the hand is empty
        // afterwards.
        PopupManager::PressButton(button);
        EXPECT_FALSE(input->HasAnimal());
    }
};

TEST_F(InputManagerSellTest, CancelPutsTheSquadBackOnItsTiles) {
    DropOnSellZoneAndAnswer(1);
    EXPECT_EQ(Occupancy(PlayerGrid()), "0.1.2|.....|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0, 1, 2}));
}

TEST_F(InputManagerSellTest, ConfirmSellsTheUnit) {
    DropOnSellZoneAndAnswer(0);
    EXPECT_EQ(Occupancy(PlayerGrid()), "0.1..|.....|.....|.....");
    EXPECT_EQ(FormationIds(), (std::vector<int>{0, 1}));
    const auto saved = save->GetJson<ArmyDictionary>(SavedValueName::ArmyInventory);
    ASSERT_NE(saved, nullptr);
    // A sold last tiger may leave no entry or an empty list in the saved army; both mean that none
    // is owned.
    EXPECT_TRUE(!saved->units.contains(Tiger) || saved->units.at(Tiger).empty());
    EXPECT_EQ(audio->PlayCount("UI_Reward"), 1);
}

// ---------------------------------------------------------------- offered routines

TEST_F(InputManagerTest, TheStagedMergeLocksInputMergesAfterTwoPointFourSecondsAndUnlocksAfterSixPointFour) {
    StartTwoCavemenAndTiger();
    BattlefieldCamera* rig = MakeCameraRig();
    // Gives the new rig its first frame before the merge asks it to focus.
    Step();
    UnitPrefabContainer* held = PlayerGrid().Tile({0, 0})->CurrentAnimal();
    UnitPrefabContainer* target = PlayerGrid().Tile({2, 0})->CurrentAnimal();
    // Opened first so that the closing during the merge and the reopening at its end can both be
    // seen.
    PanelManager::EnablePanel(PanelID::BattlefieldSetUp);

    input->ShowMergingFTUE(*held, *target, true);
    EXPECT_TRUE(input->inputLocked);
    EXPECT_FALSE(PanelManager::IsPanelEnabled(PanelID::BattlefieldSetUp));
    EXPECT_TRUE(rig->TransitioningToFocus());
    EXPECT_EQ(audio->PlayCount("UI_FTUEMerge"), 1);
    EXPECT_EQ(setUp->CallCount("DismissFTUE"), 1);

    constexpr float Frame = 0.05f;
    // The checks keep at least 0.1 s away from 2.4 s and 6.4 s, because steps of 0.05 do not add
    // up exactly in floating point. The frames total 46, 50, 126 and 132.
    StepFrames(46, Frame);  // 2.3 s
    EXPECT_EQ(target->Rank(), 1);
    StepFrames(4, Frame);  // 2.5 s
    EXPECT_EQ(target->Rank(), 2);
    EXPECT_EQ(Occupancy(PlayerGrid()), "..1.2|.....|.....|.....") << "the held squad left its tiles";
    EXPECT_EQ(FormationIds(), (std::vector<int>{1, 2}));
    EXPECT_EQ(audio->PlayCount("UI_UpgradeLvl2"), 0) << "no rank sound over the staged merge's own";
    EXPECT_TRUE(input->inputLocked);
    StepFrames(76, Frame);  // 6.3 s
    EXPECT_TRUE(input->inputLocked);
    StepFrames(6, Frame);  // 6.6 s: each wait ends on the first frame past it
    EXPECT_FALSE(input->inputLocked);
    EXPECT_TRUE(PanelManager::IsPanelEnabled(PanelID::BattlefieldSetUp));
}

TEST_F(InputManagerTest, TheSetUpCameraDragMovesTheViewByTheFingersViewportMove) {
    StartTwoCavemenAndTiger();
    BattlefieldCamera* rig = MakeCameraRig();
    Step();
    PanelManager::EnablePanel(PanelID::BattlefieldSetUp);
    // Has to be started before the finger goes down; the touch that follows then takes hold of the
    // camera.
    input->RotatePreRoundCamera();
    Touch(engine::TouchPhase::Began, 640);
    EXPECT_TRUE(input->adjustingCamera);
    Touch(engine::TouchPhase::Moved, 512);  // a tenth of the screen to the left
    // The finger went left and the value rose: (640 - 512) / 1280 = 0.1.
    EXPECT_NEAR(rig->StartPositionLerpBetween(), 0.1f, 1e-5f);
    Touch(engine::TouchPhase::Ended, 512);
    EXPECT_FALSE(input->adjustingCamera);
}

// ---------------------------------------------------------------- combat, menu and back key

TEST_F(InputManagerTest, AWheelNotchInCombatZoomsAsAPinchOnceTheLevelAllowsIt) {
    BattlefieldCamera* rig = MakeCameraRig();
    Step();
    input->currentState = InputStates::BattlefieldCombat;
    engine::Camera* lens = rig->GetGameObject().GetComponentInChildren<engine::Camera>();
    ASSERT_NE(lens, nullptr);
    const float start = lens->fieldOfView;
    levels->SetCurrentCampaignLevelIndex(0);  // below the lock level: the zoom is held
    world.Input().InjectScroll(1.0f);
    Step();
    EXPECT_FLOAT_EQ(lens->fieldOfView, start);
    // The lock level itself already allows the zoom, so the bound is inclusive.
    levels->SetCurrentCampaignLevelIndex(rig->earlyGameFovLockLevel);
    world.Input().InjectScroll(1.0f);
    Step();
    EXPECT_LT(lens->fieldOfView, start);  // spread fingers narrow the view
}

// The threshold lies between 9 and 11 pixels. Only x changes in a move, so the sideways position
// of the rig is enough to measure the pan.
TEST_F(InputManagerTest, ASingleFingerPansOnceItMovesPastTheThreshold) {
    BattlefieldCamera* rig = MakeCameraRig();
    Step();
    input->currentState = InputStates::BattlefieldCombat;  // set directly: no move to the battle view runs
    struct Case {
        int moveBy;
        bool pans;
    };
    for (const Case& c : {Case{9, false}, Case{11, true}}) {
        SCOPED_TRACE(c.moveBy);
        Touch(engine::TouchPhase::Began, 100, 50.0f);
        const float before = rig->GetTransform().Position().x;
        Touch(engine::TouchPhase::Moved, 100 + c.moveBy, 50.0f);
        const float moved = rig->GetTransform().Position().x - before;
        // Negative because the view moves against the finger, as if the ground were dragged along.
        // For 11 pixels the screen fraction is 11 / 1280, about 0.0086, before the speed factors.
        const float expected = c.pans ? -static_cast<float>(c.moveBy) / 1280.0f * rig->panSpeed * 0.02f : 0.0f;
        EXPECT_NEAR(moved, expected, 1e-6f);
        // A pan moves the start point to the finger, here from 100 to 111, so the next move is
        // measured from there. A move below the threshold leaves it at 100, which lets small moves
        // add up.
        EXPECT_FLOAT_EQ(input->touchStartPos.x, c.pans ? 100.0f + static_cast<float>(c.moveBy) : 100.0f);
        Touch(engine::TouchPhase::Ended, 100 + c.moveBy, 50.0f);
    }
}

TEST_F(InputManagerTest, TheIdleChestOpensItsRewardsFromTheMainMenu) {
    input->ChangeState(InputStates::MainMenu);
    engine::GameObject* chest = world.CreateGameObject("Chest");
    // Registered for the menu area, so a cast from the battlefield's area would miss it.
    targets[30] = {chest, {}, MenuAreas::Menu};
    struct Case {
        const char* tag;
        bool menuShown;
        bool opens;
    };
    for (const Case& c :
         {Case{"IdleChest", true, true}, Case{"Untagged", true, false}, Case{"IdleChest", false, false}}) {
        SCOPED_TRACE(std::string(c.tag) + (c.menuShown ? " menu shown" : " menu closed"));
        // The later cases need this to close the main menu and the rewards panel that an earlier
        // case opened.
        PanelManager::ClearCalls();
        if (c.menuShown) PanelManager::EnablePanel(PanelID::MainMenu);
        chest->SetTag(c.tag);
        Touch(engine::TouchPhase::Began, 30);
        Touch(engine::TouchPhase::Ended, 30);
        EXPECT_EQ(PanelManager::IsPanelEnabled(PanelID::IdleRewards), c.opens);
        // A tap has two phases, but the rewards may be opened only once.
        EXPECT_EQ(PanelCalls("EnablePanel IdleRewards"), c.opens ? 1 : 0);
    }
}

TEST_F(InputManagerTest, TheCollectionToyTwistsFromTheSecondHeldFrame) {
    auto* panel = world.CreateGameObject("Collection")->AddComponent<UI_AnimalInfoPanel>();
    input->animalInfoPanel = panel;
    input->ChangeState(InputStates::MainMenu);
    PanelManager::EnablePanel(PanelID::CollectionDetails);
    Touch(engine::TouchPhase::Began, 100);
    EXPECT_EQ(panel->twists, 0);
    Touch(engine::TouchPhase::Moved, 90);
    Touch(engine::TouchPhase::Moved, 70);
    EXPECT_EQ(panel->twists, 2);
    // The first touch only stores the position. The moves then give 100 - 90 = 10 and 90 - 70 =
    // 20, which add up to 30.
    EXPECT_FLOAT_EQ(panel->twisted.x, 30.0f);  // previous minus current
    Touch(engine::TouchPhase::Ended, 70);
    Touch(engine::TouchPhase::Began, 200);
    // Without the restart, the jump from 70 to 200 would twist the toy by -130.
    EXPECT_EQ(panel->twists, 2) << "a new hold starts over";
}

// One receiver at most handles a press: an open popup takes it, otherwise the screens do, and
// while loading neither does, even with a popup open.
TEST_F(InputManagerTest, TheBackKeyGoesToThePopupFirstThenTheScreensButNotWhileLoading) {
    struct Case {
        const char* name;
        bool popupShown;
        bool loading;
        bool popupClosed;
        bool screensGetIt;
    };
    for (const Case& c : {Case{"popup", true, false, true, false}, Case{"no popup", false, false, false, true},
                          Case{"loading", true, true, false, false}}) {
        SCOPED_TRACE(c.name);
        PopupManager::ClearStaticValues();
        PanelManager::ClearCalls();
        if (c.popupShown) PopupManager::ShowOrEnqueuePopup(PopupInfo(PopupIDs::ConnectionIssues), false);
        if (c.loading) PanelManager::EnablePanel(PanelID::Loading);
        input->inputLocked = true;  // the back key works while touches are locked
        world.Input().InjectKey(engine::KeyCode::Back, true);
        Step();
        // The key is released with a frame of its own, so the next case starts with a fresh press.
        world.Input().InjectKey(engine::KeyCode::Back, false);
        Step();
        // The first half keeps the case without a popup from counting as closed.
        EXPECT_EQ(c.popupShown && !PopupManager::PopupActive(), c.popupClosed);
        EXPECT_EQ(PanelCalls("AndroidBackButton"), c.screensGetIt ? 1 : 0);
    }
}

// The first step runs the manager's start-up, which SetUp alone does not, so both results are
// checked only after it.
TEST_F(InputManagerTest, StartShowsTheTouchEffectsAndOnlyOneFingerIsReported) {
    Step();
    EXPECT_TRUE(PanelManager::IsPanelEnabled(PanelID::TouchEffects));
    EXPECT_FALSE(world.Input().MultiTouchEnabled());
}

}  // namespace
