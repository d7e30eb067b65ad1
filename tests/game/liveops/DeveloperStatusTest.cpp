/*
 * Checks how a device is offered developer status and what happens once it is accepted. The first
 * fixture calls the status manager directly with fixed identifiers and a fake dialog whose answer
 * the test supplies. The second builds on it and goes the whole way: remote configuration fetched
 * by the analytics manager, then the handler, then a real popup. Status, listeners and popups are
 * static, so they are reset both before and after each test.
 */
#include "game/liveops/DevStatusHandler.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/ui/PopupManager.h"
#include "services/LiveServices.h"
#include "services/ads/IAdMediationService.h"
#include "services/device/IDeviceInfo.h"
#include "services/remoteconfig/RemoteConfigServiceStandIn.h"
#include "tests/support/WorldFixture.h"

namespace {

using namespace TarnWick::DeveloperStatus;

// Supplies two usable identifiers, device-1 and ad-1, and reports both iOS ones as absent. A list
// naming either of the two counts as a match.
class FixedIds final : public IDeviceIdentifiersProvider {
public:
    std::string unique = "device-1";
    [[nodiscard]] std::string DeviceUniqueIdentifier() const override { return unique; }
    [[nodiscard]] std::optional<std::string> iOSAdvertisingIdentifier() const override { return std::nullopt; }
    [[nodiscard]] std::optional<std::string> iOSVendorIdentifier() const override { return std::nullopt; }
    [[nodiscard]] std::string AndroidAdvertisingIdentifier() const override { return "ad-1"; }
};

// Stores the callback instead of answering, so a test decides when the reply comes and what it is.
// Until a dialog has been shown, answer is empty and calling it throws std::bad_function_call,
// which is why tests check shown first.
class Dialog final : public IDeveloperStatusDialogProvider {
public:
    int shown = 0;
    std::function<void(bool)> answer;
    void DisplayDialog(std::function<void(bool)> done) override {
        ++shown;
        answer = std::move(done);
    }
};

class DeveloperStatusTest : public testing_support::WorldFixture {
protected:
    // The manager receives pointers to these objects and the reply arrives after Process has
    // returned, so they live in the fixture and not in a local scope.
    FixedIds ids;
    Dialog dialog;
    DeveloperStatusProcessorSettings settings;
    int activations = 0;

