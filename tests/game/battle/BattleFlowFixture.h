#pragma once
// The unit fixture plus everything a battle's start and end reach: the recording screens, camera, input,
// speed, pool, leaderboard, analytics and ads, a campaign of levels with the current one on the field, and
// the static recorders (panels, full-screen fades, remote values, A/B values) cleared around each test. The
// fight area holds a copy of the level it fights: a test that changes `level` puts it on the field again. The
// army, the squad pool and the fight area reach the fixture's managers; the fight area has no grids until a
// test initialises it.

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/ui/Canvas.h"
#include "engine/core/ui/RectTransform.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/BattleTimeManager.h"
#include "game/battle/BattlefieldCamera.h"
#include "game/battle/InputManager.h"
#include "game/liveops/AdManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "tests/support/TestRemoteConfig.h"
#include "tests/support/TestRemoteSettings.h"
#include "game/progression/ChallengesContainer.h"
#include "game/saves/LeaderboardAchievementManager.h"
#include "game/ui/FullscreenTransition.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIScene.h"
#include "tests/game/units/UnitFixture.h"

namespace testing_support {

class BattleFlowFixture : public UnitFixture {
protected:
    static constexpr int CampaignIndex = 10;

    ChallengesContainer* challenges = nullptr;
    InputManager* input = nullptr;
    BattleTimeManager* speed = nullptr;
    AnimalPool* pool = nullptr;
    BattlefieldCamera* camera = nullptr;
    LeaderboardAchievementManager* leaderboard = nullptr;
    UIManager* ui = nullptr;
    UI_HUD* hud = nullptr;
    AnalyticsManager* analytics = nullptr;
    AdManager* ads = nullptr;
    Level* level = nullptr;  // the current campaign level, on the field

    void SetUp() override {
        UnitFixture::SetUp();
        ClearStatics();
        engine::GameObject* scene = world.CreateGameObject("BattleScene");
        challenges = scene->AddComponent<ChallengesContainer>();
        input = scene->AddComponent<InputManager>();
        speed = scene->AddComponent<BattleTimeManager>();
        pool = scene->AddComponent<AnimalPool>();
        camera = scene->AddComponent<BattlefieldCamera>();
        leaderboard = scene->AddComponent<LeaderboardAchievementManager>();
        engine::GameObject* overlays = world.CreateGameObject("Overlays");
        overlays->AddComponent<engine::RectTransform>();
        overlays->AddComponent<engine::UICanvas>();
        UIScene::BuildOverlays(world, *overlays);
        ui = scene->AddComponent<UIManager>();
        hud = scene->AddComponent<UI_HUD>();
        ui->uiHud = hud;
        analytics = scene->AddComponent<AnalyticsManager>();
        ads = scene->AddComponent<AdManager>();
        pool->environment = environment;
        pool->unitClasses = &noUnitClasses;
        army->environment = environment;
        army->animalPool = pool;
        fightArea->environment = environment;
        fightArea->animalPool = pool;
        battle->challengesContainer = challenges;
        battle->inputManager = input;
        battle->battleTimeManager = speed;
        battle->animalPool = pool;
        battle->battlefieldCamera = camera;
        battle->leaderboard = leaderboard;
        battle->uiManager = ui;
        battle->analytics = analytics;
        battle->ads = ads;
        battle->eorDelay = 2.0f;
        battle->damageNerfForLosing = 10.0f;
        battle->damageNerfForMoving = 5.0f;
        battle->maximumDamageNerf = 30.0f;
        battle->Initialise();
        speed->SetSettings(BattleTimeManager::SpeedMode::Normal,
                           {{BattleTimeManager::SpeedMode::Normal, 1.0f}, {BattleTimeManager::SpeedMode::Fast, 2.0f},
                            {BattleTimeManager::SpeedMode::VeryFast, 3.0f}});

        std::vector<Level> campaign(20);
        for (int i = 0; i < 20; ++i) campaign[static_cast<std::size_t>(i)].levelIndex = i;
        levels->SetLevels(std::move(campaign));
        level = &levels->levels[CampaignIndex];
        fightArea->SetCurrentLevel(level);
    }

    void TearDown() override {
        ClearStatics();
        engine::Time::SetTimeScale(1.0f);
        UnitFixture::TearDown();
    }

    static void ClearStatics() {
        PanelManager::ClearCalls();
        FullscreenTransition::ClearCalls();
        testing_support::FallbackRemote::Clear();
        testing_support::TestABValues::Reset();
    }

    // One player and one enemy, far apart and standing still; started.
    void StartSmallBattle() {
        Spawn({.id = 1, .moveSpeed = 0.0f}, true, {0, 0, -15});
        Spawn({.id = 2, .moveSpeed = 0.0f}, false, {0, 0, 15});
        battle->StartBattle();
    }

    // The end-of-round screens requested so far.
    static std::vector<std::string> EorPanels() {
        std::vector<std::string> panels;
        for (const std::string& call : PanelManager::Calls()) {
            if (call.starts_with("EnablePanel EOR")) panels.push_back(call);
        }
        return panels;
    }
};

}  // namespace testing_support
