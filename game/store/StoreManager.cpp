/*
 * Turns a bought product into what the player receives and writes down that it happened.
 * AwardProduct looks the type up in the product table, turns away a one-time product that is
 * already owned, and hands packs, gems, chests and bundles to a helper. The helpers share two
 * outputs: the item strings returned to the caller and the `received` totals for analytics.
 * One-time products are recorded as owned after their grant, then EndSteps saves, uploads and
 * reports. Pack, gem and chest amounts start from built-in values that remote settings can
 * replace. The save, catalogue, currency and army are taken from _services first and from
 * MasterManager otherwise.
 */
#include "game/store/StoreManager.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/Random.h"
#include "game/battle/ArmyManager.h"
#include "game/core/Global.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/progression/InventoryManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/RewardsManager.h"
#include "game/progression/StoreInfo.h"
#include "game/store/Purchaser.h"

namespace {

constexpr std::string_view kTag = "StoreManager";
constexpr int kAbsurdAmount = 10'000'000;
// Not owned: SetInstance only stores the pointer, and the destructor clears it when the registered
// manager goes away.
StoreManager* g_instance = nullptr;

// Positions in the `received` array. EndSteps casts the position straight to AnalyticsRewardType,
// so the order here has to agree with that enum or rewards are reported under the wrong kind.
enum RewardIndex : std::size_t { RewardChests = 0, RewardCoins = 1, RewardGems = 2, RewardUnits = 3 };

// -1 keeps the built-in value; negative or absurd remote values are refused the same way.
int RemoteOr(std::string_view key, int value, int builtIn) {
    // Tested before the range check so that the "not set" marker passes without an error in the
    // log. Of the other values, 0 and 10'000'000 are both accepted, while 10'000'001 is logged and
    // replaced.
    if (value == -1) return builtIn;
    if (value < 0 || value > kAbsurdAmount) {
        Logger::DebugLogError(kTag, fmt::format("Remote {} of {} refused; using {}", key, value, builtIn));
        return builtIn;
    }
    return value;
}

// Reads one number of a remote list, such as the amount for one gem pack. A missing list, a
// negative index or a list too short for the index gives the built-in value, and an element that
// is present still passes through RemoteOr, so -1 inside a list keeps the built-in value for that
// position alone.
int RemoteListElement(std::string_view key, int index, int builtIn) {
    auto values = RemoteSettingsManager::GetCompositeValues(key);
    if (!values || index < 0 || index >= static_cast<int>(values->size())) return builtIn;
    return RemoteOr(key, (*values)[static_cast<std::size_t>(index)], builtIn);
}

std::string LowerName(Animals kind) {
    std::string name(engine::EnumName(kind));
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, which a plain char can hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return name;
}

// Rounds to the nearest integer, halves to the even neighbour.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace

// The draws of an award go to the registry's rewards manager, looked up at the time of the award; without
// one they draw nothing.
StoreManager::StoreManager() {
    _services.openCardPack = [](int cards, const std::vector<int>& odds, CardPackTypes type) {
        ::RewardsManager* rewards = MasterManager::RewardsManager();
        return rewards != nullptr ? rewards->OpenCardPack(cards, odds, type, true) : std::vector<int>{};
    };
    _services.recordSpecificPack = [](const std::vector<int>& unitIds, CardPackTypes type) {
        if (::RewardsManager* rewards = MasterManager::RewardsManager()) rewards->OpenSpecificCardPack(type, unitIds);
    };
    _services.iapPoolUnit = [](AnimalRarity rarity) {
        ::RewardsManager* rewards = MasterManager::RewardsManager();
        return rewards != nullptr ? rewards->GetIapPoolUnit(rarity) : -1;
    };
    _services.openStoreChest = [](const std::array<int, 3>& cardsByRarity, ChestTypes type, int rank) {
        ::RewardsManager* rewards = MasterManager::RewardsManager();
        return rewards != nullptr ? rewards->OpenStoreChest(cardsByRarity, type, rank) : std::vector<int>{};
    };
    _services.startSubscription = [] {
        if (::RewardsManager* rewards = MasterManager::RewardsManager()) rewards->StartSubscription();
    };
    _services.clearHistory = [] {
        if (::RewardsManager* rewards = MasterManager::RewardsManager()) rewards->ClearHistory();
    };
}
// Takes the callbacks as given and adds none of the default ones. An empty openCardPack then means
// no card packs are drawn, and an empty openStoreChest makes AwardChest fail, whereas empty
// addCurrency, addToArmy and startSubscription fall back to the registry's managers at the time of
// the call.
StoreManager::StoreManager(Services services) : _services(std::move(services)) {}
StoreManager::~StoreManager() {
    // Clears the registration only if it is this object's own, so destroying an old manager after
    // a new one was registered leaves the new one in place.
    if (g_instance == this) g_instance = nullptr;
}

StoreManager* StoreManager::Instance() { return g_instance; }
void StoreManager::SetInstance(StoreManager* manager) { g_instance = manager; }

ISaveManager& StoreManager::Save() const {
    return _services.saveManager != nullptr ? *_services.saveManager : MasterManager::SaveManager();
}

StoreInfo* StoreManager::Catalogue() const {
    return _services.storeInfo != nullptr ? _services.storeInfo : MasterManager::StoreInfo();
}

bool StoreManager::PurchaserInitialised() const { return _purchaser != nullptr && _purchaser->Initialised(); }

// An undefined type gives a default PurchaseInfo and an error in the log, so the result alone does
// not tell a caller that the lookup failed. Code that has to know uses FindPurchaseInfo, as
// AwardProduct does.
PurchaseInfo StoreManager::GetPurchaseInfo(PurchaseTypes type) const {
    if (auto info = FindPurchaseInfo(type)) return *info;
    Logger::DebugLogError(kTag, fmt::format("{0} does not contain a definition for {1}.", "PurchaseCodes",
                                            engine::ToUnderlying(type)));
    return {};
}

PurchaseTypes StoreManager::ConvertCodeToPurchaseType(const std::string& code) {
    return FindPurchaseType(code).value_or(PurchaseTypes::SmallGemPack);
}

std::string StoreManager::GetPrice(PurchaseTypes type) const {
    return _purchaser != nullptr ? _purchaser->GetPrice(type) : "Unavailable";
}

// Gives 0 without a purchaser, the numeric counterpart of the "Unavailable" text of GetPrice, so 0
// must not be read as a free product.
float StoreManager::GetPriceAsFloat(PurchaseTypes type) const {
    return _purchaser != nullptr ? _purchaser->GetPriceAsFloat(type) : 0.0f;
}

// A save with no record yet counts as owning nothing. Consumables are not entered by AwardProduct,
// so having bought one does not show here.
bool StoreManager::HasPurchasedItem(PurchaseTypes type) const {
    auto record = Save().GetJson<AccountPurchases>(SavedValueName::AccountPurchases);
    return record && record->Has(type);
}

// Index 2 gives "IsGemsPackPurchasedOnce_2". These strings are kept in the save, so with another
// format every pack already bought would count as a first purchase again.
std::string StoreManager::GetGemsPurchasedOnceKey(int packIndex) {
    return fmt::format("IsGemsPackPurchasedOnce_{0}", packIndex);
}

void StoreManager::AddPurchaseAndSave(PurchaseTypes type) {
    ISaveManager& save = Save();
    auto record = save.GetJson<AccountPurchases>(SavedValueName::AccountPurchases);
    if (!record) record = std::make_shared<AccountPurchases>();
    // Add refuses a type already listed, which makes repeated calls harmless and avoids a needless
    // write. OpenCardPacks and AwardProduct can both record the same pack in one award and rely on
    // this.
    if (!record->Add(type)) return;
    save.SetJson(SavedValueName::AccountPurchases, record);
    save.Save();
}

// Copies flags only: no currency, card or unit is granted for the types taken over.
std::vector<PurchaseTypes> StoreManager::MergeOwnershipFrom(const AccountPurchases& other) {
    ISaveManager& save = Save();
    auto record = save.GetJson<AccountPurchases>(SavedValueName::AccountPurchases);
    if (!record) record = std::make_shared<AccountPurchases>();
    std::vector<PurchaseTypes> taken;
    // GetNewPurchases returns a separate list without repeats, so adding to the record inside the
    // loop does not disturb the iteration.
    for (PurchaseTypes type : record->GetNewPurchases(other)) {
        // A number in the other record that matches no row of the product table is dropped here,
        // since reading a record from JSON does not check it against the table.
        auto info = FindPurchaseInfo(type);
        // Only what the record is for: owned non-consumables and subscriptions.
        if (!info || info->productType == store::ProductKind::Consumable || type == PurchaseTypes::RestorePurchase) {
            continue;
        }
        record->Add(type);
        taken.push_back(type);
    }
    if (taken.empty()) return taken;
    save.SetJson(SavedValueName::AccountPurchases, record);
    save.Save();
    return taken;
}

void StoreManager::AddCurrency(int amount, Currency currency) {
    // Zero is a normal outcome of a pack without coins or gems, and stops here before it can reach
    // the inventory as an empty transaction.
    if (amount == 0) return;
    if (_services.addCurrency) {
        _services.addCurrency(amount, currency);
    } else if (InventoryManager* inventory = MasterManager::InventoryManager()) {
        inventory->AddToCurrencies(amount, currency, CurrencyPlacement::iapPurchase, true,
                                   currency == Currency::Coins ? "Coins" : "Gems", true);
    }
}

// Returns the new army id, or -1 when there is neither a callback nor an army manager. The award
// helpers ignore the result and count units from their own lists.
int StoreManager::AddToArmy(int unitId, int rank) {
    if (_services.addToArmy) return _services.addToArmy(unitId, rank);
    if (ArmyManager* army = MasterManager::ArmyManager()) return army->AddToArmy(unitId, rank, true, true, true);
    return -1;
}

StoreManager::RewardItems StoreManager::AwardProduct(PurchaseTypes type, bool* granted) {
    // Set first, so that each early return below reports that nothing was granted without setting
    // it again.
    if (granted != nullptr) *granted = false;
    RewardItems items;
    std::optional<PurchaseInfo> info = FindPurchaseInfo(type);
    const int number = engine::ToUnderlying(type);
    if (!info) {
        Logger::DebugLog(kTag, fmt::format("{0}.{1} invoked. However, the {2} [{3}] is not defined. We should not "
                                           "have gotten here if that is the case. Please Investigate",
                                           "StoreManager", "AwardProduct", "PurchaseTypes", number));
        Logger::DebugLogError(kTag, fmt::format("{0} {1} is not defined in {2}.", "PurchaseTypes", number, "PurchaseCodes"));
        return items;
    }
    // Consumables can be bought repeatedly and subscriptions can be awarded again, so both skip
    // the ownership check. Only a non-consumable whose row is not marked multi-purchase is limited
    // to one award.
    const bool ownedOnce = info->productType == store::ProductKind::NonConsumable && !info->multiPurchase;
    if (ownedOnce && HasPurchasedItem(type)) {
        Logger::DebugLog(kTag, fmt::format("Tried to award {0}, but this Non-Consumable has already been awarded.",
                                           engine::EnumName(type)));
        return items;
    }
    Logger::DebugLog(kTag, fmt::format("{0} Awarded item [{1}] (PurchaseCode={2}]", "StoreManager",
                                       engine::EnumName(type), info->code));
    // Totals by RewardIndex, filled by the helpers and read by EndSteps. What a helper leaves at 0
    // is not reported.
    std::array<int, 4> received{};
    bool ok = true;
    switch (type) {
        case PurchaseTypes::FPPStarterPack:
        case PurchaseTypes::PremiumPack_1:
        case PurchaseTypes::FPPStarterPackB:
        case PurchaseTypes::UltimatePack: ok = AwardPack(type, items, received); break;
        case PurchaseTypes::TinyGemPack:
        case PurchaseTypes::SmallGemPack:
        case PurchaseTypes::NormalGemPack:
        case PurchaseTypes::LargeGemPack:
        case PurchaseTypes::HugeGemPack:
        case PurchaseTypes::MassiveGemPack: ok = AwardGemPack(type, items, received); break;
        case PurchaseTypes::PuppyChest:
        case PurchaseTypes::BeastChest:
        case PurchaseTypes::KingdomChest: ok = AwardChest(type, items, received); break;
        case PurchaseTypes::VIPSubscriptionWeekly:
        case PurchaseTypes::VIPSubscriptionMonthly:
        case PurchaseTypes::VIPSubscriptionYearly:
            // Subscriptions are recorded here because ownedOnce is false for them and the common
            // step below skips them. On a repeated award the record is unchanged, but the benefits
            // are started again.
            AddPurchaseAndSave(type);
            if (_services.startSubscription) {
                _services.startSubscription();
            } else if (RewardsManager* rewards = MasterManager::RewardsManager()) {
                rewards->StartSubscription();
            }
            break;
        case PurchaseTypes::FppBundleSpartan:
        case PurchaseTypes::FppBundleMilitary:
        case PurchaseTypes::FppBundleSpace: ok = AwardBundle(type, items, received); break;
        // The product table has a row for this type, as a non-consumable, so it passes the checks
        // above and has to be stopped here by hand.
        case PurchaseTypes::RestorePurchase:
            Logger::DebugLog(kTag, fmt::format("{0} ~ I don't know how to handle {1}... Please fill me in.", "AwardProduct", number));
            Logger::DebugLogError(kTag, fmt::format("{0}: Unrecognized {1}: {2}", "AwardProduct", "PurchaseTypes", number));
            // Nothing to grant: the end steps would mark a purchase that did not happen.
            return items;
    }
    // The helpers return false only before they have granted anything, so leaving here cannot
    // strand a half-delivered product. A new helper, or a new failure inside one, has to keep to
    // that.
    if (!ok) {
        Logger::DebugLog(kTag, fmt::format("{0} not found.", engine::EnumName(type)));
        Logger::DebugLogError(kTag, fmt::format("{0} {1} not found.", "PurchaseTypes", engine::EnumName(type)));
        return items;
    }
    // Recorded as owned only once granted, so a grant that could not happen leaves the product buyable.
    if (ownedOnce) AddPurchaseAndSave(type);
    EndSteps(*info, received);
    if (granted != nullptr) *granted = true;
    return items;
}

// Closes a successful award. The order matters: the flag is set, then the save is written, then
// the upload starts, so the upload follows a save that holds the whole award. This save also
// writes changes the helpers only placed in the save manager, such as the first-purchase marker of
// a gem pack.
void StoreManager::EndSteps(const PurchaseInfo& info, const std::array<int, 4>& received) {
    ISaveManager& save = Save();
    Global::SetHasPurchasedAnything(save, true);
    save.Save();
    if (_services.cloudUpload) _services.cloudUpload();
    for (std::size_t i = 0; i < received.size(); ++i) {
        // Sends one event for each kind of reward actually received. With 500 gems and 3 units,
        // the loop sends two events, both carrying the product's store code.
        if (received[i] >= 1) AnalyticsManager::SendItemReceivedEvent(static_cast<AnalyticsManager::AnalyticsRewardType>(i), received[i],
                                                                     info.code);
    }
    AnalyticsManager::SyncPurchases();
}

// Grants a pack in the order currencies, then cards, then a check of the army. Failure is possible
// only up to the catalogue lookup; from the first AddCurrency on it returns true, even if the
// check finds a mismatch.
bool StoreManager::AwardPack(PurchaseTypes type, RewardItems& items, std::array<int, 4>& received) {
    StoreInfo* catalogue = Catalogue();
    if (catalogue == nullptr) return false;
    const PremiumPack* pack = nullptr;
    for (const PremiumPack& p : catalogue->premiumPacks) {
        // The loop does not stop at a match, so if two entries share a store id the last one is
        // used.
        if (p.storeID == type) pack = &p;
    }
    if (pack == nullptr) return false;
    int coins = pack->coinsRecieved;
    int gems = pack->gemsRecieved;
    const char* prefix = type == PurchaseTypes::PremiumPack_1 ? "Premium" : type == PurchaseTypes::FPPStarterPack ? "FPP" : "";
    // The key is built from the prefix, for example "PremiumCoins" or "FPPGems". The -1 default
    // means an unset key leaves the catalogue's amount as it is.
    coins = RemoteOr(std::string(prefix) + "Coins", RemoteSettingsManager::GetInt(std::string(prefix) + "Coins", -1), coins);
    gems = RemoteOr(std::string(prefix) + "Gems", RemoteSettingsManager::GetInt(std::string(prefix) + "Gems", -1), gems);
    if (type == PurchaseTypes::PremiumPack_1) {
        const int index = _services.campaignLevelIndex ? _services.campaignLevelIndex()
                          : MasterManager::LevelManager() != nullptr ? MasterManager::LevelManager()->CurrentCampaignLevelIndex()
                                                                     : 0;
        // The start level is included and the end level is not: with 5 and 10 the bonus applies at
        // indexes 5 to 9. It is added after the remote values, so it comes on top of a replaced
        // amount too.
        if (index >= catalogue->premiumPackBonusStartLevel && index < catalogue->premiumPackBonusEndLevel) {
            coins += pack->bonusItems.GetCurrencyCount(Currency::Coins);
            gems += pack->bonusItems.GetCurrencyCount(Currency::Gems);
        }
    }
    if (coins > 0) items["Coins"] = fmt::format("Currency:GRIND:{0}", coins);
    if (gems > 0) items["Gems"] = fmt::format("Currency:PREMIUM:{0}", gems);
    AddCurrency(coins, Currency::Coins);
    AddCurrency(gems, Currency::Gems);
    // Has to be taken before OpenCardPacks, which adds the units at once; afterwards the starting
    // counts could no longer be known.
    std::map<int, int> before = _services.ownedCounts ? _services.ownedCounts() : std::map<int, int>{};
    const std::map<int, int> cards = OpenCardPacks(*pack);
    // OpenCardPacks has already put these units into the army. This loop only describes them for
    // the caller and adds them to the total.
    for (const auto& [unitId, count] : cards) {
        items[LowerName(static_cast<Animals>(unitId))] = fmt::format("Animal:Animal:{0}", count);
        received[RewardUnits] += count;
    }
    received[RewardCoins] = coins;
    received[RewardGems] = gems;
    // A consistency check that only logs. It needs the ownedCounts callback and is skipped without
    // it, as there is nothing to compare with.
    if (_services.ownedCounts) {
        const std::map<int, int> after = _services.ownedCounts();
        std::string summary;
        for (const auto& [unitId, count] : cards) {
            auto owned = after.find(unitId);
            const std::string kind(engine::EnumName(static_cast<Animals>(unitId)));
            // The first problem ends the check, but the result stays true: the currencies and
            // cards are already handed out, and false would make AwardProduct report the product
            // as not granted.
            if (owned == after.end()) {
                Logger::DebugLogError(kTag, fmt::format("Animal {0} was supposedly added from the {1}, but was not found in the player's army.", unitId, engine::EnumName(pack->type)));
                return true;
            }
            if (owned->second < 1) {
                Logger::DebugLogError(kTag, fmt::format("Animal {0} was supposedly added from the {1}, but has a count of {2} in the player's army.", unitId, engine::EnumName(pack->type), owned->second));
                return true;
            }
            // Looks the unit up before indexing, so a unit the player did not own counts from 0
            // without a new entry in the map.
            const int initial = before.count(unitId) != 0 ? before[unitId] : 0;
            // With 3 owned before and 2 added, the army must now hold 5. Any other number means
            // units were lost or added elsewhere in between.
            if (initial + count != owned->second) {
                Logger::DebugLogError(kTag, fmt::format("Animal {0} was added from the {1}, but the count in the player's army is incorrect. ", unitId, engine::EnumName(pack->type)) +
                                                fmt::format("Initial Count: {0}, Added Count: {1}, Final Count: {2}", initial, count, owned->second));
                return true;
            }
            summary += fmt::format("{0}x {1}, ", count, kind);
        }
        Logger::DebugLog(kTag, fmt::format("The contents of the {0} were applied successfully: ", engine::EnumName(pack->type)) + summary);
    }
    return true;
}

// Collects the units of a pack from two sources, card packs drawn by odds and fixed numbers per
// rarity from the purchase pool, then adds them all to the army. Returns how many copies of each
// unit were added, which AwardPack uses for its item strings and its check.
std::map<int, int> StoreManager::OpenCardPacks(const PremiumPack& pack) {
    std::map<int, int> counts;
    StoreInfo* catalogue = Catalogue();
    int basic = 0;
    int super = 0;
    switch (pack.type) {
        case PremiumPackTypes::PremiumPack:
            basic = RemoteOr("PremiumCommonCards", RemoteSettingsManager::GetInt("PremiumCommonCards", 0), pack.normalCardPacksRecieved);
            super = RemoteOr("PremiumSuperCards", RemoteSettingsManager::GetInt("PremiumSuperCards", 0), pack.superCardPacksRecieved);
            break;
        case PremiumPackTypes::FPP:
            basic = RemoteOr("FPPCommonCards", RemoteSettingsManager::GetInt("FPPCommonCards", 0), pack.normalCardPacksRecieved);
            super = RemoteOr("FPPSuperCards", RemoteSettingsManager::GetInt("FPPSuperCards", 0), pack.superCardPacksRecieved);
            break;
        // Both counts stay 0, so this pack opens no card packs and its cards come only from
        // cardRarityCounts below.
        case PremiumPackTypes::UltimatePack: break;
    }
    auto randomPercent = [this] { return _services.randomPercent ? _services.randomPercent() : engine::Random::Range(0, 100); };
    std::vector<std::pair<int, int>> drawn;  // unit id, rank
    if (catalogue != nullptr && _services.openCardPack) {
        for (const CardPack& definition : catalogue->cardPacks) {
            // Each definition is opened as often as the count for its kind. With basic 2 and super
            // 1, a Basic definition is opened twice and one of any other type once.
            const int times = definition.type == CardPackTypes::Basic ? basic : super;
            for (int i = 0; i < times; ++i) {
                for (int unitId : _services.openCardPack(definition.cardsRecieved, definition.rarityOdds, definition.type)) {
                    // The roll is made for each unit, not for each pack, so cards from the same
                    // pack can differ in rank.
                    drawn.emplace_back(unitId, definition.chanceForRankTwo >= static_cast<float>(randomPercent()) ? 2 : 1);
                }
            }
        }
    }
    for (int rarity = 0; rarity < 3; ++rarity) {
        // A list shorter than three entries is allowed; the rarities it lacks count as 0 and are
        // skipped.
        const int c = rarity < static_cast<int>(pack.cardRarityCounts.size()) ? pack.cardRarityCounts[static_cast<std::size_t>(rarity)] : 0;
        if (c <= 0 || !_services.iapPoolUnit) continue;
        std::vector<int> group;
        for (int i = 0; i < c; ++i) group.push_back(_services.iapPoolUnit(static_cast<AnimalRarity>(rarity)));
        // These units were picked one by one rather than by opening a pack, so the whole group is
        // passed on for recording as one pack per rarity. They are always added at rank 1.
        if (_services.recordSpecificPack) _services.recordSpecificPack(group, rarity == 0 ? CardPackTypes::Super : CardPackTypes::Basic);
        for (int unitId : group) drawn.emplace_back(unitId, 1);
    }
    // One call per copy: a unit drawn three times is added three times and ends with a count of 3.
    for (const auto& [unitId, rank] : drawn) {
        AddToArmy(unitId, rank);
        ++counts[unitId];
    }
    // Recorded after the units are in the army. For a one-time product AwardProduct records the
    // same type again, which then changes nothing.
    if (pack.singlePurchase) AddPurchaseAndSave(pack.storeID);
    return counts;
}

// Works out the gems in a fixed order: the base amount, the percentage bonus, then the
// first-purchase doubling. With a base of 500 and a benefit of 10 the bonus adds 50, and doubling
// the 550 gives 1100. Doubling before the bonus step could round differently.
bool StoreManager::AwardGemPack(PurchaseTypes type, RewardItems& items, std::array<int, 4>& received) {
    const IRemoteConfig& remote = AnalyticsManager::RemoteConfig();
    const bool doubling = remote.GetBool(RemoteParameter::FirstTimeDouble);
    const bool bonus = remote.GetBool(RemoteParameter::ProductsBonus);
    // The one index for the remote amounts, the marker key and the catalogue's gem packs. It
    // follows from the enum value, so renumbering the gem pack types would shift all three,
    // including markers already in players' saves.
    const int n = engine::ToUnderlying(type) - 3;
    // The lookup is dereferenced without a test because AwardProduct has already found this type
    // in the table. A call from elsewhere has to make sure of the same.
    int amount = RemoteListElement("GemPackAmountsGiven", n, FindPurchaseInfo(type)->quantity);
    ISaveManager& save = Save();
    auto markers = save.GetJson<std::vector<std::string>>(SavedValueName::IsGemsPackPurchasedOnce);
    if (!markers) markers = std::make_shared<std::vector<std::string>>();
    const std::string key = GetGemsPurchasedOnceKey(n);
    // Counted for each pack separately: having bought one gem pack does not use up the first
    // purchase of another.
    const bool first = std::find(markers->begin(), markers->end(), key) == markers->end();
    if (bonus) {
        StoreInfo* catalogue = Catalogue();
        // A pack the catalogue does not list gets no bonus but is still granted with its base
        // amount.
        if (catalogue != nullptr && n < static_cast<int>(catalogue->gemPacks.size())) {
            const float p = static_cast<float>(catalogue->gemPacks[static_cast<std::size_t>(n)].GetBenefit());
            amount += RoundHalfEven(p / 100.0f * static_cast<float>(amount));
        }
    }
    if (doubling && first) amount *= 2;
    items["Gems"] = fmt::format("Currency:PREMIUM:{0}", amount);
    AddCurrency(amount, Currency::Gems);
    received[RewardGems] = amount;
    // The marker is set on the first purchase whether or not doubling was on, so doubling switched
    // on later does not apply to a pack bought before. It is only placed in the save manager here;
    // EndSteps writes it out.
    if (first) {
        markers->push_back(key);
        save.SetJson(SavedValueName::IsGemsPackPurchasedOnce, markers);
    }
    return true;
}

// Grants a chest: the catalogue gives the card counts and the rank, the opener turns the counts
// into unit ids, and those go into the army one by one.
bool StoreManager::AwardChest(PurchaseTypes type, RewardItems& items, std::array<int, 4>& received) {
    StoreInfo* catalogue = Catalogue();
    if (catalogue == nullptr) return false;
    const StoreChest* chest = nullptr;
    for (const StoreChest& c : catalogue->chests) {
        if (c.storeID == type) chest = &c;
    }
    // Without the chest opener nothing could be granted; the purchase stays pending.
    if (chest == nullptr || !_services.openStoreChest) return false;
    const int t = engine::ToUnderlying(chest->type);
    // The catalogue's count for a rarity, or 0 when its list is too short. This is the value kept
    // when the remote list has nothing for this chest.
    auto built = [&](int rarity) {
        return rarity < static_cast<int>(chest->numberOfChestByRarity.size()) ? chest->numberOfChestByRarity[static_cast<std::size_t>(rarity)] : 0;
    };
    // There is one remote list per rarity, each indexed by chest type. A chest of type 1 therefore
    // reads element 1 of all three lists, and each of them falls back on its own.
    const std::array<int, 3> counts{RemoteListElement("ChestCommonCards", t, built(0)),
                                    RemoteListElement("ChestRareCards", t, built(1)),
                                    RemoteListElement("ChestLegendaryCards", t, built(2))};
    std::map<int, int> perUnit;
    for (int unitId : _services.openStoreChest(counts, chest->type, chest->ranksRecieved)) {
        AddToArmy(unitId, chest->ranksRecieved);
        ++perUnit[unitId];
    }
    for (const auto& [unitId, count] : perUnit) {
        items[LowerName(static_cast<Animals>(unitId))] = fmt::format("Animal:Animal:{0}", count);
        received[RewardUnits] += count;
    }
    return true;
}

// Grants a fixed set of units with no draw, so the contents depend only on the catalogue's bundle.
bool StoreManager::AwardBundle(PurchaseTypes type, RewardItems& items, std::array<int, 4>& received) {
    StoreInfo* catalogue = Catalogue();
    const FppBundle* bundle = catalogue != nullptr ? catalogue->GetFppBundle(type) : nullptr;
    if (bundle == nullptr) return false;
    // Comes before the units are granted and recorded, so that the history afterwards holds this
    // bundle without earlier entries. Clearing it later would remove the pack recorded at the end.
    if (_services.clearHistory) _services.clearHistory();
    std::vector<int> cards;
    std::map<int, int> perUnit;
    for (const AnimalRewardContainer& row : bundle->animalRewards) {
        const int unitId = engine::ToUnderlying(row.name);
        // A quantity of 3 adds three units and lists the id three times. Rows for the same unit at
        // different ranks are added at their own rank but summed in perUnit, so 2 and 3 appear as
        // one item of 5.
        for (int i = 0; i < row.quantity; ++i) {
            AddToArmy(unitId, row.rank);
            cards.push_back(unitId);
            ++perUnit[unitId];
        }
    }
    for (const auto& [unitId, count] : perUnit) {
        items[LowerName(static_cast<Animals>(unitId))] = fmt::format("Animal:Animal:{0}", count);
        received[RewardUnits] += count;
    }
    if (_services.recordSpecificPack) _services.recordSpecificPack(cards, CardPackTypes::Super);
    return true;
}

void StoreManager::RestorePurchases(std::function<void()> finished) {
    _restoreFinished = std::move(finished);
    // Captures this manager by pointer, so the manager has to live until the purchaser has called
    // it. The result and type are ignored because the caller is only told that the sequence ended.
    auto end = [this](Purchaser::PurchaseResult, PurchaseTypes) {
        if (_services.clearHistory) _services.clearHistory();
        // Taken out of the member before it is called, so the callback may start another restore
        // without its new callback being cleared. The member is then set to null because a
        // moved-from std::function has no specified content.
        std::function<void()> done = std::move(_restoreFinished);
        _restoreFinished = nullptr;
        if (done) done();
    };
    // Without a purchaser the ending runs at once, so the callback can be called before this
    // method returns. Callers must have their state ready beforehand.
    if (_purchaser == nullptr) {
        end(Purchaser::PurchaseResult::NotInitialised, PurchaseTypes::RestorePurchase);
        return;
    }
    _purchaser->RestorePurchases(end);
}
