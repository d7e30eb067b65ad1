/*
 * Tests how level override tables are parsed, downloaded and kept. Parsing is checked on plain
 * strings, without a world. The other tests send real HTTP requests through curl to a local
 * server, so they must both let real time pass and step the world until an answer has been taken
 * in. The override table is static, so it is cleared around each test.
 */
#include "game/liveops/LevelDataManager.h"

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/Global.h"
#include "game/core/MasterManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "services/LiveServices.h"
#include "services/http/CurlHttpClient.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TestRemoteSettings.h"
#include "tests/support/WorldFixture.h"

namespace {

// An empty optional means the table gives no override for that value, which is different from an
// override of zero.
struct Row { int id; std::optional<float> health; std::optional<float> damage; };

void ExpectTable(const std::map<int, LevelOverride>& table, const std::vector<Row>& rows) {
    ASSERT_EQ(table.size(), rows.size());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        // Checked before at(), which would throw for a missing id. The ASSERT leaves only this
        // helper, so the calling test continues with its next case.
        ASSERT_TRUE(table.contains(row.id));
        EXPECT_EQ(table.at(row.id).newHealthMultiplier, row.health);
        EXPECT_EQ(table.at(row.id).newDamageMultiplier, row.damage);
    }
}

TEST(LevelDataTable, ColumnsAreFoundByNameAndBadCellsLoseOnlyThemselves) {
    struct Case { std::string body; std::vector<Row> rows; };
    for (const Case& c : {
             // Header names match in any case, and an absent column leaves its value empty. In the
             // second table, level 12 appears twice and the later row wins with 2 and 3, the short
             // row 7 keeps its id with no values, and row x is dropped. The third skips blank
             // lines and carriage returns. In the last, abc loses only the health value of level
             // 9.
             Case{"Level ID,DAMAGE multiplier\n4,1.25\n5,0.5", {{4, std::nullopt, 1.25f}, {5, std::nullopt, 0.5f}}},
             Case{"level id,health multiplier,damage multiplier\n12,,1.5\n7\nx,1,1\n12 , 2 ,3",
                  {{12, 2.0f, 3.0f}, {7, std::nullopt, std::nullopt}}},
             Case{"\n\nlevel id,health multiplier\r\n3,2\r\n\n\n", {{3, 2.0f, std::nullopt}}},
             Case{"note,level id,health multiplier\nfoo,9,abc", {{9, std::nullopt, std::nullopt}}},
         }) {
        SCOPED_TRACE(c.body);
        auto table = LevelDataManager::ParseTable(c.body);
        ASSERT_TRUE(table.has_value());
        ExpectTable(*table, c.rows);
    }
    // Header cells are not trimmed, unlike the "12 " id cell accepted above, so a leading space or
    // carriage return hides the column. Without a level id column there is no table at all, which
    // differs from a table with no rows.
    for (const std::string body : {" level id,health multiplier\n1,2", "level_id,health multiplier\n1,2",
                                   "\rlevel id\n1", "", "<html>portal</html>"}) {
        SCOPED_TRACE(body);
        EXPECT_FALSE(LevelDataManager::ParseTable(body).has_value());
    }
}

class LevelDataManagerTest : public testing_support::WorldFixture {
protected:
    testing_support::LocalHttpServer server;
    std::vector<std::string> requestLines;
    std::vector<std::string> cacheHeaders;
    std::string body = "level id,health multiplier,damage multiplier\n3,2,0.5";
    int status = 200;
    // Guards the request records and the reply settings, which are used by both the server's
    // handler and the test.
    std::mutex lock;

    void SetUp() override {
        MasterManager::ResetProcessState();
        engine::PlayerPrefs::Set(std::make_shared<engine::InMemoryPreferences>());
        testing_support::TestABValues::Reset();
        LevelDataManager::ClearTable();
        // The handler captures the fixture, so TearDown has to stop the server before the members
        // it uses are destroyed.
        server.Server().Get(R"(/thornvaleFront/.*)", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard guard(lock);
            // Rebuilds the path with only the v parameter, giving the tests one string to search.
            requestLines.push_back(req.path + "?v=" + req.get_param_value("v"));
            cacheHeaders.push_back(req.get_header_value("Cache-Control") + "|" + req.get_header_value("Pragma"));
            res.status = status;
            res.set_content(body, "text/csv");
        });
        server.Start();
        services::LiveServices::Settings().levelDataBaseUrl = server.BaseUrl();
        services::http::HttpClients::SetCurrent(std::make_shared<services::http::CurlHttpClient>());
    }
    void TearDown() override {
        services::http::HttpClients::SetCurrent(nullptr);
        server.Stop();
        LevelDataManager::ClearTable();
        testing_support::TestABValues::Reset();
        services::LiveServices::Reset();
        MasterManager::ResetProcessState();
    }
    // Returns even if start-up never finished in time, so a test that depends on it checks
    // HasInitialised itself.
    LevelDataManager* StartManager() {
        auto* manager = world.CreateGameObject("LevelData")->AddComponent<LevelDataManager>();
        manager->Initialise();
        WaitUntil([manager] { return manager->HasInitialised(); });
        return manager;
    }
    // Sleeps so the transfer can proceed in real time, then steps the world so the manager can act
    // on it. It gives up silently after 2000 rounds of 5 ms, at least ten seconds, so callers must
    // test the condition again afterwards.
    template <typename F>
    void WaitUntil(F done) {
        for (int i = 0; i < 2000 && !done(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            Step();
        }
    }
};

