#include "game/liveops/AnalyticsManager.h"

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/DeviceInfo.h"
#include "game/core/ISaveManager.h"
#include "game/core/MasterManager.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/attribution/IAttributionService.h"
#include "services/device/IDeviceInfo.h"
#include "tests/support/TestRemoteSettings.h"
#include "tests/support/WorldFixture.h"

namespace {

using services::analytics::AnalyticsChannel;
using testing_support::TestRemoteSettings;

class AnalyticsManagerTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<services::device::DeviceInfoStandIn> device = std::make_shared<services::device::DeviceInfoStandIn>();

    void SetUp() override {
        MasterManager::ResetProcessState();
        engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
        TestRemoteSettings::Reset();
        // The log test looks for the last four characters, 90ab, behind the mask, so changing this
        // id means changing that expected line as well.
        device->advertisingId = "5d1e2f3a-0000-4bcd-9abc-1234567890ab";
        device->locale = "US";
        // The device has to be in place before Boot, because start-up reads the advertising id and
        // the locale from it.
        services::LiveServices::SetDevice(device);
        services::LiveServices::Recorder().Clear();
    }
    void TearDown() override {
        TestRemoteSettings::Reset();
        services::LiveServices::Reset();
        MasterManager::ResetProcessState();
    }
    // Brings up a manager ready for sending. The start-up check is an EXPECT because gtest's
    // ASSERT macros only work in functions that return void, so after a failed start the test
    // carries on and may report follow-up errors.
    AnalyticsManager* Boot() {
        auto* manager = world.CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
        // One row, for level 5. The level-complete test relies on it: level 5 sends live-5 to
        // attribution, while level 4 has no row.
        manager->levelEventsData = {{5, "live-5", "test-5"}};
        manager->Initialise();
        // Start-up spreads over frames, so the world is stepped until it ends, for at most 400
        // steps of 0.1, or 40 simulated seconds. The bound keeps a stuck start-up from hanging the
        // run.
        for (int i = 0; i < 400 && !manager->HasInitialised(); ++i) Step(0.1f);
        EXPECT_TRUE(manager->HasInitialised());
        // Events sent with the defaults flag are dropped until the game counts as initialised, so
        // without this line such sends would record nothing.
        MasterManager::SetInitialized(true);
        // Drops whatever start-up recorded, so the exact counts in the tests start from zero.
        services::LiveServices::Recorder().Clear();
        return manager;
    }
    static std::vector<std::string> Lines(AnalyticsChannel channel) {
        return services::LiveServices::Recorder().Lines(channel);
    }
};

TEST_F(AnalyticsManagerTest, StartUpMasksTheAdvertisingIdAndKeepsTheLocaleAndTrackingId) {
    Boot();
    EXPECT_TRUE(logs.Sink().Contains("[AnalyticsManager] Recieved Advertising ID: ********************************90ab"));
    // Scans each log line, not just the masked one, so the full id leaking through another message
    // also fails the test.
    for (const std::string& line : logs.Sink().Lines()) {
        EXPECT_EQ(line.find(device->advertisingId), std::string::npos) << line;
    }
    EXPECT_TRUE(logs.Sink().Contains("[AnalyticsManager] Initialised locale to US."));
    EXPECT_EQ(MasterManager::SaveManager().GetString(SavedValueName::Locale), "US");
    // Masking applies to the log only; the accessor and the callback both hand out the full id.
    EXPECT_EQ(AnalyticsManager::AnalyticsUserId(), device->advertisingId);
    std::string userIdSeen;
    // The callback fills a local that is checked on the next line, so it has to run before
    // FetchAnalyticsUserId returns.
    AnalyticsManager::FetchAnalyticsUserId([&](const std::string& id) { userIdSeen = id; });
    EXPECT_EQ(userIdSeen, device->advertisingId);
}

