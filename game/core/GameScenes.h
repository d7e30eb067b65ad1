#pragma once
// The two scenes of the game: the boot scene "Loading" (build index 0) with the loader, the splash
// and the service managers, and the game scene "Game" (build index 1) with the registry and the
// game's scene managers.

#include <string>
#include <vector>

namespace engine {
class World;
}

struct BootConfiguration {
    // The service managers the loader starts, in order, by type name; an empty name is an empty entry.
    std::vector<std::string> managers{"LocManager",       "RemoteSettingsManager", "AnalyticsManager",
                                      "LevelDataManager", "AdManager",             "PlayfabAccountManager",
                                      "ABTestingManager", "RuntimeContentVariables"};
    float splashWaitTime = 3.0f;
    bool withFadeCover = true;

    // Read from the text asset "Boot/Managers" (a JSON object with "managers", "splashWaitTime" and
    // "withFadeCover"); the defaults above stand for anything missing or malformed.
    static BootConfiguration Load();
};

// The names `BootConfiguration::managers` may hold.
[[nodiscard]] const std::vector<std::string>& KnownBootManagers();

// Registers "Loading" (0) and "Game" (1).
void RegisterGameScenes(engine::World& world, BootConfiguration configuration);
// The scenes' contents, for hosts and tests that assemble scenes of their own.
void BuildBootScene(engine::World& world, const BootConfiguration& configuration);
void BuildGameScene(engine::World& world);
