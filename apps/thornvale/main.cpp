// Thornvale Front: reads the arguments, picks a host and boots the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/core/content/Resources.h"
#include "engine/hosts/headless/HeadlessHost.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqlitePreferences.h"
#ifdef THORNVALE_WITH_SDL
#include "engine/hosts/sdl/OffscreenRenderer.h"
#include "engine/hosts/sdl/SdlHost.h"
#endif
#include "game/battle/DevelopmentBattle.h"
#include "game/core/GameScenes.h"
#include "game/core/MasterManager.h"

namespace {

constexpr float WindowSetUpSeconds = 10.0f;

struct Options {
    bool headless = false;
    std::optional<float> seconds;
    std::optional<int> frames;
    std::optional<std::string> screenshot;
    bool battle = false;
};

void PrintUsage() {
    std::printf(
        "usage: thornvale [--headless] [--seconds S | --frames N] [--screenshot FILE] [--battle]\n"
        "  --headless         run without a window on a stepped clock, the log on standard output\n"
        "  --seconds S        stop after S seconds (of game time headless, of real time in the window)\n"
        "  --frames N         stop after N frames\n"
        "  --screenshot FILE  when the run ends, draw the last frame offscreen and write it as a PNG\n"
        "  --battle           development: once the game has started, set up the current level and fight it\n"
        "Without --headless the game opens a window where there is a display, and runs headless otherwise.\n"
        "Without a bound the headless run ends once the game scene has started (with --battle, once the battle's\n"
        "round has ended and its rewards are saved); the window runs until closed.\n");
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
        } else if (arg == "--battle") {
            options.battle = true;
        } else if (arg == "--screenshot" && i + 1 < argc && argv[i + 1][0] != '\0') {
            options.screenshot = argv[i + 1];
            ++i;
        } else {
            if (arg != "--help" && arg != "-h") std::fprintf(stderr, "unknown or incomplete argument: %s\n", argv[i]);
            PrintUsage();
            return false;
        }
    }
    return true;
}

int RunHeadless(engine::World& world, const Options& options, const DevelopmentBattle* battle) {
    engine::HeadlessHost host(world, 1.0f / 60.0f);
    if (options.frames) return host.RunFrames(*options.frames);
    if (options.seconds) return host.RunSeconds(*options.seconds);
    if (battle != nullptr) return host.RunUntil([battle] { return battle->RoundEnded(); }, 60 * 60 * 60);
    return host.RunUntil([] { return MasterManager::Initialized(); }, 60 * 60 * 60);
}

// The window, where one can open. Made after the world, so it goes first.
#ifdef THORNVALE_WITH_SDL
class Window final {
public:
    bool Open(engine::World& world, const Options& options) {
        if (options.headless || !engine::SdlHost::DisplayAvailable()) return false;
        _host = std::make_unique<engine::SdlHost>(world);
        if (_host->Open()) return true;
        _host.reset();
        engine::EngineLog::Warning("Running headless instead.");
        return false;
    }
    int Run(const Options& options) { return _host->Run(options.frames, options.seconds); }
    void Close() { _host.reset(); }

private:
    std::unique_ptr<engine::SdlHost> _host;
};

bool TakeScreenshot(engine::World& world, const std::string& file) { return engine::SaveScreenshot(world, file); }
#else
class Window final {
public:
    bool Open(engine::World&, const Options& options) {
        if (!options.headless) engine::EngineLog::Warning("This build has no window; running headless.");
        return false;
    }
    int Run(const Options&) { return 0; }
    void Close() {}
};

bool TakeScreenshot(engine::World&, const std::string& file) {
    engine::EngineLog::Error("This build has no window host and cannot write the screenshot " + file);
    return false;
}
#endif

}  // namespace

namespace {

// The content folder: the nearest "data" above the working directory, else above the program, so
// that the game starts from any folder.
void FindContent() {
    if (std::filesystem::is_directory(engine::Resources::DataRoot())) return;
    std::error_code error;
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return;
    const std::filesystem::path beside = engine::Resources::FindDataRootFrom(program.parent_path());
    if (std::filesystem::is_directory(beside)) engine::Resources::SetDataRoot(beside);
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!Parse(argc, argv, options)) return 2;

    engine::EngineLog::AddSink(std::make_shared<engine::ConsoleLogSink>());
    FindContent();
    const auto seed = std::chrono::system_clock::now().time_since_epoch().count();
    engine::Random::InitState(static_cast<int>(seed & 0x7fffffff));

    const auto dataFolder = engine::PlayerDataFolder();
    engine::EnsureDataFolder(dataFolder);
    auto preferences = std::make_shared<engine::SqlitePreferences>(dataFolder / engine::SqlitePreferences::FileName);
    MasterManager::SetPreferences(preferences);

    engine::World world;
    RegisterGameScenes(world, BootConfiguration::Load());
    world.LoadScene("Loading");

    Window window;
    const bool windowed = window.Open(world, options);
    // In the window the set-up view stays long enough to drag a few squads around.
    DevelopmentBattle* battle = nullptr;
    if (options.battle) {
        battle = DevelopmentBattle::Create(world, windowed ? WindowSetUpSeconds : DevelopmentBattle::DefaultSetUpSeconds);
    }
    const int frames = windowed ? window.Run(options) : RunHeadless(world, options, battle);
    const bool shot = !options.screenshot || TakeScreenshot(world, *options.screenshot);
    window.Close();
    world.SetApplicationFocus(false);  // the game saves when it loses focus
    world.Quit();
    const char* where = windowed ? " frames in the window." : " frames headless.";
    engine::EngineLog::Info("Ran " + std::to_string(frames) + where);
    return shot ? 0 : 1;
}
