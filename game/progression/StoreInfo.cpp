/*
 * Builds the store catalogue from JSON and runs the parts of it that change during play: platform
 * prices, free coins for ads and the rotating unit bundle. Data goes from Load through FromText
 * into the record vectors, RuntimeCopy detaches a working copy, and Initialise then overlays saved
 * progress, live prices and remote settings on it. TryRefreshPrices repeats the price pass once
 * the purchaser is ready. The ad and bundle methods change fields and write them to the save
 * manager in the same call, so memory and save stay in step. Outside services are reached through
 * Context hooks first and the global managers otherwise.
 */
#include "game/progression/StoreInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <tuple>

#include <fmt/format.h>

#include "engine/core/Json.h"
#include "engine/core/content/Resources.h"
#include "game/core/ISaveManager.h"
#include "game/core/Logger.h"
#include "game/core/MasterManager.h"
#include "game/core/TimeManager.h"
#include "game/liveops/ABTestingManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteConfig.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/progression/LevelManager.h"
#include "game/progression/RewardsManager.h"
#include "game/store/StoreManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/Popup.h"
#include "game/ui/PopupManager.h"

namespace {

constexpr std::string_view kTag = "StoreInfo";
// Upper bound for remote amounts. A base reward at this limit times the largest accepted
// multiplier of 100 is 1,000,000,000, which still fits an int.
constexpr int kAbsurdAmount = 10'000'000;

std::string TimeText(engine::DateTime time) { return time.ToString(); }

// Empty and unreadable text both give MinValue, which the callers treat as a moment long past: an
// ad window that has run out, or a bundle offer that has ended. TimeText writes the text that is
// read back here.
engine::DateTime ParseTime(const std::string& text, engine::DateTimeKind kind) {
    if (text.empty()) return engine::DateTime::MinValue();
    auto parsed = engine::DateTime::TryParse(text, kind);
    return parsed ? *parsed : engine::DateTime::MinValue();
}

// A remote int that is -1 (keep), or refused as negative or absurd, gives nothing.
std::optional<int> RemoteAmount(std::string_view key, int value) {
    if (value == -1) return std::nullopt;
    if (value < 0 || value > kAbsurdAmount) {
        Logger::DebugLogError(kTag, fmt::format("Remote {} of {} refused; the catalogue's value stands", key, value));
        return std::nullopt;
    }
    // Zero passes both checks, so a remote 0 is a real amount and not a request to keep the
    // catalogue's value.
    return value;
}

// Bounds-checked lookup for the lists indexed by an enum value. A list shorter than its enum, or a
// negative index, gives the fallback instead of reading outside the vector.
int ElementOr(const std::vector<int>& values, int index, int fallback) {
    return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(index)] : fallback;
}

// --- reading the data file ---

template <typename Enum>
Enum EnumOr(const engine::Json& json, const char* name, Enum fallback) {
    auto it = json.find(name);
    if (it == json.end()) return fallback;
    // A name the enum doesn't know gives the fallback, so a misspelt name in the data turns into
    // the default member without a log line. An integer is cast as it stands.
    if (it->is_string()) return engine::EnumFromName<Enum>(it->get<std::string>()).value_or(fallback);
    if (it->is_number_integer()) return static_cast<Enum>(it->get<int>());
    return fallback;
}

std::vector<int> Ints(const engine::Json& json, const char* name) {
    std::vector<int> values;
    auto it = json.find(name);
    if (it == json.end() || !it->is_array()) return values;
    // A bad element becomes 0 instead of being dropped, because callers read these lists by
    // position. For example [5, "x", 7] gives 5, 0, 7; skipping the middle one would move 7 to the
    // wrong rarity or currency.
    for (const engine::Json& v : *it) values.push_back(v.is_number_integer() ? v.get<int>() : 0);
    return values;
}

IAPContents ReadContents(const engine::Json& json) {
    IAPContents contents;
    // Anything but an object leaves the contents empty, so a null bonusItems simply means no
    // extras.
    if (!json.is_object()) return contents;
    contents.currencyCounts = Ints(json, "currencyCounts");
    contents.normalCardPacksRecieved = json.value("normalCardPacksRecieved", 0);
    contents.superCardPacksRecieved = json.value("superCardPacksRecieved", 0);
    contents.cardRarityCounts = Ints(json, "cardRarityCounts");
    return contents;
}

