#pragma once
// Talks to the purchasing service for the store: registers the twenty products, starts purchases for the
// store's tiles and popups and reports each result once, answers localised prices, turns every delivered
// purchase into the awarding of the offer, and runs the restore sequence.
//
// A delivered purchase is granted only when its receipt verifies against the store's public key (a
// setting), names a product of the table, and has not been granted before (the granted transactions are
// kept on the device and reach it in the same write as the grant). The service is told "complete" only
// after that write; until then it keeps the purchase and delivers it again, so a crash at any point
// grants a paid product exactly once. Deliveries that arrive before the game scene is up wait for it.

#include <deque>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/store/StoreTypes.h"
#include "services/store/IPurchasingService.h"

class ISaveManager;
class StoreManager;
namespace engine {
class IPreferences;
}

class Purchaser final : public store::IPurchasingListener {
public:
    enum class PurchaseResult : int { Success = 0, Failure = 1, BadProductID = 2, NotInitialised = 3, AlreadyOwned = 4 };
    using PurchaseResultDelegate = std::function<void(PurchaseResult, PurchaseTypes)>;
    // Points of a grant, for tests that stop the process there.
    enum class PurchaseStep : int { BeforeGrant = 0, AfterGrantBeforeSave = 1, AfterSave = 2 };

    static constexpr const char* CompletedTransactionsKey = "Purchaser_CompletedTransactions";
    static constexpr const char* RestoredKey = "Purchaser_HavePurchasesBeenRestored";

    struct Settings {
        std::string receiptPublicKeyHex;
        std::function<bool()> gameReady;  // empty: the game scene's registry has initialised
        std::function<int()> campaignLevelIndex;
    };

    Purchaser(store::IPurchasingService& service, StoreManager& storeManager, ISaveManager& saveManager,
              engine::IPreferences& devicePreferences, Settings settings);
    ~Purchaser() override;
    Purchaser(const Purchaser&) = delete;
    Purchaser& operator=(const Purchaser&) = delete;

    // Registers every product and initialises the service, once.
    void Start();
    // Once a frame: releases the input blocker a frame after a result and grants waiting deliveries once
    // the game is ready.
    void Update();

    [[nodiscard]] bool Initialised() const { return _initialised; }
    void PurchaseProduct(PurchaseTypes type, PurchaseResultDelegate handler);
    void PurchaseProduct(const std::string& productId, PurchaseResultDelegate handler) {
        BuyProductID(productId, std::move(handler));
    }
    void BuyProductID(const std::string& productId, PurchaseResultDelegate handler);
    [[nodiscard]] std::string GetPrice(PurchaseTypes type) const;
    [[nodiscard]] float GetPriceAsFloat(PurchaseTypes type) const;
    void RestorePurchases(PurchaseResultDelegate handler);

    // Kept on this device only: a restored cloud save must not stop another device from restoring.
    [[nodiscard]] bool HavePurchasesBeenRestored() const;
    void SetHavePurchasesBeenRestored(bool value);

    [[nodiscard]] bool IsRestoringPurchase() const { return _isRestoringPurchase; }
    [[nodiscard]] bool IsInputBlocked() const { return _inputBlocked; }
    [[nodiscard]] bool HasStoredHandler() const { return static_cast<bool>(_storedPurchaseResultHandler); }
    [[nodiscard]] std::size_t WaitingDeliveries() const { return _waiting.size(); }

    std::function<void(PurchaseStep)> onStep;

    // --- listener ---
    void OnInitialized() override;
    void OnInitializeFailed(const std::string& reason, const std::string& message) override;
    store::PurchaseProcessingResult ProcessPurchase(const store::StoreProduct& product) override;
    void OnPurchaseFailed(const store::StoreProduct& product, const std::string& reason,
                          const std::string& message) override;

private:
    [[nodiscard]] bool GameReady() const;
    store::PurchaseProcessingResult Grant(const store::StoreProduct& product);
    [[nodiscard]] std::set<std::string> CompletedTransactions() const;
    void WriteCompletedTransactions(const std::set<std::string>& transactions);
    void Answer(PurchaseResult result, PurchaseTypes type);
    void SendPurchaseAnalytics(const store::StoreProduct& product, PurchaseTypes type) const;

    store::IPurchasingService* _service;
    StoreManager* _storeManager;
    ISaveManager* _saveManager;
    engine::IPreferences* _preferences;
    Settings _settings;
    bool _started = false;
    bool _initialised = false;
    bool _isRestoringPurchase = true;
    bool _inputBlocked = false;
    int _releaseBlockerInFrames = -1;
    PurchaseResultDelegate _storedPurchaseResultHandler;
    std::deque<store::StoreProduct> _waiting;
};
