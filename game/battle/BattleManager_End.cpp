// The end of a battle: the winner, the hand-over of the result, the end-of-round routine, giving up and
// the developer's instant win.
#include "game/battle/BattleManager.h"

#include <algorithm>
#include <map>

#include <fmt/format.h>

#include "engine/core/Time.h"
#include "engine/core/audio/AudioPlayer.h"
#include "engine/core/render/Color.h"
#include "game/battle/AnimalPool.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleEventLog.h"
#include "game/battle/BattleTimeManager.h"
#include "game/battle/BattlefieldCamera.h"
#include "game/battle/FightArea.h"
#include "game/battle/InputManager.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Services.h"
#include "game/core/Logger.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AdManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/progression/ChallengesContainer.h"
#include "game/progression/FTUEManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/MissionManager.h"
#include "game/progression/RewardsManager.h"
#include "game/saves/LeaderboardAchievementManager.h"
#include "game/ui/FlyoutManager.h"
#include "game/ui/FullscreenTransition.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UI_AnimalRankFlyout.h"
#include "game/units/AnimalsContainer.h"
#include "game/units/Unit.h"
#include "game/units/UnitEnvironment.h"

namespace {

// "level12"; a challenge's "ForestFrenzy3".
std::string LevelName(const Level& level) {
    if (level.challengeLevel != ChallengeLevel::None) {
        return fmt::format("{}{}", engine::EnumName(level.challengeLevel), level.levelIndex);
    }
    return fmt::format("level{}", level.levelIndex);
}

// Reads a missing entry as 0, so a level whose reward list is short counts as giving none of the
// later kinds: index 1 of a list holding only {5} gives 0.
int At(const std::vector<int>& values, std::size_t index) { return index < values.size() ? values[index] : 0; }

// The entries of a level's list that the inventory has kinds for.
std::size_t CountOf(const std::vector<int>& values, int kinds) {
    // The clamp to 0 comes before the cast because a negative int would turn into a huge size and
    // lift the limit. Three entries and two kinds give 2; three entries and -1 kinds give 0.
    return std::min(values.size(), static_cast<std::size_t>(std::max(0, kinds)));
}

// Percent of the starting health still standing; 0 when the side started with none.
float RemainingPercent(float health, float startingHealth) {
    // The test keeps a zero starting health from putting a NaN or an infinity into the event
    // parameters. 150 health left of 600 gives 25.
    return startingHealth > 0.0f ? health / startingHealth * 100.0f : 0.0f;
}

}  // namespace

// ---------------------------------------------------------------- end

