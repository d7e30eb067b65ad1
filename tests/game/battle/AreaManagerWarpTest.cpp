/*
 * Follows the way from the menu to the battlefield, either directly or through the timed vortex
 * warp shown before a level with an environment of its own. Each test starts from an initialised
 * area manager on level 3 with audio calls and panel requests cleared. GoToBattlefield chooses the
 * route, and PlayWarpCutscene runs the warp alone with a callback for its end. Frames last 0.02 s
 * here, so step counts translate directly into points before and after the 0.5 s warp.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/battle/AreaManager.h"
#include "engine/core/render/ParticleSystem.h"
#include "game/units/UnitMeshContainer.h"
#include "game/world/VortexController.h"
#include "tests/game/battle/AreaManagerFixture.h"

namespace {

using testing_support::AreaManagerFixture;

class AreaManagerWarpTest : public AreaManagerFixture {
protected:
    void SetUp() override {
        // The base set-up creates the managers that the following lines use, so it has to come
        // first.
        AreaManagerFixture::SetUp();
        SetLevel(3, 1);
        areas->Initialise();
        // Initialise itself starts ambience and requests the splash panel. Both records are
        // emptied so that the tests see just what their own calls cause.
        audio->Clear();
        PanelManager::ClearPanelRequests();
    }

    VortexController& Vortex() { return *areas->vortexController; }
};

TEST_F(AreaManagerWarpTest, GoingToTheBattlefieldSetsItUpWithTheLevelsMusic) {
    struct Case {
        bool boss;
        std::vector<std::string> played;
    };
    for (const Case& c : {Case{false, {"MUSIC_Sortie"}}, Case{true, {"SFX_BossSplash", "MUSIC_SortieBoss"}}}) {
        SCOPED_TRACE(c.boss);
        audio->Clear();
        // SetLevel returns the level it made current, so the boss flag is in place before the
        // battlefield reads it.
        SetLevel(3, 1).hasBoss = c.boss;
        areas->GoToBattlefield();
        EXPECT_EQ(areas->currentMenuArea, MenuAreas::GameArea);
        EXPECT_EQ(input->currentState, InputStates::BattlefieldSetUp);
        EXPECT_TRUE(PanelManager::IsPanelEnabled(PanelID::BattlefieldSetUp));
        // The menu music has to be stopped before anything else happens to the audio, which is why
        // the first recorded call is checked. For a boss the splash sound then comes ahead of the
        // boss track, and that track replaces the normal one.
        EXPECT_EQ(audio->Calls().front(), (engine::AudioCall{engine::AudioCallKind::Stop, "MUSIC_MainMenu"}));
        EXPECT_EQ(audio->Played(), c.played);
    }
}

TEST_F(AreaManagerWarpTest, ALevelWithItsOwnEnvironmentWarpsOnceThenGoesStraightOn) {
    Level& level = SetLevel(3, 1);
    level.overrideLevelPrefab = settings.LevelPrefabInfoNamed("Moon");
    ASSERT_TRUE(areas->ShouldShowWarp());

    areas->GoToBattlefield();
    EXPECT_EQ(areas->currentMenuArea, MenuAreas::Cutscene_Vortex);
    EXPECT_EQ(Vortex().FromArea(), Areas::Prehistoric);
    EXPECT_EQ(Vortex().ToArea(), Areas::Space);
    EXPECT_TRUE(PanelManager::IsPanelEnabled(PanelID::YearCounter));
    EXPECT_EQ(yearCounter->Text(), "10000 B.C.");
    // While the vortex runs, the input must not yet be in the set-up state. The count becomes 1
    // when the warp ends.
    EXPECT_EQ(input->CallCount("ChangeState BattlefieldSetUp"), 0);

    StepFrames(24);  // 0.48 s of the 0.5 s warp; the year counts on over warp and fade
    EXPECT_EQ(areas->currentMenuArea, MenuAreas::Cutscene_Vortex);
    EXPECT_TRUE(yearCounter->IsCounting());
    // Two more frames make 26, or 0.52 s, which is just past the end of the warp.
    StepFrames(2);
    EXPECT_TRUE(areas->UsingOverride());
    // Once the override is in use the same level no longer asks for a warp, so going to the
    // battlefield again would not replay it.
    EXPECT_FALSE(areas->ShouldShowWarp());
    EXPECT_EQ(areas->currentMenuArea, MenuAreas::GameArea);
    EXPECT_EQ(FightName(), "Moon");
    EXPECT_EQ(input->CallCount("ChangeState BattlefieldSetUp"), 1);
    EXPECT_FALSE(PanelManager::IsPanelEnabled(PanelID::YearCounter));
    // The entries are indexed below, so a wrong number of fades has to stop the test here.
    ASSERT_EQ(FullscreenTransition::Fades().size(), 2u);
    EXPECT_TRUE(FullscreenTransition::Fades()[0].fadeIn);
    EXPECT_FLOAT_EQ(FullscreenTransition::Fades()[0].seconds, 0.1f);
    EXPECT_FLOAT_EQ(FullscreenTransition::Fades()[1].delaySeconds, 0.02f);
    StepFrames(10);
    EXPECT_EQ(yearCounter->Text(), "3000 A.D.");

    // A second end of the same warp (an animation event after the delay, say) takes no one anywhere.
    Vortex().End();
    StepFrames(30);
    // The warp's end callback has been used up, so neither the battlefield state nor the music is
    // started a second time.
    EXPECT_EQ(input->CallCount("ChangeState BattlefieldSetUp"), 1);
    EXPECT_EQ(audio->PlayCount("MUSIC_Sortie"), 1);

    // Back for the next level without an environment of its own: the override is dropped.
    SetLevel(4, 1);
    areas->SetupArea(nullptr, PanelID::MainMenu, false, true);
    EXPECT_FALSE(areas->UsingOverride());
}

TEST_F(AreaManagerWarpTest, StartingTheWarpAgainReplacesTheRunningOne) {
    int first = 0;
    int second = 0;
    areas->PlayWarpCutscene([&] { ++first; }, Areas::Prehistoric, Areas::Desert);
    StepFrames(10);
    areas->PlayWarpCutscene([&] { ++second; }, Areas::Desert, Areas::Space);
    // The first warp would have ended at frame 25 and the second is due at frame 35. At frame 30 a
    // callback that had survived the restart would already have fired, and at frame 40 exactly the
    // second one has.
    StepFrames(20);  // 0.6 s after the first start, 0.4 s after the second
    EXPECT_EQ(first + second, 0);
    StepFrames(10);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AreaManagerWarpTest, TheFirstRunWarpStepsThroughItsModels) {
    std::vector<UnitMeshContainer*> models;
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = world.CreateGameObject("Model " + std::to_string(i), Vortex().unitsParent.Get());
        // Each model gets a crown object so the warp has something to hide, and it is listed in
        // the vortex in the order in which it will be shown.
        auto* mesh = go->AddComponent<UnitMeshContainer>();
        mesh->crown = world.CreateGameObject("Crown", go);
        Vortex().units.emplace_back(mesh);
        models.push_back(mesh);
    }
    ftue->SetInFTUECutscene(true);
    int ended = 0;
    areas->PlayWarpCutscene([&] { ++ended; }, Areas::Prehistoric, Areas::Prehistoric);
    EXPECT_TRUE(Vortex().unitsParent->ActiveSelf());
    EXPECT_TRUE(models[0]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(models[1]->GetGameObject().ActiveSelf());
    EXPECT_FALSE(models[0]->crown->ActiveSelf());

    // Sixty frames are 1.2 s, well beyond the 0.5 s after which an ordinary warp ends by itself.
    StepFrames(60);  // no timed end: the cutscene's animation ends it
    EXPECT_EQ(ended, 0);
    Vortex().NextUnit();
    EXPECT_FALSE(models[0]->GetGameObject().ActiveSelf());
    EXPECT_TRUE(models[1]->GetGameObject().ActiveSelf());
    EXPECT_EQ(Vortex().flash->PlayCount(), 1);
    Vortex().NextUnit();
    Vortex().NextUnit();
    // Three steps took the index from 0 to 3, one past the last model, which hides model 2 and
    // shows none. The further step below must not reach beyond the list.
    EXPECT_EQ(Vortex().CurrentIndex(), 3);
    EXPECT_FALSE(models[2]->GetGameObject().ActiveSelf());
    Vortex().NextUnit();  // past the last model: nothing
    Vortex().End();
    EXPECT_EQ(ended, 1);
}

}  // namespace
