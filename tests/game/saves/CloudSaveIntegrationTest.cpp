// The cloud save against a real backend on 127.0.0.1 (a free port, a temporary database): the upload's
// header, batches and footer; the conflict rule; applying the cloud copy; and the upload under failed
// batches, a request that never answers and a backend killed in the middle of an upload.
#include "game/saves/BackendCloudSaveManager.h"

#include <csignal>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "game/core/SaveManager.h"
#include "game/saves/LeaderboardAchievementManager.h"
#include "game/saves/MigrationManager.h"
#include "game/screens/UI_MainMenuScreen.h"
#include "game/ui/PopupManager.h"
#include "services/backend/BackendClient.h"
#include "services/backend/Secrets.h"
#include "tests/services/backend/BackendTestServer.h"

namespace {

using services::backend::BackendError;
using services::backend::HttpBackendClient;
using services::backend::IBackendClient;
using services::backend::IdentityProof;
using services::backend::LoginIdentityProvider;
using services::backend::test_support::TestBackend;
using Records = std::map<std::string, std::string>;

// A fixed tick count keeps the header's LastSavedTime predictable, so the first test can compare
// the whole header record exactly instead of a range.
constexpr std::int64_t kNowTicks = 638'000'000'000'000'000;

// Passes every call on to the real client and keeps the player-data updates it sent, in order.
class RecordingClient final : public IBackendClient {
public:
    // The inner client is borrowed, not owned, and has to outlive this wrapper. CloudDevice
    // ensures that by declaring http before client.
    explicit RecordingClient(IBackendClient& inner) : _inner(&inner) {}
    void SetTitleId(std::string titleId) override { _inner->SetTitleId(std::move(titleId)); }
    [[nodiscard]] bool IsClientLoggedIn() const override { return _inner->IsClientLoggedIn(); }
    [[nodiscard]] bool IsConfigured() const override { return _inner->IsConfigured(); }
    void ForgetAllCredentials() override { _inner->ForgetAllCredentials(); }
    void Login(const IdentityProof& identity, bool createAccount,
               std::function<void(const services::backend::LoginAnswer&)> done,
               services::backend::ErrorCallback failed) override {
        _inner->Login(identity, createAccount, std::move(done), std::move(failed));
    }
    void Link(const IdentityProof& identity, bool force, std::function<void()> done,
              services::backend::ErrorCallback failed) override {
        _inner->Link(identity, force, std::move(done), std::move(failed));
    }
    void Unlink(LoginIdentityProvider kind, const std::string& id, std::function<void()> done,
                services::backend::ErrorCallback failed) override {
        _inner->Unlink(kind, id, std::move(done), std::move(failed));
    }
    void GetUserData(const std::optional<std::vector<std::string>>& keys,
                     std::function<void(const services::backend::GetUserDataResult&)> done,
                     services::backend::ErrorCallback failed) override {
        _inner->GetUserData(keys, std::move(done), std::move(failed));
    }
    void UpdateUserData(const Records& data, std::function<void()> done,
                        services::backend::ErrorCallback failed) override {
        // The copy is taken before the call is passed on, so an update that later fails or gets no
        // answer is still in the list. The failure tests rely on that when they index attempts by
        // position.
        updates.push_back(data);
        _inner->UpdateUserData(data, std::move(done), std::move(failed));
    }
    void ExecuteFunction(const std::string& name, std::function<void(const services::backend::FunctionResult&)> done,
                         services::backend::ErrorCallback failed) override {
        _inner->ExecuteFunction(name, std::move(done), std::move(failed));
    }
    void UpdatePlayerStatistic(const std::string& board, std::int64_t score, std::function<void()> done,
                               services::backend::ErrorCallback failed) override {
        _inner->UpdatePlayerStatistic(board, score, std::move(done), std::move(failed));
    }
    void GetLeaderboard(const std::string& board, int count,
                        std::function<void(const std::vector<services::backend::LeaderboardEntry>&)> done,
                        services::backend::ErrorCallback failed) override {
        _inner->GetLeaderboard(board, count, std::move(done), std::move(failed));
    }
    void Update() override { _inner->Update(); }

