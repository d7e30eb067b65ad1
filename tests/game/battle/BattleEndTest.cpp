// The end of a battle: what a won and a lost battle hand on, the end-of-round wait, and the callers that
// end a battle more than once.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/TestRemoteSettings.h"
#include "game/progression/LevelContainer.h"
#include "game/units/AnimalsContainer.h"
#include "tests/game/battle/BattleFlowFixture.h"

namespace {

using testing_support::BattleFlowFixture;
using Calls = std::vector<std::string>;

// Plays a battle to its end, through a unit's death, EndBattle, GiveUp or InstantWin, and reads
// the result off the save, the inventory and the recording managers. SetUp prices the level, puts
// it on the field and starts a battle with one motionless unit on each side, so a test begins
// inside a running battle. The recorders keep what that start left in them, which is why some
// expected lists open with start-of-battle calls. The end-of-round loops therefore erase the
// armies, clear the recorders, spawn and start again for each case.
class BattleEndTest : public BattleFlowFixture {
protected:
    // These two point at the units SetUp spawns, not at units a test spawns later. They are only
    // good for a test that has not erased the armies.
    Unit* player = nullptr;
    Unit* enemy = nullptr;

    void SetUp() override {
        BattleFlowFixture::SetUp();
        // The win test shows how these slots pay out: 50 base coins plus 5 from the first currency
        // slot make 55 coins, the second slot gives 3 gems, and the chest list gives one basic and
        // no epic chest.
        level->baseCoinReward = 50;
        level->currencyRewards = {5, 3, 0};
        level->chestRewards = {1, 0};
        // The fixture already put this level on the field, but as a copy taken before the rewards
        // above were set. Without this second call a win would pay from the old copy.
        fightArea->SetCurrentLevel(level);
        player = &Spawn({.id = 1, .moveSpeed = 0.0f}, true, {0, 0, -15});
        enemy = &Spawn({.id = 2, .moveSpeed = 0.0f}, false, {0, 0, 15});
        camera->environment = MakeSceneCameraEnvironment(environment);
        battle->StartBattle();
        // One step with both sides alive. The battle has to survive it, because Defeat counts on
        // the step after the death to end it.
        StepPhysics();
    }

    // The side's last unit falls; the survivor finds no target on the next physics step.
    void Defeat(Unit& loser) {
        loser.DieImmedietly();
        StepPhysics();
        // A fatal assertion in a helper leaves only the helper. The calling test runs on after a
        // failure here, so its later reads of the outcome are not protected by it.
        ASSERT_TRUE(battle->LastOutcome().has_value());
    }

