/*
 * Drives AdManager through a fake ad service and a fake clock, and checks when ads may show, who
 * gets rewarded and what is reported. A test calls Start, moves the clock, fires service events
 * such as loaded, displayed or hidden, and then counts the calls the manager made. Time has two
 * sources that must not be mixed up: Advance moves the system clock that the ad cooldown follows,
 * while Step runs frames, which deliver rewards and start-up work. Most manager state is static,
 * so the fixture resets it around each test.
 */
#include "game/liveops/AdManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/SystemClock.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/Global.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AdIntegration.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RateMe.h"
#include "game/ui/PopupManager.h"
#include "services/LiveServices.h"
#include "services/ads/IAdMediationService.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/remoteconfig/RemoteConfigServiceStandIn.h"
#include "services/attribution/IAttributionService.h"
#include "services/links/ILinkOpener.h"
#include "tests/support/TestRemoteSettings.h"
#include "tests/support/WorldFixture.h"

namespace {

using services::ads::AdMediationStandIn;

// Values are given as text whatever the parameter's type, so a flag is "false" and a level is "1".
void SetRemote(RemoteParameter parameter, const std::string& text) {
    RemoteConfig::FallbackService().SetActive(RemoteParameterKey(parameter), text);
}

class AdManagerTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<AdMediationStandIn> ads = std::make_shared<AdMediationStandIn>();
    std::shared_ptr<engine::FakeSystemClock> clock =
        std::make_shared<engine::FakeSystemClock>(engine::DateTime(2026, 3, 1, 12, 0, 0));
    std::unique_ptr<engine::ScopedSystemClock> scopedClock;
    AdManager* manager = nullptr;
    RateMe* rate = nullptr;

    // The static state is reset and the in-memory preferences put in place before a manager
    // exists. The level unlock is set to 0 so that the campaign rule does not stop interstitials
    // in tests about other rules.
    void SetUp() override {
        MasterManager::ResetProcessState();
        engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
        ExtendedPlayerPrefs::UsePreferences(engine::PlayerPrefs::Shared());
        PopupManager::ClearStaticValues();
        testing_support::TestABValues::Reset();
        RemoteConfig::FallbackService().ClearActive();
        SetRemote(RemoteParameter::InterstitialAdsLevelUnlock, "0");
        services::LiveServices::SetAds(ads);
        scopedClock = std::make_unique<engine::ScopedSystemClock>(clock);
    }
    void TearDown() override {
        // The manager is destroyed, and a frame run, while the fake clock and services are still
        // in place; they are taken away afterwards. A test that never created a manager leaves the
        // pointer null.
        if (manager != nullptr) engine::World::Destroy(&manager->GetGameObject());
        Step();
        RemoteConfig::FallbackService().ClearActive();
        PopupManager::ClearStaticValues();
        scopedClock.reset();
        services::LiveServices::Reset();
        MasterManager::ResetProcessState();
    }
    // Start-up spreads over frames, so this steps for at most 5 s of game time until the manager
    // is ready, and then reports the ad SDK as initialised. RateMe goes on the same object first,
    // since the manager expects to find it there.
    void Start() {
        engine::GameObject* go = world.CreateGameObject("Ads");
        rate = go->AddComponent<RateMe>();
        manager = go->AddComponent<AdManager>();
        manager->Initialise();
        for (int i = 0; i < 100 && !manager->HasInitialised(); ++i) Step(0.05f);
        ASSERT_TRUE(manager->HasInitialised());
        ads->Fire([](services::ads::IAdListener& l) { l.OnSdkInitialised(); });
    }
    void Advance(double seconds) { clock->Advance(engine::TimeSpan::FromSeconds(seconds)); }
    void LoadInterstitial() { ads->Fire([](auto& l) { l.OnInterstitialLoaded(); }); }
    void LoadRewarded() { ads->Fire([](auto& l) { l.OnRewardedLoaded(); }); }
    // Shows and closes one interstitial when the rules allow it; whether it was shown.
    bool ShowOne() {
        // Loading first rules out a missing ad as the reason for a refusal. Whether the ad was
        // shown is judged by the service's call count, as ShowInterstitial returns nothing used
        // here; the displayed and hidden events then see the ad through to its end.
        LoadInterstitial();
        const int before = ads->CallCount("ShowInterstitial");
        AdManager::ShowInterstitial("eor");
        if (ads->CallCount("ShowInterstitial") == before) return false;
        ads->Fire([](auto& l) { l.OnInterstitialDisplayed(); });
        ads->Fire([](auto& l) { l.OnInterstitialHidden(); });
        return true;
    }
};