    void SetUp() override {
        MasterManager::ResetProcessState();
        engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
        PopupManager::ClearStaticValues();
        DeveloperStatusManager::ResetForTests();
        // The listener captures the fixture, so it must not be called once the fixture has been
        // destroyed.
        DeveloperStatusManager::OnStatusActivated().Add([this] { ++activations; });
        settings.SetDialogProvider(&dialog);
    }
    void TearDown() override {
        DeveloperStatusManager::ResetForTests();
        PopupManager::ClearStaticValues();
        services::LiveServices::Reset();
        MasterManager::ResetProcessState();
    }
    // Callers pass a temporary info that is gone by the time dialog.answer runs, so the pointer
    // given here may only be read during the ProcessStatus call.
    void Process(const RemoteDeveloperStatusInfo& info) { DeveloperStatusManager::ProcessStatus(&info, &settings, false, &ids); }
};

TEST_F(DeveloperStatusTest, AListedIdentifierOffersTheDialogAndOnlyYesGivesStatus) {
    // The match is the second entry, so the whole list has to be searched and not just its head.
    Process({{"someone-else", "device-1"}, {}});
    EXPECT_TRUE(logs.Sink().Contains("[DeveloperStatusManager] Matching Developer ID found: device-1"));
    ASSERT_EQ(dialog.shown, 1);
    dialog.answer(false);
    EXPECT_FALSE(DeveloperStatusManager::HasStatus());
    EXPECT_EQ(activations, 0);

    // This list matches through the Android advertising id instead of the unique id, so both
    // sources are covered.
    Process({{"ad-1"}, {}});  // a decline is asked again
    ASSERT_EQ(dialog.shown, 2);
    dialog.answer(true);
    EXPECT_TRUE(DeveloperStatusManager::HasStatus());
    EXPECT_EQ(activations, 1);
    // With status already given, a matching list only logs and the dialog count stays at 2.
    Process({{"ad-1"}, {}});
    EXPECT_EQ(dialog.shown, 2);
    EXPECT_TRUE(logs.Sink().Contains("[DeveloperStatusManager] Developer Status is already enabled."));
}

TEST_F(DeveloperStatusTest, NoMatchNoListOrNoDialogGiveNoStatus) {
    struct Case { std::vector<std::string> identifiers; bool withDialog; std::string line; };
    // DEVICE-1 differs from device-1 only in case, so identifiers are compared case-sensitively.
    // The other two cases are an empty list and a matching list with no dialog to ask through.
    for (const Case& c : {Case{{"DEVICE-1"}, true, "[DeveloperStatusManager] A matching Developer ID was not found."},
                          Case{{}, true, "[RemoteDeveloperStatusInfo] The given RemoteDeveloperStatusInfo's Identifiers was null or empty."},
                          // Status is never given without the player's own Yes.
                          Case{{"device-1"}, false,
                               "[DeveloperStatusManager] A IDeveloperStatusDialogProvider has not been set; Developer "
                               "Status will not be offered as per the DeveloperStatusProcessorSettings."}}) {
        SCOPED_TRACE(c.line);
        // Fresh settings are needed because the fixture's own already carry a dialog, which would
        // spoil the case without one.
        DeveloperStatusProcessorSettings own;
        if (c.withDialog) own.SetDialogProvider(&dialog);
        RemoteDeveloperStatusInfo info{c.identifiers, {}};
        DeveloperStatusManager::ProcessStatus(&info, &own, false, &ids);
        EXPECT_TRUE(logs.Sink().Contains(c.line));
        EXPECT_FALSE(DeveloperStatusManager::HasStatus());
    }
    EXPECT_EQ(dialog.shown, 0);
}

TEST_F(DeveloperStatusTest, PropertiesAreLoggedByKeyOnly) {
    // Two properties arrive, one with a recognisable value. Both have to be stored, but only their
    // keys may appear in the log.
    Process({{"device-1"}, {{"a", "1"}, {"backendToken", "s3cret"}}});
    dialog.answer(true);
    EXPECT_TRUE(logs.Sink().Contains("[TarnWick.DeveloperStatus.DeveloperPropertiesHandler] Developer Status remote "
                                     "properties upon setup:\nKey: a\nKey: backendToken"));
    // Searches all the lines, so the value must not slip out through some other message either.
    for (const std::string& line : logs.Sink().Lines()) EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
    EXPECT_EQ(DeveloperStatusManager::PropertiesHandler().Properties().size(), 2u);
}

TEST_F(DeveloperStatusTest, RemoteRecordsReadMemberNamesInAnyCase) {
    // Member names match whatever their case: identifiers fills Identifiers and PROPERTIES fills
    // Properties. The unknown member other is ignored instead of failing the parse.
    RemoteDeveloperStatusInfo info = engine::Json::parse(R"({"identifiers":["x"],"PROPERTIES":{"k":"v"},"other":1})")
                                         .get<RemoteDeveloperStatusInfo>();
    EXPECT_EQ(info.Identifiers, (std::vector<std::string>{"x"}));
    EXPECT_EQ(info.Properties.at("k"), "v");
}

// Adds remote configuration, ads and a device to the base fixture. The inherited TearDown is
// enough, since it already resets the live services.
class DevStatusHandlerTest : public DeveloperStatusTest {
protected:
    std::shared_ptr<services::remoteconfig::RemoteConfigServiceStandIn> service =
        std::make_shared<services::remoteconfig::RemoteConfigServiceStandIn>();
    std::shared_ptr<services::ads::AdMediationStandIn> ads = std::make_shared<services::ads::AdMediationStandIn>();

