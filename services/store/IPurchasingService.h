#pragma once
// The in-app purchasing service as the game sees it: a product catalogue by identifier and kind, purchase
// start with its answers delivered to a listener, localised prices, and a restore call. Every call and
// every listener call happens on the main thread.

#include <functional>
#include <string>
#include <vector>

namespace store {

enum class ProductKind : int { Consumable = 0, NonConsumable = 1, Subscription = 2 };

struct ProductDefinition {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
};

// A product as the service knows it; transactionId and receipt are set on a product being delivered.
struct StoreProduct {
    std::string id;
    ProductKind kind = ProductKind::Consumable;
    bool availableToPurchase = false;
    bool hasPrice = false;
    std::string localizedPriceString;
    double localizedPrice = 0.0;
    std::string isoCurrencyCode;
    std::string transactionId;
    std::string receipt;
};

// The game's answer to a delivered purchase: Complete ends the transaction; Pending keeps it, so the
// service delivers it again (at the latest at the next start) until the game answers Complete.
enum class PurchaseProcessingResult : int { Complete = 0, Pending = 1 };

class IPurchasingListener {
public:
    virtual ~IPurchasingListener() = default;
    virtual void OnInitialized() = 0;
    virtual void OnInitializeFailed(const std::string& reason, const std::string& message) = 0;
    virtual PurchaseProcessingResult ProcessPurchase(const StoreProduct& product) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, const std::string& reason, const std::string& message) = 0;
};

class IPurchasingService {
public:
    using RestoreCallback = std::function<void(bool success, const std::string& error)>;

    virtual ~IPurchasingService() = default;
    // Registers the products and answers through the listener (which must outlive the service's use).
    virtual void Initialize(IPurchasingListener& listener, const std::vector<ProductDefinition>& products) = 0;
    [[nodiscard]] virtual bool IsInitialized() const = 0;
    // The product by identifier, or null when the service does not know it.
    [[nodiscard]] virtual const StoreProduct* GetProduct(const std::string& productId) const = 0;
    // Starts a purchase; false with an error text when it could not start.
    virtual bool InitiatePurchase(const std::string& productId, std::string& error) = 0;
    // Ends a purchase the game answered Pending and has since granted.
    virtual void ConfirmPendingPurchase(const StoreProduct& product) = 0;
    // Whether this store restores through an explicit call.
    [[nodiscard]] virtual bool SupportsRestoreTransactions() const = 0;
    // Delivers the restorable purchases again through ProcessPurchase, then calls back.
    virtual void RestoreTransactions(RestoreCallback callback) = 0;
};

}  // namespace store
