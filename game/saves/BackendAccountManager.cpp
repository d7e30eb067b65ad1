/*
 * Passes account requests to the login object registered for each provider and remembers the
 * outcome, so IsLinked and UserId can answer at once without a request. The asynchronous methods
 * hand out a result object and complete it from the inner call's callback; a request refused up
 * front comes back already completed with false. RegisterLogin has to run before a provider can be
 * used. The set of linked providers is rebuilt on each successful login and then adjusted by Link
 * and Unlink. The callbacks hold a plain pointer to this manager, so it has to outlive any pending
 * request.
 */
#include "game/saves/BackendAccountManager.h"

#include <fmt/format.h>

#include "game/core/Logger.h"
#include "game/saves/ServerFunctions.h"
#include "services/backend/BackendClient.h"
#include "services/backend/BackendProtocol.h"

namespace {
constexpr std::string_view kTag = "BackendAccountManager";
}

BackendAccountManager::BackendAccountManager(services::backend::IBackendClient& client, std::string devTitleId,
                                             std::string prodTitleId)
    : _client(&client), _devTitleId(std::move(devTitleId)), _prodTitleId(std::move(prodTitleId)) {}

void BackendAccountManager::Log(const std::string& line) const { Logger::DebugLog(kTag, line); }

// The manager takes ownership. A null login must not be passed: Login, Link and Unlink test only
// that the entry exists and then dereference it.
void BackendAccountManager::RegisterLogin(AccountProviderType providerType, std::unique_ptr<ILogin> login) {
    _logins[providerType] = std::move(login);
}

bool BackendAccountManager::SignedIn() const { return _client->IsClientLoggedIn(); }

bool BackendAccountManager::IsLinked(AccountProviderType providerType) const { return _linked.contains(providerType); }

std::shared_ptr<AsyncResult<bool>> BackendAccountManager::StartUp(
    std::function<std::shared_ptr<AsyncResult<bool>>()> afterLogin) {
    auto done = std::make_shared<AsyncResult<bool>>();
    Log("Initialise routine started.");
    Log("SetupSettings invoked.");
    _client->SetTitleId(SelectedTitleId());
    Login(AccountProviderType::DeviceId, false)->OnComplete([this, done, afterLogin](const bool& loginResult) {
        Log(fmt::format("{0}: {1}", "loginResult", loginResult ? "True" : "False"));
        // The follow-up's own answer is ignored on purpose of this signature: StartUp reports
        // whether the login worked, so a follow-up that completes with false still yields true
        // here.
        auto finish = [this, done, loginResult](const bool&) {
            Log("Setting initialised.");
            done->Complete(loginResult);
        };
        if (loginResult && afterLogin) {
            afterLogin()->OnComplete(finish);
        } else {
            finish(false);
        }
    });
    return done;
}

std::shared_ptr<AsyncResult<bool>> BackendAccountManager::Login(AccountProviderType providerType, bool createAccount) {
    Log(fmt::format("{0} invoked. {1}: {2}, {3}: {4}", "Login", "providerType", engine::EnumName(providerType),
                    "createAccount", createAccount ? "True" : "False"));
    auto it = _logins.find(providerType);
    if (it == _logins.end()) return AsyncResult<bool>::AlreadyCompleted(false);
    auto result = std::make_shared<AsyncResult<bool>>();
    it->second->Login(createAccount)->OnComplete([this, result, createAccount](const LoginResult& login) {
        // Tested before success, because such a login can succeed and still be unwanted. Returning
        // here keeps the unwanted account out of _userId and _linked.
        if (!createAccount && login.IsNewAccount()) {
            Log("Forgetting all credentials.");
            _client->ForgetAllCredentials();
            result->Complete(false);
            return;
        }
        Log(fmt::format("result.IsSuccess: {0}", login.IsSuccess() ? "True" : "False"));
        // A failed login leaves the user id and the linked set of an earlier login as they were.
        if (login.IsSuccess()) {
            _userId = login.AccountId();
            ProcessLinkedAccountsResponse(login.LinkedAccounts());
        }
        result->Complete(login.IsSuccess());
    });
    return result;
}