    // Frames of an exact binary length, so that a count of them adds up to the delay exactly.
    static constexpr float Frame = 1.0f / 64.0f;
};

TEST_F(BattleEndTest, AWonCampaignBattleHandsOnItsResult) {
    // The nerf goes into the save and Initialise reads it from there. Starting from -10 and a
    // claimed moving nerf makes the cleared values at the end proof of a reset.
    save->SetInt(SavedValueName::CurrentDamageNerf, -10);
    save->SetBool(SavedValueName::MovingNerfClaimed, true);
    battle->Initialise();
    // Two steps lead from Normal over Fast to VeryFast, a time scale of 3, so the Normal mode and
    // the scale of 1 checked at the end must have been restored by the end of the battle.
    speed->SetNextSpeedMode();
    speed->SetNextSpeedMode();  // the player chose the fastest speed
    // A totem in the formation and a spare squad in the pool: the end of the battle takes both away.
    auto* catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
    catalogue->SetCatalogue({testing_support::MakeUnitData({.id = 1}),
                             testing_support::MakeUnitData({.id = 3, .type = UnitTypes::Totem})},
                            {});
    catalogue->Initialise();
    environment->animalsContainer = catalogue;
    // Kept in a variable because the formation must afterwards hold exactly this entry; the totem
    // added next to it has to be gone.
    const UnitLoccationContainer placed{2, 4, 1, {0, 0}, {0, 0}, GridType::Player, false};
    army->AddToFormation(placed, 0);
    army->AddToFormation({3, -1, 1, {0, 0}, {1, 0}, GridType::Totems, false}, 1);
    // A maximum of 0 does not keep the squad from entering the pool, as the next line asserts. It
    // makes the squad surplus, so the end of the battle moves it to the deletion queue: pooled
    // count 0, queue size 1.
    pool->poolMaximum = 0;
    ASSERT_TRUE(pool->TryAddToAnimalPool(1));
    Defeat(*enemy);

    EXPECT_TRUE(battle->LastOutcome()->playerWon);
    // Fatal on null, since the next line dereferences the pointer.
    ASSERT_NE(battle->LastLevelCompleted(), nullptr);
    EXPECT_EQ(battle->LastLevelCompleted()->levelIndex, CampaignIndex);
    // The base coins and the level's currencies are in the pot, the chest in the counts, and the pot is
    // banked into the save that recorded the advance.
    EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Coins), 55);
    EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Gems), 3);
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::BasicChest), 1);
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::EpicChest), 0);
    // Banking does not empty the pot: it still reads 55 while the banked figure and the save read
    // 55 too. A second payment into the save would show as 110.
    EXPECT_EQ(inventory->GetBankedRewardsThisRound(Currency::Coins), 55);
    EXPECT_EQ(save->GetInt(SavedValueName::Coins), 55);
    EXPECT_EQ(save->GetInt(SavedValueName::Gems), 3);
    EXPECT_EQ(save->GetInt(SavedValueName::CurrentCampaignLevel), CampaignIndex + 1);
    // The whole list is compared, so both the order and the absence of other events count. The
    // names carry level 10, the one fought, while levelComplete carries 11, the one reached.
    // Rewards with an amount of 0, such as the epic chest, have no entry.
    EXPECT_EQ(analytics->Events(),
              (Calls{"design battle_won:Level_level10:0:0",
                     R"(battleWon {"Coins":"Currency:GRIND:55","Gems":"Currency:PREMIUM:3","basicChest":"Chest:Chests:1"} )"
                     R"({"levelName":"level10","levelDifficultyAB":"ControlGroup_A","remainingArmyHealth":100.0} defaults)",
                     "levelComplete 11"}));
    // The score is the index of the level fought, 10, although the campaign already stands at 11.
    EXPECT_EQ(leaderboard->Calls(), (Calls{"ReportLeaderboardScore 10"}));
    EXPECT_EQ(levels->CurrentCampaignLevelIndex(), CampaignIndex + 1);
    // The campaign moved on: the nerf starts again, and the result counts for the level that was fought.
    EXPECT_EQ(save->GetInt(SavedValueName::CurrentDamageNerf), 0);
    EXPECT_FALSE(save->GetBool(SavedValueName::MovingNerfClaimed));
    EXPECT_FLOAT_EQ(battle->CurrentNerfMultiplier(), 1.0f);
    EXPECT_EQ(difficulty.pushed, (std::vector<std::pair<DifficultyEventRecord, int>>{{DifficultyEventRecord::Win, 10}}));
    EXPECT_EQ(missions->CallCount("AddToMissionProgress BattleVictories 1 saved"), 1);
    EXPECT_EQ(army->CurrentFormation(), std::vector<UnitLoccationContainer>{placed});
    // The input switches to its end-of-round state together with the end itself; no frame of the
    // wait has run yet.
    EXPECT_EQ(input->Calls(), (Calls{"ChangeState BattlefieldCombat", "ChangeState EOR"}));
    EXPECT_EQ(pool->PooledCount(1), 0);
    EXPECT_EQ(pool->deletionQueue.size(), 1u);
    // The camera heads for the winners over half the end-of-round delay.
    EXPECT_TRUE(camera->TransitioningToEor());
    // The fixture sets eorDelay to 2 seconds, so half of it is 1.
    EXPECT_FLOAT_EQ(camera->EorLerpLength(), 1.0f);
    // The surviving player unit stands at z = -15, and the camera's own offset is added to that.
    EXPECT_NEAR(camera->EorEndPos().z, -15.0f + camera->eorZOffset, 1e-3f);
    // The touch effects come from the input's start on the first frame.
    EXPECT_EQ(PanelManager::Calls(),
              (Calls{"SwitchToScreen BattlefieldSetUp HUD", "EnablePanel TouchEffects", "DisablePanel HUD"}));
    EXPECT_EQ(PlayCount("SFX_WinDance"), 1);
    EXPECT_FALSE(player->active) << "the winners celebrate and leave the battle";
    EXPECT_EQ(speed->CurrentSpeedMode(), BattleTimeManager::SpeedMode::Normal);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
}

