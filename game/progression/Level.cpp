/*
 * Lays live settings over a level's authored numbers on each call, with downloaded values
 * replacing the strength multipliers and A/B settings scaling or zeroing coins and gems, while the
 * stored fields stay as authored.
 */
#include "game/progression/Level.h"

#include "game/liveops/ABTestingManager.h"
#include "game/liveops/LevelDataManager.h"
#include "game/progression/Currency.h"

float Level::HealthMultiplier() const {
    LevelOverride downloaded;
    // A downloaded override may carry only some values, so the optional is tested before it is
    // read.
    if (LevelDataManager::CheckForLevelOverride(levelIndex, downloaded) && downloaded.newHealthMultiplier) {
        return *downloaded.newHealthMultiplier;
    }
    return healthMultiplier;
}

float Level::DamageMultiplier() const {
    LevelOverride downloaded;
    if (LevelDataManager::CheckForLevelOverride(levelIndex, downloaded) && downloaded.newDamageMultiplier) {
        return *downloaded.newDamageMultiplier;
    }
    return damageMultiplier;
}

int Level::ActualBaseCoinReward() const {
    return CurrencyMath::WholeProduct(baseCoinReward, ABTestingManager::BattleCoinRewardMultiplier());
}

std::vector<int> Level::CurrencyRewards() const {
    std::vector<int> rewards = currencyRewards;
    // Entries 0 and 1 are written below, so a shorter list must grow first; a longer one keeps its
    // extra entries.
    if (rewards.size() < static_cast<std::size_t>(CurrencyKinds)) rewards.resize(CurrencyKinds, 0);
    const bool challenge = challengeLevel != ChallengeLevel::None;
    const bool removeGems = challenge ? ABTestingManager::RemoveChallengeGems()
                                      : (hasBoss ? ABTestingManager::RemoveBossGems() : ABTestingManager::RemoveLevelGems());
    if (removeGems) rewards[1] = 0;
    if (challenge) rewards[0] = CurrencyMath::WholeProduct(rewards[0], ABTestingManager::ChallengeLevelCoinsMultiplier());
    return rewards;
}
