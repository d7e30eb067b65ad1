// A purchase killed at each point of its grant: a child process buys a gem pack over a stored-preferences
// file and the local store's ledger and is killed there; the next start, in this process, ends with the
// gems granted exactly once.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/storage/SqlitePreferences.h"
#include "tests/game/store/StoreFixture.h"

namespace {

using Step = Purchaser::PurchaseStep;
using store_testing::StoreFixture;

class PurchaseCrashTest : public StoreFixture {
protected:
    std::filesystem::path folder;
    store::LocalStoreSettings storeSettings;
    std::unique_ptr<store::LocalStoreService> service;
    std::unique_ptr<Purchaser> purchaser;

    std::shared_ptr<engine::IPreferences> MakePreferences() override {
        if (folder.empty()) return std::make_shared<engine::InMemoryPreferences>(disk);
        return std::make_shared<engine::SqlitePreferences>(folder / "preferences.sqlite3");
    }
    void Prepare(const std::string& name) {
        folder = std::filesystem::path(::testing::TempDir()) / ("purchase-crash-" + name);
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        storeSettings.products["qor_iap_gem_01_tiny"] = {0.99, "$0.99", "USD", true};
        storeSettings.signingSeed = std::string(64, '3');
        storeSettings.ledgerFile = folder / "ledger.json";
    }
    // One start of the game: the store read from the file, the service started (it re-delivers).
    void StartRun() {
        purchaser.reset();
        service.reset();
        Reopen();
        service = std::make_unique<store::LocalStoreService>(storeSettings);
        purchaser = std::make_unique<Purchaser>(*service, *storeManager, *save, *prefs,
                                                Purchaser::Settings{service->PublicKeyHex(), [] { return true; }, [] { return 0; }});
        purchaser->Start();
    }
    // Buys in a child process that is killed at `step` (or ends normally when none is given).
    void BuyInChild(std::optional<Step> step) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            StartRun();
            purchaser->onStep = [step](Step reached) {
                if (step && reached == *step) std::raise(SIGKILL);
            };
            purchaser->PurchaseProduct(PurchaseTypes::TinyGemPack, {});
            // Killed after the store was told, too: the end of the process changes nothing.
            if (step) std::raise(SIGKILL);
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0));
    }
};

TEST_F(PurchaseCrashTest, KillAtAnyPointGrantsTheProductExactlyOnceAtTheNextStart) {
    struct Case {
        std::optional<Step> step;
        const char* name;
    };
    for (const Case& c : {Case{Step::BeforeGrant, "before-grant"}, Case{Step::AfterGrantBeforeSave, "before-save"},
                          Case{Step::AfterSave, "after-save"}, Case{std::nullopt, "after-complete"}}) {
        SCOPED_TRACE(c.name);
        Prepare(c.name);
        BuyInChild(c.step);
        StartRun();
        EXPECT_EQ(Gems(), 100);
        EXPECT_EQ(service->PendingCount(), 0u);
        StartRun();  // and again: nothing more
        EXPECT_EQ(Gems(), 100);
        purchaser.reset();
        service.reset();
        storeManager.reset();
        save.reset();
        prefs.reset();
        std::filesystem::remove_all(folder);
    }
}

}  // namespace