    std::vector<Records> updates;

private:
    IBackendClient* _inner;
};

// One install: its stored preferences, save store, client and cloud-save manager, signed in to the backend
// with a device identity of its own.
class CloudDevice {
public:
    // The default HTTP timeout of 3000 ms suits a backend that answers. Tests with a silent or
    // dead backend pass a shorter or a much longer one, depending on whether the request or the
    // upload should give up first.
    CloudDevice(const std::string& baseUrl, std::chrono::milliseconds timeout = std::chrono::milliseconds(3000))
        : http(baseUrl, timeout), client(http) {
        prefs = std::make_shared<engine::InMemoryPreferences>(disk);
        save = std::make_unique<SaveManager>(prefs, [] { return std::string("guid-device"); });
        // The two version keys are written as a finished migration would leave them, because no
        // MigrationManager runs here. The upload's header is expected to carry the same values,
        // "1" and "1.3.0".
        prefs->SetInt(MigrationManager::LastDataVersionPrefsKey, 1);
        prefs->SetString(MigrationManager::LastDataAppVersionPrefsKey, "1.3.0");
        MakeManager();
        services::backend::InitialiseSecrets();
        secret = services::backend::RandomHex(32);
    }
    void MakeManager() {
        // An earlier manager is destroyed before its replacement is built, so two of them do not
        // work on the same save and client at once.
        cloud.reset();
        BackendCloudSaveManager::Dependencies deps;
        deps.signedIn = [this] { return client.IsClientLoggedIn(); };
        // Read through a callback, so a test can change the batchSize field after the manager
        // exists.
        deps.batchSize = [this] { return batchSize; };
        deps.appVersion = [] { return std::string("1.3.0"); };
        deps.nowTicks = [] { return kNowTicks; };
        // The manager's real time is the clock field, which stands still until a test moves it.
        // Back-offs and the upload timeout therefore depend on explicit steps and not on how fast
        // the machine runs.
        deps.realTime = [this] { return clock; };
        cloud = std::make_unique<BackendCloudSaveManager>(*save, *prefs, client, std::move(deps));
    }

    // Signs in through http and pumps until one of the two callbacks has run. A refused login
    // returns false and leaves playerId as it was. With create set to false the account has to
    // exist already, which is how a second device or a later sign-in reuses one.
    bool LogIn(bool create = true) {
        IdentityProof proof;
        proof.kind = LoginIdentityProvider::AndroidDevice;
        proof.id = deviceId;
        proof.secret = secret;
        bool done = false, ok = false;
        http.Login(
            proof, create,
            [&](const services::backend::LoginAnswer& answer) {
                playerId = answer.playerId;
                ok = done = true;
            },
            [&](const BackendError&) { done = true; });
        Pump([&] { return done; });
        return ok;
    }

    // Drives the client and then the manager until done() holds, giving up after the given number
    // of rounds; 3000 rounds sleep for at least 3 seconds. An unfinished round evaluates done()
    // twice, once in the loop condition and once before the sleep, so a predicate that also moves
    // the clock by 100 ms advances it by 200 ms a round. The client goes first, which lets the
    // manager act in the same round on an answer that has just arrived.
    template <typename Done>
    void Pump(Done done, int rounds = 3000) {
        for (int i = 0; i < rounds && !done(); ++i) {
            http.Update();
            if (cloud) cloud->Update();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // This is a non-fatal check, so after a wait that ran out the caller carries on with
        // whatever values it had.
        EXPECT_TRUE(done());
    }
    // Turns an asynchronous result into a plain value. A result that is already complete runs the
    // callback inside OnComplete, and the pump then does no rounds. After a wait that ran out the
    // value is a default T, which for bool is false, so it is the check in Pump that tells a
    // timeout from a real false.
    template <typename T>
    T Await(const std::shared_ptr<AsyncResult<T>>& result) {
        T value{};
        bool done = false;
        result->OnComplete([&](const T& v) {
            value = v;
            done = true;
        });
        Pump([&] { return done; });
        return value;
    }

    // The disk holds the flushed values, apart from the preferences object that reads and writes
    // them. Tests compare its contents to see what would survive the end of the process.
    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    std::shared_ptr<engine::InMemoryPreferences> prefs;
    std::unique_ptr<SaveManager> save;
    HttpBackendClient http;
    RecordingClient client;
    // Declared after the save, preferences and client it refers to, so it is destroyed before
    // them.
    std::unique_ptr<BackendCloudSaveManager> cloud;
    int batchSize = 10;
    std::chrono::steady_clock::time_point clock = std::chrono::steady_clock::now();
    // A random id gives each device its own account on a shared backend. Copying deviceId and
    // secret to another CloudDevice signs that one in to the same account.
    std::string deviceId = "device-" + services::backend::RandomHex(4);
    std::string secret;
    std::string playerId;
};

// Popups and postponed purchases live in static state shared by the whole test program. They are
// cleared before and after each test, so the order of the tests does not matter.
class CloudSaveIntegrationTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes googletest skip the test body, so no test runs against a
        // backend that did not start.
        ASSERT_TRUE(backend.started);
        PopupManager::ClearStaticValues();
        UI_MainMenuScreen::ClearPostponed();
    }
    void TearDown() override {
        PopupManager::ClearStaticValues();
        UI_MainMenuScreen::ClearPostponed();
    }
    // Reads the backend's store directly, past the client, and so shows what was stored and not
    // merely what was sent.
    Records Cloud(const std::string& playerId) { return backend.store->GetPlayerData(playerId, std::nullopt); }

    TestBackend backend;
};

