#pragma once
// The main menu screen; a stand-in until the menu screens land. It records the calls made on it.

#include "engine/core/Object.h"
#include "game/core/StandIn.h"

#include <optional>
#include <vector>

#include "game/saves/CloudSaveTypes.h"

class UI_MainMenuScreen final : public StandInManager {
public:
    // The main menu of the scene, or null.
    [[nodiscard]] static UI_MainMenuScreen* Instance() { return _instance.Get(); }

    void Awake() override { _instance = this; }

    // Plays the idle chest's coin-in animation.
    void ToggleIdleAnimator() { Record("ToggleIdleAnimator"); }

    // --- added for accounts ---
    // A Conflict found at start-up, kept until the main menu next opens and resolves it.
    static void PostponeCloudSaveApplying(CloudFetchResult result) { _notHandledCloudFetchResult = std::move(result); }
    // The purchases of the save copy not kept, awarded when the main menu next opens; replaces an earlier list.
    static void PostponePurchasesAwarding(std::vector<int> purchases) { _postponedPurchasesToAward = std::move(purchases); }
    [[nodiscard]] static const std::optional<CloudFetchResult>& PostponedCloudFetchResult() {
        return _notHandledCloudFetchResult;
    }
    [[nodiscard]] static const std::vector<int>& PostponedPurchases() { return _postponedPurchasesToAward; }
    static void ClearPostponed() {
        _notHandledCloudFetchResult.reset();
        _postponedPurchasesToAward.clear();
    }

private:
    static inline engine::Handle<UI_MainMenuScreen> _instance;
    static inline std::optional<CloudFetchResult> _notHandledCloudFetchResult;
    static inline std::vector<int> _postponedPurchasesToAward;
};
