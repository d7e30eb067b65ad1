// Thornvale Front: reads the arguments, picks a host and boots the game.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/hosts/headless/HeadlessHost.h"

namespace {

struct Options {
    bool headless = false;
    float seconds = 5.0f;
};

void PrintUsage() {
    std::printf("usage: thornvale [--headless] [--seconds S]\n");
}

bool Parse(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--seconds" && i + 1 < argc) {
            options.seconds = std::strtof(argv[++i], nullptr);
        } else if (arg == "--help" || arg == "-h") {
            PrintUsage();
            return false;
        } else {
            std::fprintf(stderr, "unknown argument: %s\n", argv[i]);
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

    engine::World world;
    if (!options.headless) {
        engine::EngineLog::Warning("The window host is not built yet; running headless.");
    }
    engine::HeadlessHost host(world, 1.0f / 60.0f);
    const int frames = host.RunSeconds(options.seconds);
    world.Quit();
    engine::EngineLog::Info("Ran " + std::to_string(frames) + " frames headless.");
    return 0;
}
