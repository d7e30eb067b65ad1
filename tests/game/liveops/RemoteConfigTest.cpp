#include "game/liveops/RemoteConfig.h"

#include <clocale>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/MasterManager.h"
#include "game/liveops/LenientJson.h"
#include "services/LiveServices.h"
#include "services/analytics/AnalyticsRecorder.h"
#include "services/remoteconfig/RemoteConfigServiceStandIn.h"
#include "tests/support/TestRemoteConfig.h"
#include "tests/support/WorldFixture.h"

namespace {

using services::remoteconfig::FetchOutcome;
using services::remoteconfig::RemoteConfigServiceStandIn;

// Target type for reading DeveloperStatusInfo, whose default text has a bare member name and so is
// not strict JSON.
struct DeveloperRecord {
    std::vector<std::string> identifiers;
};
// The JSON library finds this function by argument-dependent lookup, so it must stay in the
// namespace of DeveloperRecord. A missing identifiers member makes at() throw instead of giving an
// empty list.
void from_json(const engine::Json& json, DeveloperRecord& record) { json.at("identifiers").get_to(record.identifiers); }

TEST(RemoteParameters, EveryKeyHasItsBuiltInDefault) {
    testing_support::TestRemoteConfig remote;
    const IRemoteConfig& config = remote;
    // The defaults exist even without a service. This count must change together with the
    // parameter table.
    EXPECT_EQ(RemoteConfig(nullptr).Defaults().size(), 65u);
    EXPECT_EQ(RemoteParameterKey(RemoteParameter::SplitTestName), "split_test_name");
    EXPECT_EQ(RemoteParameterKey(RemoteParameter::BannerAdsOn), "BannerAdsOn");
    struct Case { RemoteParameter parameter; std::string registered; };
    // Defaults are registered as text whatever their kind: flags in lower case, decimals without
    // padding zeros (0.012), and lists or JSON exactly as written.
    for (const Case& c : {Case{RemoteParameter::BattleSpeedToggle, "false"},
                          Case{RemoteParameter::DynamicDifficulty_EnableConsideringPurchase, "true"},
                          Case{RemoteParameter::DynamicDifficulty_FirstLevel, "50"},
                          Case{RemoteParameter::DynamicDifficulty_DeltaHpPercentOnWin, "0.012"},
                          Case{RemoteParameter::DynamicDifficulty_DeltaHpPercentOnPurchase, "-0.02"},
                          Case{RemoteParameter::InterstitialAdsCooldown, "90"},
                          Case{RemoteParameter::UltimatePack_CoinsCount, "100000"},
                          Case{RemoteParameter::Forge_SlotUnlockLevelList, "50,100,250,500,750,1000"},
                          Case{RemoteParameter::WouldYouRather_ShowAfterLevels, "[20,50,100]"},
                          Case{RemoteParameter::SplitTestName, ""},
                          Case{RemoteParameter::DeveloperStatusInfo, "{identifiers:[]}"}}) {
        SCOPED_TRACE(RemoteParameterKey(c.parameter));
        EXPECT_EQ(RegisteredDefault(c.parameter), c.registered);
    }
    // Every default reads back through its kind's getter.
    for (const RemoteParameterInfo& info : kRemoteParameters) {
        SCOPED_TRACE(RemoteParameterKey(info.parameter));
        switch (info.kind) {
            case RemoteValueKind::Flag: EXPECT_EQ(config.GetBool(info.parameter), info.flag); break;
            case RemoteValueKind::Whole: EXPECT_EQ(config.GetInt(info.parameter), info.whole); break;
            case RemoteValueKind::Decimal:
                // The table's decimal is narrowed first, because a value such as 0.012 differs
                // between double and float and GetFloat works in float.
                EXPECT_FLOAT_EQ(config.GetFloat(info.parameter), static_cast<float>(info.decimal));
                break;
            case RemoteValueKind::Text: EXPECT_EQ(config.GetString(info.parameter), info.text); break;
        }
    }
}

// Number formatting that follows the locale would write -0,012 here, which no longer reads back as
// the same number. The defaults must therefore be formatted independently of the process locale.
TEST(RemoteParameters, DecimalDefaultsAreRegisteredWithAPointUnderADecimalCommaLocale) {
    const char* before = std::setlocale(LC_ALL, nullptr);
    // The text behind the returned pointer may be overwritten by the next setlocale call, so the
    // name is copied before the locale changes.
    const std::string saved = before != nullptr ? before : "C";
    // A system may lack both German locales; setlocale then returns null and changes nothing, and
    // the checks run under the locale already in force.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr) std::setlocale(LC_NUMERIC, "de_DE");
    const RemoteConfig config(nullptr);
    EXPECT_EQ(config.Defaults().at("DynamicDifficulty_DeltaDpsPercentOnLose"), "-0.012");
    EXPECT_EQ(config.Defaults().at("DynamicDifficulty_MaxHpModificator"), "1.5");
    // The locale belongs to the whole process, so leaving it changed would affect the number
    // formatting of later tests.
    std::setlocale(LC_ALL, saved.c_str());
}

TEST(RemoteParameters, RemoteValuesWinTruncateTowardZeroAndMissingKeysFallBack) {
    engine::ScopedLogCapture logs;
    testing_support::TestRemoteConfig remote;
    const IRemoteConfig& config = remote;
    struct Case { std::string text; int whole; };
    // GetInt reads the text as a decimal and drops the fraction, so -2.9 gives -2 where rounding
    // down would give -3. Text that is no number gives 0, not the built-in 50.
    for (const Case& c : {Case{"2.9", 2}, Case{"-2.9", -2}, Case{"7", 7}, Case{"x", 0}}) {
        SCOPED_TRACE(c.text);
        remote.Set(RemoteParameter::EnergySystem_MaxEnergy, c.text);
        EXPECT_EQ(config.GetInt(RemoteParameter::EnergySystem_MaxEnergy), c.whole);
    }
    remote.Set(RemoteParameter::InterstitialAdsOn, std::string("false"));
    EXPECT_FALSE(config.GetBool(RemoteParameter::InterstitialAdsOn));
    remote.Set(RemoteParameter::InterstitialAdsCooldown, std::string("30.5"));
    EXPECT_FLOAT_EQ(config.GetFloat(RemoteParameter::InterstitialAdsCooldown), 30.5f);
    // The unreadable "x" above returned 0 without an error line; a key the service does not list
    // is what gets logged.
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());

