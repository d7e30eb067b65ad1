// Thornvale Front: reads the arguments, picks a host and boots the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/hosts/headless/HeadlessHost.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqlitePreferences.h"
#include "game/core/GameScenes.h"
#include "game/core/MasterManager.h"

namespace {

struct Options {
    bool headless = false;
    std::optional<float> seconds;
    std::optional<int> frames;
};

void PrintUsage() {
    std::printf(
        "usage: thornvale [--headless] [--seconds S | --frames N]\n"
        "  --headless    run without a window on a stepped clock, the log on standard output\n"
        "  --seconds S   stop after S seconds of game time\n"
        "  --frames N    stop after N frames\n"
        "Without a bound the headless run ends once the game scene has started.\n");
}

bool ParseNumber(const char* text, float& out) {
    char* end = nullptr;
    out = std::strtof(text, &end);
    return end != text && *end == '\0' && out >= 0.0f;
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        float value = 0.0f;
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--seconds" && i + 1 < argc && ParseNumber(argv[i + 1], value)) {
            options.seconds = value;
            ++i;
        } else if (arg == "--frames" && i + 1 < argc && ParseNumber(argv[i + 1], value)) {
            options.frames = static_cast<int>(value);
            ++i;
        } else {
            if (arg != "--help" && arg != "-h") std::fprintf(stderr, "unknown or incomplete argument: %s\n", argv[i]);
            PrintUsage();
            return false;
        }
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;

    engine::EngineLog::AddSink(std::make_shared<engine::ConsoleLogSink>());
    const auto seed = std::chrono::system_clock::now().time_since_epoch().count();
    engine::Random::InitState(static_cast<int>(seed & 0x7fffffff));

    const auto dataFolder = engine::PlayerDataFolder();
    engine::EnsureDataFolder(dataFolder);
    auto preferences = std::make_shared<engine::SqlitePreferences>(dataFolder / engine::SqlitePreferences::FileName);
    MasterManager::SetPreferences(preferences);

    engine::World world;
    RegisterGameScenes(world, BootConfiguration::Load());
    world.LoadScene("Loading");

    if (!options.headless) engine::EngineLog::Warning("The window host is not built yet; running headless.");
    engine::HeadlessHost host(world, 1.0f / 60.0f);
    int frames = 0;
    if (options.frames) {
        frames = host.RunFrames(*options.frames);
    } else if (options.seconds) {
        frames = host.RunSeconds(*options.seconds);
    } else {
        frames = host.RunUntil([] { return MasterManager::Initialized(); }, 60 * 60 * 60);
    }
    world.SetApplicationFocus(false);  // the game saves when it loses focus
    world.Quit();
    engine::EngineLog::Info("Ran " + std::to_string(frames) + " frames headless.");
    return 0;
}