// Turns the named array into a vector by calling read on each object in it. A missing or non-array
// member gives an empty vector without a log line. Skipped entries close the gap, so later records
// move down one position, which matters where a position is stored, as with CurrentFppBundle.
template <typename T, typename Read>
std::vector<T> Records(const engine::Json& json, const char* name, Read read) {
    std::vector<T> records;
    auto it = json.find(name);
    if (it == json.end() || !it->is_array()) return records;
    for (const engine::Json& entry : *it) {
        if (!entry.is_object()) {
            Logger::DebugLogError(kTag, fmt::format("A record of {} is not an object; skipped", name));
            continue;
        }
        records.push_back(read(entry));
    }
    return records;
}

}  // namespace

int GemPack::GetBenefit() const {
    static constexpr RemoteParameter keys[] = {
        RemoteParameter::ProductsBonus_TinyGemPack,  RemoteParameter::ProductsBonus_SmallGemPack,
        RemoteParameter::ProductsBonus_NormalGemPack, RemoteParameter::ProductsBonus_LargeGemPack,
        RemoteParameter::ProductsBonus_HugeGemPack,   RemoteParameter::ProductsBonus_MassiveGemPack};
    // Purchase types 3 to 8 map to keys 0 to 5, so the order of the key table must follow the
    // order of the enum. Type 5, for example, reads keys[2], the normal pack.
    const int n = engine::ToUnderlying(storeID) - 3;
    if (n < 0 || n > 5) return 0;
    const int percent = AnalyticsManager::RemoteConfig().GetInt(keys[n]);
    // A bonus outside 0 to 1000 percent is logged and counts as no bonus.
    if (percent < 0 || percent > 1000) {
        Logger::DebugLogError(kTag, fmt::format("Remote gem-pack bonus {} refused", percent));
        return 0;
    }
    return percent;
}

int IAPContents::GetCurrencyCount(Currency currency) const {
    return ElementOr(currencyCounts, engine::ToUnderlying(currency), 0);
}

// The result is never null: when the asset can't be loaded the caller gets a StoreInfo holding the
// in-class defaults and empty offer lists.
std::shared_ptr<StoreInfo> StoreInfo::Load(std::string_view path) {
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText(path);
    if (!asset) {
        Logger::DebugLogError(kTag, fmt::format("Could not load the store catalogue \"{}\"; the store is empty", path));
        return std::make_shared<StoreInfo>();
    }
    return FromText(asset->text, path);
}

