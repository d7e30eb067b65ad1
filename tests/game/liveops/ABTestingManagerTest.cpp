/*
 * Checks how a player gets a control group and how that group selects remote values. A reply from
 * the engagement service is turned into test details, the manager takes its group from them at
 * start-up, and the getters then read settings whose keys begin with the group's letter.
 * Preferences, services and manager state are shared by the whole process, so the fixture resets
 * them around each test.
 */
#include "game/liveops/ABTestingManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/ExtendedPlayerPrefs.h"
#include "game/core/MasterManager.h"
#include "services/LiveServices.h"
#include "services/engagement/IEngagementService.h"
#include "tests/support/TestRemoteSettings.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::TestABValues;
using testing_support::TestRemoteSettings;
using Handler = ABTestingHandler;

// Both arguments are pasted into the JSON text as they are, so a quote or backslash in them would
// make the parse fail.
engine::Json Reply(const std::string& type, const std::string& variant) {
    return engine::Json::parse(R"({"transactionID": 99, "eventParams": {"responseEngagementID": 7,
        "responseEngagementName": "Ads", "responseEngagementType": ")" + type + R"(", "responseVariantName": ")" +
                               variant + R"("}})");
}

class ABTestingTest : public testing_support::WorldFixture {
protected:
    // The test and LiveServices hold the same object, so answers changed in the middle of a test
    // apply to the next request.
    std::shared_ptr<services::engagement::EngagementServiceStandIn> engagement =
        std::make_shared<services::engagement::EngagementServiceStandIn>();

    // The in-memory store has to be set before UsePreferences is called, because that call hands
    // on whichever store PlayerPrefs holds at that moment.
    void SetUp() override {
        MasterManager::ResetProcessState();
        engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
        ExtendedPlayerPrefs::UsePreferences(engine::PlayerPrefs::Shared());
        services::LiveServices::SetEngagement(engagement);
        TestABValues::Reset();
    }
    void TearDown() override {
        TestABValues::Reset();
        services::LiveServices::Reset();
        MasterManager::ResetProcessState();
    }
};

// Letters count in either case and digits count from A = 0, so "control c" gives C and "3" gives
// D. A first character that is neither, as in "_x", falls back to A. A type other than ABTEST
// leaves the player in A even though the variant says B.
TEST_F(ABTestingTest, RepliesAssignGroupsByTheVariantsFirstCharacter) {
    struct Case { std::string type; std::string variant; ControlGroup group; Handler::TestType testType; };
    for (const Case& c : {Case{"ABTEST", "B_variant", ControlGroup::B, Handler::TestType::ABTest},
                          Case{"ABTEST", "control c", ControlGroup::C, Handler::TestType::ABTest},
                          Case{"ABTEST", "3", ControlGroup::D, Handler::TestType::ABTest},
                          Case{"ABTEST", "_x", ControlGroup::A, Handler::TestType::ABTest},
                          Case{"MESSAGE", "B", ControlGroup::A, Handler::TestType::NotTesting}}) {
        SCOPED_TRACE(c.type + " " + c.variant);
        std::optional<Handler::TestDetails> details = Handler::ConvertTestDetails(Reply(c.type, c.variant));
        ASSERT_TRUE(details.has_value());
        EXPECT_EQ(details->controlGroup, c.group);
        EXPECT_EQ(details->testType, c.testType);
        EXPECT_EQ(details->transactionId, 99);
    }
    EXPECT_FALSE(Handler::ConvertTestDetails(std::nullopt).has_value());
    // An empty object yields no details, whereas an object with fields of the wrong kind, as
    // below, still yields details holding the defaults.
    EXPECT_FALSE(Handler::ConvertTestDetails(engine::Json::object()).has_value());
    // Fields of other kinds are ignored rather than thrown on.
    auto odd = Handler::ConvertTestDetails(engine::Json::parse(R"({"transactionID":"x","eventParams":[1]})"));
    ASSERT_TRUE(odd.has_value());
    EXPECT_EQ(odd->controlGroup, ControlGroup::A);
}

