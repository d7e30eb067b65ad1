#pragma once
// The player's account on the game backend. At start-up it signs this device in without creating an
// account, and logs a device-only account out again ("Forgetting all credentials."), so cloud save runs
// only for accounts that also carry another identity. Afterwards it serves the account screen: log in
// with a provider, link and unlink providers, log out by unlinking this device, delete the account.
// Signed in means exactly that the backend client holds a session.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "engine/core/EnumNames.h"
#include "game/core/AsyncResult.h"
#include "game/saves/Logins.h"

namespace services::backend {
class IBackendClient;
}

#define THORNVALE_ACCOUNT_PROVIDER_TYPES(X) X(DeviceId, 0) X(SocialNetwork, 1) X(Apple, 2)
THORNVALE_ENUM(AccountProviderType, int, THORNVALE_ACCOUNT_PROVIDER_TYPES)

class ICloudAccountManager {
public:
    virtual ~ICloudAccountManager() = default;
    [[nodiscard]] virtual bool SignedIn() const = 0;
    [[nodiscard]] virtual const std::optional<std::string>& UserId() const = 0;
    virtual std::shared_ptr<AsyncResult<bool>> Login(AccountProviderType providerType, bool createAccount) = 0;
    virtual std::shared_ptr<AsyncResult<bool>> LogoutAndUnlinkCurrentDevice() = 0;
    virtual std::shared_ptr<AsyncResult<bool>> Link(AccountProviderType providerType) = 0;
    virtual std::shared_ptr<AsyncResult<bool>> Unlink(AccountProviderType providerType) = 0;
    [[nodiscard]] virtual bool IsLinked(AccountProviderType providerType) const = 0;
    virtual std::shared_ptr<AsyncResult<bool>> DeleteAccount() = 0;
};

class BackendAccountManager final : public ICloudAccountManager {
public:
    // The title ids are settings of the deployment; the production one is used.
    BackendAccountManager(services::backend::IBackendClient& client, std::string devTitleId, std::string prodTitleId);

    // Replaces the provider's login.
    void RegisterLogin(AccountProviderType providerType, std::unique_ptr<ILogin> login);

    // The start-up sequence up to the cloud fetch: the title id, then the device login. `afterLogin` runs
    // only when the login succeeded (the cloud fetch and apply) and completes its result when done; the
    // answer completes after "Setting initialised." on every path.
    std::shared_ptr<AsyncResult<bool>> StartUp(std::function<std::shared_ptr<AsyncResult<bool>>()> afterLogin = {});

    [[nodiscard]] bool SignedIn() const override;
    [[nodiscard]] const std::optional<std::string>& UserId() const override { return _userId; }
    std::shared_ptr<AsyncResult<bool>> Login(AccountProviderType providerType, bool createAccount) override;
    std::shared_ptr<AsyncResult<bool>> LogoutAndUnlinkCurrentDevice() override;
    std::shared_ptr<AsyncResult<bool>> Link(AccountProviderType providerType) override;
    std::shared_ptr<AsyncResult<bool>> Unlink(AccountProviderType providerType) override;
    [[nodiscard]] bool IsLinked(AccountProviderType providerType) const override;
    std::shared_ptr<AsyncResult<bool>> DeleteAccount() override;

    [[nodiscard]] static constexpr bool IsDevEnviroment() { return false; }
    [[nodiscard]] const std::string& SelectedTitleId() const { return IsDevEnviroment() ? _devTitleId : _prodTitleId; }

private:
    void ProcessLinkedAccountsResponse(const std::vector<services::backend::LoginIdentityProvider>& kinds);
    void Log(const std::string& line) const;

    services::backend::IBackendClient* _client;
    std::string _devTitleId;
    std::string _prodTitleId;
    std::map<AccountProviderType, std::unique_ptr<ILogin>> _logins;
    std::set<AccountProviderType> _linked;
    std::optional<std::string> _userId;
};
