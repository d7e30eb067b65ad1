#pragma once
// The ad boot manager; a stand-in until live operations land.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/core/BootStandIn.h"

class AdManager final : public BootStandIn<AdManager> {
    // --- added for battle flow ---
public:
    // Recorded; no ad is shown.
    void TryShowInterstitial(const std::string& placementId) { interstitials.push_back(placementId); }
    std::vector<std::string> interstitials;
    // --- added for rewards ---
    // A rewarded ad at the placement: recorded with its success callback, which a test runs to grant the
    // reward (no ad is shown here).
    struct RewardedRequest {
        std::string placement;
        std::function<void()> onSuccess;
        std::function<void()> onFailed;  // --- added for forge ---
    };
    static void ShowRewarded(const std::string& placement, std::function<void()> onSuccess) {
        RewardedRequests().push_back({placement, std::move(onSuccess), {}});
    }
    [[nodiscard]] static std::vector<RewardedRequest>& RewardedRequests() {
        static std::vector<RewardedRequest> requests;
        return requests;
    }
    // --- end of the part added for rewards ---
    // --- added for forge ---
    // With a failure callback, which a test runs for an abandoned ad.
    static void ShowRewarded(const std::string& placement, std::function<void()> onSuccess,
                             std::function<void()> onFailed) {
        RewardedRequests().push_back({placement, std::move(onSuccess), std::move(onFailed)});
    }
};
