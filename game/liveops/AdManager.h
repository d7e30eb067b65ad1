#pragma once
// The ad boot manager: interstitials at the end of a battle under a fixed order of stop rules (cooldown
// and daily cap tuned remotely), rewarded ads that pay the caller's reward one frame after the ad
// (a loaded interstitial stands in when no rewarded ad is), the battle banner, the would-you-rather
// choice, the rating-prompt hook and the ad notice. Every ad state change is reported to analytics.
// Its operations are static; the scene component receives the mediation service's callbacks.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/DateTime.h"
#include "game/core/HandlerList.h"
#include "game/core/Manager.h"
#include "services/ads/IAdMediationService.h"

class RateMe;

class AdManager final : public Tarnwick::Manager::ManagerBase<AdManager> {
public:
    using Callback = std::function<void()>;
    enum class AdSource : int { All = 0, Rewarded = 1, Interstitial = 2 };

    static constexpr float LoadRetrySeconds = 10.0f;
    static constexpr int rateMeLevel = 16;
    // A consent service that never answers holds the start-up no longer than this.
    static constexpr float ConsentTimeoutSeconds = 10.0f;

    // Scene-set ids of the mediation service; filled from the service settings when left empty.
    std::string adSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId;

    AdManager();
    ~AdManager() override;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Initialise() override;

    // ---- static state
    static inline bool NoAds = false;
    static inline bool HasSeenRateMe = false;
    static inline bool HasSeenAdWarning = false;
    static inline bool RewardedAdAvailable = false;
    static inline bool InterstitialAdAvailable = false;
    static inline bool BannerAdShowing = false;
    static inline bool ignoreAdStops = false;
    // Read through the save store on each use.
    [[nodiscard]] static int InterstitialsShownToday();
    [[nodiscard]] static bool CanShowInterstitials() { return !NoAds; }
    [[nodiscard]] static bool CanShowBannerAds() { return !NoAds; }
    [[nodiscard]] static bool CanShowRewardedAds() { return true; }
    [[nodiscard]] static bool IsAnyRewardedAdAvailable() { return RewardedAdAvailable || InterstitialAdAvailable; }
    [[nodiscard]] static const std::string& LastPlacementShown() { return _lastPlacementShown; }
    [[nodiscard]] static engine::DateTime NextInterstitial() { return _nextInterstitial; }
    [[nodiscard]] static engine::DateTime FirstInterstitialToday() { return _firstInterstitialToday; }
    [[nodiscard]] static bool HasCachedReward() { return static_cast<bool>(_cachedSuccess); }
    static HandlerList<bool>& OnBannerToggled() { return _onBannerToggled; }

    // ---- operations
    // Called on the manager (the battle flow holds it); recorded in `interstitials`.
    void TryShowInterstitial(const std::string& placement);
    static void ShowInterstitial(const std::string& placement);
    [[nodiscard]] static bool HasAdStop();
    static void ShowWouldYouRather(const std::string& placement);
    static void ShowRewarded(const std::string& placement, Callback onSuccess, Callback onFailure = nullptr);
    static void ToggleBanner(bool on);
    static void ShowRateMe();
    static void OpenStorePage();
    static void GetNoAds();
    static void ShowAdWarning();
    static void DebugAdSwitch(const std::string& name, AdSource source);
    static void UpdateConsentManagement(Callback onComplete);

    // Hooks the store and VIP screens fill: the starter-pack purchase of the ad notice, and the VIP page
    // opened by the would-you-rather choice (it runs the given action once when it closes). Unset, the
    // purchase does nothing and the VIP choice goes straight on to the interstitial.
    static inline std::function<void()> buyStarterPack;
    static inline std::function<void(Callback onClose)> openVipScreen;

    // Every request, in order: the interstitial placements asked of this manager and the rewarded
    // requests with their success callbacks (for the debug menu's history and tests).
    std::vector<std::string> interstitials;
    struct RewardedRequest {
        std::string placement;
        std::function<void()> onSuccess;
        std::function<void()> onFailed;
    };
    [[nodiscard]] static std::vector<RewardedRequest>& RewardedRequests() {
        static std::vector<RewardedRequest> requests;
        return requests;
    }

    // Back to the state of a fresh process.
    static void ResetForNewBoot();

private:
    class Listener;
    friend class Listener;
    std::unique_ptr<Listener> _listener;
    bool _listening = false;
    bool _updatedOnce = false;

    static engine::Routine StartUp(AdManager* self);
    static engine::Routine AdUserIdRoutine(AdManager* self);
    static engine::Routine DelayedReward();
    static engine::Routine LoadAfter(AdManager* self, bool interstitial, float seconds);
    static void GiveRewardNextFrame();
    static void FailRewarded();
    static void LoadInterstitial();
    static void LoadRewardedAd();
    [[nodiscard]] static std::string InterstitialUnit();
    [[nodiscard]] static std::string RewardedUnit();
    [[nodiscard]] static std::string BannerUnit();

    static inline Callback _cachedSuccess;
    static inline Callback _cachedFailure;
    static inline std::string _lastPlacementShown;
    static inline engine::DateTime _nextInterstitial;
    static inline engine::DateTime _firstInterstitialToday;
    static inline HandlerList<bool> _onBannerToggled;
    static inline RateMe* _rateMe = nullptr;
};