TEST_F(CloudSaveIntegrationTest, AnUploadSendsTheHeaderThePriorityBatchesAndTheFooterAndStoresEveryKey) {
    CloudDevice device(backend.server->BaseUrl());
    ASSERT_TRUE(device.LogIn());
    device.save->SetInt(SavedValueName::Coins, 321);
    device.save->SetBool(SavedValueName::NoAds, true);
    device.save->Save();
    // The saved changes make the manager dirty, which is why an unforced upload runs here. The
    // successful upload clears the flag again.
    ASSERT_TRUE(device.cloud->IsDirty());
    ASSERT_TRUE(device.Await(device.cloud->TrySaveInCloud(false)));
    EXPECT_FALSE(device.cloud->IsDirty());

    const auto& updates = device.client.updates;
    // Fatal, because the checks below index the header, the first data batch and the footer.
    ASSERT_GE(updates.size(), 3u);
    // The header has to be a request of its own and come first: it marks the cloud copy incomplete
    // before any data changes, so an upload that breaks off later can be recognised.
    EXPECT_EQ(updates.front(), (Records{{"IsSaveIncomplete", "true"},
                                        {"LastSavedTime", std::to_string(kNowTicks)},
                                        {"Migrations_LastDataAppVersion", "1.3.0"},
                                        {"Migrations_LastDataVersion", "1"}}));
    EXPECT_EQ(updates.back(), (Records{{"IsSaveIncomplete", "false"}}));
    // The first data batch: the six priority members, then the first four others in member order.
    const Records& first = updates[1];
    ASSERT_EQ(first.size(), 10u);
    for (const char* key : {"Coins", "Gems", "CurrentCampaignLevel", "CurrentCampaignLevelContainer", "SaveGuid",
                            "AccountPurchases", "BasicChests", "EpicChests", "TotalCardPurchases",
                            "AnimalUnlockFrontingID"}) {
        EXPECT_TRUE(first.contains(key)) << key;
    }
    // Starts after the header and stops before the footer. With 5 updates it checks indexes 1, 2
    // and 3 against the batch size of 10.
    for (std::size_t i = 1; i + 1 < updates.size(); ++i) EXPECT_LE(updates[i].size(), 10u);

    const Records cloud = Cloud(device.playerId);
    // The serializer gives the expected records from the same save and preferences, so a member
    // added later is covered without a change to this test.
    const Records expected = SaveToDictionarySerializer(*device.save, *device.prefs).Serialize();
    for (const auto& [key, value] : expected) EXPECT_EQ(cloud.at(key), value) << key;
    EXPECT_EQ(cloud.at("Coins"), "321");
    // Data booleans are written with a capital letter, while the IsSaveIncomplete marker uses
    // lower case. The two spellings are not interchangeable in these comparisons.
    EXPECT_EQ(cloud.at("NoAds"), "True");
    EXPECT_EQ(cloud.at("IsSaveIncomplete"), "false");
    EXPECT_FALSE(cloud.contains("AppleAuthCredentials"));  // sign-in credentials never leave the device

    // Nothing changed since: no upload unless forced; a second request while one runs answers false at once.
    const std::size_t sent = updates.size();
    EXPECT_FALSE(device.Await(device.cloud->TrySaveInCloud(false)));
    EXPECT_EQ(device.client.updates.size(), sent);
    // Forced, because the save is no longer dirty and an unforced request would end at once.
    // Nothing is pumped before the second request, so this upload is still running when that one
    // arrives.
    auto running = device.cloud->TrySaveInCloud(true);
    // Starts as true so that the check below passes only if the callback ran immediately and
    // delivered false.
    bool second = true;
    device.cloud->TrySaveInCloud(true)->OnComplete([&](const bool& v) { second = v; });
    EXPECT_FALSE(second);
    // The refused request must not disturb the upload that was already running.
    EXPECT_TRUE(device.Await(running));
}

TEST_F(CloudSaveIntegrationTest, NotSignedInNothingIsSent) {
    CloudDevice device(backend.server->BaseUrl());
    // Forcing an upload overrides the dirty check but not the need to be signed in.
    EXPECT_FALSE(device.Await(device.cloud->TrySaveInCloud(true)));
    EXPECT_TRUE(device.client.updates.empty());
    auto fetch = device.Await(device.cloud->FetchSampleFromCloudAndTryToSelect());
    EXPECT_EQ(fetch.Result, SaveSelectDecision::Local);
    // Signed out is not the same as a new account: a signed-in player without a cloud save also
    // gets Local, but with IsNewAccount set, as the first case of the conflict table shows.
    EXPECT_FALSE(fetch.IsNewAccount);
}

