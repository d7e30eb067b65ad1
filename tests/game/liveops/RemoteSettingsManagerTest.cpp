/*
 * Checks the typed lookups of RemoteSettingsManager and its start-up. Tests write texts through
 * TestRemoteSettings and read them back through static getters, which look in a table per type and
 * log an error when the key is not there. The start-up test creates the component and counts
 * frames until the service answers or the wait runs out. Settings and the restart flag are static,
 * so the fixture resets them around each test.
 */
#include "game/liveops/RemoteSettingsManager.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "game/core/MasterManager.h"
#include "services/LiveServices.h"
#include "tests/support/TestRemoteSettings.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::TestRemoteSettings;

class RemoteSettingsManagerTest : public testing_support::WorldFixture {
protected:
    void SetUp() override { TestRemoteSettings::Reset(); }
    void TearDown() override {
        TestRemoteSettings::Service().silent = false;
        TestRemoteSettings::Reset();
        // The start-up test writes this static flag; left set, it would make a later manager start
        // as a restart.
        MasterManager::Restarted = false;
    }
};

TEST_F(RemoteSettingsManagerTest, TableDefaultsWinOverTheCallersFallbackAndUnknownKeysAreLogged) {
    EXPECT_EQ(RemoteSettingsManager::KeyCount(), 114);
    // The 0 passed here is used only for a key the table lacks, so the table's 2500 wins.
    EXPECT_EQ(RemoteSettingsManager::GetInt("StoreAdRewardBase", 0), 2500);
    EXPECT_EQ(RemoteSettingsManager::GetInt("BossCoinReward", 0), 1500);
    EXPECT_EQ(RemoteSettingsManager::GetInt("FeaturedDealTagPercentage", 0), 50);
    EXPECT_TRUE(RemoteSettingsManager::GetBool("SalePopupIsShown"));
    EXPECT_EQ(RemoteSettingsManager::GetString("SendDeltaInclusionList"), "AU,US,UK,GB");
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());

    EXPECT_EQ(RemoteSettingsManager::GetInt("NoSuchKey", 7), 7);
    // BossCoinReward exists as an int. Each type has its own table, so a float read does not find
    // it and returns 0 with an error line instead of converting 1500.
    EXPECT_FLOAT_EQ(RemoteSettingsManager::GetFloat("BossCoinReward"), 0.0f);
    EXPECT_FALSE(RemoteSettingsManager::GetBool("UnitPack1SaleBannerIsOn"));
    EXPECT_EQ(RemoteSettingsManager::GetDateTime("Nope"), engine::DateTime::MinValue());
    // The whole list is compared, so each miss must log exactly one line, in the order of the
    // reads, and the five hits above must log none.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error),
              (std::vector<std::string>{"[RemoteSettingsManager] Could not find int value for NoSuchKey",
                                        "[RemoteSettingsManager] Could not find float value for BossCoinReward",
                                        "[RemoteSettingsManager] Could not find bool value for UnitPack1SaleBannerIsOn",
                                        "[RemoteSettingsManager] Could not find date value for Nope"}));
}

TEST_F(RemoteSettingsManagerTest, ListsParseEachPartAndMayChangeLength) {
    EXPECT_EQ(RemoteSettingsManager::GetCompositeValues("CardPackCosts"), (std::vector<int>{-1, -1}));
    EXPECT_EQ(RemoteSettingsManager::GetCompositeValues("ChestBannerLocID"), (std::vector<int>{121, 121, 121, 121, 121}));
    EXPECT_FALSE(RemoteSettingsManager::GetCompositeBool("GemPackBannerIsOn", 3));
    // An index past the end returns the list's own default element, here 0; the next line shows a
    // list where that element is -1.
    EXPECT_EQ(RemoteSettingsManager::GetCompositeInt("GemPackStarValue", 5), 0);
    EXPECT_EQ(RemoteSettingsManager::GetCompositeInt("CoinPackCosts", 3), -1);  // the list's default element
    EXPECT_TRUE(logs.Sink().Contains("[RemoteSettingsManager] Index not in composite value GemPackBannerIsOn"));
    EXPECT_TRUE(logs.Sink().Contains(
        "[RemoteSettingsManager] Index not in composite value GemPackStarValue, returning default"));

    struct Case { std::string text; std::vector<int> values; };
    // The number of parts in the text sets the length of the list. Spaces around a number are
    // ignored, and a part that is empty or no number becomes 0 but keeps its place, so "1,,2"
    // gives 1, 0, 2.
    for (const Case& c : {Case{"1,x,3", {1, 0, 3}}, Case{"4, 5 ,6,7", {4, 5, 6, 7}}, Case{"1,,2", {1, 0, 2}},
                          Case{"", {0}}}) {
        SCOPED_TRACE(c.text);
        TestRemoteSettings::Set("CoinPackCosts", c.text);
        EXPECT_EQ(RemoteSettingsManager::GetCompositeValues("CoinPackCosts"), c.values);
    }
    logs.Sink().Clear();
    EXPECT_EQ(RemoteSettingsManager::GetCompositeInt("CoinPackCosts", 3), -1);  // the empty text has one part
    TestRemoteSettings::Set("CoinPackCosts", "4,5,6,7");
    // Index 3 was out of range before; the four-part text makes it valid, so the bounds follow the
    // current text and not the built-in list.
    EXPECT_EQ(RemoteSettingsManager::GetCompositeInt("CoinPackCosts", 3), 7);
    // Flags in a list are read without regard to case and come back as 1 or 0.
    TestRemoteSettings::Set("ChestTagIsOn", "TRUE,false,True");
    EXPECT_EQ(RemoteSettingsManager::GetCompositeValues("ChestTagIsOn"), (std::vector<int>{1, 0, 1}));
    // An unknown list yields no value at all, which a caller can tell apart from a list that is
    // present.
    EXPECT_FALSE(RemoteSettingsManager::GetCompositeValues("Missing").has_value());
}

