/*
 * Checks that fills painted through the layer match the renderer's own fills byte for byte. Each
 * canvas is painted twice into memory, once with the layer enabled and once without, and the two
 * pictures are compared. The canvases are random but seeded, so a reported seed leads back to its
 * picture. Further tests cover renderer states and corner lists that the layer has to leave to the
 * renderer.
 */
#include "engine/hosts/sdl/FillLayer.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/hosts/sdl/DrawProjector.h"
#include "engine/hosts/sdl/SdlPainter.h"

namespace engine {
namespace {

constexpr int Width = 220;
constexpr int Height = 160;
constexpr Color Background{0.12f, 0.13f, 0.15f, 1.0f};

// Paints the canvas on a software renderer over a surface of the format and returns the surface's bytes;
// `setUp` may change the renderer's state first.
template <typename SetUp>
std::vector<std::uint8_t> Paint(const Canvas& canvas, std::uint32_t format, bool layered, SetUp setUp) {
    // Stays empty if no renderer can be made. Two empty pictures would compare as equal, so the
    // failure recorded below is what fails the test then.
    std::vector<std::uint8_t> bytes;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, Width, Height, 32, format);
    SDL_Renderer* renderer = surface != nullptr ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer == nullptr) {
        ADD_FAILURE() << "no software renderer: " << SDL_GetError();
        if (surface != nullptr) SDL_FreeSurface(surface);
        return bytes;
    }
    {
        // The inner block ends the painter's life before the renderer is destroyed, so anything it
        // releases in its destructor still has a living renderer.
        SdlPainter painter(renderer);
        // This call is the only difference between the two pictures of a comparison; without it
        // the renderer does the fills itself.
        if (layered) painter.SetTargetFormat(format);
        // The state is set after the painter exists and before it paints, so the painter has to
        // notice it while painting.
        setUp(renderer);
        painter.Paint(canvas, Background);
        painter.Paint(canvas, Background);  // a second paint reuses the layer
        // SDL may queue drawing commands, so the surface is complete only after a flush. Reading
        // it earlier could miss the last shapes.
        SDL_RenderFlush(renderer);
    }
    // A row is 220 * 4 = 880 bytes, but the surface's pitch may be larger. Copying row by row
    // leaves out the padding, whose content says nothing about the picture.
    const std::size_t row = static_cast<std::size_t>(Width) * 4;
    bytes.resize(row * Height);
    for (int y = 0; y < Height; ++y) {
        std::memcpy(bytes.data() + row * static_cast<std::size_t>(y),
                    static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                    row);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    return bytes;
}

std::vector<std::uint8_t> Paint(const Canvas& canvas, std::uint32_t format, bool layered) {
    return Paint(canvas, format, layered, [](SDL_Renderer*) {});
}

// The first differing pixel, or "" when the pictures are the same.
std::string FirstDifference(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    // This check also keeps the loop from reading past the end of b.
    if (a.size() != b.size()) return "sizes differ";
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i]) {
            // For example byte 1781 belongs to pixel 445, which is (5, 2) at a width of 220, and
            // is byte 1 of that pixel.
            const std::size_t pixel = i / 4;
            return "pixel (" + std::to_string(pixel % Width) + ", " + std::to_string(pixel / Width) + ") byte " +
                   std::to_string(i % 4) + ": " + std::to_string(a[i]) + " against " + std::to_string(b[i]);
        }
    }
    return "";
}

