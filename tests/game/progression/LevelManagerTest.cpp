// The campaign position over generated campaigns: the window of containers, the advance and its shift,
// the repair of a bad saved position, the look-aheads and the lookups.
#include "game/progression/LevelManager.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "engine/core/content/Resources.h"
#include "game/core/MasterManager.h"
#include "game/core/SaveManager.h"
#include "game/liveops/AnalyticsManager.h"
#include "game/liveops/LevelDataManager.h"
#include "services/http/HttpTypes.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;

// Describes a campaign for Make to generate. Bosses and unlocks are numbered across the whole
// campaign, so with five levels to a container index 23 is the fourth level of container 4.
struct Campaign {
    int containers = 1;
    int perContainer = 10;
    std::vector<int> bosses{};   // global indices
    std::vector<int> unlocks{};  // global indices
};

// Generates small campaigns as in-memory resources and runs a LevelManager over them. A test calls
// Make, optionally SavePosition, and then Initialise; that order matters because Initialise reads
// both the container list and the saved position. Stored reads the disk through a second
// SaveManager to show what was written.
class LevelManagerTest : public WorldFixture {
protected:
    void SetUp() override {
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>(disk));
        AnalyticsManager::recordedEvents.clear();
    }
    void TearDown() override {
        // Registered resources are process-wide, so they are dropped here to keep generated
        // containers out of later tests.
        engine::Resources::ClearOverrides();
        MasterManager::ResetProcessState();
    }

    // Registers the campaign's containers as resources and a manager configured for them, not yet started.
    LevelManager& Make(const Campaign& campaign, int storage = 6) {
        std::vector<std::string> paths;
        int index = 0;
        for (int c = 0; c < campaign.containers; ++c) {
            std::string levels;
            // index is not reset for the next container, which makes levelIndex a position in the
            // whole campaign while l counts within one container.
            for (int l = 0; l < campaign.perContainer; ++l, ++index) {
                const bool boss = std::find(campaign.bosses.begin(), campaign.bosses.end(), index) != campaign.bosses.end();
                const bool unlock =
                    std::find(campaign.unlocks.begin(), campaign.unlocks.end(), index) != campaign.unlocks.end();
                // Doubled braces are how fmt writes a literal brace. The leading separator is left
                // out for a container's first level to keep the JSON valid.
                levels += fmt::format(R"({}{{"levelIndex": {}, "hasBoss": {}, "bossName": "{}", "unlocksAnimal": {},)"
                                      R"( "levelUnits": [{{"unitID": {}, "unitRank": 1, "pivotTile": {{"x": 0, "y": 0}},)"
                                      R"( "GridType": 1, "isBoss": false}}]}})",
                                      l == 0 ? "" : ",", index, boss, boss ? "Boar_Boss_Title_1" : "None", unlock,
                                      index % 7);
            }
            const std::string path = fmt::format("Test/Campaign/C{}", c);
            engine::Resources::Register(path, R"({"levelName": "StageAndNumber", "levels": [)" + levels + "]}");
            paths.push_back(path);
        }
        manager = world.CreateGameObject("Levels")->AddComponent<LevelManager>();
        // These fields replace the manager's own configuration and have to be in place before
        // Initialise loads the window.
        manager->campaignLevelContainers = paths;
        manager->maxiumLevelStorage = storage;
        manager->ftueCutsceneArmiesPath.clear();
        return *manager;
    }
    // The two values are written as given, even when they contradict each other, which the repair
    // test uses.
    void SavePosition(int level, int container) {
        MasterManager::SaveManager().SetInt(SavedValueName::CurrentCampaignLevel, level);
        MasterManager::SaveManager().SetInt(SavedValueName::CurrentCampaignLevelContainer, container);
        MasterManager::SaveManager().Save();
    }
    [[nodiscard]] int Stored(SavedValueName name) const {
        SaveManager reopened(std::make_shared<engine::InMemoryPreferences>(disk));
        return reopened.GetInt(name);
    }
    static std::vector<int> Positions(const LevelManager::ContainerList& list) {
        std::vector<int> positions;
        for (const auto& container : list) positions.push_back(container->CurrentIndex);
        return positions;
    }
    // Both ends are included, and a start beyond the end gives an empty list.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> values;
        for (int i = from; i <= to; ++i) values.push_back(i);
        return values;
    }

    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    LevelManager* manager = nullptr;
};