// The level that was won is remembered apart from the level on the field, so a later payment
// cannot pick up the next level's rewards.
TEST_F(BattleEndTest, TheLevelWonStaysTheOneWhoseRewardsArePaidAfterTheNextSetUp) {
    Defeat(*enemy);
    // The end-of-round screen pays again (a doubling ad) after the battlefield moved on to the next level.
    Level& next = levels->levels[CampaignIndex + 1];
    // A figure unlike 50, so the two levels can be told apart: paying from the field's level would
    // not give the 55 expected below.
    next.baseCoinReward = 7;
    fightArea->SetCurrentLevel(&next);
    // The win has already paid once, so only the difference shows what the second payment adds.
    const int before = inventory->GetRewardsThisRound(Currency::Coins);
    battle->GiveRewards();
    ASSERT_NE(battle->LastLevelCompleted(), nullptr);
    EXPECT_EQ(battle->LastLevelCompleted()->levelIndex, CampaignIndex);
    EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Coins) - before, 55);  // the won level's 50 + 5

    // Even an empty field leaves the won level readable, with its own base reward of 50.
    fightArea->SetCurrentLevel(nullptr);
    EXPECT_EQ(battle->LastLevelCompleted()->baseCoinReward, 50);
}

// The mirror of the won battle: no rewards, no campaign step and no leaderboard score, but a nerf
// that makes the next try easier.
TEST_F(BattleEndTest, ALostCampaignBattleTakesTheLossNerf) {
    Defeat(*player);

    EXPECT_FALSE(battle->LastOutcome()->playerWon);
    EXPECT_EQ(battle->LastLevelCompleted(), nullptr);
    EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Coins), 0);
    EXPECT_EQ(inventory->GetAmountOfChests(ChestTypes::BasicChest), 0);
    // The reward object is empty and no levelComplete line follows, since the campaign stays where
    // it is.
    EXPECT_EQ(analytics->Events(),
              (Calls{"design battle_lost:Level_level10:0:0",
                     R"(battleLost {} {"levelName":"level10","levelDifficultyAB":"ControlGroup_A",)"
                     R"("remainingArmyHealth":100.0} defaults)"}));
    // One loss costs damageNerfForLosing, which the fixture sets to 10, and the new value is in
    // the save as soon as the battle has ended.
    EXPECT_EQ(save->GetInt(SavedValueName::CurrentDamageNerf), -10);
    EXPECT_TRUE(logs.Sink().Contains("[BattleManager] Current Damage Nerf -10%"));
    EXPECT_EQ(levels->CurrentCampaignLevelIndex(), CampaignIndex);
    EXPECT_EQ(levels->CurrentCampaignLevelIndex(), CampaignIndex);
    EXPECT_EQ(leaderboard->Calls(), Calls{});
    EXPECT_EQ(missions->CallCount("AddToMissionProgress BattleVictories 1 saved"), 0);
    EXPECT_EQ(difficulty.pushed, (std::vector<std::pair<DifficultyEventRecord, int>>{{DifficultyEventRecord::Lose, 10}}));
    EXPECT_TRUE(camera->TransitioningToEor());
    EXPECT_FLOAT_EQ(camera->EorLerpLength(), 1.0f);
    // The camera goes to the winners whichever side they are on, here the enemy at z = 15.
    EXPECT_NEAR(camera->EorEndPos().z, 15.0f + camera->eorZOffset, 1e-3f);
    EXPECT_EQ(PlayCount("SFX_LoseDance"), 1);
    EXPECT_FALSE(enemy->active);
}