TEST_F(AdManagerTest, StartUpLoadsBothUnitsAndStartsTheAttributionOnceTheServiceIsReady) {
    // The unit ids have to be in the settings before Start, because the loads requested there
    // carry them.
    services::LiveServices::Settings().interstitialAdUnitId = "inter-unit";
    services::LiveServices::Settings().rewardedAdUnitId = "reward-unit";
    Start();
    EXPECT_EQ(ads->CallCount("LoadInterstitial inter-unit"), 1);
    EXPECT_EQ(ads->CallCount("LoadRewarded reward-unit"), 1);
    EXPECT_EQ(ads->CallCount("Initialize"), 1);
    EXPECT_TRUE(AdIntegration::InitStarted);
    EXPECT_EQ(rate->initState, RateMe::InitStates::Ready);
    EXPECT_FALSE(logs.Sink().Contains("[AdManager] You need to add a RateMe component to the same object as AdManager."));
}

// Applies the stop rules one at a time and identifies the one that acted by its log message. Each
// wait of 91 s is long enough to clear the cooldown, so a refusal right after a wait must come
// from another rule.
TEST_F(AdManagerTest, TheStopRulesApplyInOrderWithTheCooldownAndTheDailyCap) {
    Start();
    // The first cooldown after start.
    EXPECT_FALSE(ShowOne());
    EXPECT_TRUE(logs.Sink().Contains("[AdManager] Skipping Showing Interstitials due to a cooldown."));
    Advance(91);
    for (int i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(ShowOne());
        EXPECT_FALSE(ShowOne()) << "the cooldown after each one";
        Advance(91);
    }
    EXPECT_EQ(AdManager::InterstitialsShownToday(), 10);
    EXPECT_FALSE(ShowOne());
    EXPECT_TRUE(logs.Sink().Contains("[AdManager] Skipping Showing Interstitials due to showing the days amount of them."));
    // 24 hours after the window's first interstitial a new window starts with a count of 1.
    const engine::DateTime windowStart = AdManager::FirstInterstitialToday();
    // The limit is inclusive: exactly 24 hours after the first interstitial is already a new
    // window. Counting begins again at 1 because the ad shown here belongs to it.
    clock->SetUtcNow(windowStart.AddHours(24.0));
    EXPECT_TRUE(ShowOne());
    EXPECT_EQ(AdManager::InterstitialsShownToday(), 1);

    // Earlier rules win over later ones.
    Advance(91);
    // From here the stops pile up and none is lifted. Each new one is checked earlier than those
    // before it, so its message appears although the later rules would refuse too.
    SetRemote(RemoteParameter::InterstitialAdsLevelUnlock, "1");
    EXPECT_FALSE(ShowOne());
    EXPECT_TRUE(logs.Sink().Contains("[AdManager] Skipping Showing Interstitials due to campaign not high enough."));
    SetRemote(RemoteParameter::InterstitialAdsOn, "false");
    EXPECT_FALSE(ShowOne());
    EXPECT_TRUE(logs.Sink().Contains(
        "[AdManager] Skipping Showing Interstitials due to being turned off by remote settings."));
    AdManager::GetNoAds();
    EXPECT_FALSE(ShowOne());
    EXPECT_TRUE(logs.Sink().Contains(
        "[AdManager] Skipping Showing Interstitials due to CanShowInterstitials being False."));
    // Gets past the level, remote and no-ads stops together, all of which still apply.
    AdManager::ignoreAdStops = true;
    EXPECT_TRUE(ShowOne());
}

