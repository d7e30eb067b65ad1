#pragma once
// The ad boot manager; a stand-in until live operations land.

#include <string>
#include <vector>

#include "game/core/BootStandIn.h"

class AdManager final : public BootStandIn<AdManager> {
    // --- added for battle flow ---
public:
    // Recorded; no ad is shown.
    void TryShowInterstitial(const std::string& placementId) { interstitials.push_back(placementId); }
    std::vector<std::string> interstitials;
};
