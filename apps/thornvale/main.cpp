// Thornvale Front: reads the arguments, picks a host and boots the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/hosts/headless/HeadlessHost.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SqlitePreferences.h"
#ifdef THORNVALE_WITH_SDL
#include "engine/hosts/sdl/OffscreenRenderer.h"
#include "engine/hosts/sdl/SdlHost.h"
#endif
#include "game/battle/ArmyManager.h"
#include "game/battle/BattleManager.h"
#include "game/battle/UnitContainer.h"
#include "game/battle/FightArea.h"
#include "game/core/GameScenes.h"
#include "game/core/MasterManager.h"

namespace {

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
        "Without a bound the headless run ends once the game scene has started; the window runs until closed.\n");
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

int RunHeadless(engine::World& world, const Options& options) {
    engine::HeadlessHost host(world, 1.0f / 60.0f);
    if (options.frames) return host.RunFrames(*options.frames);
    if (options.seconds) return host.RunSeconds(*options.seconds);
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

// Until the army set-up screen exists: once the game scene has initialised its managers, lay out the
// current level's battlefield and start the battle.
void StartBattleOnceStarted(engine::World& world) {
    auto started = std::make_shared<bool>(false);
    (void)world.AddHook(engine::FramePhase::LateUpdate, [started] {
        if (*started || !MasterManager::Initialized()) return;
        FightArea* fightArea = FightArea::Instance();
        BattleManager* battle = MasterManager::BattleManager();
        if (fightArea == nullptr || battle == nullptr) return;
        *started = true;
        fightArea->SetUpFightArea();
        // A new player has an army but no formation yet: every owned unit takes the first gap.
        ArmyManager* army = MasterManager::ArmyManager();
        if (battle->PlayerArmySize() == 0 && army != nullptr) {
            for (int id : army->GetAllAnimalIDsInArmy()) {
                for (const UnitContainer& unit : army->GetUnits(id).value_or(std::vector<UnitContainer>{})) {
                    (void)fightArea->PlaceAnimalOnPlayerGrid(id, unit.unitRank, unit.armyID, false);
                }
            }
        }
        battle->StartBattle();
        engine::EngineLog::Info("Battle started: " + std::to_string(battle->PlayerArmySize()) + " player units against " +
                                std::to_string(battle->EnemyArmySize()) + " enemy units.");
    });
}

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
    if (options.battle) StartBattleOnceStarted(world);

    Window window;
    const bool windowed = window.Open(world, options);
    const int frames = windowed ? window.Run(options) : RunHeadless(world, options);
    const bool shot = !options.screenshot || TakeScreenshot(world, *options.screenshot);
    window.Close();
    world.SetApplicationFocus(false);  // the game saves when it loses focus
    world.Quit();
    const char* where = windowed ? " frames in the window." : " frames headless.";
    engine::EngineLog::Info("Ran " + std::to_string(frames) + where);
    return shot ? 0 : 1;
}
