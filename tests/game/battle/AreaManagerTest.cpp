/*
 * Drives an AreaManager through level indices, container indices and eras, and checks which fight
 * and menu environments it ends up with. Most tests pick a level with SetLevel, call a set-up or
 * load method, and read the outcome back through the loaded environment, the panel requests, the
 * ambience or the log. The level index decides the era and the container index decides whether a
 * first-time environment overrides it, so the two are varied separately. Blurred changes and the
 * removal of an old environment take frames, and those tests step the world before they look
 * again.
 */
#include "game/battle/AreaManager.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/animation/Animator.h"
#include "engine/core/render/Material.h"
#include "engine/core/render/PostProcessLayer.h"
#include "engine/core/render/Renderer.h"
#include "game/menu/MenuDiorama.h"
#include "game/world/EnvironmentAreaController.h"
#include "tests/game/battle/AreaManagerFixture.h"

namespace {

using testing_support::AreaManagerFixture;

class AreaManagerTest : public AreaManagerFixture {};

TEST_F(AreaManagerTest, EraOfALevelIndexIsTheFirstStageEndingAfterIt) {
    struct Case {
        int levelIndex;
        Areas era;
    };
    // The stage ends are exclusive: index 49 is still Prehistoric and 50 is already Desert, 119 is
    // Desert and 120 is not. Past the last stage the answer falls back to Prehistoric, however
    // large the index, as 500 shows.
    for (const Case& c : {Case{0, Areas::Prehistoric}, Case{49, Areas::Prehistoric}, Case{50, Areas::Desert},
                          Case{119, Areas::Desert}, Case{120, Areas::Prehistoric}, Case{500, Areas::Prehistoric}}) {
        SCOPED_TRACE(c.levelIndex);
        EXPECT_EQ(areas->GetAreaForLevelIndex(c.levelIndex), c.era);
    }
}

TEST_F(AreaManagerTest, ChoosesTheFirstTimeEnvironmentThenTheErasCycledByLevel) {
    struct Case {
        int levelIndex;
        int containerIndex;
        std::string fight;
        std::string menu;
        Areas era;
    };
    // Container 0 is on the first-time list whatever the level; later containers take the era of the
    // level index and that era's environments in turn.
    for (const Case& c : {Case{70, 0, "First", "MenuPre", Areas::Prehistoric},
                          Case{3, 1, "PreB", "MenuPre", Areas::Prehistoric},
                          Case{70, 5, "DesA", "MenuDes", Areas::Desert},
                          Case{71, 5, "DesB", "MenuDes", Areas::Desert}}) {
        // Even level indices land on the A environment and odd ones on B: 70 gives DesA, 71 gives
        // DesB and 3 gives PreB. Level 70 with container 0 still reports Prehistoric although 70
        // lies in the Desert range, because the first-time environment brings its own era.
        SCOPED_TRACE(c.fight);
        SetLevel(c.levelIndex, c.containerIndex);
        areas->SetupArea(nullptr, PanelID::MainMenu, true, false);
        EXPECT_EQ(FightName(), c.fight);
        EXPECT_EQ(MenuName(), c.menu);
        EXPECT_EQ(areas->CurrentArea(), c.era);
        // The environment area in use has to be the very object the era lookup returns, since
        // these are pointers and not equal copies.
        EXPECT_EQ(areas->CurrentEnvironmentArea(), areas->GetEnvironmentAreaContainer(c.era));
    }

    // The first-run cutscene's battle has its own environment.
    ftue->SetInFTUECutscene(true);
    // The level is still 71 in container 5 from the last case, which gave DesB and Desert, so the
    // names below show that the cutscene's battle takes precedence over the level.
    ftue->cutsceneState = FtueCutsceneState::Battle;
    areas->SetupArea(nullptr, PanelID::MainMenu, true, false);
    EXPECT_EQ(FightName(), "Cutscene");
    EXPECT_EQ(areas->CurrentArea(), Areas::Prehistoric);
}

TEST_F(AreaManagerTest, InitialiseShowsTheMenuEnvironmentAndOpensTheSplash) {
    SetLevel(3, 1);
    areas->Initialise();
    EXPECT_EQ(FightName(), "PreB");
    EXPECT_EQ(MenuName(), "MenuPre");
    EXPECT_EQ(Requests(PanelID::Splash, true), 1);
    EXPECT_EQ(audio->PlayCount("AMB_Pre"), 1);
    // The next line dereferences the diorama, so a missing one has to stop the test here.
    ASSERT_NE(areas->CurrentEnvironmentArea()->diorama.Get(), nullptr);
    EXPECT_TRUE(areas->CurrentEnvironmentArea()->diorama->isActivated);
    EXPECT_TRUE(logs.Sink().Contains("[AreaManager] Initialise"));
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

TEST_F(AreaManagerTest, TheSameEraRefreshesAtOnceAndAnotherBlursFirst) {
    SetLevel(3, 1);
    areas->Initialise();
    // Initialise has already asked for the splash panel. Clearing the requests leaves the counts
    // below to the two set-ups that follow.
    PanelManager::ClearPanelRequests();

    // Another environment of the same era.
    SetLevel(4, 1);
    // Levels 3 and 4 are both Prehistoric, so PreB gives way to PreA and the panel opens within
    // this call, with no frame stepped.
    areas->SetupArea(nullptr, PanelID::BattlefieldSetUp, false, true);
    EXPECT_EQ(FightName(), "PreA");
    EXPECT_EQ(Requests(PanelID::BattlefieldSetUp, true), 1);

    // Into the next era: nothing changes until the blur has covered the screen.
    SetLevel(60, 5);
    // The last two arguments are the same as in the call above and only the level differs: index
    // 60 lies in the Desert range of 50 to 119. That change of era is what puts the blur in
    // between and holds back both the environment and the panel request.
    areas->SetupArea(nullptr, PanelID::MainMenu, false, true);
    EXPECT_EQ(FightName(), "PreA");
    EXPECT_EQ(Requests(PanelID::MainMenu, true), 0);
    EXPECT_TRUE(areas->blurAnimator->GetBool("Transition"));

    StepFrames(40);  // the blur's clip changes the environment, then opens the panel
    EXPECT_EQ(FightName(), "DesA");
    EXPECT_EQ(MenuName(), "MenuDes");
    EXPECT_EQ(Requests(PanelID::MainMenu, true), 1);
    // The ambience belongs to the era, so the old loop has to stop as the new one starts, or both
    // would be heard together.
    EXPECT_FALSE(audio->IsPlaying("AMB_Pre"));
    EXPECT_TRUE(audio->IsPlaying("AMB_Des"));
}

TEST_F(AreaManagerTest, TheEnvironmentLoadedIsNotLoadedAgain) {
    areas->LoadFightArea("PreA", false);
    // Keeping the pointer tells a reused environment from a fresh one of the same name, which a
    // comparison of names would miss.
    EnvironmentAreaController* first = areas->LoadedFightArea();
    areas->LoadFightArea("PreA", false);
    EXPECT_EQ(areas->LoadedFightArea(), first);
    StepFrames(1);
    EXPECT_EQ(areas->LoadedFightArea(), first);  // not destroyed at the end of the frame either

    areas->LoadFightArea("PreB", false);
    // The replaced environment is still to be cleared away at the end of the frame, so the child
    // count is taken after a step. One child then means that PreA has gone and not piled up beside
    // PreB.
    StepFrames(1);
    EXPECT_EQ(FightName(), "PreB");
    EXPECT_EQ(areas->FightAreaEnvironmentParent->ChildCount(), 1);
}

TEST_F(AreaManagerTest, AMissingOrRefusedEnvironmentShowsTheFallbackWithTheError) {
    // Environment names come from content: the resource layer refuses one that climbs out of the data
    // folder or is absolute, and that counts as missing.
    for (const std::string path : {"Nowhere", "../CSVs/Variables", "Test/../../secrets", "/etc/passwd"}) {
        SCOPED_TRACE(path);
        // Every pass begins from a good environment, so the fallback has to replace something that
        // is really loaded.
        areas->LoadFightArea("PreA", false);
        logs.Sink().Clear();
        areas->EnvironmentPaths_FightArea = "";
        areas->LoadFightArea(path, false);
        const std::string error =
            "[AreaManager] There was a problem finding a Environment Area Controller for level at path " + path;
        EXPECT_TRUE(logs.Sink().Contains(error));
        const std::vector<std::string> lines = logs.Sink().Lines();
        // The refusal is a line of its own beside the error of the area manager, so the whole log
        // is searched for it.
        const bool refused = std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("refused the path") != std::string::npos;
        });
        // Nowhere is a well-formed path with nothing behind it and brings no refusal. The two that
        // climb and the absolute one do, yet all four end in the same error and the same fallback.
        EXPECT_EQ(refused, path != "Nowhere");
        EXPECT_EQ(areas->LoadedFightArea(), areas->FallbackEnvironment.Get());
        EXPECT_TRUE(areas->FallbackEnvironment->GetGameObject().ActiveSelf());
        // The fallback is recorded under its own name and not under the requested path, so a
        // repeat of that path is not mistaken for the environment already loaded.
        EXPECT_EQ(areas->LoadedFightAreaPath(), "fallback");

        // Any later request loads again, the same path too.
        logs.Sink().Clear();
        areas->LoadFightArea(path, false);
        EXPECT_TRUE(logs.Sink().Contains(error));
        // The next pass and the load after the loop ask for PreA by its bare name, so the folder
        // has to be back before either runs.
        areas->EnvironmentPaths_FightArea = "Test/Fight/";
    }
    areas->LoadFightArea("PreA", false);
    EXPECT_EQ(FightName(), "PreA");
    // A successful load also has to hide the fallback again, or it would stand in the scene
    // together with PreA.
    EXPECT_FALSE(areas->FallbackEnvironment->GetGameObject().ActiveSelf());