TEST_F(RemoteSettingsManagerTest, DatesReadMonthFirstAndConvertZoneOffsetsToUniversalTime) {
    // There is no month 31, so this text can only be read month first.
    TestRemoteSettings::Set("SalePopupDateTimeEnd", "12/31/2024 23:00:00");
    EXPECT_EQ(RemoteSettingsManager::GetDateTime("SalePopupDateTimeEnd").ToString(), "12/31/2024 23:00:00");
    // The offset is subtracted to reach universal time: 23:00 at +02:00 becomes 21:00. The text
    // without an offset above is taken as it stands.
    TestRemoteSettings::Set("SalePopupDateTimeEnd", "12/31/2024 23:00:00 +02:00");
    EXPECT_EQ(RemoteSettingsManager::GetDateTime("SalePopupDateTimeEnd").ToString(), "12/31/2024 21:00:00");
    // A text that is no date gives the same MinValue as an unknown key, so callers cannot tell the
    // two apart by the result.
    TestRemoteSettings::Set("SalePopupDateTimeEnd", "soon");
    EXPECT_EQ(RemoteSettingsManager::GetDateTime("SalePopupDateTimeEnd"), engine::DateTime::MinValue());
    EXPECT_EQ(RemoteSettingsManager::GetDateTime("ArcticDateTimeEnd"), engine::DateTime::MinValue());
}

TEST_F(RemoteSettingsManagerTest, FirstAnswerInitialisesARestartAtOnceAndASilentServiceTimesOut) {
    struct Case { bool restarted; bool silent; int framesUntilReady; };
    // An answering service makes the manager ready within Initialise, after 0 frames. A restart
    // does not wait even for a silent service. Only a first start with a silent service waits out
    // the 10 s.
    for (const Case& c : {Case{false, false, 0}, Case{true, true, 0}, Case{false, true, 101}}) {
        SCOPED_TRACE(testing::Message() << c.restarted << c.silent);
        MasterManager::Restarted = c.restarted;
        TestRemoteSettings::Service().silent = c.silent;
        auto* manager = world.CreateGameObject("Settings")->AddComponent<RemoteSettingsManager>();
        manager->Initialise();
        int frames = 0;
        // The limit of 1000 frames, 100 s of game time, ends the loop if the manager never becomes
        // ready; the check below then fails instead of the test hanging.
        while (!manager->HasInitialised() && frames < 1000) {
            Step(0.1f);
            ++frames;
        }
        EXPECT_TRUE(manager->HasInitialised());
        EXPECT_NEAR(frames, c.framesUntilReady, 1);  // ten seconds at a tenth of a second a frame
        engine::World::Destroy(&manager->GetGameObject());
        Step();
    }
    // The line goes on with a line break and the debug text of every table.
    const std::vector<std::string> lines = logs.Sink().Lines(engine::LogLevel::Info);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
        return line.starts_with("Remote Settings Completed. Was updated from server: False, Settings Changed: False, \n\n\n RemoteBools \n");
    }));
}

TEST_F(RemoteSettingsManagerTest, DebugTextListsTheTablesInOrderWithoutDates) {
    const std::string text = RemoteSettingsManager::DebugString();
    EXPECT_TRUE(text.starts_with("\n\n RemoteBools \nFPPSaleBannerIsOn:False\n"));
    EXPECT_LT(text.find("\n\n RemoteFloats \n"), text.find("\n\n RemoteInts \n"));
    EXPECT_NE(text.find("BossCoinReward:1500\n"), std::string::npos);
    // List entries are printed as their parts joined by commas, and no line break stands between
    // this heading and the key.
    EXPECT_NE(text.find("\n\n RemoteCompositeIntsCoinPackBannerLocID:121,121,121\n"), std::string::npos);
    EXPECT_EQ(text.find("SalePopupDateTimeEnd"), std::string::npos);
}

}  // namespace
