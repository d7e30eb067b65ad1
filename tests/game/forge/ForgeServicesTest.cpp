// The forge's services: slots opened by campaign progress, gem and ad purchases, and the start-up order
// that keeps a saved crafting slot.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "tests/game/forge/ForgeFixture.h"

namespace {

using engine::TimeSpan;
using forge_testing::FakeAds;
using forge_testing::FakeWallet;
using forge_testing::ForgeFixture;

// Builds the manager, the unlocker and the purchases over the same slots and steps them by hand,
// so the effect of an unlock or a purchase is read from the slot states.
class ForgeServicesTest : public ForgeFixture {
protected:
    std::shared_ptr<CraftingManager> manager;
    std::shared_ptr<CraftingSlotsUnlocker> unlocker;
    std::shared_ptr<FakeWallet> wallet = std::make_shared<FakeWallet>();
    std::shared_ptr<FakeAds> ads = std::make_shared<FakeAds>();
    std::shared_ptr<ForgePurchasesManager> purchases;

    // A forge as the scene builds it; `frames` frames then run.
    void Build(int frames = 1) {
        // The campaign outlives each build, so the old unlocker is dropped before the next is made
        // and the two never exist side by side.
        unlocker.reset();
        manager = std::make_shared<CraftingManager>([this](int index) { return MakeSlot(index); }, *settings);
        unlocker = std::make_shared<CraftingSlotsUnlocker>(remote, manager, *save, campaign);
        purchases = std::make_shared<ForgePurchasesManager>(remote, manager, wallet, ads, settings);
        Frames(frames);
    }
    void Frames(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Slots step before the unlocker, so the frame that loads them can also run the first
            // unlock check.
            manager->Tick(0.0);
            unlocker->Tick();
        }
    }
    [[nodiscard]] std::vector<CraftingSlotState> States() const {
        std::vector<CraftingSlotState> states;
        for (const auto& slot : manager->CraftingSlots()) states.push_back(slot->State());
        return states;
    }
    [[nodiscard]] int Unlocked() const {
        int n = 0;
        // Crafting and Completed slots count as well; only Locked ones are left out.
        for (auto s : States()) n += s != CraftingSlotState::Locked ? 1 : 0;
        return n;
    }
};

TEST_F(ForgeServicesTest, CampaignProgressOpensSlotsAndSavesTheCount) {
    campaign->index = 49;
    Build();
    EXPECT_EQ(Unlocked(), 0);
    EXPECT_EQ(unlocker->GetUnlockLevel(0), 50);
    // Reaching the entry's level exactly is enough: 49 opened nothing and 50 opens one.
    campaign->AdvanceTo(50);
    EXPECT_EQ(States()[0], CraftingSlotState::Free);
    EXPECT_EQ(save->GetInt(SavedValueName::UnlockedCraftingSlotsCount), 1);
    EXPECT_TRUE(disk->values.count("SavedValue_UnlockedCraftingSlotsCount") == 1);  // saved at once
    campaign->AdvanceTo(260);  // two entries in one check
    EXPECT_EQ(Unlocked(), 3);

    // A saved count of 2 at 300: the first check opens one more.
    Restart();
    save->SetInt(SavedValueName::UnlockedCraftingSlotsCount, 2);
    save->SetDefault(SavedValueName::ForgeSlots);
    campaign->index = 300;
    Build();
    // Level 300 passes the entries 50, 100 and 250, and two of them are already counted, so 3 - 2
    // = 1 slot opens. The slot list was reset above, so that slot is the only open one.
    EXPECT_EQ(Unlocked(), 1);
    EXPECT_EQ(save->GetInt(SavedValueName::UnlockedCraftingSlotsCount), 3);
}

TEST_F(ForgeServicesTest, BoughtSlotsAreNotCountedSoTheNextEntryStillOpensOne) {
    campaign->index = 10;
    wallet->gems = 600;
    Build();
    EXPECT_TRUE(purchases->UnlockNewSlotByGems({}));
    EXPECT_EQ(wallet->gems, 100);
    EXPECT_EQ(wallet->calls, (std::vector<std::string>{"Has 500 popup", "Remove 500 coinPack"}));
    // An open slot has no unlock level and answers -1; the entry of 50 passes on to the next
    // locked slot, index 1.
    EXPECT_EQ(unlocker->GetUnlockLevel(0), -1);
    EXPECT_EQ(unlocker->GetUnlockLevel(1), 50);
    // The saved number counts the level entries already used, not the open slots, so a purchase
    // leaves it at 0. If purchases were counted, reaching 50 would open nothing.
    EXPECT_EQ(save->GetInt(SavedValueName::UnlockedCraftingSlotsCount), 0);
    campaign->AdvanceTo(50);
    EXPECT_EQ(Unlocked(), 2);
    EXPECT_FALSE(purchases->UnlockNewSlotByGems({}));  // 100 gems: nothing spent
    EXPECT_EQ(wallet->gems, 100);
}

TEST_F(ForgeServicesTest, NoGemsAreSpentWhenNothingWouldHappen) {
    wallet->gems = 100000;
    // Spaces around the numbers are accepted, and six zeros open all six slots at the first check,
    // with the campaign at 0.
    remote.Set(RemoteParameter::Forge_SlotUnlockLevelList, "0, 0,0 ,0,0,0");
    Build();
    ASSERT_EQ(Unlocked(), 6);
    EXPECT_FALSE(purchases->UnlockNewSlotByGems([] { FAIL(); }));
    auto& slot = *manager->CraftingSlots()[0];
    EXPECT_FALSE(purchases->FinishCraftingByGems(slot, [] { FAIL(); }));  // free, not crafting
    slot.StartCrafting(Resource(9), Unit(1, 1));
    slot.FinishCrafting();
    EXPECT_FALSE(purchases->FinishCraftingByGems(slot, [] { FAIL(); }));  // already finished
    // Each purchase gave up before it asked the wallet, so not even a balance check, which could
    // show a popup, is listed.
    EXPECT_TRUE(wallet->calls.empty());
    EXPECT_EQ(wallet->gems, 100000);
}