TEST_F(ABTestingTest, StartUpStoresTheInterstitialGroupOrGoesOnInGroupAAfterATimeOut) {
    engagement->answers["InterstitialDelivery"] = Reply("ABTEST", "B");
    auto* manager = world.CreateGameObject("AB")->AddComponent<ABTestingManager>();
    manager->Initialise();
    EXPECT_TRUE(manager->HasInitialised());
    EXPECT_EQ(ABTestingManager::CurrentInterstitialControlGroup(), ControlGroup::B);
    EXPECT_EQ(Handler::GetABTestAssignmentLogs(), "InterstitialDelivery: B");
    EXPECT_TRUE(logs.Sink().Contains(
        "[ABTestingHandler] Request Succeeded for decision point: InterstitialDelivery(ABTest). Assigned group is B"));
    EXPECT_TRUE(logs.Sink().Contains("Initialised AB Testing Manager for platform: Android"));
    engine::World::Destroy(&manager->GetGameObject());
    // Runs a frame after the destroy, before a second manager is created.
    Step();

    engagement->answers.clear();  // a server that never answers
    engagement->silent = true;
    auto* silent = world.CreateGameObject("AB2")->AddComponent<ABTestingManager>();
    silent->Initialise();
    // Starting again drops the earlier "InterstitialDelivery: B" entry at once, before the new
    // request has ended.
    EXPECT_TRUE(Handler::GetABTestAssignmentLogs().empty());
    // Allows up to 12 s of game time in steps of 0.1 s, and leaves early once the manager gives up
    // waiting. The B stored by the first manager must not survive; the group is A again.
    for (int i = 0; i < 120 && !silent->HasInitialised(); ++i) Step(0.1f);
    EXPECT_TRUE(silent->HasInitialised());
    EXPECT_EQ(ABTestingManager::CurrentInterstitialControlGroup(), ControlGroup::A);

    // The service is still marked silent, yet this request completes at once: an entry in answers
    // counts as a reply even when it is empty. Such a request finishes with false and does not
    // wait for the time-out.
    engagement->answers["InterstitialDelivery"] = std::nullopt;  // an empty reply
    auto result = Handler::RequestTestDetails("InterstitialDelivery");
    EXPECT_TRUE(result->IsCompleted());
    EXPECT_FALSE(result->Result());
    EXPECT_TRUE(logs.Sink().Contains("[ABTestingHandler] Request failed for decision point: InterstitialDelivery"));
}

TEST_F(ABTestingTest, ValuesComeFromThePlayersGroupAndKeepTheirLastValueWhenAKeyGoes) {
    // With no remote values set, the getters return their built-in defaults.
    EXPECT_FALSE(ABTestingManager::ShowInterstitialPostEor());
    EXPECT_FLOAT_EQ(ABTestingManager::BattleCoinRewardMultiplier(), 1.0f);
    TestRemoteSettings::Service().SetValue("C_ShowInterstitialPostEor", "true");
    TestRemoteSettings::Service().SetValue("A_BossEnemyEnemyHealthMultiplier", "2.5");
    TestRemoteSettings::Service().SetValue("A_MissionCounts", "4,4,4");
    ABTestingManager::OnRemoteSettingsUpdated();
    EXPECT_FALSE(ABTestingManager::ShowInterstitialPostEor());  // the player is in group A
    EXPECT_FLOAT_EQ(ABTestingManager::BossEnemyHealthMultiplier(), 2.5f);
    EXPECT_EQ(ABTestingManager::MissionDifficultyCounts(), "4,4,4");

    // Changing the group is enough to pick up the C_ value stored earlier; no further settings
    // update is needed.
    Handler::DebugForceUserIntoControlGroup("InterstitialDelivery", ControlGroup::C);
    EXPECT_TRUE(ABTestingManager::ShowInterstitialPostEor());

    // The player is now in C, which never had this key, and the A key goes too. The update finds
    // nothing to read, so the 2.5 stays and does not drop back to a default.
    TestRemoteSettings::Service().RemoveValue("A_BossEnemyEnemyHealthMultiplier");
    ABTestingManager::OnRemoteSettingsUpdated();
    EXPECT_FLOAT_EQ(ABTestingManager::BossEnemyHealthMultiplier(), 2.5f);
}

// Group B is assigned first so that a rejected override, which shows B, can be told apart from the
// default A. Unlike a reply, the override takes capitals only: "C" works and "c" does not. Numbers
// run from 0 to 25, so "25" is Z and "26" is rejected.
TEST_F(ABTestingTest, TheDebugOverrideNamesAGroupByUpperCaseLetterOrNumber) {
    Handler::DebugForceUserIntoControlGroup("InterstitialDelivery", ControlGroup::B);
    struct Case { std::string stored; ControlGroup group; };
    for (const Case& c : {Case{"C", ControlGroup::C}, Case{"c", ControlGroup::B}, Case{"25", ControlGroup::Z},
                          Case{"26", ControlGroup::B}, Case{"", ControlGroup::B}}) {
        SCOPED_TRACE(c.stored);
        // The key is ABDebug_ followed by the decision point. The group is worked out on each
        // read, so no refresh follows the write.
        ExtendedPlayerPrefs::SetString("ABDebug_InterstitialDelivery", c.stored);
        EXPECT_EQ(ABTestingManager::CurrentInterstitialControlGroup(), c.group);
    }
}

}  // namespace
