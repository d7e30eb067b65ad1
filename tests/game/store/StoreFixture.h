/*
 * Builds the chain that store tests run on: disk, preferences, save, catalogue, then a
 * StoreManager whose services are lambdas of the fixture. An award goes from StoreManager through
 * those lambdas into the save, the army map or the granted list, which tests read back. Reopen
 * rebuilds the chain above the disk but leaves the fixture's clocks, counters and lists alone, so
 * a new run knows what the disk held while the test still sees awards from earlier runs.
 */
#pragma once
// A store over an in-memory save store that can be reopened like a new run, a small catalogue, the local
// store stand-in with a key of the test's own, and recording fakes of what an award reaches.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Preferences.h"
#include "tests/support/TestRemoteConfig.h"
#include "tests/support/TestRemoteSettings.h"
#include "game/core/SaveManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/RemoteSettingsManager.h"
#include "game/progression/StoreInfo.h"
#include "game/store/Purchaser.h"
#include "game/store/StoreManager.h"
#include "services/store/LocalStoreService.h"
#include "services/store/ReceiptSigning.h"

namespace store_testing {

// Parsed again at each Reopen. Gem packs carry just an id here, so amounts such as 100 for
// TinyGemPack are not set by this text. Unit bundles do list their awards: Military is one Tank of
// rank 2.
inline const char* kCatalogue = R"({
  "maxAdWatches": 3, "hoursBetweenAdWatchRefresh": 24,
  "chests": [{"type": "Beast", "storeID": "BeastChest", "ranksRecieved": 2, "numberOfChestByRarity": [3, 1, 0]}],
  "gemPacks": [{"storeID": "TinyGemPack"}, {"storeID": "SmallGemPack"}, {"storeID": "NormalGemPack"},
               {"storeID": "LargeGemPack"}, {"storeID": "HugeGemPack"}, {"storeID": "MassiveGemPack"}],
  "premiumPacks": [
    {"type": "FPP", "storeID": "FPPStarterPack", "coinsRecieved": 1000, "gemsRecieved": 50, "singlePurchase": true,
     "normalCardPacksRecieved": 1, "cardRarityCounts": [0, 1, 0]},
    {"type": "PremiumPack", "storeID": "PremiumPack_1", "coinsRecieved": 6000, "gemsRecieved": 80, "singlePurchase": true,
     "bonusItems": {"currencyCounts": [2000, 20, 0]}},
    {"type": "UltimatePack", "storeID": "UltimatePack", "coinsRecieved": 9000, "gemsRecieved": 150, "singlePurchase": true,
     "normalCardPacksRecieved": 4, "superCardPacksRecieved": 4, "cardRarityCounts": [0, 2, 1]}],
  "cardPacks": [{"type": "Basic", "cardsRecieved": 2, "rarityOdds": [80, 17, 3], "chanceForRankTwo": 0}],
  "unitPacks": [
    {"bundleType": "Spartan", "storeID": "FppBundleSpartan", "animalRewards": [{"name": "SpartanArmy", "rank": 3, "quantity": 3}]},
    {"bundleType": "Military", "storeID": "FppBundleMilitary", "animalRewards": [{"name": "Tank", "rank": 2, "quantity": 1}]},
    {"bundleType": "Space", "storeID": "FppBundleSpace", "animalRewards": [{"name": "Alien", "rank": 1, "quantity": 1}]}],
  "FeaturedAnimalPrices": [40, 120], "NewAnimalPrices": [60, 180, 600], "LuckyBoostPrices": [30, 90, 300],
  "StoreAdCoinIncreaseStages": [{"totalCardsPurchased": 10, "totalCoinsAdded": 100},
                                {"totalCardsPurchased": 50, "totalCoinsAdded": 250}]
})";

class StoreFixture : public ::testing::Test {
protected:
    engine::ScopedLogCapture logs;
    // Outlives each Reopen and stands for the device: clearing its values gives a new one.
    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    std::shared_ptr<engine::IPreferences> prefs;
    std::unique_ptr<SaveManager> save;
    // Local time runs two hours ahead of UTC, so code that mixes up the two clocks gets a
    // different hour. The catalogue reads both through the fixture, so a test can move them
    // without reopening.
    engine::DateTime localNow = engine::DateTime(2026, 7, 1, 10, 0, 0, engine::DateTimeKind::Local);
    engine::DateTime utcNow = engine::DateTime(2026, 7, 1, 8, 0, 0, engine::DateTimeKind::Utc);
    int cardsBought = 0;
    int campaignIndex = 30;
    std::shared_ptr<StoreInfo> catalogue;
    std::map<int, int> army;           // unit id -> count
    std::vector<std::string> granted;  // what reached the game, in order
    // Declared after the save and catalogue it points to, so that it is destroyed before them.
    std::unique_ptr<StoreManager> storeManager;

