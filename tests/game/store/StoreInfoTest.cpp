// The store catalogue: the free-coin ad window and its stages, unit prices, and the soldier-bundle rotation.
#include <gtest/gtest.h>

#include "tests/support/TestRemoteConfig.h"
#include "tests/support/TestRemoteSettings.h"
#include "game/liveops/ABTestingManager.h"
#include "tests/game/store/StoreFixture.h"

namespace {

using engine::TimeSpan;
using store_testing::StoreFixture;

// Adds nothing to the shared fixture. Each test gets a fresh catalogue, save, disk and clock from
// it, and drives the catalogue by changing the save, the remote values or the clock before calling
// in.
class StoreInfoTest : public StoreFixture {};

// The two cases sit on either side of the window's length: a start 25 hours ago clears the count,
// one 23 hours ago keeps the 2 ads already watched.
TEST_F(StoreInfoTest, AdWindowResetsOnlyOnceItsHoursHavePassed) {
    struct Case {
        int hoursAgo;
        int expectedWatched;
    };
    for (const Case& c : {Case{25, 0}, Case{23, 2}}) {
        SCOPED_TRACE(c.hoursAgo);
        save->SetInt(SavedValueName::StoreAdsWatched, 2);
        // The ad window is measured against the fixture's local clock, while the bundle offers
        // further down follow `utcNow`. Both values go into the save before Initialise, which is
        // where the window is judged.
        save->SetString(SavedValueName::StoreAdStartTime, (localNow - TimeSpan(c.hoursAgo, 0, 0)).ToString());
        catalogue->Initialise();
        EXPECT_EQ(catalogue->adsWatched, c.expectedWatched);
    }
    // An unreadable start counts as long ago.
    save->SetInt(SavedValueName::StoreAdsWatched, 3);
    save->SetString(SavedValueName::StoreAdStartTime, "not a time");
    catalogue->Initialise();
    EXPECT_EQ(catalogue->adsWatched, 0);
    EXPECT_EQ(catalogue->AdsWatchedString(), "0/3");
}

TEST_F(StoreInfoTest, AdCoinsGrowByTheReachedStageTimesTheMultiplier) {
    struct Case {
        int cards;
        float multiplier;
        int expected;
    };
    // The multiplier applies to the whole sum, not just to the stage's extra coins. With 30 cards
    // the reward is 2600, so 1.5 gives 3900 and 0.33 gives 858; scaling only the extra 100 would
    // give 2650 for the first.
    for (const Case& c : {Case{5, 1.0f, 2500}, Case{30, 1.0f, 2600}, Case{60, 1.0f, 2750}, Case{30, 1.5f, 3900},
                          Case{30, 0.33f, 858}}) {
        cardsBought = c.cards;
        testing_support::TestABValues::Set("StoreRewardedCoinsMultiplier", static_cast<double>(c.multiplier));
        EXPECT_EQ(catalogue->GetStoreAdCoinRewards(), c.expected) << c.cards << " x" << c.multiplier;
    }
    // Without this reset the last multiplier, 0.33, would still shrink the reward, and the check
    // of the refused base would fail for the wrong reason.
    testing_support::TestABValues::Reset();
    testing_support::TestRemoteSettings::Set("StoreAdRewardBase", "-500");  // refused
    cardsBought = 0;
    EXPECT_EQ(catalogue->GetStoreAdCoinRewards(), 2500);
}

TEST_F(StoreInfoTest, WatchingPaysUntilTheWindowIsUsedUp) {
    catalogue->Initialise();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(catalogue->WatchStoreAd(), 2500);
    // Taken after the three paid views, so that any later rise can only come from the refused
    // fourth one.
    const int flushes = disk->flushCount;
    EXPECT_FALSE(catalogue->HasAdToWatch());
    EXPECT_EQ(catalogue->WatchStoreAd(), 0);
    EXPECT_EQ(disk->flushCount, flushes);  // nothing saved
    EXPECT_EQ(save->GetInt(SavedValueName::StoreAdsWatched), 3);
}

TEST_F(StoreInfoTest, UnitPricesTakeValidRemoteValuesOrTheCatalogues) {
    EXPECT_EQ(catalogue->GetFeaturedAnimalCost(AnimalRarity::Legendary, false), 0);  // past a two-entry list
    EXPECT_EQ(catalogue->GetFeaturedAnimalCost(AnimalRarity::Epic, true), 180);
    // The list is read by rarity, and each entry is judged alone: -1 leaves Normal at the
    // catalogue's 60, 99 replaces Epic's 180, and -40 leaves Legendary at 600. One refused entry
    // does not discard its neighbours.
    testing_support::TestRemoteSettings::Set("FeatureAnimalPrice", "-1,99,-40");
    EXPECT_EQ(catalogue->GetFeaturedAnimalCost(AnimalRarity::Normal, true), 60);
    EXPECT_EQ(catalogue->GetFeaturedAnimalCost(AnimalRarity::Epic, true), 99);
    EXPECT_EQ(catalogue->GetFeaturedAnimalCost(AnimalRarity::Legendary, true), 600);  // a negative price is refused
    EXPECT_EQ(catalogue->GetLuckyBoostCost(AnimalRarity::Legendary), 300);
}

TEST_F(StoreInfoTest, PremiumBonusWindowTakesOnlyPositiveRemoteLevels) {
    // Only the end is set remotely, so the start has to keep its own value of 19. The setting must
    // be in place before Initialise runs.
    testing_support::TestRemoteSettings::Set("PremiumPackBonusEndLevel", "30");
    catalogue->Initialise();
    EXPECT_EQ(catalogue->GetPremiumPackBonusStartLevel(), 19);
    EXPECT_EQ(catalogue->GetPremiumPackBonusEndLevel(), 30);
}

TEST_F(StoreInfoTest, BundlesRotateByTypeAndStopWritingOnceAllAreSeen) {
    // The index counts from 0 and the start level from 1, so index 4 is level 5 and too early,
    // while index 5 is level 6 and just enough.
    campaignIndex = 4;  // before the start level (6, 1-based)
    catalogue->Initialise();
    EXPECT_FALSE(catalogue->RefreshFppBundle());
    campaignIndex = 5;
    // Types 0 and 1 are already seen, which leaves type 2 as the only bundle that can be offered.
    save->SetString(SavedValueName::SeenFppBundles, "0,1");
    EXPECT_TRUE(catalogue->RefreshFppBundle());
    EXPECT_EQ(catalogue->CurrentFppBundle, 2);
    // Starting an offer does not mark its type as seen. That happens when the offer ends, by
    // purchase here or by running out in the next test.
    EXPECT_EQ(save->GetString(SavedValueName::SeenFppBundles), "0,1");
    EXPECT_FALSE(catalogue->RefreshFppBundle());  // running

    // Bought: the offer ends at once and no bundle is left.
    catalogue->SetCurrentFppBundleBought();
    EXPECT_EQ(save->GetString(SavedValueName::SeenFppBundles), "0,1,2");
    EXPECT_FALSE(catalogue->RefreshFppBundle());
    EXPECT_EQ(catalogue->GetCurrentFppBundle(), nullptr);
    // The refresh may be called every frame, so once no bundle is left it must return without
    // writing the save. Five calls stand for five frames.
    const int flushes = disk->flushCount;
    for (int frame = 0; frame < 5; ++frame) EXPECT_FALSE(catalogue->RefreshFppBundle());
    EXPECT_EQ(disk->flushCount, flushes);
}

TEST_F(StoreInfoTest, SeenListHoldsBundleTypesWhateverTheCatalogueOrder) {
    // Puts the bundle of type 2 at position 0, so a seen list that stored positions would hold "0"
    // where one that stores types holds "2".
    std::swap(catalogue->unitPacks[0], catalogue->unitPacks[2]);  // Space, Military, Spartan
    catalogue->Initialise();
    EXPECT_TRUE(catalogue->RefreshFppBundle());
    ASSERT_NE(catalogue->GetCurrentFppBundle(), nullptr);
    EXPECT_EQ(catalogue->GetCurrentFppBundle()->bundleType, FppBundleTypes::Space);
    // The refresh that finds the offer expired does two things in one call: it records the old
    // type and starts the next bundle, which is why it returns true.
    utcNow = utcNow + TimeSpan(49, 0, 0);  // expired
    EXPECT_TRUE(catalogue->RefreshFppBundle());
    EXPECT_EQ(save->GetString(SavedValueName::SeenFppBundles), "2");  // the type, not position 0
    EXPECT_EQ(catalogue->GetCurrentFppBundle()->bundleType, FppBundleTypes::Military);
}

TEST_F(StoreInfoTest, ShippedCatalogueLoadsWhole) {
    auto shipped = StoreInfo::Load();
    EXPECT_EQ(shipped->gemPacks.size(), 6u);
    // The store ids must follow the list order without gaps, from 3 for the first pack to 8 for
    // the sixth.
    for (std::size_t i = 0; i < shipped->gemPacks.size(); ++i) {
        EXPECT_EQ(engine::ToUnderlying(shipped->gemPacks[i].storeID), static_cast<int>(i) + 3);
    }
    EXPECT_EQ(shipped->unitPacks.size(), 3u);
    EXPECT_EQ(shipped->premiumPacks.size(), 4u);
    EXPECT_EQ(shipped->chests.size(), 3u);
    EXPECT_EQ(shipped->LuckyBoostPrices.size(), 3u);
    // Entries can be present and still have loaded with complaints, so the counts alone do not
    // prove a good load.
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

}  // namespace
