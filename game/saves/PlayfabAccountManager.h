#pragma once
// The account boot manager: the scene component the boot loader initialises, holding the game's
// BackendAccountManager over the process's backend client. Its start-up logs this device in (never
// creating an account), fetches the cloud save's summary and either applies the chosen copy before it
// reports initialised or parks a conflict for the main menu. Every path ends initialised, so an offline
// start never stalls. It pumps the backend client and the cloud-save manager every frame.

#include <memory>
#include <optional>
#include <string>

#include "game/core/Manager.h"
#include "game/saves/BackendAccountManager.h"

namespace engine {
class ISecureStorage;
}
namespace services::signin {
class ISocialNetworkClient;
}

class PlayfabAccountManager final : public Tarnwick::Manager::ManagerBase<PlayfabAccountManager>,
                                    public ICloudAccountManager {
public:
    void Initialise() override;
    void Update() override;

    [[nodiscard]] bool SignedIn() const override;
    [[nodiscard]] const std::optional<std::string>& UserId() const override;
    std::shared_ptr<AsyncResult<bool>> Login(AccountProviderType providerType, bool createAccount) override;
    std::shared_ptr<AsyncResult<bool>> LogoutAndUnlinkCurrentDevice() override;
    std::shared_ptr<AsyncResult<bool>> Link(AccountProviderType providerType) override;
    std::shared_ptr<AsyncResult<bool>> Unlink(AccountProviderType providerType) override;
    [[nodiscard]] bool IsLinked(AccountProviderType providerType) const override;
    std::shared_ptr<AsyncResult<bool>> DeleteAccount() override;

    // Whether a game backend is configured; without one the account features say the game is offline.
    [[nodiscard]] static bool BackendAvailable();
    [[nodiscard]] BackendAccountManager* Accounts() const { return _accounts.get(); }

    // Where the device identity and the social network come from; set before Initialise (tests), else the
    // process's own.
    std::shared_ptr<engine::ISecureStorage> secureStorage;
    std::shared_ptr<services::signin::ISocialNetworkClient> socialNetwork;

private:
    void Register();
    std::unique_ptr<BackendAccountManager> _accounts;
    std::optional<std::string> _noUser;
};