// The wait is measured in scaled time, so a faster game reaches the screen in fewer real frames.
// Each case checks the last frame before the screen and the frame that brings it.
TEST_F(BattleEndTest, TheEndOfRoundScreenComesAfterTheDelayOfGameTimeAtAnyTimeScale) {
    struct Case {
        bool win;
        float timeScale;
        const char* panel;
    };
    for (const Case& c : {Case{true, 1.0f, "EnablePanel EOR_Win"}, Case{false, 2.0f, "EnablePanel EOR_Lose"},
                          Case{true, 4.0f, "EnablePanel EOR_Win"}, Case{true, 0.5f, "EnablePanel EOR_Win"}}) {
        SCOPED_TRACE(c.timeScale);
        battle->EraseArmies();
        PanelManager::ClearCalls();
        audio->Clear();
        ads->interstitials.clear();
        Spawn({.id = 1, .moveSpeed = 0.0f}, true, {5, 0, -15});
        // With no enemy left the calculated result is a win; with an enemy still standing it is a
        // loss, though both units are alive.
        if (!c.win) Spawn({.id = 2, .moveSpeed = 0.0f}, false, {5, 0, 15});
        battle->StartBattle();
        battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
        // The end restored the default speed; the player may speed the celebration up (or a pause slow it).
        engine::Time::SetTimeScale(c.timeScale);
        // The delay of 2 seconds gives 128 frames at scale 1, 64 at scale 2, 32 at scale 4 and 256
        // at scale 0.5. The scales are powers of two, so the division is exact and the cast drops
        // nothing.
        const int frames = static_cast<int>(battle->eorDelay / (Frame * c.timeScale));
        StepFrames(frames - 1, Frame);
        EXPECT_TRUE(EorPanels().empty());
        // A battle still counts as in progress during the wait; the flag falls in the same frame
        // that opens the screen.
        EXPECT_TRUE(battle->BattleInProgress());
        EXPECT_TRUE(ads->interstitials.empty());
        StepFrames(1, Frame);
        EXPECT_EQ(EorPanels(), (Calls{c.panel}));
        EXPECT_FALSE(battle->BattleInProgress());
        EXPECT_FALSE(battle->EndOfRoundRunning());
        EXPECT_EQ(ads->interstitials, (Calls{"eor"}));
        EXPECT_EQ(PlayCount("MUSIC_EOR"), 1);
        EXPECT_EQ(PlayCount(c.win ? "SFX_WinPanel" : "SFX_LosePanel"), 1);
        // The time scale is global state. Left changed, it would still hold while the next case
        // sets up.
        engine::Time::SetTimeScale(1.0f);
        battle->EraseArmies();
    }
}