TEST_F(ForgeServicesTest, FinishPriceIsWholeGemsOfTimeLeftAndAtLeastOne) {
    remote.Set(RemoteParameter::Forge_SlotUnlockLevelList, "0");
    // Without the cap, a crafter of power 1 makes 1 unit a second, so the units missing equal the
    // seconds left.
    settings = std::make_shared<CraftingSettings>(remote, 0, std::vector<int>{1, 2, 4}, 900, 60);
    Build();
    auto& slot = *manager->CraftingSlots()[0];
    struct Case {
        float made;  // of cost 600 at 1 unit a second
        int expected;
    };
    // The price is the time left divided by 60 s, rounded down but never below 1. 541 made leaves
    // 59 s, so 0 becomes 1; 480 leaves 120 s and costs 2; 421 leaves 179 s and still costs 2;
    // 599.5 leaves one whole unit, 1 s, and costs 1.
    for (const Case& c : {Case{541.0f, 1}, Case{480.0f, 2}, Case{421.0f, 2}, Case{599.5f, 1}}) {
        slot.StartCrafting(Resource(3), Unit(1, 1));
        slot.AddCraftingUnits(c.made);
        Frames(1);  // the time to finish follows at the next frame
        EXPECT_EQ(purchases->GetFinishCraftingCost(slot), c.expected) << c.made;
        // Frees the slot again, as the next case can only start from there.
        slot.CancelCrafting();
    }
    // A slot without speed takes the longest time: the price saturates.
    slot.StartCrafting(Resource(3), Unit(1, 1));
    // The resource stays chosen but no crafter is left, which gives the slot without speed.
    slot.CancelCrafting();
    EXPECT_EQ(purchases->GetFinishCraftingCost(slot), std::numeric_limits<int>::max());
}

TEST_F(ForgeServicesTest, AdSpeedUpAddsTheCraftersProgressForTheAdTime) {
    remote.Set(RemoteParameter::Forge_SlotUnlockLevelList, "0");
    Build();
    auto& slot = *manager->CraftingSlots()[0];
    slot.StartCrafting(Resource(3), Unit(1, 1));  // capped at 2 a second; power 1 makes 1
    int successes = 0;
    purchases->SpeedUpCraftingByAd(slot, [&] { ++successes; }, {});
    EXPECT_EQ(ads->placements, (std::vector<std::string>{"energy_free"}));
    // 900 s for the ad at the crafter's 1 a second makes 900 units; the sum is not cut back to the
    // cost of 600.
    EXPECT_FLOAT_EQ(dynamic_cast<CraftingSlot&>(slot).CurrentCraftingUnits(), 900.0f);
    // The job completes within the call itself, with no frame run in between.
    EXPECT_EQ(slot.State(), CraftingSlotState::Completed);
    EXPECT_EQ(successes, 1);

    ads->succeed = false;
    int failures = 0;
    purchases->SpeedUpCraftingByAd(slot, {}, [&] { ++failures; });
    EXPECT_EQ(failures, 1);
    EXPECT_TRUE(logs.Sink().Contains("[ForgePurchasesManager] RV was abandoned before finishing"));
}

TEST_F(ForgeServicesTest, ASavedCraftingSlotSurvivesStartUpWhileTheArmyLoadsLate) {
    campaign->index = 60;
    Build();
    auto& slot = *manager->CraftingSlots()[0];
    ASSERT_EQ(slot.State(), CraftingSlotState::Free);
    slot.StartCrafting(Resource(3), Unit(1, 1));
    Restart();
    // The count was lost (an older save): the first check must not unlock slot 0 over its saved state.
    save->SetInt(SavedValueName::UnlockedCraftingSlotsCount, 0);
    army->loaded = false;
    // Five frames pass without an army. Slots that are not loaded look Locked, so the unlock check
    // has to wait with them, or it would take slot 0 for one it may open.
    Build(5);
    EXPECT_EQ(Unlocked(), 0);
    army->loaded = true;
    // This one frame loads the slots and then runs the first check. The count is 0 and level 60
    // passes one entry, so one slot opens: slot 1, because slot 0 is Crafting again.
    Frames(1);
    EXPECT_EQ(States()[0], CraftingSlotState::Crafting);
    EXPECT_EQ(States()[1], CraftingSlotState::Free);  // the check opened the next locked one
    EXPECT_FALSE(logs.Sink().Contains("Unable unlock not locked crafting slot"));
}

TEST_F(ForgeServicesTest, UnreadableSlotListKeepsTheBuiltInOne) {
    // An empty text, a gap between commas and a word: one bad entry rejects the whole list, so the
    // 50 and 100 in the second text are not used on their own.
    for (const std::string text : {"", "50,,100", "fifty"}) {
        remote.Set(RemoteParameter::Forge_SlotUnlockLevelList, text);
        Build();
        EXPECT_EQ(unlocker->LevelsToUnlockSlots(), (std::vector<int>{50, 100, 250, 500, 750, 1000})) << text;
    }
}

}  // namespace
