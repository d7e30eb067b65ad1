// Challenge tries, reset periods and rotation against the saved dictionary and an injected clock.
#include "game/progression/ChallengesContainer.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Preferences.h"
#include "game/core/MasterManager.h"
#include "game/core/SaveManager.h"
#include "game/core/TimeUtils.h"
#include "game/progression/LevelContainer.h"
#include "tests/support/WorldFixture.h"

namespace {

using testing_support::WorldFixture;
using Values = std::map<std::string, std::string>;

// Keeps the saved data on an in-memory disk owned by the fixture, so a second save manager can
// open what the first one wrote. MasterManager holds process-wide state, which is reset on both
// sides of each test to keep saves from leaking between them.
class ChallengesTest : public WorldFixture {
protected:
    void SetUp() override {
        MasterManager::ResetProcessState();
        MasterManager::SetPreferences(std::make_shared<engine::InMemoryPreferences>(disk));
        // Three levels set the length of the rotation: the third win must lead back to index 0.
        rotation.levels.resize(3);
    }
    void TearDown() override { MasterManager::ResetProcessState(); }

    // Has to run before Started, because a challenge takes up its stored values when it is
    // initialised.
    void Saved(const Values& values) {
        MasterManager::SaveManager().SetJson(SavedValueName::ChallengeValues, std::make_shared<Values>(values));
        MasterManager::SaveManager().Save();
    }
    // Saves, then reads through a new SaveManager on the same disk. The result is what was really
    // written, not what the running manager still holds in memory.
    [[nodiscard]] Values Stored() const {
        MasterManager::SaveManager().Save();
        SaveManager reopened(std::make_shared<engine::InMemoryPreferences>(disk));
        return *reopened.GetJson<Values>(SavedValueName::ChallengeValues);
    }
    ChallengeInfo Started(int tries = 3) {
        ChallengeInfo info;
        info.challenge = ChallengeLevel::ForestFrenzy;
        info.totalTriesAvailable = tries;
        info.hoursBetweenResets = 24;
        // The clock captures the fixture and reads now at each call, so the returned info must not
        // outlive the test.
        info.Initialise(nullptr, [this] { return now; });
        info.container = &rotation;
        return info;
    }
    static std::string Text(engine::DateTime time) { return TarnWick::TimeUtils::SerialiseDateTime(time); }

