/*
 * Builds the account layer at start-up and afterwards forwards account calls to it. Initialise
 * calls Register, which creates `_accounts` with a device login and a social login, and then hands
 * StartUp a callback that runs the cloud-save step. Results travel back through AsyncResult, so
 * the steps form a chain and SetInitialised comes last. Until Register has run `_accounts` is
 * null, and the forwarding methods answer false or an empty user id in that state.
 */
#include "game/saves/PlayfabAccountManager.h"

#include <cstdlib>

#include <fmt/format.h>

#include "engine/core/SecureStorage.h"
#include "engine/storage/SecureStorage.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/saves/BackendCloudSaveManager.h"
#include "game/saves/GameBackend.h"
#include "game/screens/UI_MainMenuScreen.h"
#include "game/ui/PopupManager.h"
#include "services/backend/BackendClient.h"
#include "services/backend/Secrets.h"
#include "services/signin/SocialNetworkStandIn.h"

namespace {

constexpr std::string_view kTag = "BackendAccountManager";
constexpr std::string_view kDeviceIdKey = "Backend.DeviceId";

// This install's device identifier: random, made once and kept beside the device secret.
std::string DeviceIdentifier(engine::ISecureStorage& storage) {
    // An empty stored value counts as missing, so a new id is made in its place.
    if (auto id = storage.Get(kDeviceIdKey); id && !id->empty()) return *id;
    services::backend::InitialiseSecrets();
    std::string id = services::backend::RandomHex(16);
    // An id that could not be stored is given up for an empty one: the next start would not find
    // it again and would make a different one.
    if (!storage.Set(kDeviceIdKey, id)) return {};
    return id;
}

}  // namespace

bool PlayfabAccountManager::BackendAvailable() { return GameBackend::Client().IsConfigured(); }

void PlayfabAccountManager::Register() {
    services::backend::IBackendClient& client = GameBackend::Client();
    _accounts = std::make_unique<BackendAccountManager>(client, GameBackend::Settings().devTitleId,
                                                        GameBackend::Settings().prodTitleId);
    // A store or network set beforehand is kept; the defaults fill only what is still null. The
    // storage must come first, because the default network's player name is built from the device
    // id kept in it.
    if (!secureStorage) secureStorage = std::make_shared<engine::FileSecureStorage>();
    if (!socialNetwork) {
        const char* key = std::getenv("THORNVALE_SIGNIN_KEY");
        socialNetwork = std::make_shared<services::signin::SocialNetworkStandIn>(
            "player-" + DeviceIdentifier(*secureStorage), key != nullptr ? key : "");
    }
    // When the default network was made above, this is the second read of the device id; it finds
    // the one stored by the first, so both logins rest on the same identifier.
    _accounts->RegisterLogin(AccountProviderType::DeviceId,
                             std::make_unique<AndroidLogin>(client, secureStorage, DeviceIdentifier(*secureStorage)));
    auto social = std::make_unique<SocialNetworkLogin>(client, *socialNetwork);
    social->showAccountDeletedNotice = [] {
        PopupManager::CloseActivePopup();
        PopupInfo info(PopupIDs::OkClose, LocIDs::CloudSave_DeletingError_Title, LocIDs::CloudSave_DeletingError_Body);
        info.showDarkenator = false;
        PopupManager::ShowOrEnqueuePopup(std::move(info), true);
    };
    _accounts->RegisterLogin(AccountProviderType::SocialNetwork, std::move(social));
}

void PlayfabAccountManager::Initialise() {
    // A false answer ends the call before Register, which would otherwise replace `_accounts` and
    // its logins.
    if (!BeginInitialise()) return;
    SetInstance();
    DontDestroy();
    Logger::DebugLog(kTag, "Initialise invoked.");
    Register();
    if (!BackendAvailable()) {
        Logger::DebugLog(kTag, "No game backend is configured: playing offline, without accounts or cloud save.");
    }
    _accounts->StartUp([this] {
        // Shared, because the callbacks below complete it after this lambda may have returned.
        auto done = std::make_shared<AsyncResult<bool>>();
        ICloudSaveManager& cloud = MasterManager::CloudSaveManager();
        cloud.FetchSampleFromCloudAndTryToSelect()->OnComplete([done, &cloud](const CloudFetchResult& fetch) {
            Logger::DebugLog(kTag, fmt::format("fetchResult.Result: {0}", engine::EnumName(fetch.Result)));
            // A conflict applies nothing here. It completes `done` at once, so start-up goes on
            // while the choice between the saves is still open.
            if (fetch.Result == SaveSelectDecision::Conflict) {
                UI_MainMenuScreen::PostponeCloudSaveApplying(fetch);
                done->Complete(true);
                return;
            }
            // The outcome of applying is ignored: `done` completes with true either way, so a
            // failed apply does not hold up start-up.
            cloud.ApplyCloudSave(fetch)->OnComplete([done](const bool&) { done->Complete(true); });
        });
        return done;
    })->OnComplete([this](const bool&) { SetInitialised(); });
}

void PlayfabAccountManager::Update() {
    GameBackend::Client().Update();
    // The pointer is null while there is no cloud-save manager yet, and the frame then pumps the
    // client alone.
    if (ICloudSaveManager* cloud = MasterManager::CloudSaveManagerIfMade()) cloud->Update();
}

bool PlayfabAccountManager::SignedIn() const { return _accounts != nullptr && _accounts->SignedIn(); }

// Returns a reference, so the case without accounts needs the member `_noUser` to refer to; a
// temporary empty optional would dangle.
const std::optional<std::string>& PlayfabAccountManager::UserId() const {
    return _accounts != nullptr ? _accounts->UserId() : _noUser;
}

std::shared_ptr<AsyncResult<bool>> PlayfabAccountManager::Login(AccountProviderType providerType, bool createAccount) {
    // Calls made before Register get a finished false with no popup; only a missing backend is
    // told to the player.
    if (!_accounts) return AsyncResult<bool>::AlreadyCompleted(false);
    if (!BackendAvailable()) {
        // The account screen's sign-in while offline: say so rather than fail without a word.
        Logger::DebugLog(kTag, "Signing in needs the game backend, and none is configured.");
        PopupManager::ShowOrEnqueuePopup(
            PopupInfo(PopupIDs::OkClose, LocIDs::ConnectionIssues_Title, LocIDs::ConnectionIssues_Body));
        return AsyncResult<bool>::AlreadyCompleted(false);
    }
    return _accounts->Login(providerType, createAccount);
}

std::shared_ptr<AsyncResult<bool>> PlayfabAccountManager::LogoutAndUnlinkCurrentDevice() {
    if (!_accounts) return AsyncResult<bool>::AlreadyCompleted(false);
    return _accounts->LogoutAndUnlinkCurrentDevice();
}

std::shared_ptr<AsyncResult<bool>> PlayfabAccountManager::Link(AccountProviderType providerType) {
    if (!_accounts) return AsyncResult<bool>::AlreadyCompleted(false);
    return _accounts->Link(providerType);
}

std::shared_ptr<AsyncResult<bool>> PlayfabAccountManager::Unlink(AccountProviderType providerType) {
    if (!_accounts) return AsyncResult<bool>::AlreadyCompleted(false);
    return _accounts->Unlink(providerType);
}

bool PlayfabAccountManager::IsLinked(AccountProviderType providerType) const {
    return _accounts != nullptr && _accounts->IsLinked(providerType);
}

std::shared_ptr<AsyncResult<bool>> PlayfabAccountManager::DeleteAccount() {
    if (!_accounts) return AsyncResult<bool>::AlreadyCompleted(false);
    return _accounts->DeleteAccount();
}
