#pragma once
// One frame's drawing, the same for the window and for offscreen screenshots: the world's draw list
// is cleared, filled by the default scene view (unless the game switched it off) and by the game's
// callbacks, projected through the main camera and painted; the UI tree is drawn over it.

#include <cstdint>
#include <string>

#include "engine/core/render/Color.h"
#include "engine/hosts/sdl/DefaultSceneView.h"
#include "engine/hosts/sdl/DrawProjector.h"
#include "engine/hosts/sdl/SdlPainter.h"
#include "engine/hosts/sdl/UiPainter.h"

struct SDL_Renderer;

namespace engine {

class World;

struct RenderSettings {
    // Half the height, in world units, of the top-down view used while the world has no main camera.
    float defaultViewHalfHeight = 25.0f;
    Color background{0.12f, 0.13f, 0.15f, 1.0f};
    std::string fontPath = SdlPainter::DefaultFontPath;
    // With a software renderer whose target format is known, fills are rasterised by the painter's
    // layer (the same pixels, much faster); false leaves them all to SDL_RenderGeometry.
    bool layeredFills = true;
};

class SceneRenderer final {
public:
    // Borrows the renderer, which must outlive this.
    SceneRenderer(SDL_Renderer* renderer, RenderSettings settings);

    // Draws the world onto the renderer's target of width x height pixels (not presented).
    void Draw(World& world, int width, int height);
    // The SDL pixel format of the surface a software renderer draws on (0: unknown).
    void SetTargetFormat(std::uint32_t sdlPixelFormat);

private:
    RenderSettings _settings;
    DefaultSceneView _sceneView;
    DrawProjector _projector;
    Canvas _canvas;
    SdlPainter _painter;
    SDL_Renderer* _renderer;
    UiPainter _ui;
};

}  // namespace engine
