// The game's account flows against a real backend on 127.0.0.1 (a free port, a temporary database).
#include "game/saves/BackendAccountManager.h"

#include <chrono>
#include <memory>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/SecureStorage.h"
#include "game/saves/ServerFunctions.h"
#include "services/backend/BackendClient.h"
#include "services/signin/SocialNetworkStandIn.h"
#include "tests/services/backend/BackendTestServer.h"

namespace {

using services::backend::HttpBackendClient;
using services::backend::LoginIdentityProvider;
using services::backend::test_support::kTestSignInKey;
using services::backend::test_support::TestBackend;

// Pumps the client, as the frame loop does, until the result is in.
template <typename T>
T Await(HttpBackendClient& client, const std::shared_ptr<AsyncResult<T>>& result) {
    // If no result arrives, the caller gets this default value, such as false or an empty list,
    // beside the failed check on done.
    T value{};
    bool done = false;
    result->OnComplete([&](const T& v) {
        value = v;
        done = true;
    });
    // 2000 rounds with a 2 ms sleep wait for at least 4 seconds. That is longer than the 3000 ms
    // timeout of a Device's client, so a request that times out still ends inside the loop.
    for (int i = 0; i < 2000 && !done; ++i) {
        client.Update();
        if (!done) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    EXPECT_TRUE(done);
    return value;
}

// One install of the game: its client, secure storage, social network and account manager.
struct Device {
    Device(const TestBackend& backend, const std::string& deviceId, const std::string& socialUser = "friend-1")
        : client(backend.server->BaseUrl(), std::chrono::milliseconds(3000)),
          social(socialUser, kTestSignInKey),
          accounts(client, "0A1B2", "F3E4D") {
        // The storage has to exist before Register, which hands it to the device login.
        secure = std::make_shared<engine::InMemorySecureStorage>();
        Register(deviceId);
    }
    // A second call replaces the logins made by the constructor. A test that swaps in another
    // storage calls it again, since the earlier device login was given the old one.
    void Register(const std::string& deviceId) {
        accounts.RegisterLogin(AccountProviderType::DeviceId, std::make_unique<AndroidLogin>(client, secure, deviceId));
        accounts.RegisterLogin(AccountProviderType::SocialNetwork, std::make_unique<SocialNetworkLogin>(client, social));
    }
    // The account screen's sign-in: social login creating the account, then the links.
    bool SignInWithSocial() {
        // A failed login ends the sign-in before anything is linked. The result of the social link
        // is not looked at; the device link decides the answer.
        if (!Await(client, accounts.Login(AccountProviderType::SocialNetwork, true))) return false;
        Await(client, accounts.Link(AccountProviderType::SocialNetwork));
        return Await(client, accounts.Link(AccountProviderType::DeviceId));
    }

    // The client is declared before the account manager that is built on it, so it is constructed
    // first and destroyed last.
    HttpBackendClient client;
    std::shared_ptr<engine::InMemorySecureStorage> secure;
    services::signin::SocialNetworkStandIn social;
    BackendAccountManager accounts;
};

class BackendAccountIntegrationTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against a backend
    // that did not start.
    void SetUp() override { ASSERT_TRUE(backend.started); }
    // gtest builds a new fixture object for each test, so each test has its own backend, and
    // device-1 can be used again and again.
    TestBackend backend;
};

TEST_F(BackendAccountIntegrationTest, UnknownDeviceStaysSignedOutWithoutAnErrorLine) {
    Device device(backend, "device-1");
    engine::ScopedLogCapture log;
    bool fetched = false;
    // The callback given to StartUp is run only once an account is signed in, so the flag must
    // stay false here.
    EXPECT_FALSE(Await(device.client, device.accounts.StartUp([&] {
        fetched = true;
        return AsyncResult<bool>::AlreadyCompleted(true);
    })));
    EXPECT_FALSE(fetched);
    EXPECT_FALSE(device.accounts.SignedIn());
    EXPECT_FALSE(device.accounts.UserId().has_value());
    EXPECT_TRUE(log.Sink().Contains("[BackendAccountManager] Setting initialised."));
    EXPECT_FALSE(log.Sink().Contains("Error login with android device"));
    // The install's secret was made and kept in the secure storage only.
    EXPECT_GE(device.secure->Get(DeviceSecret::SecureKey).value_or("").size(), 64u);
}

TEST_F(BackendAccountIntegrationTest, DeviceOnlyAccountIsLoggedOutAgain) {
    Device device(backend, "device-1");
    ASSERT_TRUE(Await(device.client, device.accounts.Login(AccountProviderType::DeviceId, true)));
    device.client.ForgetAllCredentials();

    Device restarted(backend, "device-1");
    // The storage is swapped first and the logins are registered again afterwards. In the other
    // order the device login would keep the new, empty storage and the backend would meet a
    // different install.
    restarted.secure = device.secure;  // the same install
    restarted.Register("device-1");
    engine::ScopedLogCapture log;
    // The device login does find the account, but with no other sign-in linked to it StartUp drops
    // the session again, so the result is false and no user id is left.
    EXPECT_FALSE(Await(restarted.client, restarted.accounts.StartUp()));
    EXPECT_TRUE(log.Sink().Contains("[BackendAccountManager] Forgetting all credentials."));
    EXPECT_FALSE(restarted.accounts.SignedIn());
    EXPECT_FALSE(restarted.accounts.UserId().has_value());
}

TEST_F(BackendAccountIntegrationTest, SocialSignInAndDeviceGiveTheLinkedSetAtTheNextStart) {
    Device device(backend, "device-1");
    ASSERT_TRUE(device.SignInWithSocial());
    const auto userId = device.accounts.UserId();
    ASSERT_TRUE(userId.has_value());

    Device restarted(backend, "device-1");
    restarted.secure = device.secure;
    restarted.Register("device-1");
    bool fetched = false;
    // The restarted game signs in through the device alone, yet it gets the same user id and both
    // links, because the links belong to the account and not to the install.
    EXPECT_TRUE(Await(restarted.client, restarted.accounts.StartUp([&] {
        fetched = true;
        return AsyncResult<bool>::AlreadyCompleted(true);
    })));
    EXPECT_TRUE(fetched);
    EXPECT_TRUE(restarted.accounts.SignedIn());
    EXPECT_EQ(restarted.accounts.UserId(), userId);
    EXPECT_TRUE(restarted.accounts.IsLinked(AccountProviderType::DeviceId));
    EXPECT_TRUE(restarted.accounts.IsLinked(AccountProviderType::SocialNetwork));
    EXPECT_FALSE(restarted.accounts.IsLinked(AccountProviderType::Apple));

    // Logging out unlinks this device: the next start finds no account.
    EXPECT_TRUE(Await(restarted.client, restarted.accounts.LogoutAndUnlinkCurrentDevice()));
    EXPECT_FALSE(restarted.accounts.SignedIn());
    // Only this device's link is taken away. The social link remains, so the account can still be
    // reached that way.
    EXPECT_TRUE(restarted.accounts.IsLinked(AccountProviderType::SocialNetwork));
    // The false asks for a login without creating an account; with true the backend could answer
    // with a new one and hide the missing link.
    EXPECT_FALSE(Await(restarted.client, restarted.accounts.Login(AccountProviderType::DeviceId, false)));
}

// gtest leaves out tests whose names begin with DISABLED_ unless it is told to run them, so an
// ordinary run does not check these expectations.
TEST_F(BackendAccountIntegrationTest, DISABLED_AnotherInstallCannotClaimTheDeviceIdentity) {
    Device owner(backend, "device-1");
    ASSERT_TRUE(owner.SignInWithSocial());
    // Another install naming the same device id has another secret: no login, and no force link moves it.
    Device intruder(backend, "device-1", "friend-2");
    EXPECT_FALSE(Await(intruder.client, intruder.accounts.Login(AccountProviderType::DeviceId, false)));
    ASSERT_TRUE(Await(intruder.client, intruder.accounts.Login(AccountProviderType::SocialNetwork, true)));
    engine::ScopedLogCapture log;
    EXPECT_FALSE(Await(intruder.client, intruder.accounts.Link(AccountProviderType::DeviceId)));
    EXPECT_TRUE(log.Sink().Contains("Error android device link. Error message: InvalidCredentials (1003)"));
    EXPECT_TRUE(Await(owner.client, owner.accounts.Login(AccountProviderType::DeviceId, false)));
}

TEST_F(BackendAccountIntegrationTest, DISABLED_DeletionSignsOutAndTheNextLoginAnswersAccountDeleted) {
    Device device(backend, "device-1");
    ASSERT_TRUE(device.SignInWithSocial());
    EXPECT_TRUE(Await(device.client, device.accounts.DeleteAccount()));
    EXPECT_FALSE(device.accounts.SignedIn());

    engine::ScopedLogCapture log;
    EXPECT_FALSE(Await(device.client, device.accounts.Login(AccountProviderType::DeviceId, false)));
    EXPECT_TRUE(log.Sink().Contains("Error login with android device. Error message: AccountDeleted (1322)"));

    bool noticeShown = false;
    // This login is built by hand so that its notice callback can be set before ownership moves to
    // the account manager; after the move the local pointer is empty.
    auto social = std::make_unique<SocialNetworkLogin>(device.client, device.social);
    social->showAccountDeletedNotice = [&] { noticeShown = true; };
    device.accounts.RegisterLogin(AccountProviderType::SocialNetwork, std::move(social));
    EXPECT_FALSE(Await(device.client, device.accounts.Login(AccountProviderType::SocialNetwork, false)));
    EXPECT_TRUE(noticeShown);
}

TEST_F(BackendAccountIntegrationTest, DISABLED_ScriptErrorLogsItsStatementsAndGivesAnEmptyList) {
    Device device(backend, "device-1");
    ASSERT_TRUE(Await(device.client, device.accounts.Login(AccountProviderType::DeviceId, true)));
    // The fault is switched on after the login, so it touches only the calls made from here on.
    backend.server->Faults().scriptError = true;
    engine::ScopedLogCapture log;
    auto linked = Await(device.client, ServerFunctions::RequestLinkedAccounts(device.client));
    EXPECT_TRUE(linked.empty());
    EXPECT_TRUE(log.Sink().Contains(
        "Error when call API request. Error: ScriptError, Message: fault switch, StackTrace: at GetLinkedAccounts, \n"
        "Logs: \nStatement 0: Data: step 0, Level: Error, Message: failing.\n"
        "Statement 1: Data: step 1, Level: Error, Message: failing.\n"
        "Statement 2: Data: step 2, Level: Error, Message: failing."));
    EXPECT_FALSE(Await(device.client, ServerFunctions::RequestDeleteAccount(device.client)));
}

TEST_F(BackendAccountIntegrationTest, WithoutABackendEveryCallFailsAndNothingIsSignedIn) {
    // An empty base address leaves the client unconfigured. Calls still complete, with a failure,
    // so code waiting for a result is not left hanging.
    HttpBackendClient offline("", std::chrono::milliseconds(100));
    auto secure = std::make_shared<engine::InMemorySecureStorage>();
    BackendAccountManager accounts(offline, "0A1B2", "F3E4D");
    accounts.RegisterLogin(AccountProviderType::DeviceId, std::make_unique<AndroidLogin>(offline, secure, "device-1"));
    EXPECT_FALSE(Await(offline, accounts.StartUp()));
    EXPECT_FALSE(accounts.SignedIn());
    EXPECT_FALSE(offline.IsConfigured());
}

TEST_F(BackendAccountIntegrationTest, AHungRequestTimesOutOnRealTimeAndFreesTheClient) {
    Device device(backend, "device-1");
    // The 200 ms timeout lies far below the 4 seconds or more that Await allows, so the client's
    // own timeout ends the wait.
    HttpBackendClient quick(backend.server->BaseUrl(), std::chrono::milliseconds(200));
    auto secure = std::make_shared<engine::InMemorySecureStorage>();
    AndroidLogin login(quick, secure, "device-1");
    backend.server->Faults().neverAnswer = true;
    auto result = Await(quick, login.Login(true));
    EXPECT_FALSE(result.IsSuccess());
    // A request that was given up must not stay counted as pending.
    EXPECT_EQ(quick.PendingCalls(), 0);
    backend.server->Faults().neverAnswer = false;
}

}  // namespace