void BattleManager::EndBattle(bool surrender, InstantWinType winType) {
    UnitEnvironment& scene = Environment();
    // Runs ahead of the guard below, so mission progress is saved even by a call that is then
    // ignored.
    if (::MissionManager* missions = scene.MissionManager()) missions->Save();
    // Before the first-run branch: that branch drops the flag, so every later unit that finds no target in
    // the same pass is turned away here instead of ending the first-run battle again.
    if (!_battleInProgressRawValue || EndOfRoundRunning()) return;

    // PLAYER_WIN wins whatever still stands, and any value other than these two is a loss. The
    // calculated case looks only at the enemy side, so two empty armies count as a player win.
    const bool won = winType == InstantWinType::PLAYER_WIN ||
                     (winType == InstantWinType::CALCULATE_WINNER && EnemyArmySize() == 0);
    // Set before the first-run branch, so that battle leaves an outcome too. The times are
    // subtracted as doubles and narrowed afterwards, which keeps the fraction of a second exact
    // even when the clock has run for long.
    _outcome = Outcome{won, surrender, static_cast<float>(engine::Time::TimeSinceStartPrecise() - _startTime),
                       _physicsSteps};
    if (eventLog != nullptr) eventLog->AddBattleEnd(won);

    // The first-run battle leaves here: no rewards, nerf, difficulty record or end-of-round
    // routine follow from it.
    if (scene.InFTUECutsceneBattle()) {
        EndFirstRunBattle();
        return;
    }

    const ::FightArea* area = scene.FightArea();
    // May stay null. The battle is then still closed in full, but both hand-over methods skip what
    // depends on a level: rewards, banking, the win and loss events and any change of the nerf.
    const Level* level = area != nullptr ? area->CurrentLevel() : nullptr;
    if (level == nullptr) {
        Logger::DebugLogWarning(*this, "The battle ended without a current level: no level result is handed on.");
    }
    const std::string levelName = level != nullptr ? LevelName(*level) : std::string();
    engine::Json parameters = engine::Json::object();
    parameters["levelName"] = levelName;
    parameters["levelDifficultyAB"] =
        fmt::format("ControlGroup_{}", engine::EnumName(ABTestingManager::CurrentLevelDifficultyControlGroup()));

    // The campaign level the battle was fought at: a win moves the campaign on before the record is pushed.
    const ::LevelManager* levels = scene.LevelManager();
    // Read before the hand-over on purpose: after a campaign win at index 7 the manager already
    // stands at the next level, while the difficulty record must still name 7.
    const int foughtCampaignIndex = levels != nullptr ? levels->CurrentCampaignLevelIndex() : 0;

    if (won) {
        HandOnWin(level, levelName, parameters);
    } else {
        HandOnLoss(level, levelName, parameters, surrender);
    }
    // A surrender is recorded as an ordinary loss here, although it leaves the nerf alone.
    const DifficultyEventRecord record = won ? DifficultyEventRecord::Win : DifficultyEventRecord::Lose;

    DestroyRankFlyouts();
    // Has to come after the hand-over: the routine reads the last completed level to choose boss
    // sounds and panel, and the hand-over is what sets that level on a win and clears it on a
    // loss.
    _eor = StartRoutine(EORWait(this, EnemyArmySize() == 0));
    if (::FlyoutManager* flyouts = scene.FlyoutManager()) {
        flyouts->ClearAllFlyouts();
        flyouts->ToggleAllFlyouts(false);
    }
    if (::ArmyManager* army = scene.ArmyManager()) army->RemoveFromFormationAllTotems();
    if (::InputManager* input = Input()) input->ChangeState(InputStates::EOR);
    if (::BattleTimeManager* speed = BattleTime()) speed->SetDefaultSpeedMode();
    scene.DynamicDifficulty().PushRecord(record, foughtCampaignIndex);
    if (::AnimalPool* pool = Pool()) pool->CullExtraPooledAnimals();
}

// Drops the flag at once instead of after a celebration, then changes the cutscene state from
// inside the transition's callback.
void BattleManager::EndFirstRunBattle() {
    SetBattleInProgress(false);
    // The callback runs later and captures a handle, not a pointer, so it can check that the
    // manager still exists before using it.
    engine::Handle<::FTUEManager> ftue = Environment().FTUEManager();
    FullscreenTransition::TransitionIn(
        engine::Color::White(), 1.5f,
        [ftue] {
            if (::FTUEManager* live = ftue.Get()) live->SetCutsceneState(FtueCutsceneState::Falling);
            FullscreenTransition::TransitionOut(0.0f, {}, 0.1f);
        },
        1.0f);
    if (::BattleTimeManager* speed = BattleTime()) speed->SetDefaultSpeedMode();
}

