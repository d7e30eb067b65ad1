/*
 * Builds the purchasing chain in Awake, from the local store service through the store manager to
 * the purchaser that is given both, and takes it down in OnDestroy. The manager that builds the
 * chain also publishes its StoreManager as the global instance. One that wakes while another's
 * instance exists builds nothing, and its empty pointers make the later calls pass over the
 * purchaser.
 */
#include "game/core/IAPManager.h"

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/Preferences.h"
#include "engine/core/content/Resources.h"
#include "engine/storage/DataFolder.h"
#include "game/core/MasterManager.h"
#include "game/progression/StoreInfo.h"
#include "game/store/Purchaser.h"
#include "game/store/StoreManager.h"
#include "services/store/LocalStoreService.h"

// Defined here because the header only forward-declares the owned types, and unique_ptr needs them
// complete to delete them.
IAPManager::IAPManager() = default;
IAPManager::~IAPManager() = default;

void IAPManager::Awake() {
    if (StoreManager::Instance() != nullptr && _storeManager == nullptr) {
        Logger::DebugLogWarning(*this, "A store manager exists already; this one stays idle");
        return;
    }
    std::optional<engine::TextAsset> local = engine::Resources::LoadText(LocalStoreSettingsPath);
    // A missing settings file is read as an empty JSON object, so both cases take the same path.
    store::LocalStoreSettings localSettings =
        store::LocalStoreSettings::FromText(local ? local->text : std::string("{}"), LocalStoreSettingsPath);
    // A relative ledger path is placed under the player data folder; an empty or absolute one
    // stays as it is.
    if (!localSettings.ledgerFile.empty() && localSettings.ledgerFile.is_relative()) {
        localSettings.ledgerFile = engine::PlayerDataFolder() / localSettings.ledgerFile;
    }
    auto service = std::make_unique<store::LocalStoreService>(std::move(localSettings));
    // The typed pointer is taken before the move, which leaves the local variable null; _service
    // keeps the ownership.
    _localStore = service.get();
    _service = std::move(service);

    Purchaser::Settings settings;
    if (std::optional<engine::TextAsset> asset = engine::Resources::LoadText(PurchasingSettingsPath)) {
        if (auto json = engine::TryParseJson(asset->text, PurchasingSettingsPath); json && json->is_object()) {
            settings.receiptPublicKeyHex = json->value("receiptPublicKey", std::string());
        }
    }
    // A missing asset, unreadable JSON or an absent key all end here with an empty key; setup
    // still goes on.
    if (settings.receiptPublicKeyHex.empty()) {
        Logger::DebugLogError(*this, "No receipt public key in the purchasing settings; no purchase can be granted");
    }
    _storeManager = std::make_unique<StoreManager>();
    // Published before the purchaser is built and started, so code reached from there can already
    // find the instance.
    StoreManager::SetInstance(_storeManager.get());
    _purchaser = std::make_unique<Purchaser>(*_service, *_storeManager, MasterManager::SaveManager(),
                                             engine::PlayerPrefs::Get(), std::move(settings));
    _purchaser->Start();
}

void IAPManager::Update() {
    if (_purchaser) _purchaser->Update();
    if (::StoreInfo* catalogue = MasterManager::StoreInfo()) (void)catalogue->TryRefreshPrices();
}

void IAPManager::OnDestroy() {
    // Only the owner's pointer matches, so an idle manager leaves another's instance in place.
    if (StoreManager::Instance() == _storeManager.get()) StoreManager::SetInstance(nullptr);
    // Reverse of the building order, as the purchaser was constructed with the other two.
    _purchaser.reset();
    _storeManager.reset();
    _service.reset();
}
