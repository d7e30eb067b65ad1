/*
 * Drives the iPhone store-id lookup of RateMe with a fake HTTP client and in-memory preferences.
 * Set-up installs both before a component exists; a test then calls InitRateMe and steps frames so
 * that answers arrive and pauses run out. The preferences and the current HTTP client are shared
 * by the whole process, so each test gets fresh ones.
 */
#include "game/liveops/RateMe.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/MasterManager.h"
#include "services/LiveServices.h"
#include "services/http/FakeHttpClient.h"
#include "tests/support/WorldFixture.h"

namespace {

class RateMeTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<services::http::FakeHttpClient> http = std::make_shared<services::http::FakeHttpClient>();

    void SetUp() override {
        MasterManager::ResetProcessState();
        engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
        // Has to follow the Set call above, because Shared() hands over whichever store is
        // installed at that moment.
        ExtendedPlayerPrefs::UsePreferences(engine::PlayerPrefs::Shared());
        services::LiveServices::Settings().appStoreLookupUrl = "https://lookup.example/lookup";
        services::http::HttpClients::SetCurrent(http);
    }
    void TearDown() override {
        services::http::HttpClients::SetCurrent(nullptr);
        services::LiveServices::Reset();
        MasterManager::ResetProcessState();
    }
    RateMe* MakeIPhoneLookup() {
        auto* rate = world.CreateGameObject("Rate")->AddComponent<RateMe>();
        rate->platform = RateMe::Platform::IPhone;
        rate->urlType = RateMe::URLType::AppleSearchAPI;
        return rate;
    }
};

TEST_F(RateMeTest, ACachedStoreIdSkipsTheLookupAndAFoundOneIsCached) {
    ExtendedPlayerPrefs::SetString("Rate_AppID", "123456");
    RateMe* cached = MakeIPhoneLookup();
    cached->InitRateMe();
    EXPECT_EQ(cached->initState, RateMe::InitStates::Ready);
    EXPECT_EQ(cached->appID, "123456");
    EXPECT_TRUE(http->Requests().empty());

    // Clears the id cached by the first half; otherwise the second component would be Ready from
    // the cache and no request would go out.
    ExtendedPlayerPrefs::SetString("Rate_AppID", "");
    http->AnswerStatus("https://lookup.example/lookup", 200, R"({"resultCount":1,"results":[{"trackId":987654321}]})");
    RateMe* looked = MakeIPhoneLookup();
    looked->InitRateMe();
    StepFrames(3);
    EXPECT_EQ(looked->initState, RateMe::InitStates::Ready);
    // The answer holds trackId as a JSON number, while the component and the cache keep it as
    // text.
    EXPECT_EQ(looked->appID, "987654321");
    EXPECT_EQ(ExtendedPlayerPrefs::GetString("Rate_AppID"), "987654321");
    ASSERT_EQ(http->Requests().size(), 1u);
    EXPECT_EQ(http->Requests()[0].url, "https://lookup.example/lookup?bundleId=com.thornvale.front");
}

TEST_F(RateMeTest, AFailingLookupIsRetriedAfterAGrowingPause) {
    http->AnswerStatus("https://lookup.example/lookup", 503, "busy");
    RateMe* rate = MakeIPhoneLookup();
    rate->InitRateMe();
    StepFrames(40, 0.02f);  // 0.8 s: one request, then a 1 s pause
    EXPECT_EQ(rate->LookupRequests(), 1);
    // These frames bring the clock to 1.2 s, past the first pause, so the second request has gone
    // out.
    StepFrames(20, 0.02f);
    EXPECT_EQ(rate->LookupRequests(), 2);
    StepFrames(90, 0.02f);  // within the 2 s pause that follows
    EXPECT_EQ(rate->LookupRequests(), 2);
    // The clock stood at 3.0 s, just short of the end of the 2 s pause that began after 1 s; 20
    // more frames reach 3.4 s.
    StepFrames(20, 0.02f);
    EXPECT_EQ(rate->LookupRequests(), 3);
    EXPECT_FALSE(rate->ShowRateMe());
    EXPECT_TRUE(logs.Sink().Contains("[RateMe] RateMe Panel has not finished initializing!"));
    EXPECT_TRUE(logs.Sink().Contains("[RateMe] Failed to pull the Apple ID for Rate Me Popup! Reason: HTTP/1.1 503 (status 503)"));
}

}  // namespace
