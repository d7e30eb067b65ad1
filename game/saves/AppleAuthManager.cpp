/*
 * Obtains an Apple identity token by trying three sources in turn: the stored credentials, a quick
 * login and then a full login. Each step returns an AsyncResult that its platform callbacks
 * complete, and RequestAuthToken chains them so that a later step starts only when the one before
 * gave no token. Both logins write the new token to the credential store, which the first step
 * reads on a later request. Failures and cancellations don't surface as errors; the caller just
 * gets an empty result.
 */
#include "game/saves/AppleAuthManager.h"

#include <fmt/format.h>

#include "game/core/Logger.h"
#include "game/core/SignInCredentialStore.h"
#include "services/signin/PlatformSignIn.h"

namespace {

constexpr std::string_view kTag = "AppleAuthManager";

// Copies the bytes unchanged into a string. No bytes give an empty text, which
// TryLoadTokenFromSave later treats as having no saved token.
std::string TokenText(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

// Both pointers are used without a null check by the methods below, so both must be set.
AppleAuthManager::AppleAuthManager(std::shared_ptr<services::signin::IPlatformSignInClient> client,
                                   std::shared_ptr<SignInCredentialStore> credentials)
    : _client(std::move(client)), _credentials(std::move(credentials)) {}

void AppleAuthManager::Update() { _client->Update(); }

// Logs a warning, not an error, since a failed step still leads to an answer. The callers pass
// crashReport as false for a failed check of the saved token and true for a failed login.
void AppleAuthManager::LogError(const services::signin::PlatformSignInError& error, std::string_view stepName,
                                bool crashReport) {
    Logger::DebugLogWarning(kTag,
                            "Error while trying to get apple token. Step: " + std::string(stepName) + ". " +
                                fmt::format("Code: {0}. ", error.code) + "Description: " + error.localizedDescription +
                                ". Reason: " + error.localizedFailureReason +
                                ". Suggestion: " + error.localizedRecoverySuggestion,
                            crashReport);
}

// The callbacks hold the answer through a shared pointer, so it outlives this call, but they hold
// this object only by raw pointer. The manager must therefore stay alive until the answer
// completes.
std::shared_ptr<AppleAuthManager::TokenResult> AppleAuthManager::RequestAuthToken() {
    auto answer = std::make_shared<TokenResult>();
    TryLoadTokenFromSave()->OnComplete([this, answer](const std::optional<std::string>& saved) {
        if (saved) {
            answer->Complete(saved);
            return;
        }
        TryQuickLogin()->OnComplete([this, answer](const Attempt& quick) {
            if (quick.token) {
                answer->Complete(quick.token);
                return;
            }
            ExecuteFullLogin()->OnComplete([answer](const Attempt& full) {
                // Last step of the chain, so the answer is completed here whatever happened; a
                // cancelled or failed login gives an empty one.
                answer->Complete(full.cancelled ? std::nullopt : full.token);
            });
        });
    });
    return answer;
}

std::shared_ptr<AppleAuthManager::TokenResult> AppleAuthManager::TryLoadTokenFromSave() {
    // The migration runs before Load so that credentials it brings over are found by this same
    // request.
    _credentials->MigrateFromSaveStore();
    auto record = _credentials->Load();
    // Both parts are needed: the user id is what the platform is asked about, and the token is
    // what gets returned. Without either, the result is completed at once and the platform isn't
    // called.
    if (!record || record->token.empty() || record->userId.empty()) return TokenResult::AlreadyCompleted(std::nullopt);
    auto answer = std::make_shared<TokenResult>();
    const std::string token = record->token;
    _client->GetCredentialState(
        record->userId,
        [answer, token](services::signin::CredentialState state) {
            Logger::DebugLog(kTag, "Successful get apple token from save");
            // The stored token is handed out only if the platform still reports the user as
            // authorised. Any other state gives an empty result, which sends RequestAuthToken on
            // to the quick login.
            answer->Complete(state == services::signin::CredentialState::Authorized ? std::optional(token) : std::nullopt);
        },
        [answer](const services::signin::PlatformSignInError& error) {
            LogError(error, "Validate loaded from save", false);
            answer->Complete(std::nullopt);
        });
    return answer;
}

std::shared_ptr<AsyncResult<AppleAuthManager::Attempt>> AppleAuthManager::TryQuickLogin() {
    auto answer = std::make_shared<AsyncResult<Attempt>>();
    _client->QuickLogin(
        [this, answer](const services::signin::PlatformCredential& credential) {
            // A credential of another kind carries no identity token, so it counts as an attempt
            // without one and the full login follows.
            if (!credential.isIdentityCredential) {
                answer->Complete(Attempt{});
                return;
            }
            // Loads the record and replaces only its token, so the user id, email and name from an
            // earlier full login are kept. Storing a fresh record would lose the user id that the
            // saved-token check depends on.
            SignInCredentials record = _credentials->Load().value_or(SignInCredentials{});
            record.token = TokenText(credential.identityToken);
            _credentials->Store(record);
            Logger::DebugLog(kTag, "Successful get apple token by quick login");
            answer->Complete(Attempt{record.token, false});
        },
        [answer](const services::signin::PlatformSignInError& error) {
            // Cancelling is the player's choice, so it is marked in the attempt and not logged as
            // a failure.
            if (error.cancelled) {
                answer->Complete(Attempt{std::nullopt, true});
                return;
            }
            LogError(error, "Quick login", true);
            answer->Complete(Attempt{});
        });
    return answer;
}

std::shared_ptr<AsyncResult<AppleAuthManager::Attempt>> AppleAuthManager::ExecuteFullLogin() {
    auto answer = std::make_shared<AsyncResult<Attempt>>();
    _client->LoginWithNameAndEmail(
        [this, answer](const services::signin::PlatformCredential& credential) {
            if (!credential.isIdentityCredential) {
                answer->Complete(Attempt{});
                return;
            }
            SignInCredentials record = _credentials->Load().value_or(SignInCredentials{});
            record.userId = credential.user;
            // Apple supplies the email and name only the first time a user authorises the app.
            // Later logins leave them empty, and these checks keep such a login from wiping the
            // stored values.
            if (!credential.email.empty()) record.email = credential.email;
            if (credential.fullName && !credential.fullName->Empty()) record.name = _client->FormatName(*credential.fullName);
            record.token = TokenText(credential.identityToken);
            _credentials->Store(record);
            Logger::DebugLog(kTag, "Successful get apple token by full login");
            answer->Complete(Attempt{record.token, false});
        },
        [answer](const services::signin::PlatformSignInError& error) {
            if (error.cancelled) {
                answer->Complete(Attempt{std::nullopt, true});
                return;
            }
            LogError(error, "Full login", true);
            answer->Complete(Attempt{});
        });
    return answer;
}