// Fills the editor values only. Saved progress, prices and remote settings are left for
// Initialise. Fields absent from the JSON take the defaults given here, which match those in the
// header.
std::shared_ptr<StoreInfo> StoreInfo::FromText(std::string_view text, std::string_view what) {
    auto info = std::make_shared<StoreInfo>();
    std::optional<engine::Json> parsed = engine::TryParseJson(text, what);
    if (!parsed || !parsed->is_object()) {
        Logger::DebugLogError(kTag, fmt::format("The store catalogue \"{}\" is not an object; the store is empty", what));
        return info;
    }
    const engine::Json& json = *parsed;
    info->maxAdWatches = json.value("maxAdWatches", 3);
    info->hoursBetweenAdWatchRefresh = json.value("hoursBetweenAdWatchRefresh", 24);
    info->coinsForVIP = json.value("coinsForVIP", 0);
    info->gemsForVIP = json.value("gemsForVIP", 0);
    info->chests = Records<StoreChest>(json, "chests", [](const engine::Json& e) {
        StoreChest c;
        c.nameID = e.value("nameID", std::string());
        c.costAsString = e.value("costAsString", std::string());
        c.type = EnumOr(e, "type", ChestTypes::Puppy);
        c.chestSprite = e.value("chestSprite", std::string());
        c.storeID = EnumOr(e, "storeID", PurchaseTypes::PuppyChest);
        c.singlePurchase = e.value("singlePurchase", false);
        c.ranksRecieved = e.value("ranksRecieved", 1);
        c.numberOfChestByRarity = Ints(e, "numberOfChestByRarity");
        return c;
    });
    info->coinPacks = Records<CoinPack>(json, "coinPacks", [](const engine::Json& e) {
        return CoinPack{e.value("itemID", std::string()), e.value("numberOfGemsPaid", 0), e.value("numberOfCoinsRecieved", 0)};
    });
    info->gemPacks = Records<GemPack>(json, "gemPacks", [](const engine::Json& e) {
        GemPack g;
        g.storeID = EnumOr(e, "storeID", PurchaseTypes::TinyGemPack);
        g.costAsString = e.value("costAsString", std::string());
        g.cost = e.value("cost", 0.0f);
        g.numberOfGemsRecieved = e.value("numberOfGemsRecieved", 0);
        return g;
    });
    info->premiumPacks = Records<PremiumPack>(json, "premiumPacks", [](const engine::Json& e) {
        PremiumPack p;
        p.packName = e.value("packName", std::string());
        p.type = EnumOr(e, "type", PremiumPackTypes::FPP);
        p.storeID = EnumOr(e, "storeID", PurchaseTypes::FPPStarterPack);
        p.playerPrefsID = e.value("playerPrefsID", std::string());
        p.costAsString = e.value("costAsString", std::string());
        p.cost = e.value("cost", 0.0f);
        p.coinsRecieved = e.value("coinsRecieved", 0);
        p.gemsRecieved = e.value("gemsRecieved", 0);
        p.singlePurchase = e.value("singlePurchase", true);
        p.normalCardPacksRecieved = e.value("normalCardPacksRecieved", 0);
        p.superCardPacksRecieved = e.value("superCardPacksRecieved", 0);
        p.cardRarityCounts = Ints(e, "cardRarityCounts");
        // Forces exactly three rarity slots, so readers can index 0 to 2 without a check. A list
        // of [4, 1] becomes 4, 1, 0, and a fourth entry would be cut off.
        p.cardRarityCounts.resize(3, 0);
        if (auto it = e.find("bonusItems"); it != e.end()) p.bonusItems = ReadContents(*it);
        return p;
    });
    info->cardPacks = Records<CardPack>(json, "cardPacks", [](const engine::Json& e) {
        CardPack c;
        c.name = e.value("name", std::string());
        c.type = EnumOr(e, "type", CardPackTypes::Basic);
        c.costType = EnumOr(e, "costType", Currency::Coins);
        c.cost = e.value("cost", 0);
        c.cardsRecieved = e.value("cardsRecieved", 0);
        c.singlePurchase = e.value("singlePurchase", false);
        c.rarityOdds = Ints(e, "rarityOdds");
        c.chanceForRankTwo = e.value("chanceForRankTwo", 0.0f);
        return c;
    });
    info->unitPacks = Records<FppBundle>(json, "unitPacks", [](const engine::Json& e) {
        FppBundle b;
        b.bundleType = EnumOr(e, "bundleType", FppBundleTypes::Spartan);
        b.packName = e.value("packName", std::string());
        b.storeID = EnumOr(e, "storeID", PurchaseTypes::FppBundleSpartan);
        b.costAsString = e.value("costAsString", std::string());
        b.cost = e.value("cost", 0.0f);
        b.menuIcon = e.value("menuIcon", std::string());
        // The rewards are nested records read by the same helper, so a bad reward entry is skipped
        // without losing the bundle around it.
        b.animalRewards = Records<AnimalRewardContainer>(e, "animalRewards", [](const engine::Json& r) {
            return AnimalRewardContainer{EnumOr(r, "name", Animals::Caveman), r.value("rank", 1), r.value("quantity", 1)};
        });
        return b;
    });
    info->FeaturedAnimalPrices = Ints(json, "FeaturedAnimalPrices");
    info->NewAnimalPrices = Ints(json, "NewAnimalPrices");
    info->LuckyBoostPrices = Ints(json, "LuckyBoostPrices");
    info->StoreAdCoinIncreaseStages = Records<StoreRewardIncreaseStage>(json, "StoreAdCoinIncreaseStages", [](const engine::Json& e) {
        return StoreRewardIncreaseStage{e.value("totalCardsPurchased", 0), e.value("totalCoinsAdded", 100)};
    });
    info->StableExpansionCost = json.value("StableExpansionCost", 0);
    info->StableExpansionSlotsGiven = json.value("StableExpansionSlotsGiven", 0);
    info->premiumPackBonusStartLevel = json.value("premiumPackBonusStartLevel", 19);
    info->premiumPackBonusEndLevel = json.value("premiumPackBonusEndLevel", 27);
    return info;
}