TEST_F(LevelManagerTest, TheStartUpWindowHoldsHistoryAndFutureAroundTheSavedContainer) {
    struct Case { int storage; int containers; int c; std::vector<int> history; std::vector<int> future; };
    // The storage M counts the containers around the current one. M=6 at container 10 gives three
    // on each side, and an odd M=5 gives the extra one to the history. Near an edge the unused
    // share goes to the other side: at container 1 there is one behind and five ahead. A short
    // campaign simply has fewer.
    for (const Case& w : {Case{6, 60, 10, Range(7, 9), Range(11, 13)}, Case{6, 60, 1, {0}, Range(2, 6)},
                          Case{6, 60, 58, Range(53, 57), {59}}, Case{6, 60, 0, {}, Range(1, 6)},
                          Case{5, 60, 30, Range(27, 29), Range(31, 32)}, Case{6, 1, 0, {}, {}},
                          Case{6, 3, 0, {}, {1, 2}}}) {
        SCOPED_TRACE(fmt::format("M={} L={} c={}", w.storage, w.containers, w.c));
        LevelManager& levels = Make({.containers = w.containers, .perContainer = 2}, w.storage);
        // With two levels in a container, container c begins at level c * 2.
        SavePosition(w.c * 2, w.c);
        levels.Initialise();
        EXPECT_EQ(Positions(levels.LevelContainerHistory()), w.history);
        EXPECT_EQ(Positions(levels.LevelContainerFuture()), w.future);
        ASSERT_NE(levels.CurrentCampaignLevel(), nullptr);
        EXPECT_EQ(levels.CurrentCampaignLevel()->levelIndex, w.c * 2);
        // The cases share one world, so the manager is removed before the next case makes its own.
        engine::World::Destroy(&levels.GetGameObject());
    }
}

TEST_F(LevelManagerTest, AdvancingIntoTheNextContainerShiftsTheWindowAndSavesTheContainerAtOnce) {
    // Two levels to a container and four containers kept around the current one.
    LevelManager& levels = Make({.containers = 10, .perContainer = 2}, 4);
    levels.Initialise();
    EXPECT_EQ(Positions(levels.LevelContainerFuture()), Range(1, 4));
    int moved = 0;
    // Counts advances, with or without a change of container: 1 + 1 + 4 calls make the 6 expected
    // below.
    levels.OnMovedToNextCampingLevel.Add([&] { ++moved; });

    levels.MoveToNextCampaignLevel();  // 0 -> 1, same container
    EXPECT_EQ(levels.CurrentContainerIndex(), 0);
    levels.MoveToNextCampaignLevel();  // 1 -> 2, the first container of the future becomes current
    EXPECT_EQ(levels.CurrentCampaignLevelIndex(), 2);
    EXPECT_EQ(levels.CurrentContainerIndex(), 1);
    // The test does not save here, so the manager has written the position itself.
    EXPECT_EQ(Stored(SavedValueName::CurrentCampaignLevelContainer), 1);
    EXPECT_EQ(Stored(SavedValueName::CurrentCampaignLevel), 2);
    // The future held more than half the window: nothing was loaded, the history grew.
    EXPECT_EQ(Positions(levels.LevelContainerHistory()), (std::vector<int>{0}));
    EXPECT_EQ(Positions(levels.LevelContainerFuture()), Range(2, 4));
    for (int i = 0; i < 4; ++i) levels.MoveToNextCampaignLevel();  // to level 6, container 3
    EXPECT_EQ(levels.CurrentContainerIndex(), 3);
    // Container 0 has left the history and container 5 has been loaded, which keeps two on each
    // side and four in total.
    EXPECT_EQ(Positions(levels.LevelContainerHistory()), Range(1, 2));
    EXPECT_EQ(Positions(levels.LevelContainerFuture()), Range(4, 5));
    EXPECT_EQ(moved, 6);
    EXPECT_EQ(levels.CurrentCampaignLevel()->levelIndex, 6);
}

TEST_F(LevelManagerTest, TheEndOfTheCampaignLogsAndKeepsThePlayerOnTheLastLevel) {
    LevelManager& levels = Make({.containers = 2, .perContainer = 2});
    // Two containers of two levels end at index 3, so the player starts on the last level.
    SavePosition(3, 1);
    levels.Initialise();
    levels.MoveToNextCampaignLevel();
    EXPECT_TRUE(logs.Sink().Contains("[LevelManager] The end of the final Level Container has been reached."));
    EXPECT_EQ(levels.CurrentCampaignLevelIndex(), 3);
    // Index 4 must not reach the disk, because no container holds it.
    EXPECT_EQ(Stored(SavedValueName::CurrentCampaignLevel), 3);
    EXPECT_EQ(levels.CurrentCampaignLevel()->levelIndex, 3);
}

