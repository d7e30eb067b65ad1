#pragma once
// The store-purchase scene component: it makes the purchasing service (the local store stand-in, from
// its settings file), the store manager and the purchaser, starts the purchaser, and drives them every
// frame: the purchaser's waiting deliveries and the catalogue's second price pass.

#include <memory>
#include <string>

#include "game/core/StandIn.h"

class Purchaser;
class StoreManager;
namespace store {
class IPurchasingService;
class LocalStoreService;
}

class IAPManager final : public StandInManager {
public:
    static constexpr const char* PurchasingSettingsPath = "Store/Purchasing";
    static constexpr const char* LocalStoreSettingsPath = "Store/LocalStore";

    IAPManager();
    ~IAPManager() override;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    [[nodiscard]] StoreManager* GetStoreManager() const { return _storeManager.get(); }
    [[nodiscard]] Purchaser* GetPurchaser() const { return _purchaser.get(); }
    // The local store, so a tester can set the next purchase's outcome.
    [[nodiscard]] store::LocalStoreService* LocalStore() const { return _localStore; }

private:
    std::unique_ptr<store::IPurchasingService> _service;
    store::LocalStoreService* _localStore = nullptr;
    std::unique_ptr<StoreManager> _storeManager;
    std::unique_ptr<Purchaser> _purchaser;
};