// Three inputs choose what opens: the boss flag picks the panel and its sound, an earlier purchase
// decides whether a beaten boss is counted, and the A/B value decides whether the ad comes with
// the screen.
TEST_F(BattleEndTest, TheEndOfRoundScreenFollowsTheLevelAndTheAdSetting) {
    struct Case {
        const char* name;
        bool boss;
        bool purchased;
        bool interstitialAfterScreen;
        const char* panel;
        int bossWinSounds;
        int panelMusic;
        int bossesAfterPurchase;
        std::size_t interstitials;
    };
    // A boss win plays UI_BossWin in place of the panel music. The boss counter rises only in the
    // second row, where a boss and a purchase come together; a purchase with a normal level leaves
    // it at 0.
    for (const Case& c : {Case{"normal level", false, true, false, "EnablePanel EOR_Win", 0, 1, 0, 1},
                          Case{"boss, bought before", true, true, false, "EnablePanel EOR_WinBoss", 1, 0, 1, 1},
                          Case{"boss, nothing bought", true, false, false, "EnablePanel EOR_WinBoss", 1, 0, 0, 1},
                          Case{"ad after the screen", false, false, true, "EnablePanel EOR_Win", 0, 1, 0, 0}}) {
        SCOPED_TRACE(c.name);
        level->hasBoss = c.boss;
        // Puts the changed level on the field again, because the copy there still has the previous
        // case's boss flag.
        fightArea->SetCurrentLevel(level);
        save->SetBool(SavedValueName::HasPurchasedSomething, c.purchased);
        // The save outlives the loop, so a count left by one case would be added to the next.
        save->SetInt(SavedValueName::BossesDefeatedPostPurchase, 0);
        testing_support::TestABValues::Set("ShowInterstitialPostEor", c.interstitialAfterScreen);
        battle->EraseArmies();
        PanelManager::ClearCalls();
        audio->Clear();
        ads->interstitials.clear();
        Spawn({.id = 1, .moveSpeed = 0.0f}, true, {5, 0, -15});
        battle->StartBattle();
        battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);  // the enemy army is empty
        RunSeconds(battle->eorDelay + 0.1f);
        EXPECT_EQ(EorPanels(), (Calls{c.panel}));
        EXPECT_EQ(PlayCount("UI_BossWin"), c.bossWinSounds);
        EXPECT_EQ(PlayCount("SFX_WinDance"), 1);
        EXPECT_EQ(PlayCount("MUSIC_EOR"), c.panelMusic);
        EXPECT_EQ(save->GetInt(SavedValueName::BossesDefeatedPostPurchase), c.bossesAfterPurchase);
        // With the setting on, the screen is open at this point and no ad has been requested.
        EXPECT_EQ(ads->interstitials.size(), c.interstitials);
        battle->EraseArmies();
    }
}

TEST_F(BattleEndTest, SurrendersAndChallengesLeaveTheCampaignAndTheNerf) {
    struct Case {
        const char* name;
        ChallengeLevel challenge;
        bool playerWins;
        bool surrender;
    };
    LevelContainer rotation;
    // Five levels leave room for the index to go from 0 to 1 without reaching the end of the
    // rotation.
    rotation.levels.resize(5);
    ChallengeInfo desert;
    desert.challenge = ChallengeLevel::DesertDisaster;
    desert.Initialise(save.get(), {}, levels);
    desert.container = &rotation;
    // The list holds a copy of the info, so its container has to be set before this line. The
    // rotation itself is only pointed to and must live as long as the test uses the list.
    challenges->challengeInfos = {desert};
    for (const Case& c : {Case{"campaign surrender", ChallengeLevel::None, false, true},
                          Case{"challenge loss", ChallengeLevel::DesertDisaster, false, false},
                          Case{"challenge win", ChallengeLevel::DesertDisaster, true, false}}) {
        SCOPED_TRACE(c.name);
        level->challengeLevel = c.challenge;
        fightArea->SetCurrentLevel(level);
        battle->EraseArmies();
        Spawn({.id = 1, .moveSpeed = 0.0f}, true, {5, 0, -15});
        Spawn({.id = 2, .moveSpeed = 0.0f}, false, {5, 0, 15});
        battle->StartBattle();
        if (c.surrender) {
            battle->GiveUp();
        } else {
            battle->EndBattle(false, c.playerWins ? InstantWinType::PLAYER_WIN : InstantWinType::ENEMY_WIN);
        }
        // An ordinary campaign loss would show -10 here. Neither giving up nor a lost challenge
        // may lower it.
        EXPECT_FLOAT_EQ(battle->CurrentNerf(), 0.0f);
        // This holds for the challenge win as well: a challenge is played on its own track, and
        // the campaign index stays at 10.
        EXPECT_EQ(levels->CurrentCampaignLevelIndex(), CampaignIndex);
        RunSeconds(battle->eorDelay + 0.1f);
        battle->EraseArmies();
    }
    // Only the win moves the rotation on, and the battle's save holds it.
    EXPECT_EQ(challenges->GetChallengeInfo(ChallengeLevel::DesertDisaster)->currentIndex, 1);
    EXPECT_NE(save->GetSerializedObject(SavedValueName::ChallengeValues).find(R"("DesertDisaster_currentIndex":"1")"),
              std::string::npos);
    const Calls& sent = analytics->Events();
    // A challenge is reported under its own name followed by the level index, DesertDisaster10,
    // where the campaign would report level10.
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& e) {
        return e.find(R"("levelName":"DesertDisaster10")") != std::string::npos;
    }));
}

