// Awarding bought offers: gem-pack amounts, bonus and first-purchase doubling, packs and their bonus
// window, chests, bundles, VIP, non-consumables granted once, and ownership carried over from a save copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/TestRemoteConfig.h"
#include "tests/support/TestRemoteSettings.h"
#include "game/liveops/RemoteConfig.h"
#include "tests/game/store/StoreFixture.h"

namespace {

using store_testing::StoreFixture;

// Tests that award a product look in several places: the save for balances and ownership,
// `granted` for the grant calls in the order they were made, and `army` for the units received.
class StoreManagerTest : public StoreFixture {
protected:
};

TEST_F(StoreManagerTest, ProductTableHasTheTwentyIdentifiers) {
    EXPECT_EQ(PurchaseCodes().size(), 20u);
    EXPECT_EQ(storeManager->GetPurchaseInfo(PurchaseTypes::TinyGemPack).code, "qor_iap_gem_01_tiny");
    EXPECT_EQ(storeManager->GetPurchaseInfo(PurchaseTypes::UltimatePack).code, "qor_iap_pack_ultimate");
    EXPECT_EQ(StoreManager::ConvertCodeToPurchaseType("fpp_bundle_02_military"), PurchaseTypes::FppBundleMilitary);
    // An unknown code gives SmallGemPack instead of an error, so the result alone does not tell a
    // caller that the lookup missed.
    EXPECT_EQ(StoreManager::ConvertCodeToPurchaseType("nope"), PurchaseTypes::SmallGemPack);
    EXPECT_EQ(StoreManager::GetGemsPurchasedOnceKey(2), "IsGemsPackPurchasedOnce_2");
}

TEST_F(StoreManagerTest, GemPackAmountsBonusAndFirstTimeDoubling) {
    struct Case {
        PurchaseTypes type;
        int bonusPercent;
        bool doubling;
        int first;
        int second;
    };
    // The bonus is made whole before the doubling: 1250 plus 25 percent is 1562.5, which becomes
    // 1562 and then 3124, where doubling first would give 3125. The doubling counts for the first
    // purchase of a pack only, so the second award falls back to the plain bonus amount.
    for (const Case& c : {Case{PurchaseTypes::TinyGemPack, 15, false, 115, 115},
                          Case{PurchaseTypes::TinyGemPack, 15, true, 230, 115},
                          Case{PurchaseTypes::NormalGemPack, 25, true, 3124, 1562},
                          Case{PurchaseTypes::SmallGemPack, 0, true, 1000, 500}}) {
        SCOPED_TRACE(engine::EnumName(c.type));
        // Clears the record of first purchases. The tiny pack appears in two cases, and without
        // this its second case could find the pack already bought and not double it.
        save->SetDefault(SavedValueName::IsGemsPackPurchasedOnce);
        save->SetInt(SavedValueName::Gems, 0);
        testing_support::FallbackRemote::Clear();
        // The bonus needs both this switch and a percentage for the pack itself. The small pack
        // gets no percentage, as its case runs with the switch off.
        testing_support::FallbackRemote::Set(RemoteParameter::ProductsBonus, c.bonusPercent > 0 ? 1 : 0);
        testing_support::FallbackRemote::Set(RemoteParameter::FirstTimeDouble, c.doubling ? 1 : 0);
        testing_support::FallbackRemote::Set(RemoteParameter::ProductsBonus_TinyGemPack, c.bonusPercent);
        testing_support::FallbackRemote::Set(RemoteParameter::ProductsBonus_NormalGemPack, c.bonusPercent);
        storeManager->AwardProduct(c.type);
        EXPECT_EQ(Gems(), c.first);
        storeManager->AwardProduct(c.type);
        EXPECT_EQ(Gems(), c.first + c.second);
    }
    // The record is cleared at the start of each pass, so only the last case is left in it: the
    // small pack, whose key ends in 1.
    EXPECT_EQ(save->GetSerializedObject(SavedValueName::IsGemsPackPurchasedOnce), R"(["IsGemsPackPurchasedOnce_1"])");
}

TEST_F(StoreManagerTest, RemoteGemAmountReplacesTheQuantityUnlessRefused) {
    // The entries follow the order of the gem packs, from tiny to massive, so the fourth is the
    // large pack's 3000. The fifth and sixth are out of range, and those packs give their
    // catalogue amounts of 5000 and 10000.
    testing_support::TestRemoteSettings::Set("GemPackAmountsGiven", "-1,-1,-1,3000,-7,99999999");
    const auto items = storeManager->AwardProduct(PurchaseTypes::LargeGemPack);
    EXPECT_EQ(items.at("Gems"), "Currency:PREMIUM:3000");
    storeManager->AwardProduct(PurchaseTypes::HugeGemPack);     // -7: refused
    storeManager->AwardProduct(PurchaseTypes::MassiveGemPack);  // absurd: refused
    EXPECT_EQ(Gems(), 3000 + 5000 + 10000);
}

TEST_F(StoreManagerTest, NonConsumableIsGrantedOnceAndRecordedOnlyAfterItsGrant) {
    const auto items = storeManager->AwardProduct(PurchaseTypes::FPPStarterPack);
    EXPECT_EQ(items.at("Coins"), "Currency:GRIND:1000");
    EXPECT_EQ(items.at("Gems"), "Currency:PREMIUM:50");
    // The list is compared whole, so the order counts as well as the contents: currencies first,
    // then the card pack, then the units.
    EXPECT_EQ(granted, (std::vector<std::string>{"Coins 1000", "Gems 50", "pack Basic x1", "unit 2 rank 1",
                                                 "unit 2 rank 1", "unit 6 rank 1"}));
    EXPECT_EQ(Owned(), R"({"Purchased":[1],"SubscriptionsInfo":{}})");
    EXPECT_TRUE(save->GetBool(SavedValueName::HasPurchasedSomething));

    // Emptying the recorders and noting the flush count here makes sure that anything found below
    // comes from the second award.
    granted.clear();
    AnalyticsManager::recordedEvents.clear();
    const int flushes = disk->flushCount;
    // Starts as true so that the false checked below must have been written by the call. The other
    // tests of a failed award set their flag up in the same way.
    bool again = true;
    EXPECT_TRUE(storeManager->AwardProduct(PurchaseTypes::FPPStarterPack, &again).empty());
    EXPECT_FALSE(again);
    EXPECT_TRUE(granted.empty());
    // A refused repeat leaves no trace but the log line: nothing granted, nothing written to disk
    // and no analytics event.
    EXPECT_EQ(disk->flushCount, flushes);
    EXPECT_TRUE(AnalyticsManager::recordedEvents.empty());
    EXPECT_TRUE(logs.Sink().Contains("[StoreManager] Tried to award FPPStarterPack, but this Non-Consumable has already been awarded."));

    // A pack the catalogue lacks grants nothing and is not recorded, so it can still be bought.
    catalogue->premiumPacks.clear();
    bool ok = true;
    storeManager->AwardProduct(PurchaseTypes::FPPStarterPackB, &ok);
    EXPECT_FALSE(ok);
    EXPECT_FALSE(storeManager->HasPurchasedItem(PurchaseTypes::FPPStarterPackB));
    EXPECT_TRUE(logs.Sink().Contains("[StoreManager] PurchaseTypes FPPStarterPackB not found."));
}

TEST_F(StoreManagerTest, PremiumBonusWindowIncludesItsStartAndExcludesItsEnd) {
    // Index 19 is the first level inside the window and pays 8000 coins with the bonus. Index 27
    // is the first one past it and pays the plain 6000.
    for (const auto& [index, coins] : std::vector<std::pair<int, int>>{{19, 8000}, {27, 6000}}) {
        // The framework runs SetUp once per test, so the loop calls it again to give the second
        // index a new fixture. Ownership and coins are then put back as well, so that neither
        // figure depends on the pass before.
        SetUp();
        save->SetDefault(SavedValueName::AccountPurchases);
        save->SetInt(SavedValueName::Coins, 0);
        campaignIndex = index;
        storeManager->AwardProduct(PurchaseTypes::PremiumPack_1);
        EXPECT_EQ(save->GetInt(SavedValueName::Coins), coins) << index;
    }
}

TEST_F(StoreManagerTest, UltimatePackOpensNoCardPacksAndLogsTheMissingRemoteNames) {
    storeManager->AwardProduct(PurchaseTypes::UltimatePack);
    EXPECT_EQ(army[2], 0);  // no basic packs opened
    EXPECT_EQ(army[6], 2);  // two epic single cards
    EXPECT_EQ(army[17], 1);
    // A missing remote amount is logged under the item's name and does not stop the award, as the
    // units checked above have still arrived.
    EXPECT_TRUE(logs.Sink().Contains("[RemoteSettingsManager] Could not find int value for Coins"));
    EXPECT_TRUE(logs.Sink().Contains("[RemoteSettingsManager] Could not find int value for Gems"));
}

TEST_F(StoreManagerTest, ChestsBundlesAndVip) {
    storeManager->AwardProduct(PurchaseTypes::BeastChest);
    EXPECT_EQ(granted.front(), "chest 3 1 0");
    EXPECT_EQ(army[4], 4);

    granted.clear();
    storeManager->AwardProduct(PurchaseTypes::FppBundleSpartan);
    // The history is cleared before the first unit is granted. A bundle gives one grant call per
    // unit, but a single call for all three of its card packs.
    EXPECT_EQ(granted, (std::vector<std::string>{"clear history", "unit 16 rank 3", "unit 16 rank 3", "unit 16 rank 3",
                                                 "pack Super x3"}));

    granted.clear();
    storeManager->AwardProduct(PurchaseTypes::VIPSubscriptionMonthly);
    // Bought twice on purpose: a subscription can be granted again, unlike the starter pack, which
    // is refused the second time.
    storeManager->AwardProduct(PurchaseTypes::VIPSubscriptionMonthly);
    EXPECT_EQ(granted, (std::vector<std::string>{"subscription", "subscription"}));
    // The chest bought first leaves no entry, since it can be bought again. The subscription was
    // granted twice but is listed once.
    EXPECT_EQ(Owned(), R"({"Purchased":[15,13],"SubscriptionsInfo":{}})");
}

TEST_F(StoreManagerTest, UnrecognisedTypesGrantNothing) {
    // One is a named value that is not a product, the other a number outside the named ones. Both
    // must report failure through the flag and leave the save's purchase mark unset.
    for (PurchaseTypes type : {PurchaseTypes::RestorePurchase, static_cast<PurchaseTypes>(42)}) {
        bool ok = true;
        EXPECT_TRUE(storeManager->AwardProduct(type, &ok).empty());
        EXPECT_FALSE(ok);
    }
    EXPECT_TRUE(granted.empty());
    EXPECT_FALSE(save->GetBool(SavedValueName::HasPurchasedSomething));
}

TEST_F(StoreManagerTest, AnotherSaveCopyGivesOwnershipFlagsButNoContents) {
    AccountPurchases other;
    other.Purchased = {PurchaseTypes::FPPStarterPack, PurchaseTypes::TinyGemPack, PurchaseTypes::FppBundleSpace};
    const auto taken = storeManager->MergeOwnershipFrom(other);
    // The gem pack is dropped from the result, because ownership means nothing for something that
    // can be bought repeatedly. The two others are recorded as 1 and 17 without granting what they
    // contain.
    EXPECT_EQ(taken, (std::vector<PurchaseTypes>{PurchaseTypes::FPPStarterPack, PurchaseTypes::FppBundleSpace}));
    EXPECT_TRUE(granted.empty());
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(Owned(), R"({"Purchased":[1,17],"SubscriptionsInfo":{}})");

    AccountPurchases mine;
    mine.Purchased = {PurchaseTypes::FppBundleSpartan};
    AccountPurchases theirs;
    theirs.Purchased = {PurchaseTypes::FPPStarterPack, PurchaseTypes::FppBundleSpartan};
    // The result is what the argument has and the object lacks, so the bundle both sides own is
    // left out.
    EXPECT_EQ(mine.GetNewPurchases(theirs), (std::vector<PurchaseTypes>{PurchaseTypes::FPPStarterPack}));
    // Replacing the saved text is enough to change the answer, so ownership is read from the save
    // and not from a copy kept since the merge.
    save->SetSerializedObject(SavedValueName::AccountPurchases, "{}");
    EXPECT_FALSE(storeManager->HasPurchasedItem(PurchaseTypes::FPPStarterPack));
}

}  // namespace