    // A menu environment without a diorama counts as missing.
    logs.Sink().Clear();
    areas->LoadMenuArea("NoDiorama");
    EXPECT_EQ(areas->LoadedMenuArea(), areas->MenuFallbackEnvironment.Get());
    EXPECT_TRUE(logs.Sink().Contains(
        "[AreaManager] There was a problem finding a Environment Area Controller for level at path NoDiorama"));
}

TEST_F(AreaManagerTest, PostProcessingFollowsTheEnvironments) {
    // An empty list would make layersOn return true without looking at a layer, so the list has to
    // hold something first.
    ASSERT_FALSE(areas->postProcessLayers.empty());
    auto layersOn = [&] {
        for (const auto& layer : areas->postProcessLayers) {
            if (!layer->Enabled()) return false;
        }
        return true;
    };
    areas->TogglePostProcessLayers(true);
    EXPECT_TRUE(layersOn());
    areas->TogglePostProcessLayers(false);
    // One disabled layer is enough to make layersOn false, so the first layer is checked directly
    // here.
    EXPECT_FALSE(areas->postProcessLayers.front()->Enabled());

    Level& level = SetLevel(0, 5);
    level.overrideLevelPrefab = settings.LevelPrefabInfoNamed("Moon");
    // The override has to be switched on before the set-up, which then takes Moon in place of the
    // era's environment. The first layer was off just before, so finding them all on afterwards is
    // the work of this set-up.
    areas->SetUsingOverride();
    areas->SetupArea(nullptr, PanelID::MainMenu, true, false);
    EXPECT_EQ(FightName(), "Moon");
    EXPECT_TRUE(layersOn());
}