TEST_F(LevelManagerTest, ABadSavedPositionIsRepairedInOnePassAndSaved) {
    struct Case { int level; int container; int expectedLevel; int expectedContainer; const char* line; };
    // The campaign has levels 0 to 9, two to a container. The level decides and the container
    // follows: level 7 moves to container 3, and level 4 to container 2 whatever index was saved.
    // A level outside the campaign goes to its nearest end, 500 to 9 and -3 to 0.
    for (const Case& c : {Case{7, 0, 7, 3, nullptr},  // the level is in another container
                          Case{4, 99, 4, 2, "[LevelManager] Current Campaign container index is invalid: 99"},
                          Case{4, -1, 4, 2, "[LevelManager] Current Campaign container index is invalid: -1"},
                          // no container holds it: the last level, saved, and no loop
                          Case{500, 1, 9, 4, "[LevelManager] No level container holds the level index 500; continuing at level 9."},
                          Case{-3, 0, 0, 0, "[LevelManager] No level container holds the level index -3; continuing at level 0."}}) {
        SCOPED_TRACE(fmt::format("{} in {}", c.level, c.container));
        LevelManager& levels = Make({.containers = 5, .perContainer = 2});
        SavePosition(c.level, c.container);
        levels.Initialise();
        EXPECT_EQ(levels.CurrentCampaignLevelIndex(), c.expectedLevel);
        EXPECT_EQ(levels.CurrentContainerIndex(), c.expectedContainer);
        ASSERT_NE(levels.CurrentCampaignLevel(), nullptr);
        EXPECT_EQ(levels.CurrentCampaignLevel()->levelIndex, c.expectedLevel);
        // No save is called by the test, so the repaired pair was written during Initialise and
        // the next start finds it valid.
        EXPECT_EQ(Stored(SavedValueName::CurrentCampaignLevel), c.expectedLevel);
        EXPECT_EQ(Stored(SavedValueName::CurrentCampaignLevelContainer), c.expectedContainer);
        // The first case expects no particular log line, and its null must not be passed to
        // Contains.
        if (c.line != nullptr) {
            EXPECT_TRUE(logs.Sink().Contains(c.line));
        }
        engine::World::Destroy(&levels.GetGameObject());
    }
}

TEST_F(LevelManagerTest, LookAheadsCrossIntoTheFutureContainers) {
    LevelManager& levels = Make({.containers = 6, .perContainer = 5, .bosses = {23}, .unlocks = {2}});
    // Level 11 is in container 2, which holds 10 to 14; the boss at 23 is in container 4.
    SavePosition(11, 2);
    levels.Initialise();
    EXPECT_EQ(levels.BossFightInRange(10), (std::tuple<bool, int, LocIDs>{false, -1, LocIDs::None}));
    // The number returned is the distance from the player, 23 - 11 = 12, and not the level's
    // index. A range of 10 stops before the boss, with -1 as the distance when nothing is found.
    EXPECT_EQ(levels.BossFightInRange(13), (std::tuple<bool, int, LocIDs>{true, 12, LocIDs::Boar_Boss_Title_1}));
    EXPECT_EQ(levels.AnimalUnlockInRange(30), (std::pair<bool, int>{false, -1}));  // behind the player
    // A range of zero gives the same answer as finding nothing, so the log line is what tells them
    // apart.
    EXPECT_EQ(levels.AnimalUnlockInRange(0), (std::pair<bool, int>{false, -1}));
    EXPECT_TRUE(logs.Sink().Contains("[LevelManager] Invalid range of 0 provided to AnimalUnlockInRange."));
    levels.SetCurrentLevelIndex(23);
    // Standing on the boss level gives distance 0: the search begins with the current level.
    EXPECT_EQ(std::get<1>(levels.BossFightInRange(1)), 0);
}

TEST_F(LevelManagerTest, LevelIdsArePositionsAcrossTheWholeCampaign) {
    LevelManager& levels = Make({.containers = 3, .perContainer = 4});
    levels.Initialise();
    ASSERT_NE(levels.GetLevelByLevelId(9), nullptr);
    // Id 9 is the second level of container 2, since 2 * 4 + 1 = 9. The ids end at 11, which makes
    // 12 the first one not found.
    EXPECT_EQ(levels.GetLevelByLevelId(9)->levelIndex, 9);
    EXPECT_EQ(levels.GetLevelByLevelId(12), nullptr);
    EXPECT_TRUE(logs.Sink().Contains(
        "[LevelManager] Could not find the desired level [LevelId=12] in the Levels Containers."));
    EXPECT_EQ(levels.GetChallengeContainer(ChallengeLevel::None), nullptr);
    // Make sets up no challenge levels, so even index 0 is refused with a log line and null.
    EXPECT_EQ(levels.GetChallengeLevel(ChallengeLevel::ForestFrenzy, 0), nullptr);
    EXPECT_TRUE(logs.Sink().Contains("[LevelManager] Index 0 is not a valid level in the ForestFrenzy container."));
}