TEST_F(CloudSaveIntegrationTest, TheConflictRuleDecidesWhichCopyToKeep) {
    struct Case {
        const char* name;
        std::optional<Records> cloud;  // nothing: no save on the cloud
        int deviceLevel;
        SaveSelectDecision decision;
        bool newAccount;
    };
    // Builds a cloud record set that differs only in the arguments a case passes. By default it is
    // a complete copy at data version 1; the saved time and coins are the same in each copy, so
    // they cannot explain a different decision.
    auto copy = [](const char* guid, int level, const char* incomplete = "false", const char* version = "1") {
        return Records{{"Migrations_LastDataVersion", version}, {"Migrations_LastDataAppVersion", "1.3.0"},
                       {"SaveGuid", guid},           {"CurrentCampaignLevel", std::to_string(level)},
                       {"IsSaveIncomplete", incomplete}, {"LastSavedTime", "5"}, {"Coins", "10"}};
    };
    // With the same SaveGuid the campaign level decides: cloud 15 against device 12 takes the
    // cloud, while 15 against 15 or 20 keeps the device. With another guid, level 0 counts as a
    // fresh device and takes the cloud, but level 3 is a conflict. The incomplete marker turns the
    // 15 against 12 case from Remote into Conflict. Version 0 is treated as no save at all, even
    // though its level 9 is ahead of the device's 4.
    const std::vector<Case> cases{
        {"no cloud save", std::nullopt, 4, SaveSelectDecision::Local, true},
        {"version 0", copy("guid-device", 9, "false", "0"), 4, SaveSelectDecision::Local, true},
        {"same save, cloud further", copy("guid-device", 15), 12, SaveSelectDecision::Remote, false},
        {"same save, same level", copy("guid-device", 15), 15, SaveSelectDecision::Local, false},
        {"same save, device further", copy("guid-device", 15), 20, SaveSelectDecision::Local, false},
        {"other save, fresh device", copy("guid-other", 15), 0, SaveSelectDecision::Remote, false},
        {"other save, played device", copy("guid-other", 15), 3, SaveSelectDecision::Conflict, false},
        {"incomplete copy is never taken silently", copy("guid-device", 15, "true"), 12, SaveSelectDecision::Conflict,
         false},
        {"a newer app's copy", copy("guid-device", 15, "false", "2"), 12, SaveSelectDecision::Local, false},
    };
    for (const auto& c : cases) {
        // A new device per case signs in to an account of its own, so the records of one case
        // cannot reach the next.
        CloudDevice device(backend.server->BaseUrl());
        ASSERT_TRUE(device.LogIn()) << c.name;
        // Written straight into the store, which needs the player id and therefore a login first.
        if (c.cloud) backend.store->UpdatePlayerData(device.playerId, *c.cloud);
        // The level is not flushed with Save(); the local sample below still has to show it,
        // because it is taken from the live save.
        device.save->SetInt(SavedValueName::CurrentCampaignLevel, c.deviceLevel);
        auto fetch = device.Await(device.cloud->FetchSampleFromCloudAndTryToSelect());
        EXPECT_EQ(fetch.Result, c.decision) << c.name;
        EXPECT_EQ(fetch.IsNewAccount, c.newAccount) << c.name;
        // The local sample is expected in each case, also when there is no cloud copy. The check
        // is fatal because the next line dereferences it.
        ASSERT_TRUE(fetch.LocalSaveSample.has_value()) << c.name;
        EXPECT_EQ(fetch.LocalSaveSample->CurrentLevel, c.deviceLevel) << c.name;
    }
}

TEST_F(CloudSaveIntegrationTest, ANewerAppsCopyStopsUploadsAndAsksForAnUpdate) {
    CloudDevice device(backend.server->BaseUrl());
    ASSERT_TRUE(device.LogIn());
    // Data version 2 is one above the version 1 this app knows. Coins holds a value the device
    // does not have, so an overwrite would show at the end.
    backend.store->UpdatePlayerData(device.playerId, {{"Migrations_LastDataVersion", "2"}, {"Coins", "999"}});
    bool asked = false;
    // Has to be set before the fetch, since the fetch itself makes the request for an update.
    device.cloud->askForUpdate = [&] { asked = true; };
    engine::ScopedLogCapture log;
    auto fetch = device.Await(device.cloud->FetchSampleFromCloudAndTryToSelect());
    EXPECT_EQ(fetch.Result, SaveSelectDecision::Local);
    ASSERT_TRUE(fetch.RemoteSaveSample.has_value());
    EXPECT_TRUE(fetch.RemoteSaveSample->IsNewerSave);
    // A copy that is too new is reported as newer and also as not existing, so code that looks
    // only at existence does not try to apply it.
    EXPECT_FALSE(fetch.RemoteSaveSample->IsExistsOnCloud);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(log.Sink().Contains(
        "[BackendCloudSaveManager] Unknown save data version: 2, current data version: 1, app version: 1.3.0"));
    // The manager remembers the newer copy after the fetch, and even a forced upload is refused.
    // Otherwise an older app would overwrite data it cannot read.
    EXPECT_FALSE(device.Await(device.cloud->TrySaveInCloud(true)));
    EXPECT_EQ(Cloud(device.playerId).at("Coins"), "999");
}

