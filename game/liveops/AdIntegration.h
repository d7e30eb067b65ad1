#pragma once
// The ad-revenue and attribution integration: starts the attribution client once per run of the game
// (when the ad-mediation service is ready), passes the attribution device id on to purchase analytics,
// reports attribution changes to the event-analytics service and estimates ad revenue from the ad-seen
// counters in stored preferences and the built-in CPM values.

#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Task.h"
#include "services/attribution/IAttributionService.h"

class AdIntegration final {
public:
    enum class BannerEventCallbacks : int { NONE = 0, CLICKED = 1, COLLAPSED = 2, EXPANDED = 4, LOADED = 8 };
    enum class InterstitialEventCallbacks : int { NONE = 0, LOADED = 1, HIDDEN = 2, CLICKED = 4, DISPLAYED = 8 };
    enum class RewardEventCallbacks : int {
        NONE = 0, LOADED = 1, HIDDEN = 2, CLICKED = 4, DISPLAYED = 8, RECEIVED_REWARD = 16
    };

    // Set at load, cleared by the game's restart: the attribution client was started in this run.
    static inline bool InitStarted = false;

    [[nodiscard]] static AdIntegration& Instance();

    // The first call of a run starts the attribution client; later calls finish at once. An error of the
    // client's start ends the task with that error.
    engine::Task<void> Init(BannerEventCallbacks banner, InterstitialEventCallbacks interstitial,
                            RewardEventCallbacks reward);

    [[nodiscard]] static const std::string& AttributionDeviceId() { return _attributionDeviceId; }
    static void SetAttributionDeviceId(const std::string& id);

    [[nodiscard]] static int GetBannerSeenCount();
    [[nodiscard]] static int GetInterstitialSeenCount();
    [[nodiscard]] static int GetRewardSeenCount();
    [[nodiscard]] static int GetIapCount();
    static void SeenBannerAd() {}
    static void SeenInterstitialAd() {}
    static void SeenRewardAd() {}
    static void IapPurchased(float, std::string_view = {}) {}
    [[nodiscard]] float GetRevenue() const;
    [[nodiscard]] static int GetConversionValue() { return 0; }
    static void GetCPM(std::string_view) {}

    float bannerCPM = 1.0f;
    float interstitialCpm = 22.0f;
    float rewardCpm = 30.0f;

    // Back to a fresh process: not started, no device id.
    static void ResetForTests();

private:
    static void StartAttribution();
    static inline std::string _attributionDeviceId;
};