// Copies every field, the offer vectors included, so prices and remote overrides written to the
// copy don't reach the loaded catalogue. The Context is copied too, and its save manager pointer
// then refers to the same object in both.
std::shared_ptr<StoreInfo> StoreInfo::RuntimeCopy() const {
    auto copy = std::make_shared<StoreInfo>(*this);
    copy->isRuntimeCopy = true;
    return copy;
}

// The hook in Context wins over the global manager. The pointer isn't owned, so whoever sets it
// must keep the save manager alive as long as this object uses it.
ISaveManager& StoreInfo::Save() const {
    return context.saveManager != nullptr ? *context.saveManager : MasterManager::SaveManager();
}
engine::DateTime StoreInfo::LocalNow() const { return context.localNow ? context.localNow() : TimeManager::Now(); }
engine::DateTime StoreInfo::UtcNow() const { return context.utcNow ? context.utcNow() : TimeManager::UtcNow(); }

// Must run before the ad and bundle methods are used, since they work on the fields restored here.
// It also replaces some catalogue values, which is why it belongs on the run-time copy.
void StoreInfo::Initialise() {
    ISaveManager& save = Save();
    adsWatched = save.GetInt(SavedValueName::StoreAdsWatched);
    const std::string savedStart = save.GetString(SavedValueName::StoreAdStartTime);
    // With nothing saved the window starts now, and the write below makes that start last over
    // restarts. Unreadable saved text gives MinValue instead, so the elapsed time is huge and the
    // reset further down starts a new window.
    adWatchStartTime = savedStart.empty() ? LocalNow() : ParseTime(savedStart, engine::DateTimeKind::Local);
    save.SetString(SavedValueName::StoreAdStartTime, TimeText(adWatchStartTime));
    save.Save();
    // With a 24 hour refresh, a window begun 25 hours ago is reset here, while one begun 23 hours
    // ago keeps its count of watched ads.
    if ((LocalNow() - adWatchStartTime).TotalHours() >= hoursBetweenAdWatchRefresh) ResetFreeCoinTimer();
    FillPrices();
    // The A/B test's amount replaces the gemsForVIP that was read from the catalogue.
    gemsForVIP = ABTestingManager::GemsForVIP();
    fppBundleEndTime = ParseTime(save.GetString(SavedValueName::FppBundleEndTime), engine::DateTimeKind::Utc);
    CurrentFppBundle = save.GetInt(SavedValueName::CurrentFppBundle);
    const int start = RemoteSettingsManager::GetInt("PremiumPackBonusStartLevel", -1);
    const int end = RemoteSettingsManager::GetInt("PremiumPackBonusEndLevel", -1);
    // The default of -1 marks a setting that isn't there. Only positive levels override, so a
    // remote 0 also leaves the catalogue's level in place.
    if (start > 0) premiumPackBonusStartLevel = start;
    if (end > 0) premiumPackBonusEndLevel = end;
    // The price pass above may have run before the purchaser was ready, so the flag is cleared to
    // let TryRefreshPrices do one more.
    _pricesRefreshed = false;
}

// Overwrites the costs read from the data file for everything that has a store id. Coin packs and
// card packs aren't touched, because their costs are amounts of game currency.
void StoreInfo::FillPrices() {
    // Sources are tried in order: the Context hook, the store manager, and then a placeholder text
    // with a zero price.
    auto price = [this](PurchaseTypes type) -> std::pair<std::string, float> {
        if (context.price) return context.price(type);
        if (StoreManager* manager = StoreManager::Instance()) return {manager->GetPrice(type), manager->GetPriceAsFloat(type)};
        return {"Unavailable", 0.0f};
    };
    // Chests keep only the price text, as they have no numeric cost field.
    for (StoreChest& chest : chests) chest.costAsString = price(chest.storeID).first;
    for (GemPack& pack : gemPacks) std::tie(pack.costAsString, pack.cost) = price(pack.storeID);
    for (PremiumPack& pack : premiumPacks) std::tie(pack.costAsString, pack.cost) = price(pack.storeID);
    for (FppBundle& bundle : unitPacks) std::tie(bundle.costAsString, bundle.cost) = price(bundle.storeID);
}

