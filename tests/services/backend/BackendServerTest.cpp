/*
 * Sends requests to a backend server through its routes and checks the answers: login, linking,
 * player data, functions and leaderboards. Login yields a session token, which later posts pass as
 * their last argument to say who is calling. GoogleTest builds the fixture anew for each test, so
 * each gets its own TestBackend member, while the posts inside one test build on each other and
 * must keep their order. Success is read from the status, and a refusal mostly from Code(), whose
 * numbers tell the reasons apart.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "services/backend/BackendProtocol.h"
#include "tests/services/backend/BackendTestServer.h"

namespace services::backend {
namespace {

using nlohmann::json;
using test_support::TestBackend;

// Both have 32 characters. The wrong one must be as well formed as the right one, or the server
// would refuse it as malformed (1000) before comparing it (1003).
constexpr const char* kSecretA = "0123456789abcdef0123456789abcdef";
constexpr const char* kSecretB = "fedcba9876543210fedcba9876543210";

// With create false an unknown device is answered with 1001; with true it gets a new account.
json DeviceLogin(const std::string& id, const std::string& secret, bool create) {
    return {{"kind", "AndroidDevice"}, {"id", id}, {"secret", secret}, {"createAccount", create}};
}

// Takes the body by value, so the caller's own object keeps its content.
json WithForce(json body) {
    body["force"] = true;
    return body;
}

class BackendServerTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test posts to a server
    // that did not start.
    void SetUp() override { ASSERT_TRUE(backend.started); }

    // A new account for the device; answers its session.
    std::string NewDeviceAccount(const std::string& id, const std::string& secret = kSecretA) {
        auto answer = backend.Post(routes::Login, DeviceLogin(id, secret, true));
        // EXPECT and not ASSERT, because ASSERT returns without a value and does not compile in a
        // function that returns a string. After a failed login the helper goes on and answers an
        // empty session.
        EXPECT_EQ(answer.status, 200);
        return answer.body.value("sessionToken", "");
    }
    // Answers the body alone, without the status, so callers look for "result", "error" or "code"
    // in it.
    json Call(const std::string& session, const std::string& function) {
        return backend.Post(routes::ExecuteFunction, json{{"name", function}}, session).body;
    }

    TestBackend backend;
};

TEST_F(BackendServerTest, StoreRunsInWriteAheadLogMode) { EXPECT_EQ(backend.store->JournalMode(), "wal"); }

// The same device logs in three times: refused with 1001 and no token, then created, then
// recognised. The last two give the same player but different tokens, so a token belongs to a
// login and not to a player.
TEST_F(BackendServerTest, UnknownDeviceAnswersAccountNotFoundUntilCreated) {
    auto unknown = backend.Post(routes::Login, DeviceLogin("device-1", kSecretA, false));
    EXPECT_EQ(unknown.Code(), 1001);
    EXPECT_FALSE(unknown.body.contains("sessionToken"));

    auto created = backend.Post(routes::Login, DeviceLogin("device-1", kSecretA, true));
    ASSERT_EQ(created.status, 200);
    EXPECT_TRUE(created.body["newlyCreated"].get<bool>());
    EXPECT_GE(created.body["sessionToken"].get<std::string>().size(), 64u);

    auto again = backend.Post(routes::Login, DeviceLogin("device-1", kSecretA, false));
    ASSERT_EQ(again.status, 200);
    EXPECT_EQ(again.body["playerId"], created.body["playerId"]);
    EXPECT_FALSE(again.body["newlyCreated"].get<bool>());
    EXPECT_NE(again.body["sessionToken"], created.body["sessionToken"]);
}

TEST_F(BackendServerTest, DeviceIdAloneDoesNotLogIn) {
    NewDeviceAccount("device-1", kSecretA);
    // A wrong secret is a failed proof, 1003; a missing one makes the request itself incomplete,
    // 1000.
    EXPECT_EQ(backend.Post(routes::Login, DeviceLogin("device-1", kSecretB, false)).Code(), 1003);
    EXPECT_EQ(backend.Post(routes::Login, json{{"kind", "AndroidDevice"}, {"id", "device-1"}}).Code(), 1000);
    // The store keeps only a hash of the secret.
    auto stored = backend.store->FindIdentity("AndroidDevice", "device-1");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->secretHash, HashSecret(kSecretA));
    // Comparing the hash is not enough on its own: this also fails if the plain secret is stored
    // as part of the same text.
    EXPECT_EQ(stored->secretHash.find(kSecretA), std::string::npos);
}

TEST_F(BackendServerTest, SocialLoginAndForceLinkedDeviceGiveTheLinkedSet) {
    auto social = backend.Post(routes::Login, json{{"kind", "SocialNetwork"},
                                                   {"token", TestBackend::SignInToken("friend-42")},
                                                   {"createAccount", true}});
    ASSERT_EQ(social.status, 200);
    const std::string session = social.body["sessionToken"];
    auto link = backend.Post(routes::Link, WithForce(DeviceLogin("device-1", kSecretA, false)), session);
    EXPECT_EQ(link.status, 200);
    // The list follows the order of linking. This account began with the social sign-in, so that
    // comes first; an account that began with a device lists the device first.
    EXPECT_EQ(Call(session, "GetLinkedAccounts")["result"], json({"SocialNetwork", "AndroidDevice"}));

    auto deviceLogin = backend.Post(routes::Login, DeviceLogin("device-1", kSecretA, false));
    EXPECT_EQ(deviceLogin.body["playerId"], social.body["playerId"]);
}

// The refused attempts all set force, so they show that force alone moves nothing. A wrong secret,
// a foreign signature and an expired token answer 1003, while a token that was already used
// answers 1004.
TEST_F(BackendServerTest, ForceLinkMovesOnlyProvenIdentities) {
    const std::string victim = NewDeviceAccount("victim-device", kSecretA);
    const std::string attacker = NewDeviceAccount("attacker-device", kSecretB);

    // A device identity held by another account: without its secret nothing moves.
    auto stolen = backend.Post(routes::Link, WithForce(DeviceLogin("victim-device", kSecretB, false)),
                               attacker);
    EXPECT_EQ(stolen.Code(), 1003);
    // A forged sign-in token: signed with another key.
    SignInClaims claims{"friend-1", "nonce-1", static_cast<std::int64_t>(std::time(nullptr)) + 600};
    // The claims run for another 600 seconds, so the signing key is the only thing wrong with this
    // token and expiry cannot be the reason for the refusal.
    auto forgedToken = SignSignInToken(std::string(64, 'a'), claims);
    auto forged = backend.Post(routes::Link, json{{"kind", "SocialNetwork"}, {"token", *forgedToken}, {"force", true}},
                               attacker);
    EXPECT_EQ(forged.Code(), 1003);
    // An expired one.
    auto expired = backend.Post(
        routes::Link, json{{"kind", "SocialNetwork"}, {"token", TestBackend::SignInToken("friend-1", -5)}, {"force", true}},
        attacker);
    // The -5 puts the token's end in the past when it is made; its signature is genuine.
    EXPECT_EQ(expired.Code(), 1003);

    // A genuine token links once; the same token replayed to move it again is refused.
    const std::string token = TestBackend::SignInToken("friend-1");
    EXPECT_EQ(backend.Post(routes::Link, json{{"kind", "SocialNetwork"}, {"token", token}, {"force", true}}, victim).status,
              200);
    // The token is still valid in time and signature, and force is set, so the refusal can only
    // come from its earlier use.
    auto replay = backend.Post(routes::Link, json{{"kind", "SocialNetwork"}, {"token", token}, {"force", true}}, attacker);
    EXPECT_EQ(replay.Code(), 1004);

    // The final lists confirm that none of the refused posts changed either account.
    EXPECT_EQ(Call(victim, "GetLinkedAccounts")["result"], json({"AndroidDevice", "SocialNetwork"}));
    EXPECT_EQ(Call(attacker, "GetLinkedAccounts")["result"], json({"AndroidDevice"}));
}

TEST_F(BackendServerTest, LinkWithoutForceLeavesAnotherAccountsIdentity) {
    const std::string first = backend.Post(routes::Login, json{{"kind", "SocialNetwork"},
                                                               {"token", TestBackend::SignInToken("friend-7")},
                                                               {"createAccount", true}})
                                  .body["sessionToken"];
    const std::string second = NewDeviceAccount("device-2");
    // This token is newly made for the same friend, so it proves the identity and is no replay.
    // What is missing is force, and the answer is 1012.
    auto link = backend.Post(routes::Link, json{{"kind", "SocialNetwork"}, {"token", TestBackend::SignInToken("friend-7")}},
                             second);
    EXPECT_EQ(link.Code(), 1012);
    EXPECT_EQ(Call(first, "GetLinkedAccounts")["result"], json({"SocialNetwork"}));
}

// Both players write the same key, Coins. The 500 must survive the other player's write of 1 as
// well as the deletion of that player's account.
TEST_F(BackendServerTest, SessionsReachOnlyTheirOwnPlayer) {
    const std::string alice = NewDeviceAccount("alice");
    const std::string bob = NewDeviceAccount("bob", kSecretB);
    ASSERT_EQ(backend.Post(routes::UpdatePlayerData, json{{"data", {{"Coins", "500"}}}}, alice).status, 200);

    // Read before the second player has written anything, so an entry here could only be the first
    // player's.
    EXPECT_EQ(backend.Post(routes::GetPlayerData, json::object(), bob).body["data"], json::object());
    EXPECT_EQ(backend.Post(routes::UpdatePlayerData, json{{"data", {{"Coins", "1"}}}}, bob).status, 200);
    // Bob's session deletes Bob only.
    EXPECT_EQ(Call(bob, "DeleteCurrentPlayerAccount")["result"]["successful"], true);
    EXPECT_EQ(backend.Post(routes::GetPlayerData, json{{"keys", {"Coins"}}}, alice).body["data"]["Coins"]["value"], "500");

    // No session, an unknown one and the deleted player's old one are all refused.
    for (const std::string& session : {std::string(), std::string("not-a-session"), bob}) {
        // The third token worked until its account was deleted, so this also shows that deleting
        // an account ends its open session.
        EXPECT_EQ(backend.Post(routes::GetPlayerData, json::object(), session).Code(), 1002) << session;
    }
}

// The session is valid, so each refusal rests on the body alone. The cases cover text that is not
// JSON, a wrong top-level type, missing fields, wrong field types and values out of range, such as
// a count of 0.
TEST_F(BackendServerTest, MalformedBodiesAreRefusedOnEveryRoute) {
    const std::string session = NewDeviceAccount("device-1");
    struct Case {
        std::string_view route;
        std::string body;
    };
    const std::vector<Case> cases{
        {routes::Login, "not json"},
        {routes::Login, R"({"kind":"AndroidDevice","id":"x","secret":"short"})"},
        {routes::Login, R"({"kind":"NoSuchKind","id":"x","secret":"0123456789abcdef0123456789abcdef"})"},
        {routes::Login, R"({"kind":"AndroidDevice","id":5,"secret":"0123456789abcdef0123456789abcdef"})"},
        {routes::Link, "[1,2]"},
        {routes::Link, R"({"kind":"SocialNetwork"})"},
        {routes::Unlink, R"({"kind":"AndroidDevice"})"},
        {routes::GetPlayerData, R"({"keys":"Coins"})"},
        {routes::GetPlayerData, R"({"keys":[1]})"},
        {routes::UpdatePlayerData, R"({"data":{"Coins":250}})"},
        {routes::UpdatePlayerData, R"({"data":[]})"},
        {routes::ExecuteFunction, R"({"name":7})"},
        {routes::PostScore, R"({"board":"campaign","score":"12"})"},
        {routes::GetLeaderboard, R"({"board":"campaign","count":0})"},
    };
    for (const auto& c : cases) {
        // The body goes out as raw text, since input like "not json" could not be built as a json
        // object.
        auto answer = backend.Post(std::string(c.route), c.body, session);
        EXPECT_EQ(answer.status, 400) << c.route << " " << c.body;
        EXPECT_EQ(answer.Code(), 1000) << c.route << " " << c.body;
    }
    // Nothing was written by the refused update.
    EXPECT_EQ(backend.Post(routes::GetPlayerData, json::object(), session).body["data"], json::object());
    // The body is well formed here and only the function's name is unknown, which has its own
    // code, 1123, and not the 1000 of malformed input.
    EXPECT_EQ(Call(session, "NoSuchFunction").value("code", 0), 1123);
}

// Deletion leaves a trace: the device is answered with 1322 and not with the 1001 of an unknown
// one, and asking to create an account does not get round it.
TEST_F(BackendServerTest, DeletedAccountAnswersAccountDeletedAtNextLogin) {
    const std::string session = NewDeviceAccount("device-1");
    backend.Post(routes::UpdatePlayerData, json{{"data", {{"Coins", "5"}}}}, session);
    EXPECT_EQ(Call(session, "DeleteCurrentPlayerAccount")["result"]["successful"], true);
    EXPECT_EQ(backend.Post(routes::Login, DeviceLogin("device-1", kSecretA, false)).Code(), 1322);
    EXPECT_EQ(backend.Post(routes::Login, DeviceLogin("device-1", kSecretA, true)).Code(), 1322);
}

TEST_F(BackendServerTest, UnlinkRemovesOnlyTheCallersIdentity) {
    const std::string session = NewDeviceAccount("device-1");
    NewDeviceAccount("device-2", kSecretB);
    // The device exists and belongs to another account. The caller does not hold it, so the answer
    // is 1005 and the link stays, as the last login confirms.
    EXPECT_EQ(backend.Post(routes::Unlink, json{{"kind", "AndroidDevice"}, {"id", "device-2"}}, session).Code(), 1005);
    EXPECT_EQ(backend.Post(routes::Unlink, json{{"kind", "AndroidDevice"}, {"id", "device-1"}}, session).status, 200);
    // Unlinking forgets the device altogether, so it counts as unknown again, 1001, unlike the
    // device of a deleted account.
    EXPECT_EQ(backend.Post(routes::Login, DeviceLogin("device-1", kSecretA, false)).Code(), 1001);
    EXPECT_EQ(backend.Post(routes::Login, DeviceLogin("device-2", kSecretB, false)).status, 200);
}

TEST_F(BackendServerTest, LeaderboardKeepsEachPlayersBestScore) {
    const std::string a = NewDeviceAccount("a");
    const std::string b = NewDeviceAccount("b", kSecretB);
    backend.Post(routes::PostScore, json{{"board", "campaign"}, {"score", 12}}, a);
    // A lower score after a higher one: 7 must not replace 12.
    backend.Post(routes::PostScore, json{{"board", "campaign"}, {"score", 7}}, a);
    backend.Post(routes::PostScore, json{{"board", "campaign"}, {"score", 30}}, b);
    auto board = backend.Post(routes::GetLeaderboard, json{{"board", "campaign"}}, a).body["entries"];
    ASSERT_EQ(board.size(), 2u);
    EXPECT_EQ(board[0]["score"], 30);
    EXPECT_EQ(board[1]["score"], 12);
    // Positions count from 0, so the second entry has position 1.
    EXPECT_EQ(board[1]["position"], 1);
}

TEST_F(BackendServerTest, FaultSwitchesShapeTheAnswers) {
    const std::string session = NewDeviceAccount("device-1");
    // Counted from here, the second update fails and the ones around it pass. A and C are stored
    // and B is not, which gives the 2 keys read back below.
    backend.server->Faults().FailNthUpdate(2);
    EXPECT_EQ(backend.Post(routes::UpdatePlayerData, json{{"data", {{"A", "1"}}}}, session).status, 200);
    EXPECT_EQ(backend.Post(routes::UpdatePlayerData, json{{"data", {{"B", "2"}}}}, session).Code(), 1500);
    EXPECT_EQ(backend.Post(routes::UpdatePlayerData, json{{"data", {{"C", "3"}}}}, session).status, 200);
    EXPECT_EQ(backend.Post(routes::GetPlayerData, json::object(), session).body["data"].size(), 2u);

    // This switch stays on until it is reset, and while it is on a known function answers with an
    // error and three log lines.
    backend.server->Faults().scriptError = true;
    auto script = Call(session, "GetLinkedAccounts");
    EXPECT_EQ(script["error"]["name"], "ScriptError");
    EXPECT_EQ(script["logs"].size(), 3u);
    backend.server->Faults().scriptError = false;

    // The device has an account and the secret is right, so the codes 1001 and 1322 can only come
    // from the switch.
    for (int code : {1001, 1322}) {
        backend.server->Faults().loginErrorCode = code;
        EXPECT_EQ(backend.Post(routes::Login, DeviceLogin("device-1", kSecretA, false)).Code(), code);
    }
}

}  // namespace
}  // namespace services::backend
