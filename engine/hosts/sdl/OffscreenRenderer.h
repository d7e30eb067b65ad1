#pragma once
// Draws a world's frame with SDL's software renderer onto a memory surface: screenshots where there
// is no display. Needs no video driver. A camera's aspect follows the Screen, so a size other than
// the Screen's stretches what a camera shows.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "engine/core/render/Color.h"
#include "engine/hosts/sdl/SceneRenderer.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class World;

class OffscreenRenderer final {
public:
    OffscreenRenderer(int width, int height, RenderSettings settings = {});
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // False (with an error logged when made) when SDL could not make the surface or renderer.
    [[nodiscard]] bool IsReady() const { return _scene != nullptr; }
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }

    // Draws the world as it stands and keeps the pixels.
    void Draw(World& world);
    // RGBA bytes of the last drawing, rows from the top; valid until the next drawing.
    [[nodiscard]] std::span<const std::uint8_t> Pixels() const { return _view; }
    // The colour at a pixel counted from the top left; clear outside the image.
    [[nodiscard]] Color PixelAt(int x, int y) const;
    bool SavePng(const std::filesystem::path& file) const;

private:
    int _width;
    int _height;
    SDL_Surface* _surface = nullptr;
    SDL_Renderer* _renderer = nullptr;
    std::unique_ptr<SceneRenderer> _scene;
    std::vector<std::uint8_t> _pixels;    // a copy, where the surface's rows are padded
    std::span<const std::uint8_t> _view;  // the last drawing: the surface's pixels or the copy
};

// Draws the world offscreen at the Screen's size and writes the PNG; false, with a log line, on failure.
bool SaveScreenshot(World& world, const std::filesystem::path& file, RenderSettings settings = {});

}  // namespace engine