TEST_F(AreaManagerTest, GroundOverlayLinesUpWithOddAndEvenGrids) {
    areas->LoadFightArea("PreA", false);
    // Loading a fight area by name puts no environment container in use, so this update finds
    // nothing to work from and leaves the overlay at its zero offset.
    areas->UpdateGroundTextureOffset({5.0f, 4.0f});
    EXPECT_EQ(FightName(), "PreA");
    // No container in use yet: nothing to line up.
    EXPECT_EQ(areas->LoadedFightArea()->groundRenderer->GetMaterial()->GetTextureOffset("_OverlayTex"),
              engine::Vector2(0.0f, 0.0f));

    SetLevel(3, 1);
    areas->SetupArea(nullptr, PanelID::MainMenu, true, false);
    areas->UpdateGroundTextureOffset({5.0f, 4.0f});
    // The two axes are handled separately, and an odd count shifts its own axis: 5 x 4 moves x and
    // leaves y at 0, while 6 x 3 below moves y and leaves x at 0.
    EXPECT_EQ(areas->LoadedFightArea()->groundRenderer->GetMaterial()->GetTextureOffset("_OverlayTex"),
              engine::Vector2(0.083333f, 0.0f));
    // The material still carries the x offset from the 5 x 4 grid, so an even count has to write 0
    // back and not just skip its axis.
    areas->UpdateGroundTextureOffset({6.0f, 3.0f});
    EXPECT_EQ(areas->LoadedFightArea()->groundRenderer->GetMaterial()->GetTextureOffset("_OverlayTex"),
              engine::Vector2(0.0f, 0.083333f));
}

