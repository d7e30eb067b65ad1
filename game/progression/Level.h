#pragma once
// One battle's data: the enemy army on its grid, the rewards for winning, the boss and unlock flags and
// the enemy strength multipliers. Campaign levels carry a global index unique over the campaign;
// challenge levels carry their own numbering. Levels order by ascending index.

#include <array>
#include <memory>
#include <vector>

#include "game/battle/UnitLoccationContainer.h"
#include "game/progression/ChallengeLevel.h"
#include "game/ui/LocIDs.h"
#include "game/units/UnitEnums.h"

struct LevelPrefabInfo;

struct Level {
    static constexpr int CurrencyKinds = 3;  // Currency members
    static constexpr int ChestKinds = 5;     // ChestTypes members

    int levelIndex = 0;
    // An environment of the level's own, reached by a warp; null for the era's environments.
    std::shared_ptr<const LevelPrefabInfo> overrideLevelPrefab = nullptr;
    // Columns and rows of the enemy grid; the current campaign level's also size the player grid.
    std::array<int, 2> levelGridSize{0, 0};
    // The enemy army, boss records flagged isBoss.
    std::vector<UnitLoccationContainer> levelUnits{};
    bool hasBoss = false;
    LocIDs bossName = LocIDs::None;
    int baseCoinReward = 0;                                   // before the A/B multiplier
    std::vector<int> currencyRewards = std::vector<int>(CurrencyKinds, 0);  // by Currency
    std::vector<int> chestRewards = std::vector<int>(ChestKinds, 0);        // by ChestTypes
    bool unlocksAnimal = false;
    Animals animalUnlockable = Animals::SabreToothTiger;  // the kind the level unlocks
    bool advertiseRewards = false;
    float healthMultiplier = 1.0f;  // the level's own factors on its enemies' health and damage
    float damageMultiplier = 1.0f;
    ChallengeLevel challengeLevel = ChallengeLevel::None;
    int challengeIndex = 0;  // carried, not read
    int floorIndex = 0;      // carried, not read
    // On a challenge level: the gap between the player grid's and the enemy grid's front edges.
    float gridDistanceFromPlayer = 0.0f;
    // What killing the whole enemy army pays, as authored; the kill-coin reckoning may use its own figure.
    int enemyKillCoins = 0;

    // The downloaded level data's value for this level index when it has one, else the level's own.
    [[nodiscard]] float HealthMultiplier() const;
    [[nodiscard]] float DamageMultiplier() const;
    // baseCoinReward × the A/B coin multiplier, truncated toward zero.
    [[nodiscard]] int ActualBaseCoinReward() const;
    // A copy of currencyRewards (lengthened with zeros to every currency) after the A/B gem removals and,
    // on challenge levels, the A/B coin multiplier.
    [[nodiscard]] std::vector<int> CurrencyRewards() const;

    [[nodiscard]] bool operator<(const Level& other) const { return levelIndex < other.levelIndex; }
};
