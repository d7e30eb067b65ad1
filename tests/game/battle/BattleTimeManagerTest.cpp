// Battle speed: the modes, their time scales and the cycle of the speed button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/core/content/Resources.h"
#include "game/battle/BattleTimeManager.h"
#include "tests/support/WorldFixture.h"

namespace {

using Mode = BattleTimeManager::SpeedMode;
using Setting = BattleTimeManager::SpeedModeSetting;

class BattleTimeManagerTest : public testing_support::WorldFixture {
protected:
    // Made while the fixture is constructed, before any override is registered, so in each test
    // the manager starts on the shipped speed file.
    BattleTimeManager* speed = world.CreateGameObject("Speed")->AddComponent<BattleTimeManager>();
    // The time scale is static and outlives the fixture; a 3 left behind would speed up the tests
    // that follow.
    void TearDown() override { engine::Time::SetTimeScale(1.0f); }
};

TEST_F(BattleTimeManagerTest, TheButtonCyclesThroughAsManyModesAsThereAreSettings) {
    struct Case {
        std::vector<Setting> settings;
        std::vector<float> scales;  // after each press
    };
    // Both cases press past the last setting to show the wrap: three settings give 2, 3, 1, 2,
    // while two give 1.5, 1, 1.5 and leave VeryFast out of the cycle.
    for (const Case& c : {Case{{{Mode::Normal, 1.0f}, {Mode::Fast, 2.0f}, {Mode::VeryFast, 3.0f}}, {2.0f, 3.0f, 1.0f, 2.0f}},
                          Case{{{Mode::Normal, 1.0f}, {Mode::Fast, 1.5f}}, {1.5f, 1.0f, 1.5f}}}) {
        SCOPED_TRACE(c.settings.size());
        speed->SetSettings(Mode::Normal, c.settings);
        // The first case ends on Fast, so without this return to the default the second would
        // start its cycle there.
        speed->SetDefaultSpeedMode();
        for (float scale : c.scales) {
            speed->SetNextSpeedMode();
            EXPECT_FLOAT_EQ(engine::Time::TimeScale(), scale);
        }
    }
}

TEST_F(BattleTimeManagerTest, AResumeAppliesTheCurrentModeNotTheLastOneApplied) {
    speed->SetSettings(Mode::Fast, {{Mode::Normal, 1.0f}, {Mode::Fast, 2.0f}, {Mode::VeryFast, 3.0f}, {Mode::Fast, 2.5f}});
    speed->SetDefaultSpeedMode();
    EXPECT_EQ(speed->CurrentSpeedMode(), Mode::Fast);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.5f) << "a later setting for a mode wins";
    // Applies a scale without changing the current mode, which is why Fast is still expected
    // below.
    speed->SetSpeedMode(Mode::VeryFast);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 3.0f);
    EXPECT_EQ(speed->CurrentSpeedMode(), Mode::Fast);
    // Written straight to the clock, behind the manager's back. The reset then has to pick between
    // Fast at 2.5 and the 3 applied last, and takes the current mode's 2.5.
    engine::Time::SetTimeScale(1.0f);  // the pause menu
    speed->ResetSpeedMode();
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 2.5f);
}

TEST_F(BattleTimeManagerTest, AModeWithoutASettingRunsAtNormalSpeedAfterALine) {
    speed->SetSettings(Mode::Normal, {{Mode::Normal, 1.0f}, {Mode::VeryFast, 3.0f}});
    // The cycle steps through mode values, not list entries: two settings give positions 0 and 1,
    // so VeryFast, second in the list, is not what comes next.
    speed->SetNextSpeedMode();  // position 1 is Fast, which has no setting
    EXPECT_EQ(speed->CurrentSpeedMode(), Mode::Fast);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(logs.Sink().Contains("[BattleTimeManager] No speed setting for mode Fast; using a time scale of 1."));
}

TEST_F(BattleTimeManagerTest, TheModesComeFromTheirFileAndABadFileLeavesNormalSpeedOnly) {
    EXPECT_FLOAT_EQ(speed->GetTimeScaleForMode(Mode::VeryFast), 2.0f);  // the shipped file
    EXPECT_EQ(speed->DefaultMode(), Mode::Normal);
    for (const char* text : {R"({"defaultMode": "Fast", "speedModeSettings": []})",
                             R"({"defaultMode": "Slow", "speedModeSettings": [{"speedMode": "Normal", "targetTimeScale": 1}]})",
                             R"({"defaultMode": "Normal", "speedModeSettings": [{"speedMode": "Fast", "targetTimeScale": 0}]})",
                             "[]"}) {
        SCOPED_TRACE(text);
        // Emptied for each text, so that the single error expected belongs to this load alone.
        logs.Sink().Clear();
        engine::Resources::Register(std::string(BattleTimeManager::SettingsPath), text);
        auto* loaded = world.CreateGameObject("Loaded")->AddComponent<BattleTimeManager>();
        engine::Resources::ClearOverrides();
        EXPECT_EQ(logs.Sink().Lines(engine::LogLevel::Error).size(), 1u);
        // Only Normal is left after a refused file, so a press wraps straight back to it.
        loaded->SetNextSpeedMode();
        EXPECT_EQ(loaded->CurrentSpeedMode(), Mode::Normal);
        EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    }
}

}  // namespace