    void SetUp() override {
        // The base set-up goes first because it clears the process state that the services below
        // are then installed on.
        DeveloperStatusTest::SetUp();
        services::LiveServices::SetRemoteConfig(service);
        services::LiveServices::SetAds(ads);
        auto device = std::make_shared<services::device::DeviceInfoStandIn>();
        device->uniqueIdentifier = "device-1";
        services::LiveServices::SetDevice(device);
    }
    // Starts the analytics manager (and with it the remote configuration) and then the handler.
    DevStatusHandler* Boot() {
        auto* analytics = world.CreateGameObject("Analytics")->AddComponent<AnalyticsManager>();
        analytics->Initialise();
        for (int i = 0; i < 400 && !analytics->HasInitialised(); ++i) Step(0.1f);
        EXPECT_TRUE(analytics->HasInitialised());
        auto* handler = world.CreateGameObject("Dev")->AddComponent<DevStatusHandler>();
        // Initialise does not finish the check. The handler goes on over later frames, so tests
        // step the world after Boot before looking at the result.
        handler->Initialise();
        return handler;
    }
};

TEST_F(DevStatusHandlerTest, TheDefaultRemoteValueListsNobody) {
    // The fetch succeeds but the server holds no values, so the built-in default for the status
    // record is used, and it names nobody.
    service->fetchOutcome = services::remoteconfig::FetchOutcome::Succeed;
    Boot();
    StepFrames(5, 0.1f);
    EXPECT_TRUE(logs.Sink().Contains(
        "[RemoteDeveloperStatusInfo] The given RemoteDeveloperStatusInfo's Identifiers was null or empty."));
    EXPECT_FALSE(DeveloperStatusManager::HasStatus());
}

TEST_F(DevStatusHandlerTest, AListedDeviceGetsTheYesNoPopupWithItsOwnTitle) {
    service->fetchOutcome = services::remoteconfig::FetchOutcome::Succeed;
    service->serverValues = {{"DeveloperStatusInfo", R"({"Identifiers":["other","device-1"]})"}};
    Boot();
    StepFrames(5, 0.1f);
    const PopupInfo* popup = PopupManager::ActivePopup();
    // Stops the test before the popup is dereferenced when none was opened.
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->popupID, PopupIDs::YesNo);
    EXPECT_EQ(popup->titleLocID, LocIDs::DeveloperStatus_Title);
    EXPECT_EQ(popup->bodyLocID, LocIDs::VIP);
    // Button 0 is Yes. It gives the status, fires the listener once and turns on the ads creative
    // debugger.
    PopupManager::PressButton(0);
    EXPECT_TRUE(DeveloperStatusManager::HasStatus());
    EXPECT_EQ(activations, 1);
    EXPECT_TRUE(ads->creativeDebugger);
}

TEST_F(DevStatusHandlerTest, AFetchStillPendingAfterThirtySecondsEndsTheCheck) {
    service->fetchOutcome = services::remoteconfig::FetchOutcome::StayPending;
    // The values would match this device, so a missing popup can only come from the fetch never
    // completing.
    service->serverValues = {{"DeveloperStatusInfo", R"({"Identifiers":["device-1"]})"}};
    Boot();
    // Confirms that the analytics manager finished starting while the fetch was still open;
    // otherwise the wait below would not be exercised.
    ASSERT_EQ(AnalyticsManager::RemoteConfig().SessionFetchStatus(), RemoteConfigFetchStatuses::FetchPending);
    // 130 steps of 0.25 make 32.5 simulated seconds, just past the thirty-second limit.
    for (int i = 0; i < 130; ++i) Step(0.25f);
    EXPECT_TRUE(logs.Sink().Contains("[DevStatusHandler] Timed out waiting for the remote configuration fetch; "
                                     "developer status will not be processed."));
    EXPECT_EQ(PopupManager::ActivePopup(), nullptr);
}

}  // namespace
