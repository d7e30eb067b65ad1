/*
 * Holds the fixed table of products and the player's record of owned ones. The table is built once
 * and searched in both directions, from type to details and from store code to type.
 * AccountPurchases keeps a list of types without repeats, and the JSON functions write it as plain
 * numbers and read it back leniently, skipping unusable parts instead of rejecting the record.
 */
#include "game/store/StoreTypes.h"

#include <algorithm>

namespace {

using store::ProductKind;

// One row per product: type, store code, kind, multi-purchase flag and quantity. Types and codes
// must stay unique, because both searches stop at the first match. For gem packs the quantity is
// the base amount granted when no remote value replaces it.
std::vector<std::pair<PurchaseTypes, PurchaseInfo>> MakeTable() {
    auto row = [](PurchaseTypes type, const char* code, ProductKind kind, bool multi, int quantity) {
        return std::pair<PurchaseTypes, PurchaseInfo>{type, PurchaseInfo{code, kind, multi, quantity}};
    };
    using T = PurchaseTypes;
    const ProductKind nc = ProductKind::NonConsumable;
    const ProductKind c = ProductKind::Consumable;
    const ProductKind sub = ProductKind::Subscription;
    return {row(T::RestorePurchase, "restoredPurchases", nc, false, 1),
            row(T::FPPStarterPack, "qor_iap_pack_beginner", nc, false, 1),
            row(T::PremiumPack_1, "iap_pack_premium_nc", nc, false, 1),
            row(T::TinyGemPack, "qor_iap_gem_01_tiny", c, true, 100),
            row(T::SmallGemPack, "qor_iap_gem_02_small", c, true, 500),
            row(T::NormalGemPack, "qor_iap_gem_03_normal", c, true, 1250),
            row(T::LargeGemPack, "qor_iap_gem_04_large", c, true, 2500),
            row(T::HugeGemPack, "qor_iap_gem_05_huge", c, true, 5000),
            row(T::MassiveGemPack, "qor_iap_gem_06_massive", c, true, 10000),
            row(T::PuppyChest, "qor_iap_crate_01_special", c, true, 1),
            row(T::BeastChest, "qor_iap_crate_02_collector", c, true, 1),
            row(T::KingdomChest, "qor_iap_crate_03_mega", c, true, 1),
            row(T::VIPSubscriptionWeekly, "qor_sub_vip_01_weekly", sub, false, 1),
            row(T::VIPSubscriptionMonthly, "qor_sub_vip_02_monthly", sub, false, 1),
            row(T::VIPSubscriptionYearly, "qor_sub_vip_03_yearly", sub, false, 1),
            row(T::FppBundleSpartan, "fpp_bundle_01_spartan", nc, false, 1),
            row(T::FppBundleMilitary, "fpp_bundle_02_military", nc, false, 1),
            row(T::FppBundleSpace, "fpp_bundle_03_space", nc, false, 1),
            row(T::FPPStarterPackB, "qor_iap_pack_beginner_199", nc, false, 1),
            row(T::UltimatePack, "qor_iap_pack_ultimate", nc, false, 1)};
}

}  // namespace

const std::vector<std::pair<PurchaseTypes, PurchaseInfo>>& PurchaseCodes() {
    // Built on the first call and kept until the program ends, so references to it stay valid; the
    // language guarantees a single initialisation even with several threads.
    static const std::vector<std::pair<PurchaseTypes, PurchaseInfo>> table = MakeTable();
    return table;
}

std::optional<PurchaseInfo> FindPurchaseInfo(PurchaseTypes type) {
    for (const auto& [t, info] : PurchaseCodes()) {
        if (t == type) return info;
    }
    return std::nullopt;
}

// The code has to match exactly, including case. An unknown one gives no value, which leaves the
// caller to decide what to do.
std::optional<PurchaseTypes> FindPurchaseType(std::string_view code) {
    for (const auto& [t, info] : PurchaseCodes()) {
        if (info.code == code) return t;
    }
    return std::nullopt;
}

bool AccountPurchases::Has(PurchaseTypes type) const {
    return std::find(Purchased.begin(), Purchased.end(), type) != Purchased.end();
}

// Returns whether the list changed, which callers use to decide on saving.
bool AccountPurchases::Add(PurchaseTypes type) {
    if (Has(type)) return false;
    Purchased.push_back(type);
    return true;
}

// Keeps the order of the other record. If this one holds A and the other A, B, B, the result is B
// once.
std::vector<PurchaseTypes> AccountPurchases::GetNewPurchases(const AccountPurchases& other) const {
    std::vector<PurchaseTypes> result;
    for (PurchaseTypes type : other.Purchased) {
        if (!Has(type) && std::find(result.begin(), result.end(), type) == result.end()) result.push_back(type);
    }
    return result;
}

void to_json(engine::Json& json, const SubscriptionPurchaseInfo& info) {
    json = {{"StartDate", info.StartDate}, {"EndDate", info.EndDate}};
}

void from_json(const engine::Json& json, SubscriptionPurchaseInfo& info) {
    // Starts from empty values, so nothing of an earlier content survives when a date or the whole
    // object is missing.
    info = {};
    if (!json.is_object()) return;
    info.StartDate = json.value("StartDate", std::string());
    info.EndDate = json.value("EndDate", std::string());
}

void to_json(engine::Json& json, const AccountPurchases& purchases) {
    engine::Json list = engine::Json::array();
    // Stores the enum's number, so changing the number of an existing type would change what older
    // saves say is owned.
    for (PurchaseTypes type : purchases.Purchased) list.push_back(engine::ToUnderlying(type));
    engine::Json subscriptions = engine::Json::object();
    for (const auto& [name, info] : purchases.SubscriptionsInfo) subscriptions[name] = info;
    json = engine::Json::object();
    json["Purchased"] = std::move(list);
    json["SubscriptionsInfo"] = std::move(subscriptions);
}

void from_json(const engine::Json& json, AccountPurchases& purchases) {
    purchases = {};
    if (!json.is_object()) return;
    if (auto it = json.find("Purchased"); it != json.end() && it->is_array()) {
        for (const engine::Json& entry : *it) {
            // Goes through Add, so [3, 3, "x"] gives a single entry for 3. Numbers without a
            // product are kept, not checked against the table.
            if (entry.is_number_integer()) purchases.Add(static_cast<PurchaseTypes>(entry.get<int>()));
        }
    }
    if (auto it = json.find("SubscriptionsInfo"); it != json.end() && it->is_object()) {
        // An entry that is not an object still gets its name in the map, with empty dates.
        for (auto s = it->begin(); s != it->end(); ++s) purchases.SubscriptionsInfo[s.key()] = s.value().get<SubscriptionPurchaseInfo>();
    }
}