// Can be polled: it returns false and changes nothing until the purchaser is ready, does one price
// pass, and from then on returns true at once until Initialise clears the flag.
bool StoreInfo::TryRefreshPrices() {
    if (_pricesRefreshed) return true;
    const bool ready = context.purchaserInitialised
                           ? context.purchaserInitialised()
                           : StoreManager::Instance() != nullptr && StoreManager::Instance()->PurchaserInitialised();
    if (!ready) return false;
    FillPrices();
    _pricesRefreshed = true;
    return true;
}

std::string StoreInfo::AdsWatchedString() const { return fmt::format("{}/{}", adsWatched, maxAdWatches); }

// Seconds until the ad window ends. The value goes negative once the window has passed, and
// reading it doesn't reset anything.
float StoreInfo::FreeCoinTimeRemaining() const {
    const engine::DateTime end = adWatchStartTime + engine::TimeSpan::FromHours(hoursBetweenAdWatchRefresh);
    return static_cast<float>((end - LocalNow()).TotalSeconds());
}

// Returns how many stages have been reached, from 0 to the number of stages, and relies on the
// stages being sorted by rising card count. With thresholds 10, 20 and 30 and 20 cards bought, the
// first threshold above 20 is at index 2, so the stage is 2.
int StoreInfo::GetCurrentStoreCoinsRewardStage() const {
    int n = 0;
    if (context.numberOfCardsBought) {
        n = context.numberOfCardsBought();
    } else if (RewardsManager* rewards = MasterManager::RewardsManager()) {
        n = rewards->NumberOfCardsBought();
    }
    for (std::size_t i = 0; i < StoreAdCoinIncreaseStages.size(); ++i) {
        if (StoreAdCoinIncreaseStages[i].totalCardsPurchased > n) return static_cast<int>(i);
    }
    return static_cast<int>(StoreAdCoinIncreaseStages.size());
}

// The reward is the base plus the bonus of the reached stage, times the A/B multiplier. For
// example, a base of 2500 with a stage bonus of 100 and a multiplier of 1.5 gives 3900, and any
// fraction is cut off.
int StoreInfo::GetStoreAdCoinRewards() const {
    int base = RemoteSettingsManager::GetInt("StoreAdRewardBase", 2500);
    if (base < 0 || base > kAbsurdAmount) {
        Logger::DebugLogError(kTag, fmt::format("Remote StoreAdRewardBase of {} refused; using 2500", base));
        base = 2500;
    }
    const int stage = GetCurrentStoreCoinsRewardStage();
    if (stage > 0 && !StoreAdCoinIncreaseStages.empty()) {
        const int count = static_cast<int>(StoreAdCoinIncreaseStages.size());
        // Stage 0 means no threshold has been reached, so stage n uses entry n - 1. Only that
        // entry counts: totalCoinsAdded is the whole bonus at that stage and isn't summed over the
        // earlier ones.
        base += StoreAdCoinIncreaseStages[static_cast<std::size_t>(std::min(stage, count) - 1)].totalCoinsAdded;
    }
    float multiplier = ABTestingManager::StoreRewardedCoinsMultiplier();
    // Written as a negated range so that NaN, which fails every comparison, also falls back to 1.
    if (!(multiplier >= 0.0f && multiplier <= 100.0f)) multiplier = 1.0f;
    return static_cast<int>(static_cast<float>(base) * multiplier);
}

// Uses up one ad and returns the coins earned for it, or 0 when none is left. The count is saved
// before the reward is worked out, and the coins aren't credited here, so the caller has to do
// that.
int StoreInfo::WatchStoreAd() {
    if (adsWatched >= maxAdWatches) return 0;
    ++adsWatched;
    Save().SetInt(SavedValueName::StoreAdsWatched, adsWatched);
    Save().Save();
    return GetStoreAdCoinRewards();
}