TEST_F(AdManagerTest, APurchaseStopsInterstitialsButNotRewardedAds) {
    Start();
    Advance(91);
    Global::SetHasPurchasedAnything(MasterManager::SaveManager(), true, nullptr);
    EXPECT_FALSE(ShowOne());
    EXPECT_TRUE(logs.Sink().Contains("[AdManager] Skipping Showing Interstitials due to user purchasing something."));
    LoadRewarded();
    int rewards = 0;
    AdManager::ShowRewarded("card_reroll", [&] { ++rewards; });
    EXPECT_EQ(ads->CallCount("ShowRewarded"), 1);
    // The event only marks the reward as due; the caller's action runs in the next frame. The
    // second Step below shows that the mark is cleared and the reward is not paid twice.
    ads->Fire([](auto& l) { l.OnRewardedReceivedReward(); });
    EXPECT_EQ(rewards, 0) << "the reward comes one frame later";
    Step();
    EXPECT_EQ(rewards, 1);
    Step();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AnalyticsManager::RewardedVideosWatched(), 1);
}

// When no rewarded ad is loaded, a loaded interstitial is shown in its place and pays the reward
// once it is hidden. The player asked for this ad, and it goes out even during the cooldown that
// would refuse an ordinary one.
TEST_F(AdManagerTest, AnInterstitialStandsInForAMissingRewardedAdWithoutTheStopRules) {
    Start();  // still in the first cooldown
    LoadInterstitial();
    int rewards = 0;
    AdManager::ShowRewarded("store_daily_free_coins", [&] { ++rewards; });
    EXPECT_EQ(ads->CallCount("ShowInterstitial"), 1);
    EXPECT_TRUE(logs.Sink().Contains(
        "[AdManager] A rewarded ad was not available for display. Interstitial ad available for substitution: True"));
    ads->Fire([](auto& l) { l.OnInterstitialDisplayed(); });
    ads->Fire([](auto& l) { l.OnInterstitialHidden(); });
    Step();
    EXPECT_EQ(rewards, 1);
    EXPECT_EQ(AnalyticsManager::RewardedVideosWatched(), 1);
    // The substitute counts as a watched rewarded video and not towards the daily interstitials.
    // The next ordinary one still lies ahead, measured against local time and not UTC.
    EXPECT_EQ(AdManager::InterstitialsShownToday(), 0);
    EXPECT_GT(AdManager::NextInterstitial(), clock->LocalNow().SpecifyKind(engine::DateTimeKind::Unspecified));
}

TEST_F(AdManagerTest, ACallerWhoseAdCannotShowHearsItsFailureOnce) {
    Start();
    int rewards = 0;
    int failures = 0;
    AdManager::ShowRewarded("energy_free", [&] { ++rewards; }, [&] { ++failures; });
    // With nothing loaded the failure action runs inside ShowRewarded itself, before any frame
    // passes.
    EXPECT_EQ(failures, 1) << "nothing loaded";
    LoadRewarded();
    AdManager::ShowRewarded("energy_free", [&] { ++rewards; }, [&] { ++failures; });
    ads->Fire([](auto& l) { l.OnRewardedDisplayFailed(); });
    // The failure has already settled the request, so a reward reported after it must pay nothing,
    // even when frames follow.
    ads->Fire([](auto& l) { l.OnRewardedReceivedReward(); });  // a late report after the failure
    StepFrames(2);
    EXPECT_EQ(failures, 2);
    EXPECT_EQ(rewards, 0);
    // A caller without a failure action is fine too.
    AdManager::ShowRewarded("card_reroll", [&] { ++rewards; });
    EXPECT_EQ(rewards, 0);
}

// The manager keeps one pending request. A second ShowRewarded replaces the first one's action, so
// the single reward event pays the second caller alone.
TEST_F(AdManagerTest, OnlyTheNewestRequestIsRewardedAndAnInterstitialInBetweenClearsIt) {
    Start();
    LoadRewarded();
    int first = 0;
    int second = 0;
    AdManager::ShowRewarded("card_reroll", [&] { ++first; });
    AdManager::ShowRewarded("SpinWheel", [&] { ++second; });
    ads->Fire([](auto& l) { l.OnRewardedReceivedReward(); });
    Step();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);

    AdManager::ShowRewarded("SpinWheel", [&] { ++second; });
    ads->Fire([](auto& l) { l.OnRewardedReceivedReward(); });
    // The first cooldown is still running, so the flag is needed to carry the call past the stop
    // rules to the point where it clears the request.
    AdManager::ignoreAdStops = true;
    AdManager::ShowInterstitial("eor");  // nothing loaded to show, but the pending reward is cleared
    // The reward was already due when its action was cleared. The frame finds an empty action and
    // logs that, and does not call it.
    Step();
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(logs.Sink().Contains("[AdManager] Tried to give reward when success callback was empty."));
}