    // A service that does not list the key: one error line per read and the built-in value.
    const RemoteConfig bare(std::make_shared<RemoteConfigServiceStandIn>());
    EXPECT_EQ(bare.GetInt(RemoteParameter::EnergySystem_MaxEnergy), 50);
    EXPECT_EQ(bare.GetString(RemoteParameter::Forge_SlotUnlockLevelList), "50,100,250,500,750,1000");
    EXPECT_TRUE(logs.Sink().Contains("Value not found for key: EnergySystem_MaxEnergy, return default"));
    // The two reads above missed two keys, hence exactly two error lines.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 2u);
}

TEST(RemoteParameters, JsonValuesReadLenientlyAndABadRemoteTextFallsBackToTheDefault) {
    engine::ScopedLogCapture logs;
    testing_support::TestRemoteConfig remote;
    const IRemoteConfig& config = remote;
    EXPECT_TRUE(config.GetJson<DeveloperRecord>(RemoteParameter::DeveloperStatusInfo).identifiers.empty());
    EXPECT_EQ(config.GetJson<std::vector<int>>(RemoteParameter::WouldYouRather_ShowAfterLevels),
              (std::vector<int>{20, 50, 100}));
    // The text breaks off before the list and the object are closed, so even the lenient reader
    // cannot parse it and the default is used.
    remote.Set(RemoteParameter::DeveloperStatusInfo, std::string("{identifiers:['not json quotes'"));
    EXPECT_TRUE(config.GetJson<DeveloperRecord>(RemoteParameter::DeveloperStatusInfo).identifiers.empty());
    remote.Set(RemoteParameter::WouldYouRather_ShowAfterLevels, std::string("{\"a\":1}"));  // JSON, wrong type
    EXPECT_EQ(config.GetJson<std::vector<int>>(RemoteParameter::WouldYouRather_ShowAfterLevels),
              (std::vector<int>{20, 50, 100}));
    // One line comes from the text that did not parse and one from the valid JSON of the wrong
    // type; the reads of the defaults logged nothing.
    EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 2u);
    // Colons and commas inside quotes must not be taken for separators. The additional member note
    // is ignored, because from_json reads identifiers alone.
    remote.Set(RemoteParameter::DeveloperStatusInfo, std::string("{identifiers:[\"a:b\", 'c'], note: \"x,y:z\"}"));
    EXPECT_EQ(config.GetJson<DeveloperRecord>(RemoteParameter::DeveloperStatusInfo).identifiers,
              (std::vector<std::string>{"a:b", "c"}));
}

