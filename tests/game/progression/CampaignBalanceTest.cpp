// The campaign is winnable: each level's enemy army against the army a player would plausibly own there
// (data/Levels/Campaign/ReferenceArmies.json, written with the levels by scripts/generate_campaign.py),
// fought in the battle simulation. The sanitizer build checks a spread of levels; with
// THORNVALE_BALANCE_ALL=1 (scripts/balance_run.sh) every level is fought.
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/content/Resources.h"
#include "game/battle/BattleSimulation.h"
#include "game/progression/LevelContainer.h"
#include "game/progression/LevelManager.h"

namespace {

constexpr float TileSpacing = 2.5f;
constexpr float FrontDistance = 6.0f;
// At 60 steps per second this allows 14,400 steps.
constexpr std::int64_t StepBound = 60 * 240;  // four minutes of battle

// Centres the columns on x = 0 and puts row 0 nearest the enemy on both sides, since the player's
// z is mirrored. With 5 columns, x = 0 gives -5 and x = 4 gives 5; y = 2 gives z = 11 for the
// enemy and -11 for the player.
engine::Vector3 Position(int x, int y, int columns, bool enemy) {
    const float px = (static_cast<float>(x) - static_cast<float>(columns - 1) * 0.5f) * TileSpacing;
    const float pz = FrontDistance + static_cast<float>(y) * TileSpacing;
    return {px, 0.0f, enemy ? pz : -pz};
}

// Keyed by level index, so the levels are fought in ascending order and a repeated index keeps the
// level read last. If the settings do not load, the map is empty and the size check in the test
// fails.
std::map<int, Level> CampaignLevels() {
    std::map<int, Level> levels;
    LevelManager settings;
    if (!settings.LoadSettings()) return levels;
    for (const std::string& path : settings.campaignLevelContainers) {
        if (std::shared_ptr<LevelContainer> container = LevelContainer::Load(path)) {
            for (const Level& level : container->levels) levels[level.levelIndex] = level;
        }
    }
    return levels;
}

// Returns an empty map when the file is missing, does not parse or has no levels. The test then
// reports the size mismatch instead of passing with nothing fought.
std::map<int, std::vector<SquadPlacement>> ReferenceArmies(const std::map<int, Level>& levels) {
    std::map<int, std::vector<SquadPlacement>> armies;
    std::optional<engine::TextAsset> asset = engine::Resources::LoadText("Levels/Campaign/ReferenceArmies");
    std::optional<engine::Json> json = asset ? engine::TryParseJson(asset->text, "ReferenceArmies") : std::nullopt;
    if (!json || !json->contains("levels")) return armies;
    for (const engine::Json& entry : (*json)["levels"]) {
        const int index = entry.value("levelIndex", -1);
        auto level = levels.find(index);
        // Armies for unknown levels are dropped, and so is an entry without an index, which reads
        // as -1. The keys are thus always a subset of the level indexes.
        if (level == levels.end()) continue;
        for (const engine::Json& squad : entry["army"]) {
            armies[index].push_back({squad["unitID"].get<int>(), squad["unitRank"].get<int>(),
                                     Position(squad["pivotTile"]["x"].get<int>(), squad["pivotTile"]["y"].get<int>(),
                                              level->second.levelGridSize[0], false),
                                     false});
        }
    }
    return armies;
}

TEST(CampaignBalance, EveryCheckedLevelIsWonByThePlausibleArmy) {
    engine::ScopedLogCapture quiet;
    const std::map<int, Level> levels = CampaignLevels();
    ASSERT_GE(levels.size(), 60u);
    const std::map<int, std::vector<SquadPlacement>> armies = ReferenceArmies(levels);
    // Since the army keys are a subset of the level keys, equal sizes mean that every level has an
    // army. The lookup with at() below relies on this.
    ASSERT_EQ(armies.size(), levels.size());
    const char* all = std::getenv("THORNVALE_BALANCE_ALL");
    const bool everyLevel = all != nullptr && std::string(all) == "1";

    BattleSimulation simulation(BattleSimulation::LoadRoster());
    int fought = 0;
    // Without the switch, the indexes fought below 100 are 0, 1, 2, 5, 49, 55 and 99.
    for (const auto& [index, level] : levels) {
        // The spread: the first levels, then a level and the boss of every fifth container.
        if (!everyLevel && !(index < 3 || index % 50 == 5 || index % 50 == 49)) continue;
        SCOPED_TRACE(fmt::format("level {}", index));
        BattleScenario scenario;
        scenario.player = armies.at(index);
        for (const UnitLoccationContainer& entry : level.levelUnits) {
            scenario.enemy.push_back({entry.unitID, entry.unitRank,
                                      Position(entry.pivotTile.x, entry.pivotTile.y, level.levelGridSize[0], true),
                                      entry.isBoss});
        }
        const BattleReport report = simulation.Run(scenario, index + 1, StepBound);
        // Checked apart from the win, so a battle cut off by the step bound can be told from a
        // defeat.
        EXPECT_TRUE(report.finished);
        EXPECT_TRUE(report.playerWon);
        ++fought;
        if (everyLevel) std::printf("level %d: %s in %.1f s\n", index, report.playerWon ? "won" : "LOST", report.gameTime);
    }
    // Guards against a selection that skips every level and would otherwise pass.
    EXPECT_GT(fought, 0);
}

}  // namespace
