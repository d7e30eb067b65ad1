#pragma once
// The login providers: one kind of game-backend identity each, behind ILogin. After every successful
// login a provider asks the server for the account's identity kinds and reports whether the account is
// device-only (IsNewAccount).
//
// The device identity is the device id together with a random secret of this install (256 bits, made on
// first use and kept in the secure storage); the backend keeps only its hash. A device id alone signs
// nobody in, and a force link moves only an identity the caller proves: the device by its secret, the
// social network by a token its service signed.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/AsyncResult.h"
#include "services/backend/BackendClient.h"
#include "services/backend/BackendTypes.h"

namespace engine {
class ISecureStorage;
}
namespace services::signin {
class ISocialNetworkClient;
}

class ILoginResult {
public:
    virtual ~ILoginResult() = default;
    [[nodiscard]] virtual bool IsSuccess() const = 0;
    [[nodiscard]] virtual bool IsNewAccount() const = 0;
    [[nodiscard]] virtual const std::string& AccountId() const = 0;
    [[nodiscard]] virtual const std::vector<services::backend::LoginIdentityProvider>& LinkedAccounts() const = 0;
};

class LoginResult final : public ILoginResult {
public:
    bool isSuccess = false;
    bool isNewAccount = false;
    std::string accountId;
    std::vector<services::backend::LoginIdentityProvider> linkedAccounts;

    [[nodiscard]] bool IsSuccess() const override { return isSuccess; }
    [[nodiscard]] bool IsNewAccount() const override { return isNewAccount; }
    [[nodiscard]] const std::string& AccountId() const override { return accountId; }
    [[nodiscard]] const std::vector<services::backend::LoginIdentityProvider>& LinkedAccounts() const override {
        return linkedAccounts;
    }
};

class ILogin {
public:
    virtual ~ILogin() = default;
    virtual std::shared_ptr<AsyncResult<LoginResult>> Login(bool createAccount) = 0;
    virtual std::shared_ptr<AsyncResult<bool>> Link() = 0;
    virtual std::shared_ptr<AsyncResult<bool>> Unlink() = 0;
};

// The install's device secret, made on first use.
class DeviceSecret final {
public:
    static constexpr std::string_view SecureKey = "Backend.DeviceSecret";
    // Empty when the secure storage can keep none (then no device login is possible).
    [[nodiscard]] static std::string GetOrCreate(engine::ISecureStorage& storage);
};

// The texts one provider logs.
struct LoginTexts {
    std::string_view tag;
    std::string_view loginSuccess, linkSuccess, unlinkSuccess;
    std::string_view loginError, linkError, unlinkError;
    bool accountDeletedNotice = false;
};

class BackendLogin : public ILogin {
public:
    std::shared_ptr<AsyncResult<LoginResult>> Login(bool createAccount) override;
    std::shared_ptr<AsyncResult<bool>> Link() override;
    std::shared_ptr<AsyncResult<bool>> Unlink() override;

    // Shown for code 1322 by the providers marked so (the account-deleted popup); set by the owner.
    std::function<void()> showAccountDeletedNotice;

protected:
    BackendLogin(services::backend::IBackendClient& client, LoginTexts texts) : _client(&client), _texts(texts) {}
    // The identity and its proof; false when there is none (nothing is sent).
    virtual bool MakeProof(services::backend::IdentityProof& proof) = 0;
    // Runs before a login or link; the default answers true at once.
    virtual std::shared_ptr<AsyncResult<bool>> Prepare() { return AsyncResult<bool>::AlreadyCompleted(true); }
    virtual services::backend::LoginIdentityProvider Kind() const = 0;
    virtual std::string UnlinkId() { return {}; }

    services::backend::IBackendClient* _client;
    LoginTexts _texts;
};

class AndroidLogin final : public BackendLogin {
public:
    AndroidLogin(services::backend::IBackendClient& client, std::shared_ptr<engine::ISecureStorage> secureStorage,
                 std::string deviceId);

protected:
    bool MakeProof(services::backend::IdentityProof& proof) override;
    services::backend::LoginIdentityProvider Kind() const override {
        return services::backend::LoginIdentityProvider::AndroidDevice;
    }
    std::string UnlinkId() override { return _deviceId; }

private:
    std::shared_ptr<engine::ISecureStorage> _secure;
    std::string _deviceId;
};

class SocialNetworkLogin final : public BackendLogin {
public:
    SocialNetworkLogin(services::backend::IBackendClient& client, services::signin::ISocialNetworkClient& social);

    // The read-permission login: true at once when the network already has a user.
    std::shared_ptr<AsyncResult<bool>> LoginInSocialNetwork();

protected:
    bool MakeProof(services::backend::IdentityProof& proof) override;
    std::shared_ptr<AsyncResult<bool>> Prepare() override { return LoginInSocialNetwork(); }
    services::backend::LoginIdentityProvider Kind() const override {
        return services::backend::LoginIdentityProvider::SocialNetwork;
    }

private:
    services::signin::ISocialNetworkClient* _social;
};