TEST(LenientJsonReader, QuotesBareAndSingleQuotedMemberNamesOnly) {
    struct Case { std::string text; std::string quoted; };
    // Bare and single-quoted names get double quotes and spacing is kept. Text inside a
    // double-quoted value stays as it is, even where it looks like a member, and so do the bare
    // words true and null, which are not names.
    for (const Case& c : {Case{"{identifiers:[]}", R"({"identifiers":[]})"},
                          Case{"{ a : 1, 'b':2 }", R"({ "a" : 1, "b":2 })"},
                          Case{R"({"x":"y: {z:1}"})", R"({"x":"y: {z:1}"})"},
                          Case{"[true, null]", "[true, null]"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LenientJson::QuoteMemberNames(c.text), c.quoted);
    }
    // Only names are repaired: a member without a value is still an error, raised as the library's
    // own parse_error.
    EXPECT_THROW((void)LenientJson::Parse("{a:}"), engine::Json::parse_error);
}

// Runs the installer on the fixture's host. The tests choose the service's behaviour, or replace
// the service, before calling RunInstaller, because the installer receives the pointer on
// construction.
class RemoteConfigStartUpTest : public testing_support::WorldFixture {
protected:
    std::shared_ptr<RemoteConfigServiceStandIn> service = std::make_shared<RemoteConfigServiceStandIn>();

    void SetUp() override {
        MasterManager::ResetProcessState();
        // An empty store makes each test begin as a first start, since the mark
        // RemotePropertiesWasSetup is kept in the preferences.
        engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
    }
    void TearDown() override {
        MasterManager::ResetProcessState();
        services::LiveServices::Reset();
    }

    // Runs the installer's routine to its end, frame by frame.
    ConfigServiceInstaller& RunInstaller(int frames = 200) {
        // Replacing the member destroys the installer of an earlier call, so a reference returned
        // by that call must not be used afterwards.
        _installer = std::make_unique<ConfigServiceInstaller>(Host(), service);
        Host().StartRoutine(_installer->InitRoutine());
        // The default of 200 frames is 20 s of game time, twice the 10 s fetch limit, so a silent
        // service can time out while a routine that never ends cannot hang the test.
        for (int i = 0; i < frames && !_installer->ConfigServiceInitialised(); ++i) Step(0.1f);
        return *_installer;
    }

private:
    std::unique_ptr<ConfigServiceInstaller> _installer;
};

TEST_F(RemoteConfigStartUpTest, FirstStartSetsTheUserPropertiesOnceAndASuccessfulFetchIsRead) {
    service->fetchOutcome = FetchOutcome::Succeed;
    // The server values are set before the run, so the split-test name sent as a user property can
    // already be the fetched one.
    service->serverValues = {{"EnergySystem_MaxEnergy", "70"}, {"split_test_name", "spring"}};
    ConfigServiceInstaller& installer = RunInstaller();
    ASSERT_TRUE(installer.ConfigServiceInitialised());
    RemoteConfig& config = *installer.GetRemoteConfig();
    EXPECT_EQ(config.SessionFetchStatus(), RemoteConfigFetchStatuses::FetchSucceeded);
    EXPECT_EQ(config.GetInt(RemoteParameter::EnergySystem_MaxEnergy), 70);
    EXPECT_EQ(service->UserProperties().at("split_test_name"), "spring");
    // Both first-open properties must carry one and the same value, so it may not be generated
    // separately for each.
    EXPECT_EQ(service->UserProperties().at("custom_first_open_a"), service->UserProperties().at("custom_first_open_b"));
    EXPECT_TRUE(service->UserProperties().contains("custom_random_number"));
    EXPECT_EQ(config.LastFetchTime(), "01/01/2026 00:00:00");
    EXPECT_TRUE(logs.Sink().Contains("Fetch attempt completed with result: Success"));
    EXPECT_EQ(engine::PlayerPrefs::Get().GetInt("RemotePropertiesWasSetup"), 1);
}

TEST_F(RemoteConfigStartUpTest, ARestoredSaveSendsItsSavedPropertiesAndLaterStartsSendNone) {
    // These values must be in the save before the installer runs, as it sends them in place of
    // newly made ones.
    ISaveManager& save = MasterManager::SaveManager();
    save.SetString(SavedValueName::FirebaseFirstOpen, "1700000000000");
    save.SetString(SavedValueName::FirebaseGroupId, "42");
    // The save says the properties were set up, but the fresh preferences do not. That is the
    // state after restoring a save on a new installation, and the saved values are sent to the
    // service once more.
    save.SetBool(SavedValueName::FirebasePropertiesWasSetup2, true);
    RunInstaller();
    EXPECT_EQ(service->UserProperties().at("custom_first_open_a"), "1700000000000");
    EXPECT_EQ(service->UserProperties().at("custom_random_number"), "42");
    EXPECT_FALSE(service->UserProperties().contains("split_test_name"));  // empty split-test name

    // A new service starts with no user properties, while the preferences are those of the first
    // run. The empty result therefore shows that the second start sent nothing, not that old
    // entries were overwritten.
    auto second = std::make_shared<RemoteConfigServiceStandIn>();
    service = second;
    RunInstaller();
    EXPECT_TRUE(second->UserProperties().empty());
}

// Whatever the fetch does, start-up must finish, or the game would wait for it without end. A
// throttled fetch counts as failed, and one that does not answer keeps the pending status after
// the time limit.
TEST_F(RemoteConfigStartUpTest, FailedThrottledPendingAndSilentFetchesAllEndTheStartUp) {
    struct Case { FetchOutcome outcome; RemoteConfigFetchStatuses status; std::string line; };
    for (const Case& c : {Case{FetchOutcome::Fail, RemoteConfigFetchStatuses::FetchFailed, "Fetch failed for unknown reason"},
                          Case{FetchOutcome::Throttle, RemoteConfigFetchStatuses::FetchFailed, "Fetch throttled until 01/01/2026 01:00:00"},
                          Case{FetchOutcome::StayPending, RemoteConfigFetchStatuses::FetchPending, "Latest Fetch call still pending."},
                          Case{FetchOutcome::NeverAnswer, RemoteConfigFetchStatuses::FetchPending,
                               "Error setting up remote config: Fetch did not answer within 10 s."}}) {
        SCOPED_TRACE(c.line);
        // Each case gets its own service, but the log is shared by all cases. The expected lines
        // differ from each other, so a line from an earlier case cannot satisfy a later check.
        service = std::make_shared<RemoteConfigServiceStandIn>();
        service->fetchOutcome = c.outcome;
        ConfigServiceInstaller& installer = RunInstaller();
        ASSERT_TRUE(installer.ConfigServiceInitialised());
        EXPECT_EQ(installer.GetRemoteConfig()->SessionFetchStatus(), c.status);
        EXPECT_TRUE(logs.Sink().Contains(c.line));
        // With nothing fetched, the getter still answers with the built-in value.
        EXPECT_EQ(installer.GetRemoteConfig()->GetInt(RemoteParameter::EnergySystem_MaxEnergy), 50);
        EXPECT_EQ(installer.GetRemoteConfig()->LastFetchTime(), "Never");
    }
}

TEST_F(RemoteConfigStartUpTest, EventsSentWhileStartingGoOutOldestFirstOnceReady) {
    // A fetch without an answer holds start-up open until its time limit, which leaves room to
    // send two events before the installer is ready.
    service->fetchOutcome = FetchOutcome::NeverAnswer;
    auto installer = std::make_unique<ConfigServiceInstaller>(Host(), service);
    Host().StartRoutine(installer->InitRoutine());
    installer->SendConfigServiceEvent("first");
    installer->SendConfigServiceEvent("second");
    // Cleared after the two sends on purpose: had they gone out at once, they would be erased here
    // and missing from the final comparison. What is recorded later comes from the queue.
    services::LiveServices::Recorder().Clear();
    for (int i = 0; i < 200 && !installer->ConfigServiceInitialised(); ++i) Step(0.1f);
    ASSERT_TRUE(installer->ConfigServiceInitialised());
    // Sent after start-up has ended, so it must come behind the queued events and not ahead of
    // them.
    installer->SendConfigServiceEvent("third");
    EXPECT_EQ(services::LiveServices::Recorder().Lines(),
              (std::vector<std::string>{R"({"channel":"configService","name":"first","parameters":{}})",
                                        R"({"channel":"configService","name":"second","parameters":{}})",
                                        R"({"channel":"configService","name":"third","parameters":{}})"}));
}

}  // namespace
