#pragma once
// A local stand-in for the platform's purchasing service, driven by a settings file: its products with
// localised price texts, the outcome of each purchase, whether restoring works, and the seed of the key
// it signs receipts with. It keeps a ledger of paid transactions in a file, so that a purchase paid
// before the game could grant it is delivered again at the next start, as a real store does.
//
// Outcomes: Succeed (paid and delivered), Fail (nothing paid), Defer (paid, awaiting approval: reported
// as a failure now and delivered at the next start), Redeliver (paid and delivered, and delivered once
// more at the next start, as a store that missed the game's answer would).
//
// Settings file (see docs/editor-data.md):
//   {"products": {"<id>": {"price": 0.99, "priceText": "$0.99", "currency": "USD", "available": true}},
//    "outcome": "Succeed", "initializeFails": false, "supportsRestore": true, "restoreSucceeds": true,
//    "signingSeed": "<64 hex digits>", "ledgerFile": "local-store-ledger.json"}

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "services/store/IPurchasingService.h"

namespace store {

enum class PurchaseOutcome : int { Succeed = 0, Fail = 1, Defer = 2, Redeliver = 3 };

struct LocalStoreSettings {
    struct Price {
        double price = 0.0;
        std::string priceText;
        std::string currency;
        bool available = true;
    };
    std::map<std::string, Price> products;
    PurchaseOutcome outcome = PurchaseOutcome::Succeed;
    bool initializeFails = false;
    bool supportsRestore = true;
    bool restoreSucceeds = true;
    std::string signingSeed;
    std::filesystem::path ledgerFile;  // empty: the ledger lives in memory only

    // Reads the settings text; unknown or malformed members keep their defaults, each after an error line.
    [[nodiscard]] static LocalStoreSettings FromText(std::string_view text, std::string_view what);
};

class LocalStoreService final : public IPurchasingService {
public:
    explicit LocalStoreService(LocalStoreSettings settings);

    void Initialize(IPurchasingListener& listener, const std::vector<ProductDefinition>& products) override;
    [[nodiscard]] bool IsInitialized() const override { return _initialized; }
    [[nodiscard]] const StoreProduct* GetProduct(const std::string& productId) const override;
    bool InitiatePurchase(const std::string& productId, std::string& error) override;
    void ConfirmPendingPurchase(const StoreProduct& product) override;
    [[nodiscard]] bool SupportsRestoreTransactions() const override { return _settings.supportsRestore; }
    void RestoreTransactions(RestoreCallback callback) override;

    // The outcome of the next purchase only; later ones follow the settings again.
    void SetNextOutcome(PurchaseOutcome outcome) { _nextOutcome = outcome; }
    // Delivers the deferred purchases now, as an approval would.
    void ApproveDeferred();
    // The public key the game needs to verify this store's receipts.
    [[nodiscard]] const std::string& PublicKeyHex() const { return _publicKeyHex; }
    // Transactions paid and not yet completed by the game.
    [[nodiscard]] std::size_t PendingCount() const { return _pending.size(); }

private:
    struct Transaction {
        std::string productId;
        std::string transactionId;
        std::string receipt;
        bool deferred = false;
        bool redeliver = false;
    };

    void LoadLedger();
    void SaveLedger() const;
    void Deliver(const Transaction& transaction);
    void Finish(const std::string& transactionId);
    [[nodiscard]] std::string NewTransactionId() const;

    LocalStoreSettings _settings;
    std::string _publicKeyHex;
    std::string _secretKeyHex;
    IPurchasingListener* _listener = nullptr;
    bool _initialized = false;
    std::map<std::string, StoreProduct> _products;
    std::optional<PurchaseOutcome> _nextOutcome;
    std::vector<Transaction> _pending;
    std::vector<Transaction> _owned;  // completed non-consumables and subscriptions, for restore
};

}  // namespace store
