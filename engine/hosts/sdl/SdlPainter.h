#pragma once
// Paints a canvas with an SDL renderer: fills as triangle fans, strokes as lines (or thin quads when
// wider than a pixel), text with SDL_ttf. The font is looked for when the painter is made; without
// it, text is left out and one line says so.

#include <memory>
#include <string>

#include "engine/core/render/Color.h"

struct SDL_Renderer;

namespace engine {

class Canvas;

class SdlPainter final {
public:
    static constexpr const char* DefaultFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

    // Borrows the renderer, which must outlive the painter.
    explicit SdlPainter(SDL_Renderer* renderer, std::string fontPath = DefaultFontPath);
    ~SdlPainter();
    SdlPainter(const SdlPainter&) = delete;
    SdlPainter& operator=(const SdlPainter&) = delete;

    [[nodiscard]] bool HasFont() const;
    // Clears to the background and paints the canvas's shapes in order.
    void Paint(const Canvas& canvas, Color background);

private:
    struct Geometry;
    struct Text;

    void Fill(const Canvas& canvas, int shapeIndex);
    void Stroke(const Canvas& canvas, int shapeIndex);

    SDL_Renderer* _renderer;
    std::unique_ptr<Geometry> _geometry;
    std::unique_ptr<Text> _text;
};

}  // namespace engine