TEST_F(LevelDataManagerTest, DownloadsTheTableWithTheCacheDefeatingQueryAndHeaders) {
    LevelDataManager* manager = StartManager();
    ASSERT_TRUE(manager->HasInitialised());
    ASSERT_EQ(requestLines.size(), 1u);
    // The path holds the control group and the file name. Only the prefix is compared because the
    // number after v= changes from run to run.
    EXPECT_TRUE(requestLines[0].starts_with("/thornvaleFront/live/levelData/abTestingGroups/A/levelData_1.3.335.csv?v="));
    // Adding 3 skips the characters ?v= so that stol starts at the digits; it would throw if there
    // were none.
    const long seconds = std::stol(requestLines[0].substr(requestLines[0].find("?v=") + 3));
    EXPECT_GT(seconds, 1600000000L);
    EXPECT_EQ(cacheHeaders[0], "max-age=0, no-cache, no-store|no-cache");
    LevelOverride entry;
    EXPECT_TRUE(LevelDataManager::CheckForLevelOverride(3, entry));
    EXPECT_EQ(entry.newHealthMultiplier, 2.0f);
    // The same entry is passed again on purpose: a miss has to clear the 2.0 left over from level
    // 3, or a caller would apply another level's override.
    EXPECT_FALSE(LevelDataManager::CheckForLevelOverride(4, entry));
    EXPECT_FALSE(entry.newHealthMultiplier.has_value());
    EXPECT_EQ(AnalyticsManager::LevelDataCSVFilename(), "levelData_1.3.335.csv");
}

TEST_F(LevelDataManagerTest, AFailedOrNonTableAnswerKeepsTheTableInUse) {
    // Loads the good table first, so there is an entry for level 3 that the bad answers could
    // destroy.
    StartManager();
    struct Case { int status; std::string body; std::string line; };
    for (const Case& c : {Case{500, "oops", "Failed to download Level Data CSV with error HTTP/1.1 500: oops"},
                          Case{200, "<html>captive portal</html>", "The level data has no level id column"},
                          Case{200, "", "The level data has no level id column"}}) {
        SCOPED_TRACE(c.body);
        {
            // The inner block releases the lock before the download starts. The handler takes the
            // same lock, so holding it would leave the request without an answer.
            std::lock_guard guard(lock);
            status = c.status;
            body = c.body;
        }
        auto result = world.FindObjectOfType<LevelDataManager>()->DownloadData(
            &LevelDataManager::ProcessLevelData, "levelData", "levelData_1.3.335.csv", ControlGroup::A);
        WaitUntil([&] { return result->IsCompleted(); });
        ASSERT_TRUE(result->IsCompleted());
        EXPECT_FALSE(result->Result());
        EXPECT_TRUE(logs.Sink().Contains(c.line));
        // The reported file name falls back to base_csv even though the table already loaded still
        // answers for level 3.
        EXPECT_EQ(AnalyticsManager::LevelDataCSVFilename(), "base_csv");
        LevelOverride entry;
        EXPECT_TRUE(LevelDataManager::CheckForLevelOverride(3, entry));
    }
}

TEST_F(LevelDataManagerTest, APurchaserInTheTestGetsThePurchaserFileAfterTheFirstPurchase) {
    testing_support::TestABValues::Set("UsePurchaserLevelDataCSV", true);
    // Being in the test group is not enough; until something is bought, the ordinary file is used.
    EXPECT_EQ(LevelDataManager::levelDataFilename(), "levelData_1.3.335.csv");
    LevelDataManager* manager = StartManager();
    // The purchase callback asks for a new download after 10 frames, so nine frames later there is
    // still only the start-up request.
    Global::SetHasPurchasedAnything(MasterManager::SaveManager(), true, [manager] { manager->RedownloadAllData(10); });
    EXPECT_EQ(LevelDataManager::levelDataFilename(), "levelData_1.3.335_purchaser.csv");
    StepFrames(9);
    EXPECT_EQ(requestLines.size(), 1u);
    // The request is recorded by the server's handler, so the count is read under the lock while
    // polling.
    WaitUntil([this] {
        std::lock_guard guard(lock);
        return requestLines.size() == 2u;
    });
    ASSERT_EQ(requestLines.size(), 2u);
    EXPECT_NE(requestLines[1].find("/levelData_1.3.335_purchaser.csv?v="), std::string::npos);
}

TEST_F(LevelDataManagerTest, NoConfiguredHostStillEndsTheStartUp) {
    // Cleared after SetUp has filled it in. With no host, the manager skips the request but still
    // reports itself initialised, so start-up is not held up.
    services::LiveServices::Settings().levelDataBaseUrl.clear();
    EXPECT_TRUE(StartManager()->HasInitialised());
    EXPECT_TRUE(requestLines.empty());
}

}  // namespace