// Several callers can end the same battle, so EndBattle has to ignore a call during the wait and a
// call after it. The size of the difficulty list shows how many ends were counted.
TEST_F(BattleEndTest, OnlyTheFirstEndOfABattleCounts) {
    battle->EndBattle(false, InstantWinType::PLAYER_WIN);
    battle->EndBattle(false, InstantWinType::ENEMY_WIN);  // during the end-of-round wait: ignored
    EXPECT_TRUE(battle->LastOutcome()->playerWon);
    EXPECT_EQ(difficulty.pushed.size(), 1u);
    EXPECT_EQ(missions->CallCount("Save"), 2) << "the missions are saved on every call";
    // Lets the wait run out, so the third call meets a battle that is no longer in progress and
    // not one that is waiting.
    RunSeconds(battle->eorDelay + 0.1f);
    battle->EndBattle(false, InstantWinType::ENEMY_WIN);  // outside a battle: ignored
    EXPECT_EQ(difficulty.pushed.size(), 1u);
}

// A wait that survived the new start would open the old result's screen and drop the flag in the
// middle of the new battle.
TEST_F(BattleEndTest, StartingABattleDuringTheEndOfRoundWaitStopsTheWait) {
    battle->EndBattle(false, InstantWinType::PLAYER_WIN);
    Spawn({.id = 1, .moveSpeed = 0.0f}, true, {5, 0, -15});
    battle->StartBattle();
    EXPECT_FALSE(battle->EndOfRoundRunning());
    // Long enough for the old wait to have run out had it not been stopped.
    RunSeconds(battle->eorDelay + 0.1f);
    EXPECT_TRUE(EorPanels().empty());
    EXPECT_TRUE(battle->BattleInProgress());
}

TEST_F(BattleEndTest, TheFirstRunBattleEndsOnceWhenSeveralUnitsFindNoTarget) {
    ftue->SetInFTUECutscene(true);
    ftue->cutsceneState = FtueCutsceneState::Battle;
    // Moves off Normal first, so that the Normal mode checked below is a real change.
    speed->SetNextSpeedMode();
    int drops = 0;
    // Counts only changes to false, so a second end that got through would make it 2.
    battle->BattleInProgressChangedEvent.Add([&drops](bool value) { drops += value ? 0 : 1; });
    // Every unit that finds no target in the same step ends the battle.
    battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
    battle->EndBattle(false, InstantWinType::CALCULATE_WINNER);
    EXPECT_EQ(drops, 1);
    // The flag falls at once in this battle, unlike an ordinary one, where it holds until the
    // end-of-round screen.
    EXPECT_FALSE(battle->BattleInProgress());
    EXPECT_EQ(FullscreenTransition::Calls(), (Calls{"TransitionIn 1.5 1"}));
    EXPECT_EQ(speed->CurrentSpeedMode(), BattleTimeManager::SpeedMode::Normal);
    // No end-of-round for this battle: nothing is handed on.
    EXPECT_FALSE(battle->EndOfRoundRunning());
    EXPECT_TRUE(analytics->Events().empty());
    EXPECT_TRUE(difficulty.pushed.empty());

    // The 1.5 s delay and the 1 s fade end at frame 160; the fade's callback runs one frame after its end.
    StepFrames(160, Frame);
    EXPECT_EQ(ftue->CutsceneState(), FtueCutsceneState::Battle);
    StepFrames(1, Frame);
    EXPECT_EQ(ftue->CutsceneState(), FtueCutsceneState::Falling);
    // The callback that moves the cutscene on also asks for the fade back out.
    EXPECT_EQ(FullscreenTransition::Calls(), (Calls{"TransitionIn 1.5 1", "TransitionOut 0 0.1"}));
}

