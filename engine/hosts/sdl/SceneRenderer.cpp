/*
 * Takes a world's draw list through to painted pixels, one frame per Draw; the canvas carries the
 * projected shapes from the projector to the painter.
 */
#include "engine/hosts/sdl/SceneRenderer.h"

#include <utility>

#include "engine/core/World.h"
#include "engine/core/render/DrawList.h"

namespace engine {

// The painter reads the font path from _settings, since the parameter has been moved from;
// _settings must stay declared before _painter.
SceneRenderer::SceneRenderer(SDL_Renderer* renderer, RenderSettings settings)
    : _settings(std::move(settings)), _painter(renderer, _settings.fontPath), _renderer(renderer) {}

void SceneRenderer::SetTargetFormat(std::uint32_t sdlPixelFormat) {
    // 0 makes the painter drop its fill layer.
    _painter.SetTargetFormat(_settings.layeredFills ? sdlPixelFormat : 0);
}

void SceneRenderer::Draw(World& world, int width, int height) {
    DrawList& list = DrawList::Of(world);
    list.Clear();
    if (list.SceneViewEnabled()) _sceneView.Fill(world, list);
    list.RunCallbacks();
    const ViewProjection view = ViewProjection::Main(width, height, _settings.defaultViewHalfHeight);
    _projector.Project(list, view, _canvas);
    _painter.Paint(_canvas, _settings.background);
    _ui.Draw(world, _renderer, width, height);
}

}  // namespace engine