// Starts a new window from now with a full set of ads. Count and start time are reset together, in
// memory and in the save, because a fresh start with the old count would leave the player without
// ads for another window.
void StoreInfo::ResetFreeCoinTimer() {
    adsWatched = 0;
    adWatchStartTime = LocalNow();
    Save().SetInt(SavedValueName::StoreAdsWatched, 0);
    Save().SetString(SavedValueName::StoreAdStartTime, TimeText(adWatchStartTime));
    Save().Save();
}

int StoreInfo::GetFeaturedAnimalCost(AnimalRarity rarity, bool isNew) const {
    const int index = engine::ToUnderlying(rarity);
    const char* key = isNew ? "FeatureAnimalPrice" : "DailyAnimalPrice";
    // The remote list is indexed by rarity and overrides one entry at a time. With [100, -1, 300],
    // index 1 falls through to the catalogue's price while its neighbours use the remote ones. A
    // list that is too short falls through as well.
    if (auto remote = RemoteSettingsManager::GetCompositeValues(key)) {
        if (index < static_cast<int>(remote->size())) {
            if (auto price = RemoteAmount(key, (*remote)[static_cast<std::size_t>(index)])) return *price;
        }
    }
    return ElementOr(isNew ? NewAnimalPrices : FeaturedAnimalPrices, index, 0);
}

int StoreInfo::GetLuckyBoostCost(AnimalRarity rarity) const {
    return ElementOr(LuckyBoostPrices, engine::ToUnderlying(rarity), 0);
}

// The pointer refers into cardPacks, so it is valid only while that vector is unchanged. It is
// null when no pack has the type, and the first match wins when two do.
const CardPack* StoreInfo::GetCardPack(CardPackTypes type) const {
    for (const CardPack& pack : cardPacks) {
        if (pack.type == type) return &pack;
    }
    return nullptr;
}

const FppBundle* StoreInfo::GetFppBundle(PurchaseTypes purchaseType) const {
    for (const FppBundle& bundle : unitPacks) {
        if (bundle.storeID == purchaseType) return &bundle;
    }
    return nullptr;
}

// CurrentFppBundle is a position in unitPacks, not a bundle type. It comes from the save, so it
// may lie beyond a catalogue that has since become shorter; that case, and -1 for no offer, give
// null.
const FppBundle* StoreInfo::GetCurrentFppBundle() const {
    if (CurrentFppBundle < 0 || CurrentFppBundle >= static_cast<int>(unitPacks.size())) return nullptr;
    return &unitPacks[static_cast<std::size_t>(CurrentFppBundle)];
}

// Parses the comma-separated list of bundle types and drops any part that isn't wholly a number.
// For example "1,,x,3" gives 1 and 3, and an empty text gives an empty list.
std::vector<int> StoreInfo::ReadSeenBundles() const {
    const std::string text = Save().GetString(SavedValueName::SeenFppBundles);
    std::vector<int> seen;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t comma = text.find(',', start);
        const std::string part = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        int value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        // The end check refuses a part such as "3a", where from_chars succeeds on the leading
        // digit alone.
        if (!part.empty() && error == std::errc() && end == part.data() + part.size()) seen.push_back(value);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return seen;
}

namespace {
// The inverse of ReadSeenBundles: 1 and 3 give "1,3", and an empty list gives an empty text.
std::string JoinSeen(const std::vector<int>& seen) {
    std::string text;
    for (int v : seen) text += std::to_string(v) + ",";
    while (!text.empty() && text.back() == ',') text.pop_back();
    return text;
}
}  // namespace