TEST_F(CloudSaveIntegrationTest, ARemoteApplyWritesTheCloudCopyThenHandsOverPurchasesAndOffersTheRestart) {
    CloudDevice device(backend.server->BaseUrl());
    ASSERT_TRUE(device.LogIn());
    // The device owns purchases 3 and 7 and the cloud copy lists only 7, so applying the copy
    // would lose 3 unless it is handed over.
    device.save->SetSerializedObject(SavedValueName::AccountPurchases, R"({"Purchased":[3,7]})");
    device.save->SetInt(SavedValueName::CurrentCampaignLevel, 2);
    backend.store->UpdatePlayerData(device.playerId, {{"Migrations_LastDataVersion", "1"},
                                                      {"Migrations_LastDataAppVersion", "1.2.0"},
                                                      {"SaveGuid", "guid-device"},
                                                      {"CurrentCampaignLevel", "15"},
                                                      {"IsSaveIncomplete", "false"},
                                                      {"LastSavedTime", "5"},
                                                      {"Coins", "250"},
                                                      {"NoAds", "true"},
                                                      {"AccountPurchases", R"({"Purchased":[7]})"},
                                                      {"AppleAuthCredentials", R"({"token":"stolen"})"},
                                                      {"NoSuchMember", "1"}});
    auto fetch = device.Await(device.cloud->FetchSampleFromCloudAndTryToSelect());
    // Both copies carry the guid "guid-device", and the cloud's level 15 is ahead of the device's
    // 2. The rest of the test depends on this decision, so the check is fatal.
    ASSERT_EQ(fetch.Result, SaveSelectDecision::Remote);

    PopupSaveConflictHandler conflicts;
    engine::ScopedLogCapture log;
    EXPECT_TRUE(device.Await(CloudSaveFlow::ResolveAndApply(*device.cloud, conflicts, fetch, false)));
    EXPECT_EQ(device.save->GetInt(SavedValueName::Coins), 250);
    // The cloud record spells the value "true" in lower case, while uploads write "True"; reading
    // accepts this form as well.
    EXPECT_TRUE(device.save->GetBool(SavedValueName::NoAds));
    EXPECT_EQ(device.save->GetInt(SavedValueName::CurrentCampaignLevel), 15);
    // The cloud copy does contain a value for this member, but applying it leaves the device's own
    // empty object in place. Sign-in credentials are kept out of the cloud save in both
    // directions.
    EXPECT_EQ(device.save->GetSerializedObject(SavedValueName::AppleAuthCredentials), "{}");
    // The version key is taken over together with the data: it was "1.3.0" on this device and now
    // names the app version that wrote the copy.
    EXPECT_EQ(device.prefs->GetString(MigrationManager::LastDataAppVersionPrefsKey), "1.2.0");
    // An unknown member is logged and passed over. It does not make the apply fail, as the true
    // result above shows.
    EXPECT_TRUE(log.Sink().Contains(
        "[SaveToDictionarySerializer] Enum NoSuchMember not found in SavedValueName enums"));
    // The device's own purchase the cloud copy lacks waits for the main menu.
    EXPECT_EQ(UI_MainMenuScreen::PostponedPurchases(), (std::vector<int>{3}));
    // And the game offers the restart.
    const PopupInfo* shown = PopupManager::ActivePopup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->popupID, PopupIDs::OkClose);
    EXPECT_EQ(shown->titleLocID, LocIDs::CloudSave_Restart_To_Play_Title);
    EXPECT_EQ(shown->bodyLocID, LocIDs::CloudSave_Restart_To_Play);
    EXPECT_TRUE(static_cast<bool>(shown->closePopupCallback));
}

TEST_F(CloudSaveIntegrationTest, ABadRecordOrAFailedDownloadWritesNothingAndHandsNothingOver) {
    // The short timeout of 300 ms lets the unanswered download fail well before Pump runs out of
    // rounds.
    CloudDevice device(backend.server->BaseUrl(), std::chrono::milliseconds(300));
    ASSERT_TRUE(device.LogIn());
    device.save->SetInt(SavedValueName::Coins, 40);
    device.save->SetSerializedObject(SavedValueName::AccountPurchases, R"({"Purchased":[3]})");
    device.save->Save();
    // Gems is not a number, while Coins beside it is valid. The valid 250 must not be written
    // either, because a copy is applied as a whole or not at all.
    backend.store->UpdatePlayerData(device.playerId, {{"Migrations_LastDataVersion", "1"},
                                                      {"SaveGuid", "guid-other"},
                                                      {"IsSaveIncomplete", "false"},
                                                      {"Coins", "250"},
                                                      {"Gems", "many"}});
    // The result is filled in by hand so that ApplyCloudSave is tested without a fetch deciding
    // first. It downloads the records itself, so the samples here carry no cloud values.
    CloudFetchResult result;
    result.Result = SaveSelectDecision::Remote;
    result.LocalSaveSample = device.cloud->SerializeLocalSaveSample();
    result.RemoteSaveSample = CloudSaveSample{};
    result.RemoteSaveSample->IsExistsOnCloud = true;

    EXPECT_FALSE(device.Await(device.cloud->ApplyCloudSave(result)));
    EXPECT_EQ(device.save->GetInt(SavedValueName::Coins), 40);
    // The cloud copy has no AccountPurchases, so purchase 3 would be postponed if the apply went
    // through. The empty list shows that the handover waits for a successful write.
    EXPECT_TRUE(UI_MainMenuScreen::PostponedPurchases().empty());

    // Switched on for this one call, so the apply now fails on the download instead of on the bad
    // record.
    backend.server->Faults().neverAnswer = true;
    EXPECT_FALSE(device.Await(device.cloud->ApplyCloudSave(result)));
    backend.server->Faults().neverAnswer = false;
    EXPECT_EQ(device.save->GetInt(SavedValueName::Coins), 40);
    EXPECT_TRUE(UI_MainMenuScreen::PostponedPurchases().empty());

    // An unresolved conflict is refused.
    result.Result = SaveSelectDecision::Conflict;
    engine::ScopedLogCapture log;
    EXPECT_FALSE(device.Await(device.cloud->ApplyCloudSave(result)));
    EXPECT_TRUE(log.Sink().Contains("[BackendCloudSaveManager] Save conflict didn't resolve"));
}