TEST_F(AnalyticsManagerTest, TheCountryGateReadsTheInclusionListLeniently) {
    Boot();
    struct Case { std::string list; bool sent; };
    // The device locale is US. The second list matches although it has "us" in lower case with
    // spaces around it, and an empty list lets no country through.
    for (const Case& c : {Case{"AU,US,UK,GB", true}, Case{"au, us ,gb", true}, Case{"", false}, Case{"DE,FR", false}}) {
        SCOPED_TRACE(c.list);
        TestRemoteSettings::Set("SendDeltaInclusionList", c.list);
        services::LiveServices::Recorder().Clear();
        AnalyticsManager::SendAnalyticsEvent("collectionOpened", true);
        AnalyticsManager::SendDesignEvent("collection_opened:Level_0");
        AnalyticsManager::LogAppEvent("AdClick");
        // Only the event analytics channel obeys the list. The design and app events sent beside
        // it are recorded once in all four cases.
        EXPECT_EQ(Lines(AnalyticsChannel::EventAnalytics).size(), c.sent ? 1u : 0u);
        EXPECT_EQ(Lines(AnalyticsChannel::Design).size(), 1u);
        EXPECT_EQ(Lines(AnalyticsChannel::AppEvents).size(), 1u);
    }
    // With the defaults flag, an event is dropped while the game scene is not ready.
    TestRemoteSettings::Set("SendDeltaInclusionList", "US");
    services::LiveServices::Recorder().Clear();
    MasterManager::SetInitialized(false);
    AnalyticsManager::SendAnalyticsEvent("collectionOpened", true);
    // The final false turns the readiness check off, so this event gets through while the game is
    // uninitialised and the one before it does not.
    AnalyticsManager::SendAnalyticsEvent("armyValidation", engine::Json{{"valid", true}}, false);
    EXPECT_EQ(Lines(AnalyticsChannel::EventAnalytics),
              (std::vector<std::string>{R"({"channel":"eventAnalytics","name":"armyValidation","parameters":{"valid":true}})"}));
}

TEST_F(AnalyticsManagerTest, ProductItemsAreParsedAndBadOnesSkipped) {
    // Each item reads kind:type:amount. Fractions are cut, not rounded, so 12.7 becomes 12 and 1.9
    // becomes 1. Currency and RV entries land in virtualCurrencies, while Animal lands in items.
    // The comparison is on dumped text, so key order counts too.
    const engine::Json product = AnalyticsManager::GenerateProduct(
        "battleWon", {{"Coins", "Currency:GRIND:12.7"}, {"basicChest", "Chest:Chests"}, {"wolf", "Animal:Animal:1.9"},
                      {"odd", "Gift:Box:1"}, {"x", "Currency:GRIND:many"}, {"RewardedAdWatch", "RV:REWARDED_VIDEO:1"}});
    EXPECT_EQ(product.dump(),
              R"({"virtualCurrencies":[{"virtualCurrencyName":"Coins","virtualCurrencyType":"GRIND","virtualCurrencyAmount":12},)"
              R"({"virtualCurrencyName":"RewardedAdWatch","virtualCurrencyType":"REWARDED_VIDEO","virtualCurrencyAmount":1}],)"
              R"("items":[{"itemName":"wolf","itemType":"Animal","itemAmount":1}]})");
    EXPECT_TRUE(logs.Sink().Contains(
        "[AnalyticsManager] Invalid format of reward product basicChest in event battleWon. Incorrect amount of parameters."));
    EXPECT_TRUE(logs.Sink().Contains(
        "[AnalyticsManager] Invalid format of reward product x in event battleWon. Doesn't end with amount."));
    // Three entries are refused, with one error each: basicChest has two parts instead of three, x
    // ends in a word instead of a number, and odd is well formed but its kind, Gift, is not
    // accepted.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 3u);
}

