/*
 * Pins the table of saved values: names, numbers, kinds, defaults and cloud marks. The tests walk
 * the enum through its entry list and look up the attributes attached to each member, gathering
 * what they find into strings, lists or counts that are compared with fixed expectations. A change
 * to the table therefore fails here until the expectation is changed too. The last test builds the
 * metadata attribute directly to cover its constructors and the values they refuse.
 */
#include "game/core/SavedValueName.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The names are the stored keys and cloud records of players' data: every one, in value order.
constexpr const char* kAllNames =
        "Coins,Gems,BasicChests,EpicChests,CurrentCampaignLevel,CurrentCampaignLevelContainer,TotalCardPu"
        "rchases,AnimalUnlockFrontingID,CurrentCoinCoffiers,CurrentGemCoffiers,CurrentDamageNerf,StoreAds"
        "Watched,FeaturedAnimalID,NewAnimalID,TotalCardRerolls,LuckyBoostProgress,LuckyBoostNormal,LuckyB"
        "oostEpic,LuckyBoostLegendary,OfferwallRewardsQueue,StableExpansion,CardsBoughtSinceLastUnlock,On"
        "boardingRewardIndexBasic,OnboardingRewardIndexEpic,SpinWheelSpinsToday,CurrentFppBundle,BossesDe"
        "featedPostPurchase,MissionRewardsClaimed,TimesSentBugReport,DifficultyMaxRecords,CurrentEnergy,I"
        "nterstitialsShownToday,BasicChestsOpened,EpicChestsOpened,AnimalsUnlocked,CardsBought,RewardedVi"
        "deosWatched,LifetimeCoins,LifetimeGems,OfferwallTotalCredits,WhatsNewSeenVersion,TotalBattlesPla"
        "yed,UnlockedCraftingSlotsCount,BarracksNotification,MovingNerfClaimed,HapticsEnabled,SoundEnable"
        "d,UnviewedMissions,MusicEnabled,PrefsAcceptedLocalNotifications,HasSeenFppBundlePopup,HasReceive"
        "dFtueChestUnit,MiniFtueComplete,DamageToggleOn,LevelToggleOn,FirebasePropertiesWasSetup2,HasPurc"
        "hasedSomething,HasSeenRateMe,HasSeenAdWarning,HasMadeAPurchase,NoAds,HasSeenCutsceneFTUE,HavePur"
        "chasesBeenRestored,AwaitingErrorCompensation,AwaitingAug2023IapErrorHandling,HasSeenBuyingFTUE,H"
        "asSeenMergingFTUE,HasSeenFoodThrowFTUE,HasSeenChestFTUE,HasBeenAskedForLocalNotifs,HasSeenPremiu"
        "mOffering,HasSeenFppOffering,HasSeenSpinWheelFTUE,InDebugMode,HasSeenCloudSaveOffer,BasicChestEn"
        "dTime,EpicChestEndTime,DailyMissionsEndTime,PreviousIdleTimer,StoreAdStartTime,NewAnimalQueue,Ne"
        "xtVIPRewardTime,LastStoreRefreshDate,SpinWheelRefreshTime,FppBundleEndTime,SeenFppBundles,Remote"
        "ConfigLastFetchTime,SplitTestName,LastEnergyChange,FirstInterstitialToday,TimeOfLastBugReportPre"
        "fKey,WhatsNewSeenAppVersion,LastSeenVersionPopup,Locale,FirstPlayDateTime,ErrorCompensationVersi"
        "on,SaveGuid,FirebaseGroupId,FirebaseFirstOpen,DailyMissions,UnlockQueue,CurrentFormation,Difficu"
        "ltyEventRecordsList,LifetimeGemsSpentArray,LifetimeGemsEarnedArray,LifetimeCoinsSpentArray,Lifet"
        "imeCoinsEarnedArray,IsGemsPackPurchasedOnce,UserTrackingIds,ForgeSlots,ArmyInventory,LargestAnim"
        "alRankAchieved,ChallengeValues,AppleAuthCredentials,AccountPurchases,GameResourcesInventory,Tuto"
        "rials";

// Walks the entries with a running counter, so the values must start at 0 and have no gaps, and
// joins the names for one comparison. Inserting a member in the middle, reordering or renaming
// fails; with 117 members the last value is 116.
TEST(SavedValueName, AllMembersKeepTheirStoredNamesAndValues) {
    std::string names;
    int expectedValue = 0;
    for (const engine::EnumEntry<SavedValueName>& entry : engine::EnumEntries<SavedValueName>()) {
        EXPECT_EQ(static_cast<int>(entry.value), expectedValue++);
        // The comma goes before each name but the first, so the result has none at either end and
        // matches the constant exactly.
        if (!names.empty()) names += ',';
        names += entry.name;
    }
    EXPECT_EQ(names, kAllNames);
    EXPECT_EQ(SavedValueCount, 117U);
}