TEST_F(AdManagerTest, NoAdsForcesTheBannerOffAndTheRatingPromptShowsOnce) {
    Start();
    std::vector<bool> toggles;
    AdManager::OnBannerToggled().Add([&](bool on) { toggles.push_back(on); });
    AdManager::ToggleBanner(true);
    AdManager::GetNoAds();
    AdManager::ToggleBanner(true);
    // Three calls lead to two events, the last of them off although the last call asked for on.
    // Giving up ads does not affect rewarded ones, which become available as soon as one loads.
    EXPECT_EQ(toggles, (std::vector<bool>{true, false}));
    EXPECT_TRUE(logs.Sink().Contains("[AdManager] Forcibly toggling off Banner Ads due to CanShowBannerAds being False."));
    EXPECT_TRUE(AdManager::IsAnyRewardedAdAvailable() == false);
    LoadRewarded();
    EXPECT_TRUE(AdManager::IsAnyRewardedAdAvailable());

    AdManager::ShowRateMe();
    ASSERT_NE(PopupManager::ActivePopup(), nullptr);
    EXPECT_EQ(PopupManager::ActivePopup()->popupID, PopupIDs::Rate);
    PopupManager::PressButton(0);
    // Casting to a reference throws std::bad_cast if another kind of link opener is installed, so
    // the test fails here and does not read a wrong object.
    auto& links = dynamic_cast<services::links::RecordingLinkOpener&>(services::LiveServices::Links());
    EXPECT_EQ(links.opened, (std::vector<std::string>{"market://details?id=com.thornvale.front"}));
    // The saved HasSeenRateMe flag, and not the state of the popup, is what keeps the prompt from
    // coming back.
    AdManager::ShowRateMe();
    EXPECT_EQ(PopupManager::ActivePopup(), nullptr);
    EXPECT_TRUE(MasterManager::SaveManager().GetBool(SavedValueName::HasSeenRateMe));
}

TEST_F(AdManagerTest, ImpressionRevenueGoesToTheConfigServiceAndTheAttribution) {
    Start();
    services::LiveServices::Recorder().Clear();
    ads->Fire([](auto& l) {
        l.OnRevenuePaid(services::ads::AdFormat::Rewarded, {"reward-unit", "network-x", "SpinWheel", 0.0125});
    });
    // One impression gives two records in a fixed order, the config service first and the
    // attribution second. The first is compared as whole text, so a change in its field order
    // would also fail.
    const std::vector<std::string> lines = services::LiveServices::Recorder().Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({"channel":"configService","name":"ad_impression","parameters":{"ad_platform":"mediation",)"
                        R"("ad_source":"network-x","ad_unit_name":"reward-unit","ad_format":"Rewarded","value":0.0125,)"
                        R"("currency":"USD"}})");
    EXPECT_NE(lines[1].find(R"("name":"adRevenue")"), std::string::npos);
}

// Start is not used because it gives up after 100 frames, or 5 s, and this wait is longer. More
// than 190 frames of 0.05 s means the manager holds on for over 9.5 s before it goes ahead and
// initialises ads without an answer.
TEST_F(AdManagerTest, ASilentConsentServiceHoldsTheStartUpNoLongerThanItsTimeOut) {
    auto consent = std::make_shared<services::ads::ConsentStandIn>();
    consent->silent = true;
    // Has to be installed before Initialise, which is what asks for consent.
    services::LiveServices::SetConsent(consent);
    engine::GameObject* go = world.CreateGameObject("Ads");
    go->AddComponent<RateMe>();
    manager = go->AddComponent<AdManager>();
    manager->Initialise();
    int frames = 0;
    for (; frames < 400 && !manager->HasInitialised(); ++frames) Step(0.05f);
    EXPECT_TRUE(manager->HasInitialised());
    EXPECT_GT(frames, 190);
    EXPECT_EQ(ads->CallCount("Initialize"), 1);
}

}  // namespace