TEST_F(AnalyticsManagerTest, LevelCompleteUsesOneBasedNumbersAndCountersSaveAtOnce) {
    Boot();
    DeviceScreen::Set({1080, 2340, 400.0f});  // a phone
    // Without a row for level 4, nothing is sent on any channel, not even the config service.
    AnalyticsManager::SendLevelCompleteEvent(4);
    EXPECT_TRUE(services::LiveServices::Recorder().Lines().empty());
    AnalyticsManager::SendLevelCompleteEvent(5);
    EXPECT_EQ(Lines(AnalyticsChannel::ConfigService),
              (std::vector<std::string>{R"({"channel":"configService","name":"LevelComplete_5","parameters":{}})",
                                        R"({"channel":"configService","name":"LevelCompleteNoTablet_5","parameters":{}})"}));
    EXPECT_EQ(Lines(AnalyticsChannel::Attribution),
              (std::vector<std::string>{R"({"channel":"attribution","name":"live-5","parameters":{}})"}));
    DeviceScreen::Set({});  // a tablet-sized screen sends no phone-only event
    services::LiveServices::Recorder().Clear();
    AnalyticsManager::SendLevelCompleteEvent(5);
    // Only LevelComplete_5 remains; the NoTablet variant is left out.
    EXPECT_EQ(Lines(AnalyticsChannel::ConfigService).size(), 1u);

    AnalyticsManager::SetPurchaseMade();
    // The second call finds the flag already set and must not log again, which the count of
    // exactly one line below checks.
    AnalyticsManager::SetPurchaseMade();
    int purchaseLines = 0;
    for (const std::string& line : logs.Sink().Lines()) purchaseLines += line == "[AnalyticsManager] HasMadeAPurchase set to true." ? 1 : 0;
    EXPECT_EQ(purchaseLines, 1);
    AnalyticsManager::AddToRVsWatched(2);
    // The value is read back with no frame stepped and no explicit save in between, so the counter
    // has to write through by itself.
    EXPECT_EQ(MasterManager::SaveManager().GetInt(SavedValueName::RewardedVideosWatched), 2);
    AnalyticsManager::AddToLifetimeCurrencyPlacementEarned(Currency::Gems, CurrencyPlacement::campaignLevel, 7);
    // Slot 4 of the placement list belongs to campaignLevel, so reordering the placements would
    // break this check.
    EXPECT_EQ(AnalyticsManager::LifetimePlacements(Currency::Gems, true)[4], 7);
    EXPECT_EQ(AnalyticsManager::GetCurrencyPlacementString(CurrencyPlacement::campaignLevel),
              "currencyPlacementCampaignLevel");
}

// A scripted session's lines against the golden file (set THORNVALE_UPDATE_GOLDEN=1 to rewrite it).
TEST_F(AnalyticsManagerTest, AScriptedSessionMatchesTheGoldenLines) {
    Boot();
    AnalyticsManager::SendAnalyticsEvent("battleWon", {{"Coins", "Currency:GRIND:150"}},
                                         engine::Json{{"levelName", "12"}, {"levelDifficultyAB", "ControlGroup_A"}}, true);
    AnalyticsManager::SendAnalyticsEvent("cardBought", "TRADE", {{"wolf", "Animal:Animal:1"}},
                                         {{"Coins", "Currency:GRIND:300"}}, engine::Json{{"currentCardCost", 300}}, true);
    AnalyticsManager::SendAdWatchEvent("", AdType::BANNER, AdCompletionStatus::STARTED);
    AnalyticsManager::SendIAPEvent("starter_pack", 1, 4.99f, "USD", false, "");
    AnalyticsManager::SetLevelDataCSV("");
    AnalyticsManager::SendLifetimeCurrencyEarnedPlacementsEvent(Currency::Coins);
    AnalyticsManager::SendDesignEvent("screen_visit:Store");
    AnalyticsManager::LogAppEvent("fb_mobile_level_achieved", 0.0f, {{"fb_level", "12"}});
    AnalyticsManager::SendConfigServiceEvent("AdImpression");
    AnalyticsManager::LogStoreItemPurchased("starter_pack");

    // Called without a channel, Lines returns the whole session across channels, so the golden
    // file also fixes the order between them.
    const std::vector<std::string> lines = services::LiveServices::Recorder().Lines();
    const std::string path = std::string(THORNVALE_SOURCE_DIR) + "/tests/game/liveops/golden/analytics_session.jsonl";
    if (std::getenv("THORNVALE_UPDATE_GOLDEN") != nullptr) {
        // The stream closes at the end of this block, which flushes it before the file is opened
        // again for reading. An update run therefore compares the session with what it has just
        // written.
        std::ofstream out(path);
        for (const std::string& line : lines) out << line << '\n';
    }
    std::ifstream in(path);
    // Stops here when the file cannot be opened; otherwise the failure would show up as a
    // confusing comparison with an empty list.
    ASSERT_TRUE(in.good()) << path;
    std::vector<std::string> golden;
    for (std::string line; std::getline(in, line);) golden.push_back(line);
    EXPECT_EQ(lines, golden);
}

}  // namespace