// Checks that members of one kind sit together in the numbering, and tallies the two kinds of
// empty JSON default along the way.
TEST(SavedValueName, KindsAreGroupedAndDefaultsFollowTheTable) {
    int emptyLists = 0;
    int emptyObjects = 0;
    for (const engine::EnumEntry<SavedValueName>& entry : engine::EnumEntries<SavedValueName>()) {
        const int value = static_cast<int>(entry.value);
        const auto meta = EnumAttributeExtensions::GetAttributeOfType<SavedValueMetaAttribute>(entry.value);
        // Fatal, because the optional is dereferenced below. It also means that a member added
        // without metadata is caught by name.
        ASSERT_TRUE(meta.has_value()) << entry.name;
        // The kind follows from the value alone: 0 to 42 are Int, 43 to 74 Bool, 75 to 98 String
        // and 99 to 116 Json. BarracksNotification, at 43, is the first Bool. A new member placed
        // inside a group moves these limits.
        const SavedValueType expected = value <= 42   ? SavedValueType::Int
                                        : value <= 74 ? SavedValueType::Bool
                                        : value <= 98 ? SavedValueType::String
                                                      : SavedValueType::Json;
        EXPECT_EQ(meta->Type(), expected) << entry.name;
        if (meta->DefaultType() == SavedValueDefault::EmptyCollection) ++emptyLists;
        if (meta->DefaultType() == SavedValueDefault::EmptyObject) ++emptyObjects;
    }
    // The 11 lists and 7 objects add up to 18, the size of the Json range from 99 to 116.
    EXPECT_EQ(emptyLists, 11);
    EXPECT_EQ(emptyObjects, 7);

    const auto energy = EnumAttributeExtensions::GetAttributeOfType<SavedValueMetaAttribute>(SavedValueName::CurrentEnergy);
    // std::get throws if the variant holds another type, so this line checks that the default is
    // stored as an int as well as its value.
    EXPECT_EQ(std::get<int>(energy->DefaultConstValue()), -1);
    const auto iap =
        EnumAttributeExtensions::GetAttributeOfType<SavedValueMetaAttribute>(SavedValueName::AwaitingAug2023IapErrorHandling);
    EXPECT_TRUE(std::get<bool>(iap->DefaultConstValue()));
}

TEST(SavedValueName, SixMembersAreSentFirst) {
    std::vector<std::string> first;
    for (const engine::EnumEntry<SavedValueName>& entry : engine::EnumEntries<SavedValueName>()) {
        // The attribute is used as a mark: having one is enough, and its content is not read.
        if (EnumAttributeExtensions::GetAttributeOfType<CloudSavePriorityAttribute>(entry.value)) {
            first.emplace_back(entry.name);
        }
    }
    // The names come out in enum order because the loop walks the enum. The list shows which
    // members are marked, not the order in which they are sent.
    EXPECT_EQ(first, (std::vector<std::string>{"Coins", "Gems", "CurrentCampaignLevel", "CurrentCampaignLevelContainer",
                                               "SaveGuid", "AccountPurchases"}));
    // 117 is one past the last member. The lookup answers with an empty optional instead of
    // throwing, so callers can test a number that may not name a member.
    EXPECT_FALSE(EnumAttributeExtensions::GetAttributeOfType<SavedValueMetaAttribute>(static_cast<SavedValueName>(117)));
}

TEST(SavedValueName, OnlyTheSignInRecordStaysOffTheCloud) {
    std::vector<std::string> excluded;
    for (const engine::EnumEntry<SavedValueName>& entry : engine::EnumEntries<SavedValueName>()) {
        if (EnumAttributeExtensions::GetAttributeOfType<CloudSaveExcludedAttribute>(entry.value)) {
            excluded.emplace_back(entry.name);
        }
    }
    // Compares the whole list, so it fails both if this member loses its mark and if another one
    // gains it. The second case matters as well, since an excluded value would quietly stop being
    // backed up.
    EXPECT_EQ(excluded, std::vector<std::string>{"AppleAuthCredentials"});
}

TEST(SavedValueMetaAttributeTest, ConstructorsGiveTheKindsZeroOrTheDefaultKindsText) {
    EXPECT_EQ(std::get<std::string_view>(SavedValueMetaAttribute(SavedValueType::Json).DefaultConstValue()), "");
    EXPECT_EQ(std::get<float>(SavedValueMetaAttribute(SavedValueType::Float).DefaultConstValue()), 0.0f);
    // The default is held as JSON text, not as a built list, so a new list is parsed from [] when
    // one is needed.
    EXPECT_EQ(std::get<std::string_view>(
                  SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::EmptyCollection).DefaultConstValue()),
              "[]");
    // A Null default is the variant's empty state, which differs from holding a text: asking it
    // for a string_view would throw.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(
        SavedValueMetaAttribute(SavedValueType::Json, SavedValueDefault::Null).DefaultConstValue()));
    EXPECT_EQ(std::get<std::string_view>(SavedValueMetaAttribute(SavedValueType::String, "x").DefaultConstValue()), "x");

    try {
        // 5 lies outside the accepted kinds. The constructor has to refuse it when called, and the
        // exception text names the argument at fault, Type here and defaultType below.
        SavedValueMetaAttribute(static_cast<SavedValueType>(5));
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Type");
    }
    try {
        SavedValueMetaAttribute(SavedValueType::Json, static_cast<SavedValueDefault>(4));
        // Runs only if the constructor accepted the value. FAIL ends the test at once, so an
        // attribute with an unknown default cannot pass unnoticed.
        FAIL();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "defaultType");
    }
}

}  // namespace