// The order matters: rewards enter the pot, the events report pot and balances, the leaderboard
// gets its score, and only then is the pot banked and the level advanced. Moving the banking or
// the advance up would change the numbers reported.
void BattleManager::HandOnWin(const Level* level, const std::string& levelName, engine::Json& parameters) {
    UnitEnvironment& scene = Environment();
    ::InventoryManager* inventory = scene.InventoryManager();
    ::AnalyticsManager* events = Analytics();
    // Cleared first so that a win without a level cannot leave an earlier battle's level behind
    // for the end-of-round screen.
    _lastLevelCompleted.reset();
    if (level != nullptr) {
        _lastLevelCompleted = *level;
        GiveRewardsForLevel(level, true);
    }
    // Taken now, while the survivors are still in the army and active. A win reports the player's
    // remaining health, a loss the enemy's.
    parameters["remainingArmyHealth"] = RemainingPercent(GetTotalHealth(PlayerArmy()), _playerArmyStartingHealth);

    if (level != nullptr && events != nullptr) {
        const int coins = inventory != nullptr ? inventory->GetAmountOfCurrency(Currency::Coins) : 0;
        const int gems = inventory != nullptr ? inventory->GetAmountOfCurrency(Currency::Gems) : 0;
        AnalyticsManager::SendGameAnalyticEvent(fmt::format("battle_won:Level_{}:{}:{}", levelName, coins, gems), events);
        const bool challenge = level->challengeLevel != ChallengeLevel::None;
        std::map<std::string, std::string> rewardItems;
        // Coins come from the round's pot, to which the level's reward has just been added, and
        // are listed even at 0. Gems and chests come from the level's own lists and are left out
        // when there are none.
        rewardItems["Coins"] = fmt::format(
            "Currency:GRIND:{}", inventory != nullptr ? inventory->GetRewardsThisRound(Currency::Coins, challenge) : 0);
        if (const int gemReward = At(level->CurrencyRewards(), 1); gemReward > 0) {
            rewardItems["Gems"] = fmt::format("Currency:PREMIUM:{}", gemReward);
        }
        if (const int basic = At(level->chestRewards, 0); basic > 0) {
            rewardItems["basicChest"] = fmt::format("Chest:Chests:{}", basic);
        }
        if (const int epic = At(level->chestRewards, 1); epic > 0) {
            rewardItems["epicChest"] = fmt::format("Chest:Chests:{}", epic);
        }
        events->SendDDNAEvent("battleWon", rewardItems, parameters, true);
        // The index counts from 0 and the event from 1, so index 11 is sent as 12.
        events->SendLevelCompleteTenjinEvent(level->levelIndex + 1);
    }
    ::LevelManager* levels = scene.LevelManager();
    // Sent before the campaign moves on, so the score is the index just fought. After a challenge
    // win it is the unchanged campaign index.
    if (::LeaderboardAchievementManager* board = Leaderboard(); board != nullptr && levels != nullptr) {
        board->ReportLeaderboardScore(levels->CurrentCampaignLevelIndex());
    }
    // The win's pot reaches the balances in memory now, and the one save below (or the campaign advance's
    // own) writes it together with the advance: a process killed before the round ends keeps both.
    if (level != nullptr && inventory != nullptr) inventory->BankRewardsThisRound(level);
    if (level != nullptr) {
        // A challenge win advances only its own track; the campaign level and the nerf stay as
        // they were.
        if (level->challengeLevel != ChallengeLevel::None) {
            ::ChallengesContainer* challenges = Challenges();
            ChallengeInfo* info = challenges != nullptr ? challenges->GetChallengeInfo(level->challengeLevel) : nullptr;
            if (info != nullptr) info->MoveToNextLevel();
        } else {
            if (levels != nullptr) levels->MoveToNextCampaignLevel();
            ISaveManager& save = Save();
            // A campaign win wipes the nerf and lets the moving penalty be claimed again. The
            // stored copies are reset together with the fields, since Initialise loads the nerf
            // from the save.
            _currentNerf = 0.0f;
            save.SetInt(SavedValueName::CurrentDamageNerf, 0);
            _movingNerfClaimed = false;
            save.SetBool(SavedValueName::MovingNerfClaimed, false);
        }
    }
    // Outside the level checks, so a win without a level still counts towards the mission.
    if (::MissionManager* missions = scene.MissionManager()) {
        missions->AddToMissionProgress(Missions::BattleVictories, 1, true);
    }
    ISaveManager& save = Save();
    // Counts bosses beaten in campaign and challenges alike, but only once the player has
    // purchased something. The null test must stay first.
    if (level != nullptr && level->hasBoss && Global::HasPurchasedAnything(save)) {
        const int bosses = save.GetInt(SavedValueName::BossesDefeatedPostPurchase);
        save.SetInt(SavedValueName::BossesDefeatedPostPurchase, bosses + 1);
    }
    // Kept last so that this write includes the nerf reset and the boss counter set above.
    save.Save();
}

