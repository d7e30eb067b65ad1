#pragma once
// Platform sign-in credentials: an identity token from the phone platform's own sign-in service. A stored
// token is reused while the platform still reports its user as authorised; otherwise a quick login without
// a dialog is tried, and last a full login that also asks for the name and e-mail address. The record
// (token, user id, e-mail, name) lives in the secure storage only (SignInCredentialStore); no log line
// carries the token, the e-mail address or the name. The owner calls Update every frame.

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/core/AsyncResult.h"

class SignInCredentialStore;
namespace services::signin {
class IPlatformSignInClient;
struct PlatformSignInError;
}  // namespace services::signin

class AppleAuthManager final {
public:
    // A login step's answer: a token, nothing, or dismissed by the player.
    struct Attempt {
        std::optional<std::string> token;
        bool cancelled = false;
    };
    using TokenResult = AsyncResult<std::optional<std::string>>;

    AppleAuthManager(std::shared_ptr<services::signin::IPlatformSignInClient> client,
                     std::shared_ptr<SignInCredentialStore> credentials);

    void Update();
    std::shared_ptr<TokenResult> RequestAuthToken();
    std::shared_ptr<TokenResult> TryLoadTokenFromSave();
    std::shared_ptr<AsyncResult<Attempt>> TryQuickLogin();
    std::shared_ptr<AsyncResult<Attempt>> ExecuteFullLogin();
    static void LogError(const services::signin::PlatformSignInError& error, std::string_view stepName, bool crashReport);

private:
    std::shared_ptr<services::signin::IPlatformSignInClient> _client;
    std::shared_ptr<SignInCredentialStore> _credentials;
};