// Moves to the next unseen bundle when the current offer has ended. Returns true only when a new
// offer has begun; false covers a level that is too low, an offer still running and no bundle
// left.
bool StoreInfo::RefreshFppBundle() {
    const int campaignIndex = context.campaignLevelIndex ? context.campaignLevelIndex()
                              : MasterManager::LevelManager() != nullptr
                                  ? MasterManager::LevelManager()->CurrentCampaignLevelIndex()
                                  : 0;
    // The setting counts levels from 1 and the campaign index from 0. With the default of 6, index
    // 5 is the first that gets an offer.
    if (campaignIndex < RemoteSettingsManager::GetInt("FppBundlesStartLevel", 6) - 1) return false;
    if (fppBundleEndTime >= UtcNow() && CurrentFppBundle >= 0) return false;
    // The seen list holds bundle types, and the choice compares bundle types, so the two agree whatever
    // the order of the bundles in the catalogue.
    std::vector<int> seen = ReadSeenBundles();
    const std::vector<int> before = seen;
    // An offer that has run out counts as seen even if it wasn't bought. This has to happen before
    // the search below, or the same bundle would be chosen again.
    if (const FppBundle* current = GetCurrentFppBundle()) {
        const int type = engine::ToUnderlying(current->bundleType);
        if (std::find(seen.begin(), seen.end(), type) == seen.end()) seen.push_back(type);
    }
    const int previous = CurrentFppBundle;
    CurrentFppBundle = -1;
    // Takes the first bundle in catalogue order whose type isn't in the seen list. If types 0 and
    // 1 have been seen and the catalogue lists 0, 2, 1, position 1 is chosen.
    for (std::size_t i = 0; i < unitPacks.size(); ++i) {
        if (std::find(seen.begin(), seen.end(), engine::ToUnderlying(unitPacks[i].bundleType)) == seen.end()) {
            CurrentFppBundle = static_cast<int>(i);
            break;
        }
    }
    ISaveManager& save = Save();
    if (CurrentFppBundle < 0) {
        // Every bundle seen: no offer. Write only what changed, so calls every frame cost nothing.
        if (previous == -1 && seen == before) return false;
        save.SetInt(SavedValueName::CurrentFppBundle, -1);
        save.SetString(SavedValueName::SeenFppBundles, JoinSeen(seen));
        save.Save();
        return false;
    }
    int hours = RemoteSettingsManager::GetInt("FppBundlesResetHours", 48);
    // Accepts 1 to 8760 hours, one year; anything else is logged and replaced by 48.
    if (hours <= 0 || hours > 24 * 365) {
        Logger::DebugLogError(kTag, fmt::format("Remote FppBundlesResetHours of {} refused; using 48", hours));
        hours = 48;
    }
    // The end is kept in universal time, matching the comparison at the top of this method and the
    // kind Initialise parses it with.
    fppBundleEndTime = UtcNow() + engine::TimeSpan::FromHours(hours);
    save.SetInt(SavedValueName::CurrentFppBundle, CurrentFppBundle);
    save.SetString(SavedValueName::FppBundleEndTime, TimeText(fppBundleEndTime));
    save.SetString(SavedValueName::SeenFppBundles, JoinSeen(seen));
    save.Save();
    return true;
}

// Ends the offer early by setting its end to the minimum time and marking its type as seen.
// CurrentFppBundle stays as it is, so the next RefreshFppBundle finds the offer over and picks the
// following bundle.
void StoreInfo::SetCurrentFppBundleBought() {
    fppBundleEndTime = engine::DateTime::MinValue();
    std::vector<int> seen = ReadSeenBundles();
    if (const FppBundle* current = GetCurrentFppBundle()) {
        const int type = engine::ToUnderlying(current->bundleType);
        if (std::find(seen.begin(), seen.end(), type) == seen.end()) seen.push_back(type);
    }
    Save().SetString(SavedValueName::SeenFppBundles, JoinSeen(seen));
    Save().SetString(SavedValueName::FppBundleEndTime, TimeText(fppBundleEndTime));
    Save().Save();
}

// The popup is tested before the panel, so the mini store is reported even when the store panel is
// enabled as well.
std::string StoreInfo::GetActiveStore() {
    if (!MasterManager::Initialized() || !PanelManager::Initialised()) return "Default";
    if (const PopupInfo* popup = PopupManager::ActivePopup(); popup != nullptr && popup->popupID == PopupIDs::MiniStore) {
        return "MiniStorePanel";
    }
    if (PanelManager::IsPanelEnabled(PanelID::Store) || PanelManager::IsPanelEnabling(PanelID::Store)) return "StorePanel";
    return "Default";
}
