/*
 * Draws a world into a picture in memory, with no window, so that its pixels can be read back or
 * written as a PNG. SDL's software renderer paints onto an RGBA surface, and each Draw leaves a
 * tightly packed view of the result that PixelAt and SavePng read. If setup fails, no scene is
 * made: Draw then does nothing and the view stays empty, which both readers check for.
 */
#include "engine/hosts/sdl/OffscreenRenderer.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <SDL.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/hosts/sdl/PngWriter.h"

namespace engine {

OffscreenRenderer::OffscreenRenderer(int width, int height, RenderSettings settings)
    : _width(std::max(width, 1)), _height(std::max(height, 1)) {
    // RGBA32 keeps the bytes in R, G, B, A order whatever the machine's byte order.
    _surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
    // The renderer paints straight into the surface's memory, so the surface has to outlive it.
    if (_surface != nullptr) _renderer = SDL_CreateSoftwareRenderer(_surface);
    if (_renderer == nullptr) {
        EngineLog::Error(fmt::format("Could not make a {}x{} offscreen renderer: {}", _width, _height, SDL_GetError()));
        return;
    }
    _scene = std::make_unique<SceneRenderer>(_renderer, std::move(settings));
    _scene->SetTargetFormat(SDL_PIXELFORMAT_RGBA32);
}

OffscreenRenderer::~OffscreenRenderer() {
    _scene.reset();  // its textures belong to the renderer
    if (_renderer != nullptr) SDL_DestroyRenderer(_renderer);
    if (_surface != nullptr) SDL_FreeSurface(_surface);
}

void OffscreenRenderer::Draw(World& world) {
    if (_scene == nullptr) return;
    _scene->Draw(world, _width, _height);
    // SDL may queue drawing commands; presenting carries them out, so this must come before the
    // pixels are read.
    SDL_RenderPresent(_renderer);
    const std::size_t rowBytes = static_cast<std::size_t>(_width) * 4;
    const std::size_t bytes = rowBytes * static_cast<std::size_t>(_height);
    if (!SDL_MUSTLOCK(_surface) && static_cast<std::size_t>(_surface->pitch) == rowBytes) {
        // Rows without padding: the surface itself holds the picture until the next drawing.
        _pixels.clear();
        _view = {static_cast<const std::uint8_t*>(_surface->pixels), bytes};
        return;
    }
    // Padded or lockable surfaces are copied row by row, which drops the padding: a row 3 pixels
    // wide keeps 12 bytes whatever the pitch.
    _pixels.resize(bytes);
    if (SDL_MUSTLOCK(_surface)) SDL_LockSurface(_surface);
    const auto* source = static_cast<const std::uint8_t*>(_surface->pixels);
    for (int y = 0; y < _height; ++y) {
        std::memcpy(_pixels.data() + static_cast<std::size_t>(y) * rowBytes,
                    source + static_cast<std::size_t>(y) * static_cast<std::size_t>(_surface->pitch), rowBytes);
    }
    if (SDL_MUSTLOCK(_surface)) SDL_UnlockSurface(_surface);
    _view = _pixels;
}

Color OffscreenRenderer::PixelAt(int x, int y) const {
    // Points outside the picture, and any point before the first Draw, read as clear.
    if (x < 0 || y < 0 || x >= _width || y >= _height || _view.empty()) return Color::Clear();
    // Four bytes a pixel, rows from the top: in a picture 100 wide, (2, 1) starts at byte (1 * 100
    // + 2) * 4 = 408.
    const std::uint8_t* p = _view.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                                              static_cast<std::size_t>(x)) * 4;
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

bool OffscreenRenderer::SavePng(const std::filesystem::path& file) const {
    if (_view.empty()) {
        EngineLog::Error(fmt::format("Nothing drawn to save as {}", file.string()));
        return false;
    }
    return WritePng(file, _width, _height, _view);
}

bool SaveScreenshot(World& world, const std::filesystem::path& file, RenderSettings settings) {
    OffscreenRenderer renderer(Screen::Width(), Screen::Height(), std::move(settings));
    if (!renderer.IsReady()) return false;
    renderer.Draw(world);
    if (!renderer.SavePng(file)) return false;
    EngineLog::Info(
        fmt::format("Wrote the screenshot {} ({}x{}).", file.string(), renderer.Width(), renderer.Height()));
    return true;
}

}  // namespace engine
