#pragma once
// The A/B testing boot manager; a stand-in until live operations land. The tuning values of the player's
// groups are plain settable values here, at their defaults.

#include "game/core/BootStandIn.h"
#include "game/liveops/ControlGroup.h"

class ABTestingManager final : public BootStandIn<ABTestingManager> {
public:
    static inline float BattleCoinRewardMultiplier = 1.0f;  // kill coins
    static inline float RegularEnemyHealthMultiplier = 1.0f;
    static inline float RegularEnemyDamageOutputMultiplier = 1.0f;
    static inline float BossEnemyHealthMultiplier = 1.0f;
    static inline float BossEnemyDamageOutputMultiplier = 1.0f;
    static inline float PurchaserBossHealthMultiplier = 1.0f;
    static inline float PurchaserBossDamageOutputMultiplier = 1.0f;
    static inline float InitialPurchaserBossHealthMultiplier = 1.0f;
    static inline float InitialPurchaserBossDamageOutputMultiplier = 1.0f;
    // Boss wins after a first purchase that use the initial purchaser multipliers.
    static inline int PurchaserBossWinsForInitialMultipliers = 0;
    static inline bool RemoveBossGems = false;

    // Every value back to its default.
    static void ResetValues() {
        BattleCoinRewardMultiplier = RegularEnemyHealthMultiplier = RegularEnemyDamageOutputMultiplier = 1.0f;
        BossEnemyHealthMultiplier = BossEnemyDamageOutputMultiplier = 1.0f;
        PurchaserBossHealthMultiplier = PurchaserBossDamageOutputMultiplier = 1.0f;
        InitialPurchaserBossHealthMultiplier = InitialPurchaserBossDamageOutputMultiplier = 1.0f;
        PurchaserBossWinsForInitialMultipliers = 0;
        RemoveBossGems = false;
    }

    // --- added for battle flow ---
    // Whether the enemy-damage nerf applies.
    static inline bool NerfEnemyDamageWhenLose = true;
    // True moves the end-of-round interstitial from the end-of-round wait to after the end-of-round screen.
    static inline bool ShowInterstitialPostEor = false;
    static inline ControlGroup CurrentLevelDifficultyControlGroup = ControlGroup::A;
    static void ResetBattleValues() {
        NerfEnemyDamageWhenLose = true;
        ShowInterstitialPostEor = false;
        CurrentLevelDifficultyControlGroup = ControlGroup::A;
    }

    // --- added for store ---
    static inline int GemsForVIP = 10;
    static inline float StoreRewardedCoinsMultiplier = 1.0f;
};
