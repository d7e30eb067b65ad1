#pragma once
// Turns a draw list into flat shapes in window pixels through a view: the main camera, or a top-down
// orthographic view of the area around the origin when the world has none. World shapes are cut at
// the camera's near plane and at a margin around the window, so what reaches the rasteriser is finite
// and convex. Nothing here touches SDL.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/render/Color.h"
#include "engine/core/render/DrawList.h"

namespace engine {

class Camera;

// A flat shape on the canvas: window pixels, origin at the top left, y down.
struct CanvasShape {
    enum class Kind : int { Fill = 0, Stroke = 1, Text = 2 };
    Kind kind = Kind::Fill;
    Color color{};
    int first = 0;        // fill and stroke: first point; text: its anchor point
    int count = 0;        // points
    bool closed = false;  // stroke: back to the first point
    float width = 1.0f;   // stroke width in pixels
    float textSize = 0.0f;
    TextAlign align = TextAlign::Left;
    int textFirst = 0;
    int textCount = 0;
};

class Canvas final {
public:
    void Clear();
    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    void SetSize(int width, int height) {
        _width = width;
        _height = height;
    }
    [[nodiscard]] const std::vector<CanvasShape>& Shapes() const { return _shapes; }
    [[nodiscard]] std::span<const Vector2> Points(const CanvasShape& shape) const;
    [[nodiscard]] std::string_view Text(const CanvasShape& shape) const;

    void AddFill(std::span<const Vector2> points, Color color);
    void AddStroke(std::span<const Vector2> points, Color color, float width, bool closed);
    void AddText(Vector2 anchor, std::string_view text, Color color, float size, TextAlign align);

private:
    std::vector<CanvasShape> _shapes;
    std::vector<Vector2> _points;
    std::string _text;
    int _width = 0;
    int _height = 0;
};

// Where world points land on a canvas of a given size.
class ViewProjection final {
public:
    // Through the camera; its aspect (the Screen's unless set) should match the canvas.
    [[nodiscard]] static ViewProjection OfCamera(const Camera& camera, int width, int height);
    // Looking straight down at the origin: +x to the right, +z up, `halfHeight` units above and below.
    [[nodiscard]] static ViewProjection TopDown(int width, int height, float halfHeight);
    // The current world's main camera, or the top-down view when there is none.
    [[nodiscard]] static ViewProjection Main(int width, int height, float defaultHalfHeight);

    [[nodiscard]] int Width() const { return _width; }
    [[nodiscard]] int Height() const { return _height; }
    [[nodiscard]] bool HasCamera() const { return _camera != nullptr; }
    // Viewport point: x and y from 0 to 1 from the bottom left, z the depth in front of the view.
    [[nodiscard]] Vector3 WorldToViewport(Vector3 world) const;
    [[nodiscard]] Vector2 ViewportToCanvas(Vector3 viewport) const;
    [[nodiscard]] Vector2 WorldToCanvas(Vector3 world) const { return ViewportToCanvas(WorldToViewport(world)); }
    // Screen points (pixels from the bottom left) to the canvas.
    [[nodiscard]] Vector2 ScreenToCanvas(Vector2 screen) const;
    // Points nearer than this are cut away.
    [[nodiscard]] float NearDepth() const { return _near; }

private:
    const Camera* _camera = nullptr;
    float _halfHeight = 25.0f;
    float _near = 0.0f;
    int _width = 0;
    int _height = 0;
};

class DrawProjector final {
public:
    // Pixels beyond the canvas edge that shapes may reach before they are cut.
    static constexpr float CanvasMargin = 64.0f;
    static constexpr int DiscSegments = 32;
    static constexpr int MaxGridLines = 400;

    // Clears the canvas, sizes it to the view and fills it from the list in drawing order.
    void Project(const DrawList& list, const ViewProjection& view, Canvas& canvas);

private:
    void ProjectItem(const DrawList& list, const DrawItem& item);
    void ProjectPolygon(std::span<const Vector3> world, Color fill, Color outline);
    void ProjectLine(Vector3 from, Vector3 to, Color color, float width);
    void ProjectBox(const DrawItem& item);
    void ProjectBar(const DrawItem& item);
    void ProjectGrid(const DrawItem& item);
    void EmitPolygon(std::vector<Vector2>& canvasPoints, Color fill, Color outline);

    const ViewProjection* _view = nullptr;
    Canvas* _canvas = nullptr;
    std::vector<Vector3> _world;    // scratch: a shape's world points
    std::vector<Vector3> _viewport;  // scratch: a shape's corners in the viewport
    std::vector<Vector2> _flat;     // scratch: on the canvas
    std::vector<Vector2> _cut;      // scratch: after the margin cut
};

// The convex hull of the points, counter-clockwise in a y-up frame; the points are reordered.
void ConvexHull(std::vector<Vector2>& points);

}  // namespace engine
