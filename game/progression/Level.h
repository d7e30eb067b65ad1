#pragma once
// One battle's data; only what the start-up, the developer fast-forward, the unit catalogue and the
// units need until the campaign lands.

#include <vector>

#include <array>
#include <vector>

#include "game/battle/UnitLoccationContainer.h"
#include "game/progression/ChallengeLevel.h"
#include <memory>

#include "game/units/UnitEnums.h"

struct LevelPrefabInfo;

struct Level {
    int levelIndex = 0;
    bool unlocksAnimal = false;
    Animals animalUnlockable = Animals::SabreToothTiger;  // the kind the level unlocks
    int enemyKillCoins = 0;  // what killing the whole enemy army pays; the stand-in's own figure
    bool hasBoss = false;
    float healthMultiplier = 1.0f;  // the level's own factors on its enemies' health and damage
    float damageMultiplier = 1.0f;

    [[nodiscard]] float HealthMultiplier() const { return healthMultiplier; }
    [[nodiscard]] float DamageMultiplier() const { return damageMultiplier; }

    // --- added for battle flow ---
    ChallengeLevel challengeLevel = ChallengeLevel::None;
    int baseCoinReward = 0;
    std::vector<int> currencyRewards{};  // by Currency
    std::vector<int> chestRewards{};     // by ChestTypes
    // The stand-in applies no A/B adjustment.
    [[nodiscard]] const std::vector<int>& CurrencyRewards() const { return currencyRewards; }
    [[nodiscard]] int ActualBaseCoinReward() const { return baseCoinReward; }
    // --- added for areas and warp ---
    // An environment of the level's own, reached by a warp; null for the era's environments.
    std::shared_ptr<const LevelPrefabInfo> overrideLevelPrefab = nullptr;
    // --- added for field ---
    // Columns and rows of the enemy grid; the current campaign level's also size the player grid.
    std::array<int, 2> levelGridSize{0, 0};
    // The enemy army, boss records flagged isBoss.
    std::vector<UnitLoccationContainer> levelUnits{};
    // On a challenge level: the gap between the player grid's and the enemy grid's front edges.
    float gridDistanceFromPlayer = 0.0f;
    // --- end of the part added for field ---
};