TEST_F(CloudSaveIntegrationTest, TheConflictPopupsFirstButtonKeepsTheDeviceAndOnlyTheFirstPressDecides) {
    CloudFetchResult result;
    result.Result = SaveSelectDecision::Conflict;
    PopupSaveConflictHandler conflicts;
    std::vector<SaveSelectDecision> answers;
    // Collecting the answers in a list shows how often the wait completes, which a single variable
    // would hide.
    conflicts.ResolveConflictIfExists(result)->OnComplete([&](const CloudFetchResult& r) { answers.push_back(r.Result); });
    const PopupInfo* shown = PopupManager::ActivePopup();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->popupID, PopupIDs::SaveGameConflict);
    EXPECT_EQ(shown->showDarkenator, std::optional<bool>(false));
    // The payload shares ownership of the result that the buttons change, so it can still be
    // inspected after the popup has been answered.
    auto payload = std::any_cast<std::shared_ptr<CloudFetchResult>>(shown->payload);
    // The callbacks are copied, so the second press does not depend on the popup's data still
    // being there after the first.
    auto callbacks = *shown->buttonCallbacks;
    // The first button sets Local and completes the wait. The second sets Remote on the shared
    // result, but it comes too late to add an answer.
    callbacks[0]();
    callbacks[1]();
    EXPECT_EQ(answers, (std::vector<SaveSelectDecision>{SaveSelectDecision::Local}));
    EXPECT_EQ(payload->Result, SaveSelectDecision::Remote);  // changed, but the wait completed once
}

TEST_F(CloudSaveIntegrationTest, AFailedBatchIsSentAgainAfterTheRestAndTheFooterComesLast) {
    CloudDevice device(backend.server->BaseUrl());
    ASSERT_TRUE(device.LogIn());
    // Updates are counted from 1 and the header is number 1, so number 2 is the one found at
    // updates[1].
    backend.server->Faults().FailNthUpdate(2);  // the first data batch
    engine::ScopedLogCapture log;
    auto answer = device.cloud->TrySaveInCloud(true);
    bool done = false, ok = false;
    answer->OnComplete([&](const bool& v) {
        ok = v;
        done = true;
    });
    // The retry waits for its back-off on real time.
    device.Pump([&] {
        device.clock += std::chrono::milliseconds(100);
        return done;
    });
    EXPECT_TRUE(ok);
    const auto& updates = device.client.updates;
    ASSERT_GE(updates.size(), 4u);
    // The failed first batch (the priority members) is sent again after the rest, just before the footer.
    EXPECT_FALSE(updates[2].contains("Coins"));
    const Records& last = updates[updates.size() - 2];
    // Either key identifies the retried batch, as both are among the priority members.
    EXPECT_TRUE(last.contains("SaveGuid") || last.contains("AccountPurchases"));
    EXPECT_EQ(updates.back(), (Records{{"IsSaveIncomplete", "false"}}));
    EXPECT_TRUE(log.Sink().Contains("[BackendCloudUpdateQueue] ServiceUnavailable (1500): Update failed by a fault switch"));
    EXPECT_EQ(Cloud(device.playerId).at("IsSaveIncomplete"), "false");
    // The 4 extra keys are the header's: the marker, the saved time and the two version keys. The
    // footer rewrites the marker and adds no key of its own.
    EXPECT_EQ(Cloud(device.playerId).size(), SaveToDictionarySerializer(*device.save, *device.prefs).Serialize().size() + 4);
}

TEST_F(CloudSaveIntegrationTest, AnUploadThatKeepsFailingGivesUpAndLeavesTheCloudCopyIncomplete) {
    CloudDevice device(backend.server->BaseUrl());
    ASSERT_TRUE(device.LogIn());
    device.save->SetInt(SavedValueName::Coins, 77);
    device.save->Save();
    // The header goes through; every data batch after it fails.
    for (int n = 2; n < 2 + BackendCloudSaveManager::MaxBatchAttempts; ++n) backend.server->Faults().FailNthUpdate(n);
    // ok starts as true, so the false expected below has to come from the callback.
    bool done = false, ok = true;
    device.cloud->TrySaveInCloud(false)->OnComplete([&](const bool& v) {
        ok = v;
        done = true;
    });
    device.Pump([&] {
        device.clock += std::chrono::milliseconds(100);
        return done;
    });
    EXPECT_FALSE(ok);
    EXPECT_FALSE(device.cloud->IsUploading());
    EXPECT_TRUE(device.cloud->IsDirty());  // the next request sends everything again
    EXPECT_EQ(Cloud(device.playerId).at("IsSaveIncomplete"), "true");
    // The footer must not go out after a failure, since it would declare a partial copy complete.
    EXPECT_NE(device.client.updates.back(), (Records{{"IsSaveIncomplete", "false"}}));
    EXPECT_EQ(device.save->GetInt(SavedValueName::Coins), 77);

    backend.server->Faults().ClearUpdateFailures();
    // An unforced request is enough here, because the failed upload left the save dirty.
    EXPECT_TRUE(device.Await(device.cloud->TrySaveInCloud(false)));
    EXPECT_EQ(Cloud(device.playerId).at("IsSaveIncomplete"), "false");
    EXPECT_EQ(Cloud(device.playerId).at("Coins"), "77");
}