void BackendAccountManager::ProcessLinkedAccountsResponse(
    const std::vector<services::backend::LoginIdentityProvider>& kinds) {
    using services::backend::LoginIdentityProvider;
    Log("ProcessLinkedAccountsResponse invoked.");
    // The answer lists the account's identities in full, so the set is replaced; merging would
    // keep providers of a previously used account.
    _linked.clear();
    for (LoginIdentityProvider kind : kinds) {
        switch (kind) {
            // These five kinds all count as the device identity, and the set absorbs repeats:
            // IOSDevice, CustomId and PlatformSignIn together give DeviceId and Apple.
            case LoginIdentityProvider::Unknown:
            case LoginIdentityProvider::BackendAccount:
            case LoginIdentityProvider::CustomId:
            case LoginIdentityProvider::IOSDevice:
            case LoginIdentityProvider::AndroidDevice: _linked.insert(AccountProviderType::DeviceId); break;
            case LoginIdentityProvider::SocialNetwork: _linked.insert(AccountProviderType::SocialNetwork); break;
            case LoginIdentityProvider::PlatformSignIn: _linked.insert(AccountProviderType::Apple); break;
            default:
                Logger::DebugLogWarning(kTag, fmt::format("{0} defaulted: {1}", "element",
                                                          services::backend::IdentityKindName(kind)));
                break;
        }
    }
}

std::shared_ptr<AsyncResult<bool>> BackendAccountManager::Link(AccountProviderType providerType) {
    Log(fmt::format("{0} invoked. {1}: {2}", "Link", "providerType", engine::EnumName(providerType)));
    auto it = _logins.find(providerType);
    // Linking needs a session as well as a registered login; without either one no request is
    // made.
    if (!SignedIn() || it == _logins.end()) return AsyncResult<bool>::AlreadyCompleted(false);
    auto result = std::make_shared<AsyncResult<bool>>();
    it->second->Link()->OnComplete([this, result, providerType](const bool& linked) {
        // The cached set changes only once the link is confirmed, so IsLinked stays correct
        // without another login.
        if (linked) _linked.insert(providerType);
        result->Complete(linked);
    });
    return result;
}

std::shared_ptr<AsyncResult<bool>> BackendAccountManager::Unlink(AccountProviderType providerType) {
    Log(fmt::format("{0} invoked. {1}: {2}", "Unlink", "providerType", engine::EnumName(providerType)));
    auto it = _logins.find(providerType);
    if (!SignedIn() || it == _logins.end()) return AsyncResult<bool>::AlreadyCompleted(false);
    auto result = std::make_shared<AsyncResult<bool>>();
    it->second->Unlink()->OnComplete([this, result, providerType](const bool& unlinked) {
        if (unlinked) _linked.erase(providerType);
        result->Complete(unlinked);
    });
    return result;
}

std::shared_ptr<AsyncResult<bool>> BackendAccountManager::LogoutAndUnlinkCurrentDevice() {
    Log("LogoutAndUnlinkCurrentDevice invoked.");
    auto result = std::make_shared<AsyncResult<bool>>();
    // The unlink comes first because Unlink refuses to run without a session. When it fails the
    // credentials are kept, so the player is not logged out of a device that is still linked.
    Unlink(AccountProviderType::DeviceId)->OnComplete([this, result](const bool& unlinked) {
        if (unlinked) {
            Log("Forgetting all credentials.");
            _client->ForgetAllCredentials();
        }
        result->Complete(unlinked);
    });
    return result;
}

std::shared_ptr<AsyncResult<bool>> BackendAccountManager::DeleteAccount() {
    Log("DeleteAccount invoked.");
    auto result = std::make_shared<AsyncResult<bool>>();
    ServerFunctions::RequestDeleteAccount(*_client)->OnComplete([this, result](const bool& deleted) {
        // Credentials are dropped only after the server has confirmed; a failed deletion leaves
        // the session usable for another try.
        if (deleted) _client->ForgetAllCredentials();
        result->Complete(deleted);
    });
    return result;
}