TEST_F(BattleEndTest, InstantWinKillsTheSideThatFallsShortOfSeventyPercent) {
    struct Case {
        float playerHealth;
        bool playerWins;
        const char* line;
    };
    // The player wins only with more than 70 percent of the enemy's health. An enemy at 100 is
    // reduced to 70, so a player at exactly 70 loses the tie and one at 71 wins.
    for (const Case& c : {Case{70.0f, false, "[BattleManager] Win = ENEMY_WIN. PlayerHP = 70, EnemyHP = 100 reduced 70"},
                          Case{71.0f, true, "[BattleManager] Win = PLAYER_WIN. PlayerHP = 71, EnemyHP = 100 reduced 70"}}) {
        SCOPED_TRACE(c.playerHealth);
        battle->EraseArmies();
        Unit& p = Spawn({.id = 1, .moveSpeed = 0.0f}, true, {5, 0, -15});
        Unit& e = Spawn({.id = 2, .moveSpeed = 0.0f}, false, {5, 0, 15});
        // Health is written straight to the units, so the comparison sees exact figures and no
        // damage has to be dealt.
        p.health = c.playerHealth;
        e.health = 100.0f;
        battle->InstantWin(InstantWinType::CALCULATE_WINNER);
        EXPECT_TRUE(logs.Sink().Contains(c.line));
        EXPECT_EQ(p.Dead, !c.playerWins);
        EXPECT_EQ(e.Dead, c.playerWins);
        RunSeconds(battle->eorDelay + 0.1f);
    }
}

TEST_F(BattleEndTest, LevelRewardsUnlockTheLevelsUnitAndNeedALevel) {
    auto* catalogue = world.CreateGameObject("Catalogue")->AddComponent<AnimalsContainer>();
    catalogue->Initialise();
    environment->animalsContainer = catalogue;
    level->unlocksAnimal = true;
    level->animalUnlockable = Animals::Tank;
    const int tank = catalogue->GetIDFromEnum(Animals::Tank);
    // Checked first, so that the unlock seen afterwards can only come from the rewards.
    ASSERT_FALSE(army->AnimalUnlocked(tank));
    // The index looks the level up in the campaign list, where the unlock was set. The field's
    // copy was not refreshed and knows nothing of it.
    battle->GiveRewardsForLevel(CampaignIndex, false);
    EXPECT_TRUE(army->AnimalUnlocked(tank));
    EXPECT_EQ(inventory->GetRewardsThisRound(Currency::Coins), 55);

    // A null level is logged and sent to the crash reports instead of being dereferenced.
    battle->GiveRewardsForLevel(nullptr, true);
    EXPECT_TRUE(logs.Sink().Contains("[BattleManager] GiveRewardsForLevel: Provided _level is null. Cannot grant rewards."));
    // Fatal when empty, because back() on an empty list is undefined.
    ASSERT_FALSE(logs.Crashes().Reports().empty());
    EXPECT_EQ(logs.Crashes().Reports().back().message,
              "[BattleManager] GiveRewardsForLevel: Provided _level is null. Cannot grant rewards.");
}

}  // namespace