// Banks nothing and advances nothing; the level can be fought again at the same index.
void BattleManager::HandOnLoss(const Level* level, const std::string& levelName, engine::Json& parameters,
                               bool surrender) {
    ::InventoryManager* inventory = Environment().InventoryManager();
    ::AnalyticsManager* events = Analytics();
    if (level != nullptr && events != nullptr) {
        const int coins = inventory != nullptr ? inventory->GetAmountOfCurrency(Currency::Coins) : 0;
        const int gems = inventory != nullptr ? inventory->GetAmountOfCurrency(Currency::Gems) : 0;
        AnalyticsManager::SendGameAnalyticEvent(fmt::format("battle_lost:Level_{}:{}:{}", levelName, coins, gems), events);
    }
    parameters["remainingArmyHealth"] = RemainingPercent(GetTotalHealth(EnemyArmy()), _enemyArmyStartingHealth);
    if (level != nullptr && events != nullptr) {
        const bool challenge = level->challengeLevel != ChallengeLevel::None;
        std::map<std::string, std::string> rewardItems;
        // No level reward was added on this path, so the pot holds just what the battle itself
        // brought in.
        const int killCoins = inventory != nullptr ? inventory->GetRewardsThisRound(Currency::Coins, challenge) : 0;
        if (killCoins > 0) rewardItems["Coins"] = fmt::format("Currency:GRIND:{}", killCoins);
        events->SendDDNAEvent("battleLost", rewardItems, parameters, true);
    }
    // Without this, GiveRewards could pay out the level of an earlier win after a loss.
    _lastLevelCompleted.reset();
    const bool campaign = level != nullptr && level->challengeLevel == ChallengeLevel::None;
    // With the built-in 10 points per loss and limit of 30, three losses take the multiplier from
    // 1 to 0.7, and a fourth changes nothing. Surrenders and challenge losses cost no points.
    if (campaign && !surrender) AddToNerf(DamageNerfType::Loss);
}

engine::Routine BattleManager::EORWait(BattleManager* self, bool win) {
    // The camera gets half the delay for its move: 1.5 seconds with the built-in 3.
    if (::BattlefieldCamera* camera = self->Camera()) camera->SetEorPosition(!win, self->eorDelay * 0.5f);
    PanelManager::DisablePanel(PanelID::HUD, false, false);
    // The flag picks the side that won: true gives the player's units, false the enemy's.
    self->TriggerAnimalCelebrate(self->GetFriendlies(win));

    engine::IAudioPlayer& audio = engine::Audio::Player();
    audio.Stop("MUSIC_Battle");
    audio.Stop("MUSIC_MiniBoss");
    const Level* completed = self->LastLevelCompleted();
    // Worked out before the wait and kept as a plain value, so the panel chosen afterwards matches
    // the sounds played now. It is false after a loss, when no completed level is stored.
    const bool bossWon = completed != nullptr && completed->hasBoss;
    if (bossWon) {
        audio.Play("UI_BossWin");
        audio.Play("SFX_WinDance");
    } else {
        audio.Play(win ? "SFX_WinDance" : "SFX_LoseDance");
    }
    audio.Stop("Perk_CavemanLoop");

    co_await engine::WaitForSeconds(self->_eorWaitSeconds);

    // The interstitial is tried here, before the panel opens, unless the A/B value moves it to
    // after the end of round.
    if (!ABTestingManager::ShowInterstitialPostEor()) {
        if (::AdManager* ads = self->Ads()) ads->TryShowInterstitial("eor");
    }
    // Lowered before a panel is enabled, so listeners hear that the battle is over before the
    // end-of-round screen appears.
    self->SetBattleInProgress(false);
    if (!win) {
        PanelManager::EnablePanel(PanelID::EOR_Lose, false, false);
        audio.Play("SFX_LosePanel");
        audio.Play("MUSIC_EOR");
    } else if (bossWon) {
        PanelManager::EnablePanel(PanelID::EOR_WinBoss, false, false);
    } else {
        PanelManager::EnablePanel(PanelID::EOR_Win, false, false);
        audio.Play("MUSIC_EOR");
        audio.Play("SFX_WinPanel");
    }
    // Releases the handle as the last step, so the end of the next battle is not taken for a
    // repeat of this one.
    self->_eor = {};
}

void BattleManager::GiveUp() {
    // A copy of the army, so units that leave it while dying do not disturb the backward walk.
    const std::vector<Unit*> players = PlayerArmy();
    for (auto it = players.rbegin(); it != players.rend(); ++it) (*it)->DieImmedietly();
    // With an enemy still standing the calculation gives a loss, and the surrender flag spares the
    // nerf. Outside a battle this call is ignored, though the units have died.
    EndBattle(true, InstantWinType::CALCULATE_WINNER);
}

