#include "engine/hosts/sdl/SdlHost.h"

#include <cstdlib>
#include <string>
#include <utility>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

namespace engine {

namespace {

bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

double Seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

}  // namespace

SdlHost::SdlHost(World& world, SdlHostOptions options)
    : _world(world), _options(std::move(options)), _input(world) {}

SdlHost::~SdlHost() { Close(); }

bool SdlHost::DisplayAvailable() {
    if (!EnvironmentSet("DISPLAY") && !EnvironmentSet("WAYLAND_DISPLAY")) {
        EngineLog::Info("No display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless.");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        EngineLog::Warning(fmt::format("The display could not be opened ({}); running headless.", SDL_GetError()));
        return false;
    }
    // Without a reachable display SDL falls back to drivers that draw nowhere; those count only
    // when asked for by name.
    const std::string driver = SDL_GetCurrentVideoDriver() != nullptr ? SDL_GetCurrentVideoDriver() : "";
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
    const bool drawsNowhere = driver == "offscreen" || driver == "dummy" || driver == "evdev";
    if (drawsNowhere && !EnvironmentSet("SDL_VIDEODRIVER")) {
        EngineLog::Warning(fmt::format("The display could not be opened (SDL found only its {} video driver); "
                                       "running headless.",
                                       driver));
        return false;
    }
    return true;
}

bool SdlHost::Open() {
    if (_window != nullptr) return true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        EngineLog::Error(fmt::format("Could not start SDL video: {}", SDL_GetError()));
        return false;
    }
    _videoStarted = true;
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");  // the click that focuses the window counts
    _window = SDL_CreateWindow(_options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, _options.width,
                               _options.height, SDL_WINDOW_RESIZABLE);
    if (_window == nullptr) {
        EngineLog::Error(fmt::format("Could not open the window: {}", SDL_GetError()));
        Close();
        return false;
    }
    // The loop paces itself, so the renderer does not wait for the display.
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (_renderer == nullptr) _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    if (_renderer == nullptr) {
        EngineLog::Error(fmt::format("Could not make a renderer for the window: {}", SDL_GetError()));
        Close();
        return false;
    }
    float dpi = 0.0f;
    if (SDL_GetDisplayDPI(SDL_GetWindowDisplayIndex(_window), &dpi, nullptr, nullptr) == 0) _dpi = dpi;
    _scene = std::make_unique<SceneRenderer>(_renderer, _options.render);
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(_renderer, &info);
    if ((info.flags & SDL_RENDERER_SOFTWARE) != 0) {
        // A software renderer draws on the window's own surface, which it has already made.
        if (const SDL_Surface* surface = SDL_GetWindowSurface(_window)) _scene->SetTargetFormat(surface->format->format);
    }
    UpdateScreen();
    _renderHook = _world.AddHook(FramePhase::Render, [this] { DrawFrame(); });
    EngineLog::Info(fmt::format("Opened a {}x{} window (video {}, renderer {}).", Screen::Width(), Screen::Height(),
                                SDL_GetCurrentVideoDriver(), info.name != nullptr ? info.name : "unknown"));
    return true;
}

void SdlHost::Close() {
    if (_renderHook.IsValid()) _world.RemoveHook(_renderHook);
    _renderHook = {};
    _scene.reset();  // its textures belong to the renderer
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    _renderer = nullptr;
    if (_window != nullptr) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    _videoStarted = false;
    // The last subsystem gone: SDL_Quit also lets go of what SDL holds beside them (its bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

int SdlHost::Run(std::optional<int> maxFrames, std::optional<float> maxSeconds) {
    if (_window == nullptr && !Open()) return 0;
    int frames = 0;
    double elapsed = 0.0;
    Uint64 last = SDL_GetPerformanceCounter();
    double deadline = Seconds(last);
    float delta = 1.0f / static_cast<float>(DefaultFrameRate);
    while (!_world.QuitRequested()) {
        if (maxFrames && frames >= *maxFrames) break;
        if (maxSeconds && elapsed >= static_cast<double>(*maxSeconds)) break;
        const int rate = Application::TargetFrameRate() > 0 ? Application::TargetFrameRate() : DefaultFrameRate;
        const double period = 1.0 / static_cast<double>(rate);

        PumpEvents();
        if (_world.QuitRequested()) break;
        _world.Step(delta);  // draws in its Render phase
        ++frames;

        // Sleep to the frame's deadline. Deadlines follow each other by the period, so the whole
        // milliseconds of the sleep even out over frames; a host that fell behind starts afresh.
        deadline += period;
        const double now = Seconds(SDL_GetPerformanceCounter());
        if (now < deadline) {
            SDL_Delay(static_cast<Uint32>((deadline - now) * 1000.0));
        } else if (now > deadline + period) {
            deadline = now;
        }
        // The measured time, not the target, is the next delta.
        const Uint64 counter = SDL_GetPerformanceCounter();
        delta = static_cast<float>(Seconds(counter - last));
        elapsed += static_cast<double>(delta);
        last = counter;
    }
    return frames;
}

void SdlHost::PumpEvents() {
    _input.BeginFrame();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) _input.Handle(event);
    UpdateScreen();
}

void SdlHost::UpdateScreen() {
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) return;
    _input.SetWindowSize(width, height);
    if (width != Screen::Width() || height != Screen::Height() || _dpi != Screen::Dpi()) {
        Screen::Set(width, height, _dpi);
    }
}

void SdlHost::DrawFrame() {
    if (_renderer == nullptr) return;
    UpdateScreen();
    _scene->Draw(_world, Screen::Width(), Screen::Height());
    SDL_RenderPresent(_renderer);
}

}  // namespace engine