// Shapes as the projector makes them (discs of 32 corners, hulls of boxes, upright bars, wide and thin
// strokes, text) and a few it does not (corners in any order, slivers, shapes reaching past the edges),
// in colours from clear to opaque.
Canvas RandomCanvas(unsigned seed, int shapes) {
    // All choices draw from this one generator, so adding, removing or reordering a draw changes
    // every later shape for the same seed.
    std::mt19937 random(seed);
    const auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
    const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // The list mixes fully clear, barely visible, half and opaque values, where rounding in the
    // blend is most likely to differ. Its length has to match the 9 in pick(9) below.
    const float alphas[] = {0.0f, 1.0f / 255.0f, 0.15f, 0.35f, 0.45f, 0.5f, 0.85f, 0.9f, 1.0f};
    const auto colour = [&] {
        const float a = pick(4) == 0 ? uniform(0.0f, 1.0f) : alphas[pick(9)];
        // Braces evaluate their values from left to right, so the order of the draws is fixed
        // here, as it is in the point helper.
        return Color{uniform(0.0f, 1.0f), uniform(0.0f, 1.0f), uniform(0.0f, 1.0f), a};
    };
    // Centres lie up to 70 pixels outside the picture, so some shapes cross an edge and others
    // miss it altogether.
    const auto point = [&] { return Vector2{uniform(-70.0f, Width + 70.0f), uniform(-70.0f, Height + 70.0f)}; };
    Canvas canvas;
    canvas.SetSize(Width, Height);
    std::vector<Vector2> points;
    for (int i = 0; i < shapes; ++i) {
        points.clear();
        // Discs own two of the eight cases and so come up twice as often as each other kind.
        switch (pick(8)) {
            case 0:
            case 1: {  // a disc
                const Vector2 c = point();
                // A third of the discs are tiny, down to a radius of 0.2, where neighbouring
                // corners share a pixel and many triangles cover none.
                const float radius = pick(3) == 0 ? uniform(0.2f, 3.0f) : uniform(3.0f, 40.0f);
                for (int k = 0; k < DrawProjector::DiscSegments; ++k) {
                    const float angle = 2.0f * mathf::Pi * static_cast<float>(k) / DrawProjector::DiscSegments;
                    points.push_back({c.x + radius * std::cos(angle), c.y + radius * std::sin(angle)});
                }
                canvas.AddFill(points, colour());
                break;
            }
            case 2: {  // a turned box's outline, often outlined too
                const Vector2 c = point();
                const float w = uniform(1.0f, 30.0f);
                const float h = uniform(1.0f, 30.0f);
                const float turn = uniform(0.0f, 2.0f * mathf::Pi);
                for (const Vector2 corner : {Vector2{-w, -h}, Vector2{w, -h}, Vector2{w, h}, Vector2{-w, h}}) {
                    // The usual rotation by the angle, applied to the offset from the centre. The
                    // corners keep their order around the box, so the outline stays convex.
                    points.push_back({c.x + corner.x * std::cos(turn) - corner.y * std::sin(turn),
                                      c.y + corner.x * std::sin(turn) + corner.y * std::cos(turn)});
                }
                canvas.AddFill(points, colour());
                if (pick(2) == 0) canvas.AddStroke(points, colour(), 1.0f, true);
                break;
            }
            case 3: {  // an upright bar, whole or fractional pixels
                const bool whole = pick(2) == 0;
                Vector2 a = point();
                // Whole coordinates put the edges exactly on pixel borders, and fractional ones
                // put them between; the two round differently.
                if (whole) a = {std::round(a.x), std::round(a.y)};
                const float w = whole ? std::round(uniform(1.0f, 40.0f)) : uniform(0.5f, 40.0f);
                const float h = whole ? std::round(uniform(1.0f, 8.0f)) : uniform(0.5f, 8.0f);
                points = {a, {a.x + w, a.y}, {a.x + w, a.y + h}, {a.x, a.y + h}};
                canvas.AddFill(points, colour());
                break;
            }
            case 4: {  // a few corners in any order, close together: fans that fold over themselves
                const Vector2 c = point();
                // From 3 to 8 corners. Triangles of such a fan may overlap, so with a translucent
                // colour some pixels are blended more than once, and the layer has to repeat that.
                const int n = 3 + pick(6);
                for (int k = 0; k < n; ++k) points.push_back({c.x + uniform(-15.0f, 15.0f), c.y + uniform(-15.0f, 15.0f)});
                canvas.AddFill(points, colour());
                break;
            }
            case 5: {  // a stroke, thin or wide, open or closed
                const int n = 2 + pick(4);
                const Vector2 c = point();
                for (int k = 0; k < n; ++k) points.push_back({c.x + uniform(-25.0f, 25.0f), c.y + uniform(-25.0f, 25.0f)});
                // Gives the second point the x of the first, which makes the first segment exactly
                // upright. There are at least two points, so the index is valid.
                if (pick(3) == 0) points[1] = {points[0].x, points[1].y};  // upright segments too
                const float width = pick(2) == 0 ? 1.0f : uniform(1.6f, 5.0f);
                canvas.AddStroke(points, colour(), width, pick(2) == 0);
                break;
            }
            case 6: {  // a large shape under many others
                const Vector2 c = point();
                // Big enough to lie beneath or above many other shapes, so that the order of
                // blending between them counts.
                const float r = uniform(40.0f, 120.0f);
                points = {{c.x - r, c.y - r * 0.3f}, {c.x + r, c.y - r}, {c.x + r * 0.7f, c.y + r}, {c.x - r, c.y + r * 0.8f}};
                canvas.AddFill(points, colour());
                break;
            }
            case 7:
                canvas.AddText(point(), pick(2) == 0 ? "Tank 3" : "Boss Archers 5", colour(), uniform(8.0f, 20.0f),
                               pick(2) == 0 ? TextAlign::Center : TextAlign::Left);
                break;
        }
    }
    return canvas;
}

