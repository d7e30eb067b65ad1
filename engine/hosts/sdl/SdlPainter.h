#pragma once
// Paints a canvas with an SDL renderer: fills as triangle fans, strokes as lines (or thin quads when
// wider than a pixel), text with SDL_ttf. The font is looked for when the painter is made; without
// it, text is left out and one line says so. Told the pixel format of a software renderer's target,
// it fills through a FillLayer: the same pixels, at a fraction of the renderer's cost.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/render/Color.h"

struct SDL_Renderer;

namespace engine {

class Canvas;
class FillLayer;

class SdlPainter final {
public:
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Borrows the renderer, which must outlive the painter.
    explicit SdlPainter(SDL_Renderer* renderer, std::string fontPath = DefaultFontPath);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    [[nodiscard]] bool HasFont() const;
    // The SDL pixel format of the surface a software renderer draws on; 0 (the default) leaves every
    // fill to SDL_RenderGeometry.
    void SetTargetFormat(std::uint32_t sdlPixelFormat);
    // Clears to the background and paints the canvas's shapes in order.
    void Paint(const Canvas& canvas, Color background);

private:
    struct Geometry;
    struct Text;

    void Fill(const Canvas& canvas, int shapeIndex);
    void Stroke(const Canvas& canvas, int shapeIndex);
    // With the layer in use: blends what waits in it that may share a pixel with the points' bounds,
    // widened by margin pixels, before the renderer draws there.
    void FlushNear(std::span<const Vector2> points, float margin);
    void FlushNear(float left, float top, float right, float bottom);

    SDL_Renderer* _renderer;
    std::unique_ptr<Geometry> _geometry;
    std::unique_ptr<Text> _text;
    std::unique_ptr<FillLayer> _layer;
};

}  // namespace engine