TEST_F(AreaManagerTest, EnvironmentListsByLevelContainer) {
    struct Case {
        int containerIndex;
        const char* prefabInfo;  // FindLevelPrefabInfo
        Areas environment;       // GetLevelEnvironment's era
    };
    // The two lookups answer independently. After container 0 the prefab alternates, PreA for odd
    // and DesA for even containers, whatever the era: container 2 gets DesA while its environment
    // area is Prehistoric, and container 12 gets DesA when the era is Prehistoric again.
    for (const Case& c : {Case{0, "First", Areas::Prehistoric}, Case{1, "PreA", Areas::Prehistoric},
                          Case{2, "DesA", Areas::Prehistoric}, Case{3, "PreA", Areas::Prehistoric},
                          Case{6, "DesA", Areas::Desert}, Case{12, "DesA", Areas::Prehistoric}}) {
        SCOPED_TRACE(c.containerIndex);
        levels->SetCurrentCampaignLevelContainerIndex(c.containerIndex);
        ASSERT_NE(areas->FindLevelPrefabInfo(nullptr), nullptr);
        EXPECT_EQ(areas->FindLevelPrefabInfo(nullptr)->name, c.prefabInfo);
        EXPECT_EQ(areas->GetLevelEnvironment(c.containerIndex), areas->GetEnvironmentAreaContainer(c.environment));
    }
    // Container 4 is not on the first-time list, so with no repeatable environments left the
    // lookup has nothing to cycle through and must return null.
    areas->RepeatableEnvironmentsSO.clear();
    levels->SetCurrentCampaignLevelContainerIndex(4);
    EXPECT_EQ(areas->FindLevelPrefabInfo(nullptr), nullptr);
}

TEST_F(AreaManagerTest, SwitchingAreasShowsOneRootAndCamera) {
    areas->SwitchArea(MenuAreas::Menu, MenuAreas::GameArea);
    EXPECT_EQ(areas->currentMenuArea, MenuAreas::GameArea);
    // Roots are indexed by area, with the menu at 0 and the game area at 1. Root and camera change
    // together, so the area left behind neither shows nor renders.
    EXPECT_FALSE(areas->areas[0]->ActiveSelf());
    EXPECT_TRUE(areas->areas[1]->ActiveSelf());
    EXPECT_FALSE(areas->GetCamera(MenuAreas::Menu)->Enabled());
    EXPECT_TRUE(areas->GetCamera(MenuAreas::GameArea)->Enabled());

    // The development switch holds the areas where they are.
    areas->overrideEnvironmentAndPalette = true;
    areas->SwitchArea(MenuAreas::GameArea, MenuAreas::Menu);
    EXPECT_EQ(areas->currentMenuArea, MenuAreas::GameArea);
}

TEST_F(AreaManagerTest, ChallengeEnvironmentHidesTheMenuUntilReturning) {
    SetLevel(3, 1);
    areas->Initialise();
    areas->SwitchToChallengeArea(nullptr, "Frenzy");
    EXPECT_EQ(FightName(), "Frenzy");
    // The menu environment is hidden but stays loaded, so returning can simply activate it again.
    EXPECT_FALSE(areas->LoadedMenuArea()->GetGameObject().ActiveSelf());
    EXPECT_FALSE(audio->IsPlaying("AMB_Pre"));
    areas->ReturnFromChallengeArea();
    EXPECT_TRUE(areas->LoadedMenuArea()->GetGameObject().ActiveSelf());
}

}  // namespace