// The parameter is the pixel format of the surface, which the painter is also given as its target
// format.
class FillLayerTest : public ::testing::TestWithParam<std::uint32_t> {
protected:
    ScopedLogCapture quiet;
};

TEST_P(FillLayerTest, PaintsTheSamePixelsAsTheRenderersOwnFills) {
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // The first six seeds draw 60 shapes each and the rest 400, so the later pictures pile up
        // many more layers of blending.
        const Canvas canvas = RandomCanvas(seed, seed <= 6 ? 60 : 400);
        // The comparison allows no tolerance: one colour step in one byte fails it.
        EXPECT_EQ(FirstDifference(Paint(canvas, GetParam(), true), Paint(canvas, GetParam(), false)), "")
            << "seed " << seed;
    }
}

TEST_P(FillLayerTest, LeavesFillsToTheRendererWhileItClipsScalesOrBlendsOtherwise) {
    const Canvas canvas = RandomCanvas(99, 150);
    // Each of these changes where or how large the renderer draws. A layer that wrote pixels at
    // plain canvas coordinates would ignore the clip area, the factor of 1.5 or the shifted
    // origin, and the pictures would differ.
    const auto clip = [](SDL_Renderer* r) {
        const SDL_Rect area{20, 10, 120, 90};
        SDL_RenderSetClipRect(r, &area);
    };
    const auto scale = [](SDL_Renderer* r) { SDL_RenderSetScale(r, 1.5f, 1.5f); };
    const auto viewport = [](SDL_Renderer* r) {
        const SDL_Rect area{10, 5, 150, 120};
        SDL_RenderSetViewport(r, &area);
    };
    // Both pictures are painted under the same state, so the expected side is whatever the
    // renderer does with it.
    EXPECT_EQ(FirstDifference(Paint(canvas, GetParam(), true, clip), Paint(canvas, GetParam(), false, clip)), "");
    EXPECT_EQ(FirstDifference(Paint(canvas, GetParam(), true, scale), Paint(canvas, GetParam(), false, scale)), "");
    EXPECT_EQ(FirstDifference(Paint(canvas, GetParam(), true, viewport), Paint(canvas, GetParam(), false, viewport)),
              "");
}

// The offscreen renderer's format, and a window's (no alpha, so the renderer blends through another format).
INSTANTIATE_TEST_SUITE_P(TargetFormats, FillLayerTest,
                         ::testing::Values(static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGBA32),
                                           static_cast<std::uint32_t>(SDL_PIXELFORMAT_RGB888),
                                           static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888)));

TEST(FillLayer, LeavesFansWithAnUprightRectangleToTheRenderer) {
    // An upright rectangle is refused, while the same kind of shape slightly turned is accepted.
    const std::vector<Vector2> bar{{1, 1}, {9, 1}, {9, 4}, {1, 4}};
    const std::vector<Vector2> turned{{1, 1}, {9, 2}, {8, 6}, {0, 5}};
    // Six corners whose first four make an upright rectangle: the renderer pairs the first two triangles.
    const std::vector<Vector2> hexagon{{0, 0}, {4, 0}, {4, 3}, {0, 3}, {-2, 2}, {-2, 1}};
    // Half of an upright rectangle is still a single triangle, with no second one to pair it with,
    // so the layer may take it.
    const std::vector<Vector2> triangle{{0, 0}, {4, 0}, {4, 3}};
    // One corner lies 40 million pixels out, which is beyond the range the layer accepts.
    const std::vector<Vector2> far{{0, 0}, {4e7f, 0}, {4, 3}};
    EXPECT_FALSE(FillLayer::CanFill(bar));
    EXPECT_TRUE(FillLayer::CanFill(turned));
    EXPECT_FALSE(FillLayer::CanFill(hexagon));
    EXPECT_TRUE(FillLayer::CanFill(triangle));
    EXPECT_FALSE(FillLayer::CanFill(far));
    // Two points make no triangle.
    EXPECT_FALSE(FillLayer::CanFill(std::vector<Vector2>{{0, 0}, {1, 1}}));
}

}  // namespace
}  // namespace engine