    void SetUp() override {
        Reopen();
        // These values are static and shared by the tests of one process; without the clearing a
        // test could see settings or events left by another.
        testing_support::TestRemoteSettings::Reset();
        testing_support::FallbackRemote::Clear();
        AnalyticsManager::recordedEvents.clear();
    }
    void TearDown() override {
        testing_support::TestRemoteSettings::Reset();
        testing_support::FallbackRemote::Clear();
    }
    // Reopen calls this for each run. An override has to return preferences over the same storage
    // within a test, or the new run would not find what the last one saved.
    virtual std::shared_ptr<engine::IPreferences> MakePreferences() {
        return std::make_shared<engine::InMemoryPreferences>(disk);
    }
    // A new run: the store read again from the device and the catalogue and store manager made anew.
    void Reopen() {
        // Dropped first because it points to the save and catalogue replaced below. Anything else
        // built on the old save or preferences, such as a purchaser, has to be dropped by the
        // caller beforehand.
        storeManager.reset();
        prefs = MakePreferences();
        save = std::make_unique<SaveManager>(prefs);
        catalogue = StoreInfo::FromText(kCatalogue, "test catalogue");
        catalogue->context.saveManager = save.get();
        catalogue->context.localNow = [this] { return localNow; };
        catalogue->context.utcNow = [this] { return utcNow; };
        catalogue->context.numberOfCardsBought = [this] { return cardsBought; };
        catalogue->context.campaignLevelIndex = [this] { return campaignIndex; };
        catalogue->context.price = [](PurchaseTypes) { return std::pair<std::string, float>{"Unavailable", 0.0f}; };
        catalogue->context.purchaserInitialised = [] { return false; };
        StoreManager::Services services;
        services.saveManager = save.get();
        services.storeInfo = catalogue.get();
        // The currencies live in the save store, as the inventory keeps them, and each change saves.
        services.addCurrency = [this](int amount, Currency currency) {
            // Any currency other than Coins is added to the gems.
            const SavedValueName name = currency == Currency::Coins ? SavedValueName::Coins : SavedValueName::Gems;
            save->SetInt(name, save->GetInt(name) + amount);
            save->Save();
            granted.push_back(std::string(engine::EnumName(currency)) + " " + std::to_string(amount));
        };
        services.addToArmy = [this](int unitId, int rank) {
            ++army[unitId];
            granted.push_back("unit " + std::to_string(unitId) + " rank " + std::to_string(rank));
            // The answer is the number of different unit ids, not of units: a second unit 29
            // leaves it unchanged.
            return static_cast<int>(army.size());
        };
        services.ownedCounts = [this] { return army; };
        // Each card is unit 2 whatever the odds, so a pack of two cards gives {2, 2}. Opening
        // records nothing in granted; recordSpecificPack does that.
        services.openCardPack = [](int cards, const std::vector<int>&, CardPackTypes) { return std::vector<int>(cards, 2); };
        services.iapPoolUnit = [](AnimalRarity rarity) { return rarity == AnimalRarity::Epic ? 6 : 17; };
        services.recordSpecificPack = [this](const std::vector<int>& ids, CardPackTypes type) {
            granted.push_back("pack " + std::string(engine::EnumName(type)) + " x" + std::to_string(ids.size()));
        };
        services.openStoreChest = [this](const std::array<int, 3>& counts, ChestTypes, int) {
            granted.push_back(fmt::format("chest {} {} {}", counts[0], counts[1], counts[2]));
            // The counts are added up and each one yields unit 4: 3, 1 and 0 return four entries.
            return std::vector<int>(static_cast<std::size_t>(counts[0] + counts[1] + counts[2]), 4);
        };
        services.startSubscription = [this] { granted.emplace_back("subscription"); };
        services.clearHistory = [this] { granted.emplace_back("clear history"); };
        services.campaignLevelIndex = [this] { return campaignIndex; };
        // A fixed roll keeps awards that depend on chance the same in each execution.
        services.randomPercent = [] { return 50; };
        storeManager = std::make_unique<StoreManager>(std::move(services));
    }
    [[nodiscard]] int Gems() const { return save->GetInt(SavedValueName::Gems); }
    [[nodiscard]] std::string Owned() { return save->GetSerializedObject(SavedValueName::AccountPurchases); }
};

}  // namespace store_testing