TEST_F(CloudSaveIntegrationTest, AHungUploadIsAbandonedAfterSixtySecondsOfRealTimeAndFreesTheQueue) {
    // The HTTP timeout of 100 seconds is far longer than this test takes, so it is the manager's
    // own limit that ends the upload and not a failed request.
    CloudDevice device(backend.server->BaseUrl(), std::chrono::milliseconds(100000));
    ASSERT_TRUE(device.LogIn());
    bool done = false, ok = true;
    auto answer = device.cloud->TrySaveInCloud(true);
    answer->OnComplete([&](const bool& v) {
        ok = v;
        done = true;
    });
    device.Pump([&] { return device.client.updates.size() >= 2; });  // the header went out, a batch is on its way
    backend.server->Faults().neverAnswer = true;
    // Rounds are run by hand because Pump expects its condition to come true, while here nothing
    // is supposed to finish. 100 rounds of 2 ms leave at least 200 ms for an answer that must not
    // arrive.
    for (int i = 0; i < 100; ++i) {  // the batch in flight, or the next one, never answers
        device.http.Update();
        device.cloud->Update();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_FALSE(done);
    // The clock jumps by the whole limit at once, and a single Update() has to notice it.
    device.clock += std::chrono::seconds(BackendCloudSaveManager::SendToCloudTimeoutSeconds);
    device.cloud->Update();
    EXPECT_TRUE(done);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(device.cloud->IsUploading());
    backend.server->Faults().neverAnswer = false;
    // The header was stored but the footer was not, so the copy still counts as incomplete.
    EXPECT_EQ(Cloud(device.playerId).at("IsSaveIncomplete"), "true");
}

// The backend as a child process of its own, on a temporary database; killed with SIGKILL.
class BackendProcess {
public:
    explicit BackendProcess(const std::string& db) {
        int out[2];
        // The child's output goes through a pipe because it starts on port 0, where the system
        // picks a free port. The printed address is the one way to learn it.
        if (pipe(out) != 0) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            close(out[1]);
            execl(THORNVALE_BACKEND_PROGRAM, THORNVALE_BACKEND_PROGRAM, "--address", "127.0.0.1", "--port", "0", "--db",
                  db.c_str(), static_cast<char*>(nullptr));
            // Reached only when execl fails. _exit ends the child without running the exit
            // handlers or flushing the buffers it inherited from the test program. The parent then
            // reads to the end of the output and url stays empty.
            _exit(127);
        }
        // The parent gives up its write end; otherwise reading would not end if the child died
        // without printing an address.
        close(out[1]);
        FILE* stream = fdopen(out[0], "r");
        char line[256] = {0};
        // "thornvale-backend listening on http://127.0.0.1:PORT"
        while (stream != nullptr && std::fgets(line, sizeof line, stream) != nullptr) {
            std::string text(line);
            if (auto at = text.find("http://"); at != std::string::npos) {
                url = text.substr(at);
                while (!url.empty() && (url.back() == '\n' || url.back() == '\r')) url.pop_back();
                break;
            }
        }
        if (stream != nullptr) std::fclose(stream);
    }
    // Ends the child also when a fatal check leaves the test early.
    ~BackendProcess() { Kill(); }
    // May be called repeatedly: pid is set to -1 after the first kill. The guard matters because
    // kill() with 0 or -1 would signal a group of processes instead of one. waitpid reaps the
    // child and returns once it is gone, so the database can be opened by a successor.
    void Kill() {
        if (pid <= 0) return;
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }
    pid_t pid = -1;
    // Stays empty when the backend did not start, so callers check it before connecting.
    std::string url;
};

