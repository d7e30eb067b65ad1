/*
 * Turns a draw list into fills, strokes and texts in canvas pixels. Project walks the list once
 * per stage, and world items pass through the view to viewport coordinates, where z is the depth
 * tested against the near plane. What remains is mapped to the canvas, whose y runs downwards, and
 * polygons and lines are cut to the canvas plus a margin. The helpers rely on the view and canvas
 * pointers that Project sets for the length of its run, and they share scratch vectors, so one
 * shape must be emitted before the next is built.
 */
#include "engine/hosts/sdl/DrawProjector.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "engine/core/render/Camera.h"

namespace engine {

namespace {

constexpr Color BarOutline{0.0f, 0.0f, 0.0f, 0.85f};
constexpr float BarGapPixels = 4.0f;  // between the anchor and the bar's lower edge

// Lower stages reach the canvas first. Depth plays no part in the order: within a stage, items
// keep their order in the list.
int Stage(DrawKind kind) {
    switch (kind) {
        case DrawKind::Ground:
        case DrawKind::Grid: return 0;
        case DrawKind::Disc:
        case DrawKind::Polygon:
        case DrawKind::Box:
        case DrawKind::Line: return 1;
        case DrawKind::Bar:
        case DrawKind::Label: return 2;
        case DrawKind::ScreenRect:
        case DrawKind::ScreenText: return 3;
    }
    return 3;
}

// A disc's corners on the unit circle, worked out once.
const std::array<Vector2, DrawProjector::DiscSegments>& UnitCircle() {
    static const std::array<Vector2, DrawProjector::DiscSegments> circle = [] {
        std::array<Vector2, DrawProjector::DiscSegments> corners{};
        for (int i = 0; i < DrawProjector::DiscSegments; ++i) {
            const float angle =
                2.0f * mathf::Pi * static_cast<float>(i) / static_cast<float>(DrawProjector::DiscSegments);
            corners[static_cast<std::size_t>(i)] = {std::cos(angle), std::sin(angle)};
        }
        return corners;
    }();
    return circle;
}

bool IsFinite(Vector2 p) { return std::isfinite(p.x) && std::isfinite(p.y); }
bool IsFinite(Vector3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); }
bool Visible(Color c) { return c.a > 0.0f; }

// Positive when o, a, b turn left with y up, zero when they lie on one line: (0,0), (1,0), (0,1)
// gives 1.
float Cross(Vector2 o, Vector2 a, Vector2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// One Sutherland-Hodgman pass: keeps the side where inside(p) holds.
template <typename Inside, typename Cross>
void CutPolygon(const std::vector<Vector2>& in, std::vector<Vector2>& out, Inside inside, Cross crossing) {
    // The two vectors must be different, since the output is emptied before the input is read.
    // Cutting the square (0,0), (10,0), (10,10), (0,10) at x >= 4 yields (4,0), (10,0), (10,10),
    // (4,10).
    out.clear();
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n; ++i) {
        const Vector2 cur = in[i];
        const Vector2 next = in[(i + 1) % n];
        const bool curIn = inside(cur);
        if (curIn) out.push_back(cur);
        if (curIn != inside(next)) out.push_back(crossing(cur, next));
    }
}

// Keeps the part of the polygon inside the rectangle [x0, x1] x [y0, y1].
void CutToRect(std::vector<Vector2>& poly, std::vector<Vector2>& scratch, float x0, float y0, float x1, float y1) {
    // The crossing is asked for only when the ends lie on opposite sides, so the divisor is not
    // zero. The cut coordinate is set to the boundary itself, free of rounding.
    const auto atX = [](float x) {
        return [x](Vector2 a, Vector2 b) { return Vector2{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    const auto atY = [](float y) {
        return [y](Vector2 a, Vector2 b) { return Vector2{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    // The passes swap the two buffers, and their even number leaves the result in poly.
    CutPolygon(poly, scratch, [x0](Vector2 p) { return p.x >= x0; }, atX(x0));
    CutPolygon(scratch, poly, [x1](Vector2 p) { return p.x <= x1; }, atX(x1));
    CutPolygon(poly, scratch, [y0](Vector2 p) { return p.y >= y0; }, atY(y0));
    CutPolygon(scratch, poly, [y1](Vector2 p) { return p.y <= y1; }, atY(y1));
}

// Liang-Barsky: false when the segment misses the rectangle.
bool CutSegment(Vector2& a, Vector2& b, float x0, float y0, float x1, float y1) {
    const Vector2 d = b - a;
    float t0 = 0.0f;
    float t1 = 1.0f;
    // Entries pair up as left, right, top and bottom: p is the movement towards that side and q
    // the starting distance inside it. For (-10,5) to (10,5) in a rectangle 20 wide and 10 high at
    // the origin, the left side gives t = -10 / -20 = 0.5, so the segment starts at (0,5).
    const float p[4] = {-d.x, d.x, -d.y, d.y};
    const float q[4] = {a.x - x0, x1 - a.x, a.y - y0, y1 - a.y};
    for (int i = 0; i < 4; ++i) {
        // Parallel to this side: either wholly outside it or not limited by it, and a division by
        // zero is avoided.
        if (p[i] == 0.0f) {
            if (q[i] < 0.0f) return false;
            continue;
        }
        const float t = q[i] / p[i];
        // A negative p enters across this side and raises the start; a positive one leaves and
        // lowers the end.
        if (p[i] < 0.0f) {
            t0 = std::max(t0, t);
        } else {
            t1 = std::min(t1, t);
        }
        if (t0 > t1) return false;
    }
    // Both ends are measured from the old start, which the next line overwrites.
    const Vector2 start = a;
    a = start + d * t0;
    b = start + d * t1;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- canvas

void Canvas::Clear() {
    _shapes.clear();
    _points.clear();
    _text.clear();
}

// Shapes store offsets because the shared vector may move as it grows. The returned span is
// therefore good only until the next shape is added or the canvas is cleared.
std::span<const Vector2> Canvas::Points(const CanvasShape& shape) const {
    return std::span<const Vector2>(_points).subspan(static_cast<std::size_t>(shape.first),
                                                     static_cast<std::size_t>(shape.count));
}

std::string_view Canvas::Text(const CanvasShape& shape) const {
    return std::string_view(_text).substr(static_cast<std::size_t>(shape.textFirst),
                                          static_cast<std::size_t>(shape.textCount));
}

void Canvas::AddFill(std::span<const Vector2> points, Color color) {
    CanvasShape& shape = _shapes.emplace_back();
    shape.kind = CanvasShape::Kind::Fill;
    shape.color = color;
    // The offset is taken before the points are appended. The incoming span must not view this
    // canvas's own points, because the insert may reallocate them.
    shape.first = static_cast<int>(_points.size());
    shape.count = static_cast<int>(points.size());
    _points.insert(_points.end(), points.begin(), points.end());
}

void Canvas::AddStroke(std::span<const Vector2> points, Color color, float width, bool closed) {
    CanvasShape& shape = _shapes.emplace_back();
    shape.kind = CanvasShape::Kind::Stroke;
    shape.color = color;
    shape.first = static_cast<int>(_points.size());
    shape.count = static_cast<int>(points.size());
    shape.width = width;
    shape.closed = closed;
    _points.insert(_points.end(), points.begin(), points.end());
}

void Canvas::AddText(Vector2 anchor, std::string_view text, Color color, float size, TextAlign align) {
    CanvasShape& shape = _shapes.emplace_back();
    shape.kind = CanvasShape::Kind::Text;
    shape.color = color;
    shape.first = static_cast<int>(_points.size());
    // The anchor is stored as a single point, so Points works on a text shape too.
    shape.count = 1;
    shape.textSize = size;
    shape.align = align;
    shape.textFirst = static_cast<int>(_text.size());
    shape.textCount = static_cast<int>(text.size());
    _points.push_back(anchor);
    _text.append(text);
}

// ---------------------------------------------------------------- view

ViewProjection ViewProjection::OfCamera(const Camera& camera, int width, int height) {
    ViewProjection view;
    // The view keeps a pointer, so the camera must outlive it.
    view._camera = &camera;
    view._width = width;
    view._height = height;
    // A perspective projection divides by depth, so its near plane is held at 0.001 or more, away
    // from the eye.
    view._near = camera.orthographic ? camera.nearClipPlane : std::max(camera.nearClipPlane, 1e-3f);
    return view;
}

ViewProjection ViewProjection::TopDown(int width, int height, float halfHeight) {
    ViewProjection view;
    view._width = width;
    view._height = height;
    // The half height is a divisor later; zero, negative and NaN values fall back to 25.
    view._halfHeight = halfHeight > 0.0f ? halfHeight : 25.0f;
    // Every finite depth passes the near test, so height never hides anything from above.
    view._near = std::numeric_limits<float>::lowest();
    return view;
}

ViewProjection ViewProjection::Main(int width, int height, float defaultHalfHeight) {
    if (const Camera* camera = Camera::Main()) return OfCamera(*camera, width, height);
    return TopDown(width, height, defaultHalfHeight);
}

Vector3 ViewProjection::WorldToViewport(Vector3 world) const {
    if (_camera != nullptr) return _camera->WorldToViewportPoint(world);
    const float aspect = _height > 0 ? static_cast<float>(_width) / static_cast<float>(_height) : 1.0f;
    // On a 200 by 100 canvas with half height 25, the point x = 25, z = 25 becomes (0.75, 1),
    // which is canvas pixel (150, 0). Depth is the negated height, so higher points count as
    // nearer.
    return {0.5f + 0.5f * world.x / (_halfHeight * aspect), 0.5f + 0.5f * world.z / _halfHeight, -world.y};
}

Vector2 ViewProjection::ViewportToCanvas(Vector3 viewport) const {
    return {viewport.x * static_cast<float>(_width), (1.0f - viewport.y) * static_cast<float>(_height)};
}

Vector2 ViewProjection::ScreenToCanvas(Vector2 screen) const {
    return {screen.x, static_cast<float>(_height) - screen.y};
}

// ---------------------------------------------------------------- projector

void DrawProjector::Project(const DrawList& list, const ViewProjection& view, Canvas& canvas) {
    _view = &view;
    _canvas = &canvas;
    canvas.Clear();
    canvas.SetSize(view.Width(), view.Height());
    for (int stage = 0; stage < 4; ++stage) {
        for (const DrawItem& item : list.Items()) {
            if (Stage(item.kind) == stage) ProjectItem(list, item);
        }
    }
    // The pointers refer to the caller's objects and must not be kept past this call.
    _view = nullptr;
    _canvas = nullptr;
}

void DrawProjector::ProjectItem(const DrawList& list, const DrawItem& item) {
    switch (item.kind) {
        case DrawKind::Ground:
            _world.assign({{item.a.x, 0.0f, item.a.z}, {item.b.x, 0.0f, item.a.z}, {item.b.x, 0.0f, item.b.z},
                           {item.a.x, 0.0f, item.b.z}});
            ProjectPolygon(_world, item.fill, Color::Clear());
            break;
        case DrawKind::Grid: ProjectGrid(item); break;
        case DrawKind::Disc: {
            // The negated test also rejects NaN.
            if (!(item.radius > 0.0f) || !std::isfinite(item.radius)) break;
            _world.clear();
            const auto& circle = UnitCircle();
            for (int i = 0; i < DiscSegments; ++i) {
                const Vector2 corner = circle[static_cast<std::size_t>(i)];
                _world.push_back({item.a.x + item.radius * corner.x, item.a.y, item.a.z + item.radius * corner.y});
            }
            ProjectPolygon(_world, item.fill, item.outline);
            break;
        }
        case DrawKind::Polygon: ProjectPolygon(list.Points(item), item.fill, item.outline); break;
        case DrawKind::Box: ProjectBox(item); break;
        case DrawKind::Line: ProjectLine(item.a, item.b, item.outline, item.width); break;
        case DrawKind::Bar: ProjectBar(item); break;
        case DrawKind::Label: {
            const Vector3 viewport = _view->WorldToViewport(item.a);
            // A label has one anchor and cannot be cut, so it is dropped when behind the near
            // plane or when its depth is NaN.
            if (!(viewport.z >= _view->NearDepth())) break;
            const Vector2 p = _view->ViewportToCanvas(viewport);
            if (IsFinite(p)) _canvas->AddText(p, list.Text(item), item.fill, item.height, TextAlign::Center);
            break;
        }
        case DrawKind::ScreenRect: {
            // The item is placed by its lower-left corner with y up. On a canvas 600 high, y = 10
            // and height 20 give a top of 570 and a bottom of 590.
            const Vector2 topLeft = _view->ScreenToCanvas({item.a.x, item.a.y + item.height});
            const float right = topLeft.x + item.width;
            const float bottom = topLeft.y + item.height;
            _flat.assign({topLeft, {right, topLeft.y}, {right, bottom}, {topLeft.x, bottom}});
            EmitPolygon(_flat, item.fill, item.outline);
            break;
        }
        case DrawKind::ScreenText: {
            const Vector2 p = _view->ScreenToCanvas({item.a.x, item.a.y});
            if (IsFinite(p)) _canvas->AddText(p, list.Text(item), item.fill, item.height, item.align);
            break;
        }
    }
}

// The input may be the _world scratch vector, so this method must write only to the other buffers.
void DrawProjector::ProjectPolygon(std::span<const Vector3> world, Color fill, Color outline) {
    if (world.size() < 3 || (!Visible(fill) && !Visible(outline))) return;
    const float near = _view->NearDepth();
    const std::size_t n = world.size();
    // Each corner projected once; the points where an edge crosses the near plane on their own.
    _viewport.clear();
    for (const Vector3& p : world) {
        // One bad corner drops the whole polygon, as no sensible outline remains.
        if (!IsFinite(p)) return;
        _viewport.push_back(_view->WorldToViewport(p));
    }
    _flat.clear();
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t j = (i + 1) % n;
        const float dc = _viewport[i].z;
        const float dn = _viewport[j].z;
        if (dc >= near) _flat.push_back(_view->ViewportToCanvas(_viewport[i]));
        if ((dc >= near) != (dn >= near)) {
            const Vector3 cur = world[i];
            // The crossing is found in world space and then projected, because perspective does
            // not keep proportions along an edge. With near 1 and depths 3 and -1 the factor is (1
            // - 3) / (-1 - 3) = 0.5. The ends lie on opposite sides, so the divisor is not zero.
            _flat.push_back(_view->WorldToCanvas(cur + (world[j] - cur) * ((near - dc) / (dn - dc))));
        }
    }
    EmitPolygon(_flat, fill, outline);
}

// Cuts the caller's vector in place, so a caller that needs the same corners again must refill it.
void DrawProjector::EmitPolygon(std::vector<Vector2>& points, Color fill, Color outline) {
    if (points.size() < 3) return;
    for (const Vector2& p : points) {
        if (!IsFinite(p)) return;
    }
    const float m = CanvasMargin;
    const float right = static_cast<float>(_canvas->Width()) + m;
    const float bottom = static_cast<float>(_canvas->Height()) + m;
    // A shape within the margin comes out of the cut as it went in.
    const bool inside = std::all_of(points.begin(), points.end(), [&](Vector2 p) {
        return p.x >= -m && p.x <= right && p.y >= -m && p.y <= bottom;
    });
    // With a positive margin, the edges added by the cut fall off the visible canvas, so an
    // outline shows no false border there.
    if (!inside) CutToRect(points, _cut, -m, -m, right, bottom);
    // A shape wholly outside comes back from the cut with too few points.
    if (points.size() < 3) return;
    if (Visible(fill)) _canvas->AddFill(points, fill);
    if (Visible(outline)) _canvas->AddStroke(points, outline, 1.0f, true);
}

void DrawProjector::ProjectLine(Vector3 from, Vector3 to, Color color, float width) {
    if (!Visible(color) || !IsFinite(from) || !IsFinite(to)) return;
    const float near = _view->NearDepth();
    const float d0 = _view->WorldToViewport(from).z;
    const float d1 = _view->WorldToViewport(to).z;
    if (d0 < near && d1 < near) return;
    // At most one end is behind the near plane here, so only one of these two lines moves a point
    // and neither works from an end already moved.
    if (d0 < near) from = from + (to - from) * ((near - d0) / (d1 - d0));
    if (d1 < near) to = to + (from - to) * ((near - d1) / (d0 - d1));
    Vector2 a = _view->WorldToCanvas(from);
    Vector2 b = _view->WorldToCanvas(to);
    if (!IsFinite(a) || !IsFinite(b)) return;
    const float m = CanvasMargin;
    const float right = static_cast<float>(_canvas->Width()) + m;
    const float bottom = static_cast<float>(_canvas->Height()) + m;
    if (!CutSegment(a, b, -m, -m, right, bottom)) return;
    const Vector2 segment[2] = {a, b};
    _canvas->AddStroke(segment, color, width > 0.0f ? width : 1.0f, false);
}

void DrawProjector::ProjectBox(const DrawItem& item) {
    // The item's b is the full size and a the centre; corner bits 1, 2 and 4 select the positive
    // x, y and z side.
    const Vector3 half = item.b * 0.5f;
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        const Vector3 local{(i & 1) != 0 ? half.x : -half.x, (i & 2) != 0 ? half.y : -half.y,
                            (i & 4) != 0 ? half.z : -half.z};
        corners[i] = item.a + item.rotation * local;
    }
    bool allInFront = true;
    for (const Vector3& c : corners) allInFront = allInFront && _view->WorldToViewport(c).z >= _view->NearDepth();
    if (allInFront) {
        // A convex solid's outline on screen is the hull of its corners.
        _flat.clear();
        for (const Vector3& c : corners) _flat.push_back(_view->WorldToCanvas(c));
        // This check must precede the hull, whose sort needs an ordering that NaN would break.
        for (const Vector2& p : _flat) {
            if (!IsFinite(p)) return;
        }
        ConvexHull(_flat);
        EmitPolygon(_flat, item.fill, item.outline);
        return;
    }
    // Partly behind the camera: the edges alone, each cut at the near plane.
    const Color edge = Visible(item.outline) ? item.outline : item.fill;
    for (int i = 0; i < 8; ++i) {
        for (const int bit : {1, 2, 4}) {
            // Corners differing in one bit share an edge. Starting only where the bit is clear
            // draws each of the 12 edges once: corner 3 leads only to 7.
            if ((i & bit) == 0) ProjectLine(corners[i], corners[i | bit], edge, 1.0f);
        }
    }
}

void DrawProjector::ProjectBar(const DrawItem& item) {
    const Vector3 viewport = _view->WorldToViewport(item.a);
    if (!(viewport.z >= _view->NearDepth())) return;
    const Vector2 p = _view->ViewportToCanvas(viewport);
    if (!IsFinite(p)) return;
    const float left = p.x - item.width * 0.5f;
    // The bar sits above its anchor, and its sizes are in pixels. For an anchor at (100, 50),
    // width 40 and height 6, it spans x 80 to 120 and y 40 to 46.
    const float bottom = p.y - BarGapPixels;
    const float top = bottom - item.height;
    _flat.assign({{left, top}, {left + item.width, top}, {left + item.width, bottom}, {left, bottom}});
    // The outline colour serves as the background here; the frame, added last, has its own fixed
    // colour.
    EmitPolygon(_flat, item.outline, Color::Clear());
    if (item.radius > 0.0f) {
        // Radius carries the filled share of the width: 0.25 of 40 fills 10 pixels from the left.
        const float filled = item.width * item.radius;
        _flat.assign({{left, top}, {left + filled, top}, {left + filled, bottom}, {left, bottom}});
        EmitPolygon(_flat, item.fill, Color::Clear());
    }
    // Refilled because the vector now holds the filled part, or whatever the cut left of it.
    _flat.assign({{left, top}, {left + item.width, top}, {left + item.width, bottom}, {left, bottom}});
    EmitPolygon(_flat, Color::Clear(), BarOutline);
}

void DrawProjector::ProjectGrid(const DrawItem& item) {
    // For a grid, radius carries the line spacing.
    float spacing = item.radius;
    if (!(spacing > 0.0f) || !std::isfinite(spacing) || !IsFinite(item.a) || !IsFinite(item.b)) return;
    const float spanX = item.b.x - item.a.x;
    const float spanZ = item.b.z - item.a.z;
    // A spacing too fine for the area is widened rather than drawing thousands of lines.
    const float lines = spanX / spacing + spanZ / spacing + 2.0f;
    // The factor is a whole number, so the lines that remain still fall on positions of the finer
    // grid.
    if (lines > static_cast<float>(MaxGridLines)) spacing *= std::ceil(lines / static_cast<float>(MaxGridLines));
    // The small addition saves the last line when rounding leaves the quotient just under a whole
    // number. A span of 100 at spacing 5 gives 20 columns, hence 21 lines.
    const int columns = static_cast<int>(std::floor(spanX / spacing + 1e-4f));
    const int rows = static_cast<int>(std::floor(spanZ / spacing + 1e-4f));
    for (int i = 0; i <= columns; ++i) {
        const float x = item.a.x + spacing * static_cast<float>(i);
        ProjectLine({x, 0.0f, item.a.z}, {x, 0.0f, item.b.z}, item.outline, 1.0f);
    }
    for (int i = 0; i <= rows; ++i) {
        const float z = item.a.z + spacing * static_cast<float>(i);
        ProjectLine({item.a.x, 0.0f, z}, {item.b.x, 0.0f, z}, item.outline, 1.0f);
    }
}

// Replaces the points with their convex outline, counter-clockwise when y points up; fewer than
// three are left unchanged. Sorting by x, then y, lets one forward pass build the lower chain and
// one backward pass the upper. Points that make no left turn are popped, which removes duplicates
// and points along an edge.
void ConvexHull(std::vector<Vector2>& points) {
    if (points.size() < 3) return;
    std::sort(points.begin(), points.end(), [](Vector2 a, Vector2 b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    std::vector<Vector2> hull(points.size() * 2);
    std::size_t k = 0;
    for (const Vector2& p : points) {
        while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p) <= 0.0f) --k;
        hull[k++] = p;
    }
    // Keeps the upper pass from popping the end of the lower chain, the rightmost point where both
    // meet.
    const std::size_t lower = k + 1;
    // The test lowers i before the body runs, so the pass starts at the last point but one; the
    // last is already in the hull.
    for (std::size_t i = points.size() - 1; i-- > 0;) {
        while (k >= lower && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0.0f) --k;
        hull[k++] = points[i];
    }
    // The upper chain ends on the starting point again, so that repeat is dropped.
    hull.resize(k - 1);
    points.swap(hull);
}

}  // namespace engine
