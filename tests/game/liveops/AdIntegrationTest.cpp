/*
 * Checks that the revenue estimate comes from stored ad counters and that attribution starts once
 * per run, then follows attribution callbacks into the stored device id and the analytics record.
 * There is no fixture, so the single test sets up and clears the shared state itself.
 */
#include "game/liveops/AdIntegration.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/attribution/IAttributionService.h"

namespace {

TEST(AdIntegrationRevenue, TheEstimateFollowsTheStoredCountersAndTheAttributionStartsOncePerRun) {
    engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
    AdIntegration::ResetForTests();
    EXPECT_FLOAT_EQ(AdIntegration::Instance().GetRevenue(), 0.0f);
    engine::PlayerPrefs::Get().SetInt("AdBanner", 10);
    engine::PlayerPrefs::Get().SetInt("AdInterstitial", 2);
    engine::PlayerPrefs::Get().SetInt("AdReward", 1);
    // The counters are read at the time of the call: the same instance returned 0 a moment ago.
    EXPECT_NEAR(AdIntegration::Instance().GetRevenue(), 0.084f, 1e-6);

    auto attribution = std::make_shared<services::attribution::AttributionStandIn>();
    services::LiveServices::SetAttribution(attribution);
    using A = AdIntegration;
    auto init = [] {
        (void)A::Instance().Init(A::BannerEventCallbacks::LOADED, A::InterstitialEventCallbacks::DISPLAYED,
                                 A::RewardEventCallbacks::RECEIVED_REWARD);
    };
    init();
    init();
    EXPECT_EQ(attribution->startCount, 1);
    attribution->config->onSessionSuccess("attr-7");
    // An empty id must not overwrite the one already stored.
    attribution->config->onSessionSuccess("");
    EXPECT_EQ(A::AttributionDeviceId(), "attr-7");
    // InitStarted is what turned the second init() into a no-op; clearing it lets attribution
    // start again.
    A::InitStarted = false;  // what a restart does
    init();
    EXPECT_EQ(attribution->startCount, 2);

    // Drops what was recorded earlier, so the exact comparison sees one line.
    services::LiveServices::Recorder().Clear();
    attribution->config->onAttributionChanged({1.5, "EUR", "CPI"});
    EXPECT_EQ(services::LiveServices::Recorder().Lines(),
              (std::vector<std::string>{R"({"channel":"eventAnalytics","name":"adjustAttribution","parameters":)"
                                        R"({"adjAttrCostAmount":1.5,"adjAttrCostCurrency":"EUR","adjAttrCostType":"CPI"}})"}));
    services::LiveServices::Reset();
    AdIntegration::ResetForTests();
    engine::PlayerPrefs::Set(nullptr);
}

}  // namespace