TEST_F(CloudSaveIntegrationTest, ABackendKilledMidUploadLeavesTheLocalSaveAndAnIncompleteCloudCopy) {
    // The file sits in the fixture's temporary folder but under its own name, and the child does
    // not share a database with the fixture's backend.
    const std::string db = (backend.folder.Path() / "child.db").string();
    auto child = std::make_unique<BackendProcess>(db);
    ASSERT_FALSE(child->url.empty());
    // Requests to the killed backend have to fail quickly, hence 500 ms.
    CloudDevice device(child->url, std::chrono::milliseconds(500));
    ASSERT_TRUE(device.LogIn());
    device.save->SetInt(SavedValueName::Coins, 555);
    device.save->SetInt(SavedValueName::CurrentCampaignLevel, 9);
    device.save->Save();
    // A snapshot of the flushed values, taken before the upload starts. The same dump after the
    // failure has to be equal, which covers every stored key and not just Coins.
    const engine::Json before = [&] {
        engine::Json dump = engine::Json::object();
        for (const auto& [key, value] : device.disk->values) std::visit([&](const auto& v) { dump[key] = v; }, value);
        return dump;
    }();

    bool done = false, ok = true;
    device.cloud->TrySaveInCloud(false)->OnComplete([&](const bool& v) {
        ok = v;
        done = true;
    });
    device.Pump([&] { return device.client.updates.size() >= 3; });  // the header and a batch are stored
    child->Kill();
    device.Pump([&] {
        // The clock moves by 200 ms per evaluation, so the back-offs between the failing attempts
        // pass quickly.
        device.clock += std::chrono::milliseconds(200);
        return done;
    });
    EXPECT_FALSE(ok);
    EXPECT_EQ(device.save->GetInt(SavedValueName::Coins), 555);
    engine::Json after = engine::Json::object();
    for (const auto& [key, value] : device.disk->values) std::visit([&](const auto& v) { after[key] = v; }, value);
    EXPECT_EQ(after, before);

    // The backend comes back on the same database: the copy is marked incomplete, and never taken silently.
    child = std::make_unique<BackendProcess>(db);
    ASSERT_FALSE(child->url.empty());
    // A new device is needed because the restarted backend listens on another port, and the first
    // client keeps its old address.
    CloudDevice other(child->url);
    other.deviceId = device.deviceId;
    other.secret = device.secret;
    // The login must not create an account: it succeeds only if the account survived in the
    // database the killed process left behind.
    ASSERT_TRUE(other.LogIn(false));
    bool read = false;
    std::string incomplete;
    other.http.GetUserData(
        std::vector<std::string>{"IsSaveIncomplete"},
        [&](const services::backend::GetUserDataResult& r) {
            incomplete = r.Data.at("IsSaveIncomplete").Value;
            read = true;
        },
        [&](const BackendError&) { read = true; });
    other.Pump([&] { return read; });
    EXPECT_EQ(incomplete, "true");
    auto fetch = other.Await(other.cloud->FetchSampleFromCloudAndTryToSelect());
    ASSERT_TRUE(fetch.RemoteSaveSample.has_value());
    EXPECT_TRUE(fetch.RemoteSaveSample->IsSaveIncomplete);
    EXPECT_EQ(fetch.Result, SaveSelectDecision::Conflict);  // a fresh device would take it, but not incomplete
}

TEST_F(CloudSaveIntegrationTest, AScoreAfterAWinReachesTheBoard) {
    CloudDevice device(backend.server->BaseUrl());
    ASSERT_TRUE(device.LogIn());
    auto service = std::make_shared<BackendGamesService>(device.http, "campaign");
    engine::World world;
    auto* board = world.CreateGameObject("Leaderboard")->AddComponent<LeaderboardAchievementManager>();
    board->gamesService = service;
    board->AndroidLeaderboardID = "campaign";
    engine::ScopedLogCapture log;
    board->ReportLeaderboardScore(14);  // what the battle flow reports for a won level at index 14
    // Reporting a score returns nothing to wait on, so the success line in the log serves as the
    // signal. The capture therefore has to start before the report.
    device.Pump([&] { return log.Sink().Contains("[LeaderboardManager] Successfully sent score"); });
    const auto top = backend.store->TopScores("campaign", 10);
    ASSERT_EQ(top.size(), 1u);
    EXPECT_EQ(top[0].playerId, device.playerId);
    EXPECT_EQ(top[0].score, 14);

    board->ShowLeaderboards();
    // The list arrives asynchronously, and waiting for an entry makes the access to index 0 below
    // valid.
    device.Pump([&] { return !service->ShownEntries().empty(); });
    EXPECT_EQ(service->ShownEntries()[0].score, 14);

    // Signed out: the score is not sent, the sign-in is tried and the screen does not open.
    device.http.ForgetAllCredentials();
    board->ReportLeaderboardScore(15);
    board->ShowLeaderboards();
    EXPECT_TRUE(log.Sink().Contains("[LeaderboardManager] Can't send score, local user not authenticated"));
    EXPECT_TRUE(log.Sink().Contains("[LeaderboardManager] Can't show leaderboards, local user not authenticated"));
    board->AndroidLeaderboardID.clear();
    // Signing in again with the existing account rules out the sign-in check, so the cleared
    // leaderboard id is what stops the next report.
    device.LogIn(false);
    board->ReportLeaderboardScore(16);
    EXPECT_TRUE(log.Sink().Contains("[LeaderboardManager] Android Leaderboard ID is Null or Empty"));
    // Neither 15 nor 16 reached the store. Either would have shown as the top score.
    EXPECT_EQ(backend.store->TopScores("campaign", 10)[0].score, 14);
}

}  // namespace
