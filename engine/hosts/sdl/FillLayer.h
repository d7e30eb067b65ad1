#pragma once
// Polygon fills for SDL's software renderer without its cost per triangle. That renderer fills each
// triangle of SDL_RenderGeometry through a temporary surface of the triangle's bounds (made, cleared,
// blended onto the target and freed), which is most of a battle frame's painting. The layer finds the
// same pixels as that renderer (corners cut to whole pixels, pixel centres, the top-left rule), writes
// them into one streaming texture of the temporary surfaces' pixel format, and a flush blends the
// written area onto the target with the same blit. Fills that touch no waiting pixel share a flush; one
// that would cover a waiting pixel flushes first, so every pixel is blended as often and in the order
// the renderer itself would blend it, and the picture is the same, byte for byte. (An opaque pixel
// only takes a waiting pixel's place: the blit copies opaque pixels, so both blends would leave it.)
//
// A fan in which the renderer would see an upright rectangle (which it fills as a rectangle, with
// another blend) is left to SDL_RenderGeometry, as is everything while the renderer's state is one the
// layer does not model (another target, a clip, a viewport, a scale, another blend mode).

#include <cstdint>
#include <span>
#include <vector>

#include "engine/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_PixelFormat;

namespace engine {

class FillLayer final {
public:
    struct Box {
        int x0 = 0;
        int y0 = 0;
        int x1 = 0;  // one past the last column
        int y1 = 0;  // one past the last row
        [[nodiscard]] bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    // targetFormat: the SDL pixel format of the surface the renderer draws on; one the layer cannot
    // model (not four bytes a pixel) leaves every fill to the renderer.
    FillLayer(SDL_Renderer* renderer, std::uint32_t targetFormat);
    ~FillLayer();
    FillLayer(const FillLayer&) = delete;
    FillLayer& operator=(const FillLayer&) = delete;

    // At the start of a paint: true when the renderer is in a state whose fills the layer reproduces.
    bool Begin();
    // At the end of a paint: flushes and lets the texture go back to the renderer.
    void End();
    [[nodiscard]] bool Active() const { return _active; }

    // False when the renderer would draw part of this fan (0, i, i + 1) as an upright rectangle.
    [[nodiscard]] static bool CanFill(std::span<const Vector2> points);
    // Fills the fan (0, i, i + 1) over the points, as SDL_RenderGeometry would, in one colour.
    void FillFan(std::span<const Vector2> points, std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
    // Blends what waits onto the target, when it may share a pixel with the area (window pixels,
    // inclusive bounds widened by the caller): before the renderer draws anything there itself.
    void FlushIfOverlaps(const Box& area);
    void Flush();

private:
    struct Span {
        int y;
        int x0;
        int x1;  // inclusive
    };

    bool EnsureTexture(int width, int height);
    bool Lock();
    void Unlock();
    // The spans of one triangle in window pixels, into _spans; its bounds into box.
    void TriangleSpans(const int* p0, const int* p1, const int* p2, Box& box);
    // The spans of the whole fan at once, into _spans, when its corners (cut to whole pixels) make a
    // convex polygon: then its triangles' pixels are those its own edges give. False otherwise.
    bool ConvexSpans(Box& box);
    // Writes _spans, flushing first when they would blend over a waiting pixel.
    void WriteSpans(const Box& box, std::uint32_t colour, bool opaque);

    SDL_Renderer* _renderer;
    std::uint32_t _layerFormat = 0;
    SDL_PixelFormat* _format = nullptr;
    SDL_Texture* _texture = nullptr;
    int _width = 0;
    int _height = 0;
    std::uint8_t* _pixels = nullptr;  // while locked
    int _pitch = 0;
    bool _active = false;
    Box _dirty;
    std::vector<Span> _spans;
    std::vector<int> _points;  // a fan's corners in the renderer's fixed point
    std::vector<int> _corners;  // the same without repeats
    std::vector<long long> _rowLow;
    std::vector<long long> _rowHigh;
};

}  // namespace engine
