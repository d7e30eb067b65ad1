/*
 * Signs the player in to the backend, and links or unlinks an identity, through one shared flow
 * that each provider fills in. Login and Link first wait for Prepare, then ask MakeProof for the
 * identity; without one the result completes as failed and no request is sent. A successful login
 * makes a second request, for the linked identity kinds, before its result completes. Backend
 * errors reach the caller as a failed result without the code or message. The callbacks hold the
 * provider by a plain pointer, so it must outlive its pending requests.
 */
#include "game/saves/Logins.h"

#include "engine/core/SecureStorage.h"
#include "game/core/Logger.h"
#include "game/core/OtherExtensions_Backend.h"
#include "game/saves/ServerFunctions.h"
#include "services/backend/BackendProtocol.h"
#include "services/backend/Secrets.h"
#include "services/signin/SocialNetworkStandIn.h"

namespace {

constexpr int kAccountNotFound = 1001;
constexpr int kAccountDeleted = 1322;

// The closing false turns the account-deleted notice off for this provider: code 1322 then takes
// the last branch in Login and is logged as an ordinary login error.
constexpr LoginTexts kAndroidTexts{"AndroidLogin",
                                   "Successful login",
                                   "Successful android device link",
                                   "Successful android device unlink",
                                   "Error login with android device. Error message: ",
                                   "Error android device link. Error message: ",
                                   "Error android device unlink. Error message: ",
                                   false};

// The closing true sends code 1322 to showAccountDeletedNotice, and the error is then not logged.
constexpr LoginTexts kSocialTexts{"SocialNetworkLogin",
                                  "Successful login with the social network",
                                  "Successful social network link",
                                  "Successful social network unlink",
                                  "Error login with the social network. Error message: ",
                                  "Error social network link. Error message: ",
                                  "Error social network unlink. Error message: ",
                                  true};

}  // namespace

// A stored value under 32 characters counts as no secret and is replaced by a new one.
std::string DeviceSecret::GetOrCreate(engine::ISecureStorage& storage) {
    if (auto secret = storage.Get(SecureKey); secret && secret->size() >= 32) return *secret;
    services::backend::InitialiseSecrets();
    std::string secret = services::backend::RandomHex(32);
    // A secret that could not be stored is not handed out, because the next start could not
    // present it again. The empty return makes AndroidLogin::MakeProof fail, so no request is
    // sent.
    if (!storage.Set(SecureKey, secret)) {
        Logger::DebugLogError("DeviceSecret", "The secure storage refused the device secret", true);
        return {};
    }
    return secret;
}

// Every shown path through the callbacks completes the shared result once, and each failed path
// gives a default LoginResult: isSuccess false, an empty account id and no linked accounts.
std::shared_ptr<AsyncResult<LoginResult>> BackendLogin::Login(bool createAccount) {
    auto result = std::make_shared<AsyncResult<LoginResult>>();
    Prepare()->OnComplete([this, result, createAccount](const bool& ready) {
        services::backend::IdentityProof proof;
        if (!ready || !MakeProof(proof)) {
            result->Complete(LoginResult{});
            return;
        }
        _client->Login(
            proof, createAccount,
            [this, result](const services::backend::LoginAnswer& answer) {
                Logger::DebugLog(_texts.tag, _texts.loginSuccess);
                // The result waits for this second answer, since isNewAccount is worked out from
                // the linked kinds. It is true when they hold no non-device account, so an old
                // account that was never linked also counts as new.
                ServerFunctions::RequestLinkedAccounts(*_client)->OnComplete(
                    [result, playerId = answer.playerId](const std::vector<services::backend::LoginIdentityProvider>& linked) {
                        LoginResult login;
                        login.isSuccess = true;
                        login.isNewAccount = !OtherExtensions::HaveNonDeviceAccounts(linked);
                        login.accountId = playerId;
                        login.linkedAccounts = linked;
                        result->Complete(std::move(login));
                    });
            },
            [this, result](const services::backend::BackendError& error) {
                if (error.code == kAccountNotFound) {
                    // The usual answer for a device no account knows: not an error.
                } else if (error.code == kAccountDeleted && _texts.accountDeletedNotice) {
                    // The callback is optional: when the owner has set none, code 1322 ends as a
                    // failed login with neither a notice nor a log line.
                    if (showAccountDeletedNotice) showAccountDeletedNotice();
                } else {
                    Logger::DebugLogError(_texts.tag, std::string(_texts.loginError) + error.GenerateErrorReport(), true);
                }
                result->Complete(LoginResult{});
            });
    });
    return result;
}

