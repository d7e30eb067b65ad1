#pragma once
// The store's twenty real-money products, their table, and the saved record of what the account owns.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/EnumNames.h"
#include "engine/core/Json.h"
#include "services/store/IPurchasingService.h"

#define THORNVALE_PURCHASE_TYPES(X)                                                                             \
    X(RestorePurchase, 0) X(FPPStarterPack, 1) X(PremiumPack_1, 2) X(TinyGemPack, 3) X(SmallGemPack, 4)         \
    X(NormalGemPack, 5) X(LargeGemPack, 6) X(HugeGemPack, 7) X(MassiveGemPack, 8) X(PuppyChest, 9)              \
    X(BeastChest, 10) X(KingdomChest, 11) X(VIPSubscriptionWeekly, 12) X(VIPSubscriptionMonthly, 13)            \
    X(VIPSubscriptionYearly, 14) X(FppBundleSpartan, 15) X(FppBundleMilitary, 16) X(FppBundleSpace, 17)         \
    X(FPPStarterPackB, 18) X(UltimatePack, 19)
THORNVALE_ENUM(PurchaseTypes, int, THORNVALE_PURCHASE_TYPES)

struct PurchaseInfo {
    std::string code;  // the product identifier
    store::ProductKind productType = store::ProductKind::Consumable;
    bool multiPurchase = false;
    int quantity = 0;
};

// The product table, by type; nothing for a number outside it.
[[nodiscard]] std::optional<PurchaseInfo> FindPurchaseInfo(PurchaseTypes type);
// Every row, in numeric order.
[[nodiscard]] const std::vector<std::pair<PurchaseTypes, PurchaseInfo>>& PurchaseCodes();
// The type whose identifier equals the text exactly, or nothing.
[[nodiscard]] std::optional<PurchaseTypes> FindPurchaseType(std::string_view code);

struct SubscriptionPurchaseInfo {
    std::string StartDate;
    std::string EndDate;
};

// The owned non-consumable offers and VIP subscriptions; saved as {"Purchased":[1,15],"SubscriptionsInfo":{}}.
struct AccountPurchases {
    std::vector<PurchaseTypes> Purchased;
    std::map<std::string, SubscriptionPurchaseInfo> SubscriptionsInfo;

    [[nodiscard]] bool Has(PurchaseTypes type) const;
    // Appends the type when it is not listed yet; true when it was added.
    bool Add(PurchaseTypes type);
    // The types the other record lists and this one does not, in the other's order.
    [[nodiscard]] std::vector<PurchaseTypes> GetNewPurchases(const AccountPurchases& other) const;
};
void to_json(engine::Json& json, const SubscriptionPurchaseInfo& info);
void from_json(const engine::Json& json, SubscriptionPurchaseInfo& info);
void to_json(engine::Json& json, const AccountPurchases& purchases);
void from_json(const engine::Json& json, AccountPurchases& purchases);
