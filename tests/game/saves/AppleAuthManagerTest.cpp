// Platform sign-in credentials: the stored token while the platform still authorises its user, then the
// quick login, then the full login; the record lives in the secure storage and no line logs a secret.
#include "game/saves/AppleAuthManager.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "engine/core/SecureStorage.h"
#include "game/core/SaveManager.h"
#include "game/core/SignInCredentialStore.h"
#include "services/signin/PlatformSignIn.h"

namespace {

using services::signin::CredentialState;
using services::signin::PlatformCredential;
using services::signin::PlatformSignInError;

// The defaults describe a platform that returns just a user and a token, with an empty e-mail
// address and no name; the tests add the rest where the record should receive it.
PlatformCredential Credential(const std::string& token, const std::string& user = "user-1", const std::string& email = "",
                              std::optional<services::signin::PersonName> name = std::nullopt) {
    PlatformCredential credential;
    credential.user = user;
    credential.email = email;
    credential.fullName = std::move(name);
    credential.identityToken.assign(token.begin(), token.end());
    return credential;
}

// The cancelled flag marks an error as the user's own choice. Such an error still sends the
// request on to the next step but logs no warning.
PlatformSignInError Dismissed() {
    PlatformSignInError error;
    error.code = 1001;
    error.cancelled = true;
    return error;
}

class AppleAuthManagerTest : public ::testing::Test {
protected:
    // Completion is reported during Update, so the request is pumped for up to 10 rounds. If it
    // never completes, the check on done fails, which tells a stuck request from one that ended
    // with no token.
    std::optional<std::string> Request() {
        std::optional<std::string> token;
        bool done = false;
        auth.RequestAuthToken()->OnComplete([&](const std::optional<std::string>& t) {
            token = t;
            done = true;
        });
        for (int i = 0; i < 10 && !done; ++i) auth.Update();
        EXPECT_TRUE(done);
        return token;
    }

    // Members are built in the order of declaration, and that order matters: the store is given
    // the secure storage and the save, and the manager is given the platform and the store.
    std::shared_ptr<engine::InMemorySecureStorage> secure = std::make_shared<engine::InMemorySecureStorage>();
    SaveManager save{std::make_shared<engine::InMemoryPreferences>()};
    std::shared_ptr<SignInCredentialStore> store = std::make_shared<SignInCredentialStore>(secure, save);
    std::shared_ptr<services::signin::PlatformSignInStandIn> platform =
        std::make_shared<services::signin::PlatformSignInStandIn>();
    AppleAuthManager auth{platform, store};
};

TEST_F(AppleAuthManagerTest, AFirstRequestFallsThroughTheQuickLoginToTheFullLoginAndKeepsTheRecordSecure) {
    platform->quick.error = Dismissed();  // dismissed
    platform->full.credential = Credential("tok-full", "user-1", "a@b.c", services::signin::PersonName{"Ann", "Lee"});
    engine::ScopedLogCapture log;
    EXPECT_EQ(Request(), std::optional<std::string>("tok-full"));
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"QuickLogin", "LoginWithNameAndEmail"}));
    EXPECT_TRUE(log.Sink().Contains("[AppleAuthManager] Successful get apple token by full login"));
    auto record = store->Load();
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, (SignInCredentials{"tok-full", "user-1", "a@b.c", "Ann Lee"}));
    // The ordinary save keeps an empty object under the credentials' name, which shows that the
    // record just loaded did not come from there.
    EXPECT_EQ(save.GetSerializedObject(SavedValueName::AppleAuthCredentials), "{}");
    for (const auto& line : log.Sink().Lines()) {
        EXPECT_EQ(line.find("tok-full"), std::string::npos);
        EXPECT_EQ(line.find("a@b.c"), std::string::npos);
        EXPECT_EQ(line.find("Ann"), std::string::npos);
    }

    // The next request reuses the stored token while the user is authorised.
    platform->calls.clear();
    platform->state = CredentialState::Authorized;
    EXPECT_EQ(Request(), std::optional<std::string>("tok-full"));
    // One state query for the stored user is enough; neither login is called again.
    EXPECT_EQ(platform->calls, (std::vector<std::string>{"GetCredentialState user-1"}));
}

TEST_F(AppleAuthManagerTest, ARevokedUserOrATokenWithoutItsUserGoesOnToTheQuickLogin) {
    // The state is empty for a token without a user, because there is no user to ask the platform
    // about and the query is left out.
    struct Case {
        SignInCredentials stored;
        std::optional<CredentialState> state;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases{
        {{"tok-old", "user-1", "", ""}, CredentialState::Revoked, {"GetCredentialState user-1", "QuickLogin"}},
        {{"tok-old", "", "", ""}, std::nullopt, {"QuickLogin"}},
    };
    for (const auto& c : cases) {
        store->Store(c.stored);
        platform->calls.clear();
        platform->state = c.state;
        platform->quick.credential = Credential("tok-quick");
        engine::ScopedLogCapture log;
        EXPECT_EQ(Request(), std::optional<std::string>("tok-quick"));
        EXPECT_EQ(platform->calls, c.calls);
        // The line about the token from the save is logged before the platform is asked, so it
        // appears for the revoked user too. A token without its user never gets that far.
        EXPECT_EQ(log.Sink().Contains("[AppleAuthManager] Successful get apple token from save"), c.state.has_value());
        EXPECT_EQ(store->Load()->token, "tok-quick");
        // The quick login's credential carries user-1, yet in the second case the stored user id
        // stays empty.
        EXPECT_EQ(store->Load()->userId, c.stored.userId);  // a quick login sets the token only
    }
}

TEST_F(AppleAuthManagerTest, FailuresEndAsNothingAfterTheirWarning) {
    store->Store({"tok", "user-1", "kept@x.y", "Kept"});
    // The values after the flag are the description, reason and suggestion, in the order the
    // warning prints them. A failed state query counts like a refused one, and the request goes on
    // to the quick login.
    platform->stateError = PlatformSignInError{7, false, "Bad", "Reason", "Retry"};
    platform->quick.error = PlatformSignInError{1004, false, "Failed", "Because", "Try again"};
    platform->full.error = Dismissed();
    engine::ScopedLogCapture log;
    EXPECT_EQ(Request(), std::nullopt);
    EXPECT_TRUE(log.Sink().Contains("[AppleAuthManager] Error while trying to get apple token. Step: Validate loaded "
                                    "from save. Code: 7. Description: Bad. Reason: Reason. Suggestion: Retry"));
    EXPECT_TRUE(log.Sink().Contains("[AppleAuthManager] Error while trying to get apple token. Step: Quick login. Code: "
                                    "1004. Description: Failed. Reason: Because. Suggestion: Try again"));
    EXPECT_FALSE(log.Sink().Contains("Step: Full login"));  // a dismissed dialog logs nothing

    // A full login that hides the e-mail address and gives no name keeps what the record held.
    platform->stateError.reset();
    platform->state = CredentialState::NotFound;
    platform->quick.error = Dismissed();
    // Replacing the whole answer also clears the dismissal set above; setting the credential alone
    // would leave the old error beside it.
    platform->full = {Credential("tok-new", "user-2"), std::nullopt};
    EXPECT_EQ(Request(), std::optional<std::string>("tok-new"));
    // Token and user id are new, while the empty e-mail address and missing name do not overwrite
    // the stored ones. The failed request before this one left the record in place as well.
    EXPECT_EQ(*store->Load(), (SignInCredentials{"tok-new", "user-2", "kept@x.y", "Kept"}));
}

}  // namespace