// Link shares Login's first steps but answers only true or false, so a missing proof and a backend
// error look the same to the caller.
std::shared_ptr<AsyncResult<bool>> BackendLogin::Link() {
    auto result = std::make_shared<AsyncResult<bool>>();
    Prepare()->OnComplete([this, result](const bool& ready) {
        services::backend::IdentityProof proof;
        if (!ready || !MakeProof(proof)) {
            result->Complete(false);
            return;
        }
        _client->Link(
            proof, true,
            [this, result] {
                Logger::DebugLog(_texts.tag, _texts.linkSuccess);
                result->Complete(true);
            },
            [this, result](const services::backend::BackendError& error) {
                Logger::DebugLogError(_texts.tag, std::string(_texts.linkError) + error.GenerateErrorReport(), true);
                result->Complete(false);
            });
    });
    return result;
}

// Unlike Login and Link, this neither runs Prepare nor makes a proof: the kind and UnlinkId are
// all it passes. The device provider gives its device id, the social one the default empty text.
std::shared_ptr<AsyncResult<bool>> BackendLogin::Unlink() {
    auto result = std::make_shared<AsyncResult<bool>>();
    _client->Unlink(
        Kind(), UnlinkId(),
        [this, result] {
            Logger::DebugLog(_texts.tag, _texts.unlinkSuccess);
            result->Complete(true);
        },
        [this, result](const services::backend::BackendError& error) {
            Logger::DebugLogError(_texts.tag, std::string(_texts.unlinkError) + error.GenerateErrorReport(), true);
            result->Complete(false);
        });
    return result;
}

AndroidLogin::AndroidLogin(services::backend::IBackendClient& client,
                           std::shared_ptr<engine::ISecureStorage> secureStorage, std::string deviceId)
    : BackendLogin(client, kAndroidTexts), _secure(std::move(secureStorage)), _deviceId(std::move(deviceId)) {}

// The secret is fetched last, so a missing storage or device id returns before a new secret could
// be made and stored.
bool AndroidLogin::MakeProof(services::backend::IdentityProof& proof) {
    if (!_secure || _deviceId.empty()) return false;
    proof.kind = services::backend::LoginIdentityProvider::AndroidDevice;
    proof.id = _deviceId;
    proof.secret = DeviceSecret::GetOrCreate(*_secure);
    return !proof.secret.empty();
}

SocialNetworkLogin::SocialNetworkLogin(services::backend::IBackendClient& client,
                                       services::signin::ISocialNetworkClient& social)
    : BackendLogin(client, kSocialTexts), _social(&social) {}

// Serves as the Prepare step of Login and Link, so the network's own login has finished before
// MakeProof reads the token. A cancelled login answers false without a log line; an error answers
// false and is logged.
std::shared_ptr<AsyncResult<bool>> SocialNetworkLogin::LoginInSocialNetwork() {
    if (_social->IsLoggedIn()) return AsyncResult<bool>::AlreadyCompleted(true);
    auto result = std::make_shared<AsyncResult<bool>>();
    _social->LogInWithReadPermissions([this, result](const services::signin::SocialLoginAnswer& answer) {
        if (answer.cancelled) {
            result->Complete(false);
        } else if (!answer.error.empty()) {
            Logger::DebugLogError(_texts.tag, "Social network authentication failed: " + answer.error, true);
            result->Complete(false);
        } else {
            Logger::DebugLog(_texts.tag, "Social network authentication complete");
            result->Complete(true);
        }
    });
    return result;
}

// The kind is filled in even when the token is empty, so the proof may be used only after a true
// return.
bool SocialNetworkLogin::MakeProof(services::backend::IdentityProof& proof) {
    proof.kind = services::backend::LoginIdentityProvider::SocialNetwork;
    proof.token = _social->CurrentAccessToken();
    return !proof.token.empty();
}