TEST_F(LevelManagerTest, TheTenthWinSendsItsCompletionEvent) {
    // Fifteen levels leave room for ten advances without reaching the end of the campaign.
    LevelManager& levels = Make({.containers = 3, .perContainer = 5});
    levels.Initialise();
    for (int i = 0; i < 10; ++i) levels.MoveToNextCampaignLevel();
    const auto& sent = AnalyticsManager::recordedEvents;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "appEvent Level_Complete_10 0 {}"), 1);
    // Counts by prefix, so a completion event from one of the first nine wins would raise the
    // total above 1.
    EXPECT_EQ(std::count_if(sent.begin(), sent.end(),
                            [](const std::string& e) { return e.starts_with("appEvent Level_Complete_"); }),
              1);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), R"(appEvent fb_mobile_level_achieved 0 {"fb_level":"10"})"), 1);
}

TEST_F(LevelManagerTest, TheShippedCampaignHoldsEveryIndexOnceInContainerOrder) {
    auto* levels = world.CreateGameObject("Shipped")->AddComponent<LevelManager>();
    // Uses the configuration shipped with the game in place of a generated one.
    ASSERT_TRUE(levels->LoadSettings());
    ASSERT_GE(levels->campaignLevelContainers.size(), 6u);
    int expected = 0;
    int bosses = 0;
    int unlocks = 0;
    for (const std::string& path : levels->campaignLevelContainers) {
        // Loads each container directly from its path, because the manager itself would hold just
        // the window around the current one.
        std::shared_ptr<LevelContainer> container = LevelContainer::Load(path);
        ASSERT_NE(container, nullptr) << path;
        for (const Level& level : container->levels) {
            // expected runs on across the containers, so a gap, a repeated index or two containers
            // in the wrong order fails at the first level that is off.
            EXPECT_EQ(level.levelIndex, expected) << path;
            EXPECT_FALSE(level.levelUnits.empty()) << level.levelIndex;
            bosses += level.hasBoss ? 1 : 0;
            unlocks += level.unlocksAnimal ? 1 : 0;
            ++expected;
        }
    }
    // Lower bounds, so the campaign can grow without a change here, but an empty or almost empty
    // one fails.
    EXPECT_GE(expected, 60);
    EXPECT_GT(bosses, 0);
    EXPECT_GT(unlocks, 0);
    EXPECT_FALSE(logs.Sink().Contains("Skipped"));
}

}  // namespace

namespace {

// The downloaded level data overrides each multiplier on its own, by the level's index.
TEST(LevelMultipliers, TheDownloadedLevelDataWinsWhereItHasAValue) {
    // This test has no world fixture, so it captures the log itself.
    engine::ScopedLogCapture quiet;
    services::http::HttpResponse response;
    response.status = 200;
    // Level 3 leaves its damage empty and level 4 its health, so each row overrides one
    // multiplier. Level 5 has no row.
    response.body = "level id,health multiplier,damage multiplier\n3,2,\n4,,1.5\n";
    AsyncResult<bool> done;
    LevelDataManager::ProcessLevelData("/levelData_test.csv", response, done);
    // Stops here if the rows were not read, since the cases below would then fail for a less
    // obvious reason.
    ASSERT_TRUE(LevelDataManager::Table().contains(3));

    struct Case { int index; float health; float damage; };
    // An empty cell falls back to the level's own value instead of counting as zero: level 3 gets
    // health 2.0 from the table and keeps its damage of 0.8.
    for (const Case& c : {Case{3, 2.0f, 0.8f}, Case{4, 1.2f, 1.5f}, Case{5, 1.2f, 0.8f}}) {
        SCOPED_TRACE(c.index);
        Level level;
        level.levelIndex = c.index;
        level.healthMultiplier = 1.2f;
        level.damageMultiplier = 0.8f;
        EXPECT_FLOAT_EQ(level.HealthMultiplier(), c.health);
        EXPECT_FLOAT_EQ(level.DamageMultiplier(), c.damage);
    }
    // The table is static, so rows left in it would change the multipliers of levels 3 and 4 in
    // later tests.
    LevelDataManager::ClearTable();
}

}  // namespace
