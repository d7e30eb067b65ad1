// The new player's starting army file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/content/Resources.h"
#include "game/battle/ArmyManager.h"
#include "game/battle/UnitLoccationContainer.h"

namespace {

TEST(StartingArmy, TheShippedFileGivesPlayerGridRecordsWithTheirOwnArmyIds) {
    engine::ScopedLogCapture logs;
    const std::vector<UnitLoccationContainer> units = ArmyManager::LoadStartingArmy();
    // The loop below would pass on an empty list, so emptiness is ruled out first. The army ids
    // then have to equal the positions in the list: three records carry 0, 1 and 2.
    ASSERT_FALSE(units.empty());
    for (std::size_t i = 0; i < units.size(); ++i) {
        EXPECT_EQ(units[i].armyID, static_cast<int>(i));
        EXPECT_EQ(units[i].GridType, GridType::Player);
        EXPECT_GE(units[i].unitRank, 1);
    }
    EXPECT_TRUE(logs.Sink().Lines(engine::LogLevel::Error).empty());
}

TEST(StartingArmy, AFileThatCannotBeReadGivesNoneAndSaysSo) {
    engine::ScopedLogCapture logs;
    // The text is valid JSON, but its unitID is a word where a number belongs.
    engine::Resources::Register("Battle/BrokenArmy", R"({"units": [{"unitID": "two"}]})");
    EXPECT_TRUE(ArmyManager::LoadStartingArmy("Battle/BrokenArmy").empty());
    // The errors are counted between the two loads, so the second load has to add an error of its
    // own.
    const std::size_t afterBroken = logs.Sink().Lines(engine::LogLevel::Error).size();
    EXPECT_GE(afterBroken, 1u);
    EXPECT_TRUE(ArmyManager::LoadStartingArmy("Battle/NoSuchArmy").empty());
    EXPECT_GT(logs.Sink().Lines(engine::LogLevel::Error).size(), afterBroken);
    engine::Resources::ClearOverrides();
}

}  // namespace