void BattleManager::InstantWin(InstantWinType instantWinType) {
    if (!_battleInProgressRawValue) StartBattle();
    bool playerWins = instantWinType == InstantWinType::PLAYER_WIN;
    if (instantWinType == InstantWinType::CALCULATE_WINNER) {
        int enemyHp = 0;
        int playerHp = 0;
        for (const Unit* unit : EnemyArmy()) enemyHp += unit->CurrentHP();
        for (const Unit* unit : PlayerArmy()) playerHp += unit->CurrentHP();
        const double reduced = 0.7 * static_cast<double>(enemyHp);
        // The player needs strictly more than 70 percent of the enemy's health. Against 1000 enemy
        // health the bar is 700: 750 wins, 650 loses. If both totals are 0 the enemy wins.
        playerWins = static_cast<double>(playerHp) > reduced;
        const InstantWinType outcome = playerWins ? InstantWinType::PLAYER_WIN : InstantWinType::ENEMY_WIN;
        Logger::DebugLog(*this, fmt::format("Win = {}. PlayerHP = {}, EnemyHP = {} reduced {}",
                                            engine::EnumName(outcome), playerHp, enemyHp, reduced));
    }
    const std::vector<Unit*> losers = GetFriendlies(!playerWins);
    // The damage is far beyond any int health value. Nothing here calls EndBattle: that is left to
    // the first unit that then finds no target.
    for (auto it = losers.rbegin(); it != losers.rend(); ++it) (*it)->Damage(1e15f, nullptr, UnitTypes::Meelee);
}

// ---------------------------------------------------------------- rewards

void BattleManager::GiveRewards() { GiveRewardsForLevel(LastLevelCompleted(), true); }

void BattleManager::GiveRewardsForLevel(int levelId, bool showRewards) {
    ::LevelManager* levels = Environment().LevelManager();
    // Without a level manager a null goes on to the overload below, which logs the error and
    // grants nothing.
    GiveRewardsForLevel(levels != nullptr ? levels->GetLevelByLevelId(levelId) : nullptr, showRewards);
}

// Does not remember what it has paid, so each call for the same level adds its rewards again.
void BattleManager::GiveRewardsForLevel(const Level* level, bool showRewards) {
    if (level == nullptr) {
        Logger::DebugLogError(*this, "GiveRewardsForLevel: Provided _level is null. Cannot grant rewards.", true);
        return;
    }
    UnitEnvironment& scene = Environment();
    if (level->unlocksAnimal) {
        const ::AnimalsContainer* catalogue = scene.AnimalsContainer();
        const int id = catalogue != nullptr ? catalogue->GetIDFromEnum(level->animalUnlockable) : -1;
        if (::ArmyManager* army = scene.ArmyManager()) army->UnlockAnimal(id);
        if (::RewardsManager* rewards = scene.RewardsManager()) {
            rewards->UnlockAnimal(id);
            rewards->ClearCardsBoughtSinceLastUnlock();
        }
    }
    ::InventoryManager* inventory = scene.InventoryManager();
    // The unlocks above are done by now and do not depend on an inventory; only coins, currencies
    // and chests do.
    if (inventory == nullptr) return;
    inventory->AddToRewardsThisRound(level->ActualBaseCoinReward(), Currency::Coins, showRewards);
    // Index 0 (coins) comes on top of the base coins; chests go to the inventory at once.
    const std::vector<int>& currencies = level->CurrencyRewards();
    for (std::size_t c = 0; c < CountOf(currencies, inventory->amountOfCurrencies); ++c) {
        // The position in the list is the currency's enum value, so the list must keep the enum's
        // order. A base reward of 100 with currencies {20, 3} adds 120 coins and 3 gems to the
        // pot.
        inventory->AddToRewardsThisRound(currencies[c], static_cast<Currency>(c), showRewards);
    }
    // Chest positions map to chest types in the same way, and entries beyond the kinds the
    // inventory knows are ignored.
    for (std::size_t i = 0; i < CountOf(level->chestRewards, inventory->amountOfChests); ++i) {
        inventory->AddToChests(level->chestRewards[i], static_cast<ChestTypes>(i));
    }
}
