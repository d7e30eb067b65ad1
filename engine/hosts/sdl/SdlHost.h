#pragma once
// The desktop host: a window on SDL2 that steps the world on the real clock at the target frame
// rate (Application::TargetFrameRate, 60 when unset), feeds it the window's input and draws the
// world's draw list in the Render phase. The loop ends when the world asks to quit.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/World.h"
#include "engine/hosts/sdl/SceneRenderer.h"
#include "engine/hosts/sdl/SdlInput.h"

struct SDL_Renderer;
struct SDL_Window;

namespace engine {

struct SdlHostOptions {
    std::string title = "Thornvale Front";
    int width = 1280;
    int height = 720;
    RenderSettings render;
};

class SdlHost final {
public:
    static constexpr int DefaultFrameRate = 60;

    explicit SdlHost(World& world, SdlHostOptions options = {});
    ~SdlHost();
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Whether a window can open here: DISPLAY or WAYLAND_DISPLAY is set and SDL's video starts.
    // Logs one line saying why not.
    [[nodiscard]] static bool DisplayAvailable();

    // Opens the window; false, with a log line, when it cannot.
    bool Open();
    [[nodiscard]] bool IsOpen() const { return _window != nullptr; }

    // Steps frames until the world asks to quit, or until the bounds (frames, real seconds) are
    // reached. Returns the number of frames stepped.
    int Run(std::optional<int> maxFrames = std::nullopt, std::optional<float> maxSeconds = std::nullopt);

private:
    void PumpEvents();
    void UpdateScreen();
    void DrawFrame();
    void Close();

    World& _world;
    SdlHostOptions _options;
    SdlInputTranslator _input;
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SceneRenderer> _scene;
    HookId _renderHook{};
    bool _videoStarted = false;
    float _dpi = 0.0f;
};

}  // namespace engine