    std::shared_ptr<engine::PreferencesDisk> disk = std::make_shared<engine::PreferencesDisk>();
    engine::DateTime now{2026, 3, 10, 12, 0, 0};
    LevelContainer rotation;
};

TEST_F(ChallengesTest, TheFirstTryStartsThePeriodAndEveryTryIsStored) {
    ChallengeInfo info = Started();
    info.UseEnergy();
    info.UseEnergy();
    const Values stored = Stored();
    EXPECT_EQ(stored.at("ForestFrenzy_timesAttempted"), "2");
    EXPECT_EQ(stored.at("ForestFrenzy_hasBeenViewed"), "true");
    // The period runs 24 hours from the first try, here until noon on 11 March.
    EXPECT_EQ(stored.at("ForestFrenzy_resetTime"), Text(now.AddSeconds(24 * 3600.0)));
    // A try after the ad, with every try used, keeps the period running.
    info.UseEnergy();
    EXPECT_TRUE(info.OutOfEnergy());
    // All three tries are used by now, yet the count goes on to 4 and is not held at the total.
    info.UseEnergy();
    EXPECT_EQ(info.timesAttempted, 4);
    EXPECT_EQ(Stored().at("ForestFrenzy_resetTime"), Text(now.AddSeconds(24 * 3600.0)));
}

TEST_F(ChallengesTest, APassedOrUnreadableResetTimeStartsThePeriodAgainAtStartUp) {
    struct Case { std::string resetTime; int attemptsAfter; int indexAfter; };
    // A reset time half a second in the past already counts as passed, while one an hour ahead
    // leaves the saved 2 attempts and index 1 alone. Starting again clears the rotation index as
    // well as the attempts.
    for (const Case& c : {Case{Text(now.AddSeconds(-30 * 60.0)), 0, 0}, Case{Text(now.AddSeconds(-0.5)), 0, 0},
                          Case{"not a date", 0, 0}, Case{Text(now.AddSeconds(3600.0)), 2, 1}, Case{"", 2, 1}}) {
        SCOPED_TRACE(c.resetTime);
        Saved({{"ForestFrenzy_resetTime", c.resetTime}, {"ForestFrenzy_timesAttempted", "2"},
               {"ForestFrenzy_currentIndex", "1"}, {"ForestFrenzy_hasBeenViewed", "yes?"}});
        ChallengeInfo info = Started();
        EXPECT_EQ(info.timesAttempted, c.attemptsAfter);
        EXPECT_EQ(info.currentIndex, c.indexAfter);
        EXPECT_FALSE(info.hasBeenViewed);  // a value that does not parse reads as its default
    }
}

TEST_F(ChallengesTest, WinsRotateThroughTheContainerAndPathsClampToTheList) {
    ChallengeInfo info = Started();
    // The index goes 0, 1, 2 and back to 0.
    for (int win = 0; win < 3; ++win) info.MoveToNextLevel();
    EXPECT_EQ(info.currentIndex, 0);
    info.levelPaths = {"a", "b", "c"};
    // The clamp applies when the path is looked up, not when the index is set: 5 picks the last of
    // three paths, and 5 is also what gets stored.
    info.SetCurrentIndex(5);
    EXPECT_EQ(info.GetCurrentLevelPath(), "c");
    info.levelPaths.clear();
    EXPECT_EQ(info.GetCurrentLevelPath(), "");
    EXPECT_EQ(Stored().at("ForestFrenzy_currentIndex"), "5");
}

TEST_F(ChallengesTest, ANewlyUnlockedChallengeIsFrontedOnceInRecordOrder) {
    auto* container = world.CreateGameObject("Challenges")->AddComponent<ChallengesContainer>();
    for (ChallengeLevel challenge : {ChallengeLevel::ForestFrenzy, ChallengeLevel::DesertDisaster}) {
        ChallengeInfo info;
        info.challenge = challenge;
        info.levelUnlockedAt = 0;
        container->challengeInfos.push_back(info);
    }
    // The context supplies the clock, so it is set before Initialise.
    container->SetContext(nullptr, [this] { return now; });
    container->Initialise();
    // Each call marks the challenge it returns as fronted, so repeated calls walk through the
    // records in order and end with null.
    ChallengeInfo* first = container->GetNewlyUnlockedChallenge();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->challenge, ChallengeLevel::ForestFrenzy);
    // The second record must stay unmarked until it is returned itself, or it would never be
    // fronted.
    EXPECT_FALSE(container->GetChallengeInfo(ChallengeLevel::DesertDisaster)->hasBeenFronted);
    EXPECT_EQ(container->GetNewlyUnlockedChallenge()->challenge, ChallengeLevel::DesertDisaster);
    EXPECT_EQ(container->GetNewlyUnlockedChallenge(), nullptr);
    EXPECT_EQ(Stored().at("DesertDisaster_hasBeenFronted"), "true");
}

TEST_F(ChallengesTest, TheShippedRecordsLoadWithTheirContainers) {
    auto* container = world.CreateGameObject("Challenges")->AddComponent<ChallengesContainer>();
    // Stops the test if the shipped records do not load, since the checks below would have nothing
    // to look at.
    ASSERT_TRUE(container->LoadRecords());
    ASSERT_EQ(container->challengeInfos.size(), 3u);
    for (const ChallengeInfo& info : container->challengeInfos) {
        EXPECT_GT(info.totalTriesAvailable, 0);
        EXPECT_GT(info.hoursBetweenResets, 0);
        // A challenge with an empty list would give an empty path for its current level.
        EXPECT_FALSE(info.levelPaths.empty());
    }
}

}  // namespace
