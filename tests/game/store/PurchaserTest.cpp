// Buying through the local store: results reach the handler once, receipts are verified before any grant,
// unknown products and forged receipts grant nothing, deliveries wait for the game, and restore.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/game/store/StoreFixture.h"

namespace {

using Result = Purchaser::PurchaseResult;
using store_testing::StoreFixture;

// Each test has its own ledger file, and StartRun rebuilds the purchaser whenever a test needs a
// restart. purchaser is declared after service, so it is destroyed first, while the service it
// refers to still exists.
class PurchaserTest : public StoreFixture {
protected:
    store::LocalStoreSettings storeSettings = MakeStoreSettings();
    std::unique_ptr<store::LocalStoreService> service;
    std::unique_ptr<Purchaser> purchaser;
    bool gameReady = true;
    std::vector<std::string> results;

    static store::LocalStoreSettings MakeStoreSettings() {
        store::LocalStoreSettings settings;
        for (const auto& [type, info] : PurchaseCodes()) settings.products[info.code] = {0.99, "$0.99", "USD", true};
        settings.products.erase("qor_iap_gem_06_massive");  // a product the store does not offer
        settings.signingSeed = std::string(64, '7');
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The file is named after the test and removed once, when the fixture is built, so
        // purchases left by an earlier execution are not delivered, while those of this test last
        // through StartRun.
        settings.ledgerFile = std::filesystem::path(::testing::TempDir()) /
                              (std::string("ledger-") + test->name() + ".json");
        std::filesystem::remove(settings.ledgerFile);
        return settings;
    }
    // A new run of the game against the same store: the service starts and re-delivers what is pending.
    void StartRun(bool reopen = true) {
        // The old purchaser goes first: it refers to the store manager, save and preferences that
        // Reopen replaces, and to the service replaced next. SetUp passes false because the base
        // SetUp has just reopened the store. The service is made from storeSettings as they stand,
        // so tests change them before calling this.
        purchaser.reset();
        if (reopen) Reopen();
        service = std::make_unique<store::LocalStoreService>(storeSettings);
        purchaser = std::make_unique<Purchaser>(
            *service, *storeManager, *save, *prefs,
            Purchaser::Settings{service->PublicKeyHex(), [this] { return gameReady; }, [] { return 30; }});
        purchaser->Start();
    }
    // An answer becomes the result's number and the type's name, as in "0 TinyGemPack". The tests
    // meet 0 for a finished purchase or restore, 1 for a failed or deferred purchase, 2 for a
    // product not on offer, 3 for a store that failed to initialise and 4 for a second restore.
    Purchaser::PurchaseResultDelegate Record() {
        return [this](Result result, PurchaseTypes type) {
            results.push_back(std::to_string(engine::ToUnderlying(result)) + " " + std::string(engine::EnumName(type)));
        };
    }
    void SetUp() override {
        StoreFixture::SetUp();
        StartRun(false);
    }
};

TEST_F(PurchaserTest, SuccessfulPurchaseIsGrantedAndAnsweredOnce) {
    EXPECT_EQ(purchaser->GetPrice(PurchaseTypes::TinyGemPack), "$0.99");
    purchaser->PurchaseProduct(PurchaseTypes::TinyGemPack, Record());
    EXPECT_EQ(results, (std::vector<std::string>{"0 TinyGemPack"}));
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(service->PendingCount(), 0u);
    // The local store answers inside PurchaseProduct, so the gems are there already, but input
    // stays blocked until the next Update. IsRestoringPurchase is true again once the purchase has
    // ended, and a delivery arriving then counts as restored.
    EXPECT_TRUE(purchaser->IsInputBlocked());
    purchaser->Update();
    EXPECT_FALSE(purchaser->IsInputBlocked());
    EXPECT_TRUE(purchaser->IsRestoringPurchase());
    EXPECT_NE(std::find(AnalyticsManager::recordedEvents.begin(), AnalyticsManager::recordedEvents.end(), "purchaseMade"),
              AnalyticsManager::recordedEvents.end());
}

TEST_F(PurchaserTest, RefusalsAreAnsweredAtOnce) {
    purchaser->PurchaseProduct(PurchaseTypes::MassiveGemPack, Record());  // not offered
    purchaser->PurchaseProduct("no_such_product", Record());
    EXPECT_EQ(results, (std::vector<std::string>{"2 MassiveGemPack", "2 SmallGemPack"}));
    EXPECT_TRUE(logs.Sink().Contains("[Purchaser] BuyProductID: Failed to purchase product with ID no_such_product, either is not "
                                     "found or is not available for purchase."));
    storeSettings.initializeFails = true;
    StartRun();
    results.clear();
    purchaser->PurchaseProduct(PurchaseTypes::TinyGemPack, Record());
    EXPECT_EQ(results, (std::vector<std::string>{"3 TinyGemPack"}));
    EXPECT_TRUE(purchaser->IsRestoringPurchase());
    EXPECT_EQ(purchaser->GetPrice(PurchaseTypes::TinyGemPack), "Unavailable");
    EXPECT_EQ(Gems(), 0);
}

TEST_F(PurchaserTest, FailureClearsTheHandlerSoALaterSuccessReachesOnlyItsOwnScreen) {
    std::vector<std::string> first;
    service->SetNextOutcome(store::PurchaseOutcome::Fail);
    purchaser->PurchaseProduct(PurchaseTypes::TinyGemPack, [&](Result r, PurchaseTypes) { first.push_back(std::to_string(engine::ToUnderlying(r))); });
    EXPECT_EQ(first, (std::vector<std::string>{"1"}));
    EXPECT_FALSE(purchaser->HasStoredHandler());
    // A purchase re-delivered later, with no purchase started, reaches no screen.
    service->SetNextOutcome(store::PurchaseOutcome::Defer);
    // Defer answers the handler with 1, though the purchase can still go through. ApproveDeferred
    // then grants 500 gems with no handler left to call, so both lists keep their single entry.
    purchaser->PurchaseProduct(PurchaseTypes::SmallGemPack, Record());
    EXPECT_EQ(results, (std::vector<std::string>{"1 SmallGemPack"}));
    service->ApproveDeferred();
    EXPECT_EQ(first.size(), 1u);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_EQ(Gems(), 500);
    EXPECT_TRUE(logs.Sink().Contains("[Purchaser] Restored purchase, skipping analytics."));
}

TEST_F(PurchaserTest, ForgedAndUnknownDeliveriesGrantNothingAndStayPending) {
    // The copy carries a real product id and goes straight to ProcessPurchase, so the receipt is
    // what makes it fail: first signed with another key, then with 00 in place of a signature,
    // then signed with the store's key but for the tiny pack.
    store::StoreProduct forged = *service->GetProduct("qor_iap_gem_05_huge");
    forged.transactionId = "LS-forged";
    forged.receipt = store::SignReceipt(forged.id, forged.transactionId, std::string(128, 'a'));
    EXPECT_EQ(purchaser->ProcessPurchase(forged), store::PurchaseProcessingResult::Pending);
    forged.receipt = "qor_iap_gem_05_huge|LS-forged|00";
    EXPECT_EQ(purchaser->ProcessPurchase(forged), store::PurchaseProcessingResult::Pending);
    // A genuine receipt for another product does not pass either.
    forged.receipt = store::SignReceipt("qor_iap_gem_01_tiny", "LS-forged", std::string(64, '7'));
    EXPECT_EQ(purchaser->ProcessPurchase(forged), store::PurchaseProcessingResult::Pending);

    store::StoreProduct unknown;
    unknown.id = "qor_iap_gem_99_free";
    unknown.transactionId = "LS-x";
    // No receipt is set, as the unknown id is enough for a refusal.
    EXPECT_EQ(purchaser->ProcessPurchase(unknown), store::PurchaseProcessingResult::Pending);
    EXPECT_EQ(Gems(), 0);
    EXPECT_TRUE(logs.Sink().Contains("[Purchaser] ProcessPurchase: qor_iap_gem_99_free is not a product of the store; nothing "
                                     "granted, the purchase stays pending"));
}

TEST_F(PurchaserTest, DeliveriesWaitUntilTheGameIsReady) {
    gameReady = false;
    service->SetNextOutcome(store::PurchaseOutcome::Defer);
    purchaser->PurchaseProduct(PurchaseTypes::TinyGemPack, {});
    // The deferred purchase is in the ledger file, so the new service delivers it at start without
    // ApproveDeferred. The purchaser holds it through an Update while gameReady is false; the
    // first Update after the flag turns grants it and leaves nothing pending.
    StartRun();  // the next start re-delivers before the game scene is up
    EXPECT_EQ(purchaser->WaitingDeliveries(), 1u);
    EXPECT_EQ(Gems(), 0);
    purchaser->Update();
    EXPECT_EQ(Gems(), 0);
    gameReady = true;
    purchaser->Update();
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(service->PendingCount(), 0u);
}

TEST_F(PurchaserTest, RedeliveredPurchaseIsGrantedOnce) {
    service->SetNextOutcome(store::PurchaseOutcome::Redeliver);
    purchaser->PurchaseProduct(PurchaseTypes::NormalGemPack, Record());
    EXPECT_EQ(Gems(), 1250);
    // The pack gives 1250, so a second grant would show 2500. The check is repeated after a
    // restart, when the purchaser is new and just the saved data and the ledger remain.
    StartRun();
    EXPECT_EQ(Gems(), 1250);
    EXPECT_EQ(service->PendingCount(), 0u);
}

TEST_F(PurchaserTest, NonConsumablesAreGrantedOnceAndRestoreRunsOncePerDevice) {
    purchaser->PurchaseProduct(PurchaseTypes::FppBundleMilitary, Record());
    EXPECT_EQ(army[29], 1);
    results.clear();
    purchaser->RestorePurchases(Record());
    EXPECT_EQ(results, (std::vector<std::string>{"0 RestorePurchase"}));
    EXPECT_EQ(army[29], 1);  // re-delivered, already owned
    purchaser->RestorePurchases(Record());
    EXPECT_EQ(results.back(), "4 RestorePurchase");
    // The flag is the device's, not the save's: a save restored from the cloud does not carry it.
    EXPECT_TRUE(save->IsDefault(SavedValueName::HavePurchasesBeenRestored));

    // A new device with the same store account restores the bundle.
    disk->values.clear();
    StartRun();
    results.clear();
    bool finished = false;
    storeManager->RestorePurchases([&] { finished = true; });
    EXPECT_TRUE(finished);
    // army lives in the fixture and is not cleared with the disk, so 2 means one grant on each
    // device. The ledger file was kept, which is what lets the same account restore the bundle.
    EXPECT_EQ(army[29], 2);
    EXPECT_TRUE(storeManager->HasPurchasedItem(PurchaseTypes::FppBundleMilitary));
}

TEST_F(PurchaserTest, FailedRestoreStillEndsTheSequence) {
    storeSettings.restoreSucceeds = false;
    StartRun();
    bool finished = false;
    // The end callback has to run on failure as well, or a caller waiting for it would never go
    // on. The device flag stays unset, unlike after a successful restore.
    storeManager->RestorePurchases([&] { finished = true; });
    EXPECT_TRUE(finished);
    EXPECT_FALSE(purchaser->HavePurchasesBeenRestored());
    EXPECT_TRUE(logs.Sink().Contains("[Purchaser] Failed to restore purchases: The local store is set to fail restores"));
}

}  // namespace
