// Thornvale Front: reads the arguments, picks a host and boots the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/CommandLine.h"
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
#include "game/ui/PanelManager.h"
#include "game/ui/UIScene.h"
#include "game/ui/UIScriptDriver.h"

namespace {

constexpr float WindowSetUpSeconds = 10.0f;

struct Options {
    bool headless = false;
    std::optional<float> seconds;
    std::optional<int> frames;
    std::optional<std::string> screenshot;
    bool battle = false;
    std::optional<std::string> script;
};

constexpr float FrameSeconds = 1.0f / 60.0f;
// The frame counter is an int: a bound must fit it, in frames or in seconds of 60 frames.
constexpr long long MaxFrames = std::numeric_limits<int>::max();
// The whole-number division comes before the cast and rounds down: 2147483647 / 60 gives 35791394,
// and that many seconds make 2147483640 frames, which still fits an int. The help text and the
// error message repeat this number and have to change with it.
constexpr double MaxSeconds = static_cast<double>(MaxFrames / 60);
// An unbounded headless run ends after an hour of game time at the latest.
constexpr int UnboundedFrameLimit = 60 * 60 * 60;

constexpr const char* Usage =
    "usage: thornvale [--headless] [--seconds S | --frames N] [--screenshot FILE] [--battle] [--script FILE]\n"
    "  --headless         run without a window on a stepped clock, the log on standard output\n"
    "  --seconds S        stop after S seconds (of game time headless, of real time in the window);\n"
    "                     S is a decimal number from 0 to 35791394\n"
    "  --frames N         stop after N frames, N a whole number from 0 to 2147483647\n"
    "  --screenshot FILE  when the run ends, draw the last frame offscreen and write it as a PNG\n"
    "  --battle           development: once the game has started, set up the current level and fight it\n"
    "  --script FILE      headless: once the game has started, run the UI script FILE (- reads standard\n"
    "                     input) and print what it asks for; the log goes to standard error\n"
    "  --help             print this text\n"
    "Without --headless the game opens a window where there is a display, and runs headless otherwise.\n"
    "Without a bound the headless run ends once the game scene has started, or with --battle once the\n"
    "battle and its end of round are over; the window runs until closed.\n"
    "The content is found beside the program; THORNVALE_CONTENT_DIR names another content folder.\n";

// The options, read into `options`. Easy to extend: one line per option.
engine::CommandLine MakeCommandLine(Options& options) {
    // Every handler writes through a reference to options, so options has to live as long as the
    // returned command line is used.
    engine::CommandLine line("thornvale", Usage);
    line.Flag("--headless", [&options] { options.headless = true; });
    line.Option("--seconds", "S", [&options](std::string_view value) -> std::optional<std::string> {
        const std::optional<double> seconds = engine::ParseDecimalNumber(value, 0.0, MaxSeconds);
        if (!seconds) return "not a decimal number from 0 to 35791394";
        // A float moves in steps of 4 at the upper end of the range, so 35791394 is stored as
        // 35791392. It rounds down, and the frame count stays within an int.
        options.seconds = static_cast<float>(*seconds);
        return std::nullopt;
    });
    line.Option("--frames", "N", [&options](std::string_view value) -> std::optional<std::string> {
        const std::optional<long long> frames = engine::ParseWholeNumber(value, 0, MaxFrames);
        if (!frames) return "not a whole number from 0 to 2147483647";
        options.frames = static_cast<int>(*frames);
        return std::nullopt;
    });
    line.Option("--screenshot", "FILE", [&options](std::string_view value) -> std::optional<std::string> {
        if (value.empty()) return "the file name is empty";
        options.screenshot = std::string(value);
        return std::nullopt;
    });
    line.Flag("--battle", [&options] { options.battle = true; });
    line.Option("--script", "FILE", [&options](std::string_view value) -> std::optional<std::string> {
        if (value.empty()) return "the file name is empty";
        options.script = std::string(value);
        // A script always runs headless, so main never has to combine one with a window, whatever
        // other options are given.
        options.headless = true;
        return std::nullopt;
    });
    return line;
}

// Warnings and errors on standard error, so that standard output holds only what a script prints.
class ErrorStreamLogSink final : public engine::ILogSink {
public:
    void Write(const engine::LogEntry& entry) override {
        if (entry.level != engine::LogLevel::Info) std::cerr << entry.text << '\n';
    }
};

// Runs a UI script on the started game: the screens' tree is built when the scene has none. The number of
// steps that failed.
int RunScript(engine::World& world, const std::string& file) {
    // A PanelManager in the world is the sign that the screens exist. Building them without this
    // check would put a second tree beside the first.
    if (world.FindObjectOfType<PanelManager>() == nullptr) {
        (void)UIScene::Build(world);
    }
    // The driver gets the same frame length as the headless host, so game time moves at the same
    // pace before and during the script. What the script asks for is printed on standard output.
    UIScriptDriver driver(world, std::cout, FrameSeconds);
    if (file == "-") return driver.Run(std::cin);
    std::ifstream in(file);
    if (!in) {
        // A script that cannot be opened counts as one failed step, which is enough to make the
        // process end with status 1.
        engine::EngineLog::Error("Could not open the script " + file);
        return 1;
    }
    return driver.Run(in);
}

// The first bound that applies decides, in the order frames, seconds, battle, game start:
// "--frames 60 --seconds 5" runs 60 frames, one second of game time. An explicit bound can
// therefore cut a --battle run short. The host lives only for this call, while the world goes on
// to the script and the screenshot.
int RunHeadless(engine::World& world, const Options& options, const DevelopmentBattle* battle) {
    engine::HeadlessHost host(world, FrameSeconds);
    if (options.frames) return host.RunFrames(*options.frames);
    if (options.seconds) return host.RunSeconds(*options.seconds);
    if (battle != nullptr) {
        // The limit is 216000 frames of 1/60 s. The returned count does not tell whether the
        // battle ended or the limit was reached, so Finished() is asked once more afterwards.
        const int frames = host.RunUntil([battle] { return battle->Finished(); }, UnboundedFrameLimit);
        if (!battle->Finished()) engine::EngineLog::Warning("The battle had not ended after an hour of game time.");
        return frames;
    }
    return host.RunUntil([] { return MasterManager::Initialized(); }, UnboundedFrameLimit);
}

// The window, where one can open. Made after the world, so it goes first.
#ifdef THORNVALE_WITH_SDL
class Window final {
public:
    // Returns true only with an open window. Being asked for headless, having no display and
    // failing to open all give false, and main then takes the headless path; only the failed
    // attempt logs a warning.
    bool Open(engine::World& world, const Options& options) {
        if (options.headless || !engine::SdlHost::DisplayAvailable()) return false;
        _host = std::make_unique<engine::SdlHost>(world);
        if (_host->Open()) return true;
        // The host that failed is dropped at once, so it does not hang on to the world during the
        // headless run.
        _host.reset();
        engine::EngineLog::Warning("Running headless instead.");
        return false;
    }
    // May be called only after Open() has returned true; otherwise there is no host to run.
    int Run(const Options& options) { return _host->Run(options.frames, options.seconds); }
    // Destroys the host while the world it was made for still exists. A second call, or one
    // without a window, does nothing.
    void Close() { _host.reset(); }

private:
    std::unique_ptr<engine::SdlHost> _host;
};

bool TakeScreenshot(engine::World& world, const std::string& file) { return engine::SaveScreenshot(world, file); }
#else
// Offers the same methods as the class above, so main needs no conditional code. Open() always
// refuses, which means Run() is not reached. The warning is left out when the user asked for
// headless.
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
    // The false result turns the exit status into 1, so a script that starts the game can tell
    // that no picture was written.
    engine::EngineLog::Error("This build has no window host and cannot write the screenshot " + file);
    return false;
}
#endif

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (const auto read = MakeCommandLine(options).Read(argc, argv); read != engine::CommandLine::Outcome::Run) {
        return engine::CommandLine::ExitStatus(read);
    }

    // The sink is chosen before anything can log, so a failed content search is already reported.
    // With a script the console sink is left out, as it would mix the log into the script's
    // output.
    if (options.script) {
        engine::EngineLog::AddSink(std::make_shared<ErrorStreamLogSink>());
    } else {
        engine::EngineLog::AddSink(std::make_shared<engine::ConsoleLogSink>());
    }
    const auto dataFolder = engine::PlayerDataFolder();
    if (!engine::Resources::UseProgramContent(dataFolder)) return 1;
    const auto seed = std::chrono::system_clock::now().time_since_epoch().count();
    // The mask keeps the low 31 bits, so the seed is never negative and fits an int: 0x180000005
    // becomes 5. The low bits are the ones that change fastest, so two starts get different seeds.
    engine::Random::InitState(static_cast<int>(seed & 0x7fffffff));

    // The folder has to exist before the preferences open their database in it, because SQLite
    // creates a missing file but not a missing folder.
    engine::EnsureDataFolder(dataFolder);
    auto preferences = std::make_shared<engine::SqlitePreferences>(dataFolder / engine::SqlitePreferences::FileName);
    MasterManager::SetPreferences(preferences);

    engine::World world;
    // The scenes have to be registered before one can be loaded by name. The preferences are
    // already in place, so loading code can use them.
    RegisterGameScenes(world, BootConfiguration::Load());
    world.LoadScene("Loading");

    Window window;
    const bool windowed = window.Open(world, options);
    // In the window the set-up view stays long enough to drag a few squads around.
    DevelopmentBattle* battle = nullptr;
    if (options.battle) {
        // Needs to know whether a window opened, since that decides the length of the set-up
        // phase, so it comes after Open(). It stands before the run, which may wait for this
        // battle to finish.
        battle = DevelopmentBattle::Create(world, windowed ? WindowSetUpSeconds : DevelopmentBattle::DefaultSetUpSeconds);
    }
    const int frames = windowed ? window.Run(options) : RunHeadless(world, options, battle);
    // Runs after the frame loop has returned. Without another bound that loop ends when
    // MasterManager is initialized, so the script meets a started game.
    const int failedSteps = options.script ? RunScript(world, *options.script) : 0;
    // Taken after the script, so the picture shows the state the script left, and before Quit(),
    // while the world can still be drawn. Without --screenshot this counts as a success.
    const bool shot = !options.screenshot || TakeScreenshot(world, *options.screenshot);
    // The window goes before the world shuts down, so no host is left that could use a world that
    // has quit.
    window.Close();
    world.SetApplicationFocus(false);  // the game saves when it loses focus
    world.Quit();
    const char* where = windowed ? " frames in the window." : " frames headless.";
    engine::EngineLog::Info("Ran " + std::to_string(frames) + where);
    // Only a missing screenshot or a failed script step gives status 1. A battle that ran into the
    // time limit logs a warning and still ends with 0.
    return shot && failedSteps == 0 ? 0 : 1;
}
