#include "engine/hosts/sdl/FillLayer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include <SDL.h>

namespace engine {

namespace {

// The software renderer keeps triangle corners as whole pixels times two, so that pixel centres are
// whole numbers too.
constexpr int FixedBits = 1;
constexpr float MaxCoordinate = 1 << 20;

long long Cross(const int* a, const int* b, long long cx, long long cy) {
    return static_cast<long long>(b[0] - a[0]) * (cy - a[1]) - static_cast<long long>(b[1] - a[1]) * (cx - a[0]);
}

// The renderer's top-left rule: pixel centres on an edge belong to the triangle only on its top and left.
bool IsTopLeft(const int* a, const int* b, bool clockwise) {
    if (clockwise) return (a[1] == b[1] && a[0] < b[0]) || b[1] < a[1];
    return (a[1] == b[1] && b[0] < a[0]) || a[1] < b[1];
}

long long FloorDiv(long long a, long long b) {  // b > 0
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
long long CeilDiv(long long a, long long b) { return -FloorDiv(-a, b); }

bool Overlap(const FillLayer::Box& a, const FillLayer::Box& b) {
    return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}

long long Area(const FillLayer::Box& b) {
    return b.Empty() ? 0 : static_cast<long long>(b.x1 - b.x0) * (b.y1 - b.y0);
}

FillLayer::Box Union(const FillLayer::Box& a, const FillLayer::Box& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}

// Blending an area costs a few instructions a pixel; a flush costs about as much as a few hundred.
constexpr long long FlushPixels = 512;

}  // namespace

FillLayer::FillLayer(SDL_Renderer* renderer, std::uint32_t targetFormat) : _renderer(renderer) {
    if (targetFormat == SDL_PIXELFORMAT_UNKNOWN || SDL_BYTESPERPIXEL(targetFormat) != 4 ||
        SDL_ISPIXELFORMAT_FOURCC(targetFormat)) {
        return;
    }
    // The renderer's temporary surfaces take the target's format, or one with alpha where it has none.
    _layerFormat = SDL_ISPIXELFORMAT_ALPHA(targetFormat) ? targetFormat
                                                         : static_cast<std::uint32_t>(SDL_PIXELFORMAT_ARGB8888);
    _format = SDL_AllocFormat(_layerFormat);
    if (_format == nullptr) _layerFormat = 0;
}

FillLayer::~FillLayer() {
    if (_texture != nullptr) SDL_DestroyTexture(_texture);
    if (_format != nullptr) SDL_FreeFormat(_format);
}

bool FillLayer::Begin() {
    _active = false;
    if (_layerFormat == 0 || _renderer == nullptr) return false;
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0) return false;
    if (SDL_GetRenderTarget(_renderer) != nullptr || SDL_RenderIsClipEnabled(_renderer) == SDL_TRUE) return false;
    float scaleX = 0.0f;
    float scaleY = 0.0f;
    SDL_RenderGetScale(_renderer, &scaleX, &scaleY);
    int logicalW = 0;
    int logicalH = 0;
    SDL_RenderGetLogicalSize(_renderer, &logicalW, &logicalH);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(_renderer, &blend);
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0 || width <= 0 || height <= 0) return false;
    SDL_Rect viewport{};
    SDL_RenderGetViewport(_renderer, &viewport);
    if (scaleX != 1.0f || scaleY != 1.0f || logicalW != 0 || logicalH != 0 || blend != SDL_BLENDMODE_BLEND ||
        viewport.x != 0 || viewport.y != 0 || viewport.w != width || viewport.h != height) {
        return false;
    }
    if (!EnsureTexture(width, height) || !Lock()) return false;
    _active = true;
    return true;
}

void FillLayer::End() {
    if (!_active) return;
    Flush();
    Unlock();
    _active = false;
}

bool FillLayer::EnsureTexture(int width, int height) {
    if (_texture != nullptr && width == _width && height == _height) return true;
    if (_texture != nullptr) SDL_DestroyTexture(_texture);
    _texture = SDL_CreateTexture(_renderer, _layerFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (_texture == nullptr) {
        _layerFormat = 0;  // the renderer's own fills from now on
        return false;
    }
    SDL_SetTextureBlendMode(_texture, SDL_BLENDMODE_BLEND);
    _width = width;
    _height = height;
    if (!Lock()) return false;
    for (int y = 0; y < _height; ++y) std::memset(_pixels + static_cast<std::ptrdiff_t>(y) * _pitch, 0, _width * 4U);
    Unlock();
    return true;
}

bool FillLayer::Lock() {
    if (_pixels != nullptr) return true;
    void* pixels = nullptr;
    if (SDL_LockTexture(_texture, nullptr, &pixels, &_pitch) != 0) return false;
    _pixels = static_cast<std::uint8_t*>(pixels);
    return true;
}

void FillLayer::Unlock() {
    if (_pixels == nullptr) return;
    SDL_UnlockTexture(_texture);
    _pixels = nullptr;
}

bool FillLayer::CanFill(std::span<const Vector2> points) {
    if (points.size() < 3) return false;
    for (const Vector2& p : points) {
        if (!(std::fabs(p.x) < MaxCoordinate) || !(std::fabs(p.y) < MaxCoordinate)) return false;
    }
    // The renderer looks at each pair of consecutive triangles: two that make an upright rectangle it
    // fills as one. Any four corners with only two x and two y values among them stay with it.
    for (std::size_t i = 1; i + 2 < points.size(); ++i) {
        const Vector2 q[4] = {points[0], points[i], points[i + 1], points[i + 2]};
        const auto twoValues = [&](auto value) {
            const float first = value(q[0]);
            float second = first;
            for (const Vector2& p : q) {
                const float v = value(p);
                if (v == first || v == second) continue;
                if (second != first) return false;
                second = v;
            }
            return true;
        };
        if (twoValues([](Vector2 p) { return p.x; }) && twoValues([](Vector2 p) { return p.y; })) return false;
    }
    return true;
}

void FillLayer::TriangleSpans(const int* p0, const int* p1, const int* p2, Box& box) {
    _spans.clear();
    box = {};
    long long area = Cross(p0, p1, p2[0], p2[1]);
    if (area == 0) return;
    const int minX = std::min({p0[0], p1[0], p2[0]});
    const int maxX = std::max({p0[0], p1[0], p2[0]});
    const int minY = std::min({p0[1], p1[1], p2[1]});
    const int maxY = std::max({p0[1], p1[1], p2[1]});
    // The renderer's bounds, cut to the target.
    const int rx = minX >> FixedBits;
    const int ry = minY >> FixedBits;
    const int rw = (maxX - minX) >> FixedBits;
    const int rh = (maxY - minY) >> FixedBits;
    const int x0 = std::max(rx, 0);
    const int y0 = std::max(ry, 0);
    const int x1 = std::min(rx + rw, _width);
    const int y1 = std::min(ry + rh, _height);
    if (x1 <= x0 || y1 <= y0) return;

    const bool clockwise = area > 0;
    long long step0x = static_cast<long long>(p1[1] - p2[1]) << FixedBits;
    long long step1x = static_cast<long long>(p2[1] - p0[1]) << FixedBits;
    long long step2x = static_cast<long long>(p0[1] - p1[1]) << FixedBits;
    long long step0y = static_cast<long long>(p2[0] - p1[0]) << FixedBits;
    long long step1y = static_cast<long long>(p0[0] - p2[0]) << FixedBits;
    long long step2y = static_cast<long long>(p1[0] - p0[0]) << FixedBits;
    const long long px = (static_cast<long long>(x0) << FixedBits) + (1 << FixedBits) / 2;
    const long long py = (static_cast<long long>(y0) << FixedBits) + (1 << FixedBits) / 2;
    long long w0 = Cross(p1, p2, px, py);
    long long w1 = Cross(p2, p0, px, py);
    long long w2 = Cross(p0, p1, px, py);
    if (!clockwise) {
        step0x = -step0x;
        step1x = -step1x;
        step2x = -step2x;
        step0y = -step0y;
        step1y = -step1y;
        step2y = -step2y;
        w0 = -w0;
        w1 = -w1;
        w2 = -w2;
    }
    const long long bias0 = IsTopLeft(p1, p2, clockwise) ? 0 : -1;
    const long long bias1 = IsTopLeft(p2, p0, clockwise) ? 0 : -1;
    const long long bias2 = IsTopLeft(p0, p1, clockwise) ? 0 : -1;
    // Inside where w + x * step + bias >= 0 for all three edges, x counted from x0.
    const auto cut = [](long long w, long long step, long long bias, long long& lo, long long& hi) {
        if (step > 0) {
            lo = std::max(lo, CeilDiv(-bias - w, step));
        } else if (step < 0) {
            hi = std::min(hi, FloorDiv(w + bias, -step));
        } else if (w + bias < 0) {
            hi = lo - 1;
        }
    };
    const long long last = x1 - x0 - 1;
    for (int y = y0; y < y1; ++y) {
        long long lo = 0;
        long long hi = last;
        cut(w0, step0x, bias0, lo, hi);
        cut(w1, step1x, bias1, lo, hi);
        cut(w2, step2x, bias2, lo, hi);
        if (lo <= hi) {
            const int sx0 = x0 + static_cast<int>(lo);
            const int sx1 = x0 + static_cast<int>(hi);
            _spans.push_back({y, sx0, sx1});
            box = Union(box, Box{sx0, y, sx1 + 1, y + 1});
        }
        w0 += step0y;
        w1 += step1y;
        w2 += step2y;
    }
}

bool FillLayer::ConvexSpans(Box& box) {
    _spans.clear();
    box = {};
    // Corners without repeats (the pixel grid folds a small disc's corners onto each other).
    _corners.clear();
    const std::size_t n = _points.size() / 2;
    for (std::size_t i = 0; i < n; ++i) {
        const int x = _points[2 * i];
        const int y = _points[2 * i + 1];
        const std::size_t m = _corners.size();
        if (m >= 2 && _corners[m - 2] == x && _corners[m - 1] == y) continue;
        _corners.push_back(x);
        _corners.push_back(y);
    }
    while (_corners.size() >= 4 && _corners[0] == _corners[_corners.size() - 2] &&
           _corners[1] == _corners[_corners.size() - 1]) {
        _corners.resize(_corners.size() - 2);
    }
    const std::size_t k = _corners.size() / 2;
    if (k < 3) return true;  // every triangle of the fan is flat: nothing to fill
    // Convex and once round: every turn the same way (or straight on, never back), and the edges'
    // directions change sign at most twice in x and twice in y.
    const auto at = [&](std::size_t i) { return _corners.data() + 2 * (i % k); };
    int turnSign = 0;
    int xChanges = 0;
    int yChanges = 0;
    int lastDx = 0;
    int lastDy = 0;
    int firstDx = 0;
    int firstDy = 0;
    for (std::size_t i = 0; i < k; ++i) {
        const int* a = at(i);
        const int* b = at(i + 1);
        const int* c = at(i + 2);
        const long long ex = b[0] - a[0];
        const long long ey = b[1] - a[1];
        const long long fx = c[0] - b[0];
        const long long fy = c[1] - b[1];
        const long long turn = ex * fy - ey * fx;
        if (turn == 0 && ex * fx + ey * fy < 0) return false;  // back along itself
        if (turn != 0) {
            const int sign = turn > 0 ? 1 : -1;
            if (turnSign != 0 && sign != turnSign) return false;
            turnSign = sign;
        }
        const int dx = ex > 0 ? 1 : ex < 0 ? -1 : 0;
        const int dy = ey > 0 ? 1 : ey < 0 ? -1 : 0;
        if (dx != 0) {
            if (lastDx != 0 && dx != lastDx) ++xChanges;
            if (firstDx == 0) firstDx = dx;
            lastDx = dx;
        }
        if (dy != 0) {
            if (lastDy != 0 && dy != lastDy) ++yChanges;
            if (firstDy == 0) firstDy = dy;
            lastDy = dy;
        }
    }
    if (lastDx != 0 && firstDx != 0 && lastDx != firstDx) ++xChanges;
    if (lastDy != 0 && firstDy != 0 && lastDy != firstDy) ++yChanges;
    if (xChanges > 2 || yChanges > 2) return false;
    if (turnSign == 0) return true;  // all on one line: flat

    // The fan's triangles all turn as the polygon does; a triangle's bias and the sign of its edge
    // functions follow from that, and each outer edge is an edge of one of them, in the same direction.
    long long area = 0;
    const int* p0 = at(0);
    for (std::size_t i = 1; i + 1 < k; ++i) area += Cross(p0, at(i), at(i + 1)[0], at(i + 1)[1]);
    if (area == 0) return true;
    const bool clockwise = area > 0;
    const long long orient = clockwise ? 1 : -1;
    int minY = _corners[1];
    int maxY = minY;
    for (std::size_t i = 0; i < k; ++i) {
        minY = std::min(minY, at(i)[1]);
        maxY = std::max(maxY, at(i)[1]);
    }
    // Rows whose centres (odd in fixed point) lie strictly between the top and bottom corners.
    const int row0 = std::max(minY >> FixedBits, 0);
    const int row1 = std::min((maxY >> FixedBits) - 1, _height - 1);
    if (row1 < row0) return true;
    const std::size_t rows = static_cast<std::size_t>(row1 - row0 + 1);
    _rowLow.assign(rows, std::numeric_limits<long long>::min());
    _rowHigh.assign(rows, std::numeric_limits<long long>::max());
    for (std::size_t i = 0; i < k; ++i) {
        const int* a = at(i);
        const int* b = at(i + 1);
        if (a[1] == b[1]) continue;  // level: no pixel centre lies on it or is bounded by it
        const long long bias = IsTopLeft(a, b, clockwise) ? 0 : -1;
        const long long dx = b[0] - a[0];
        const long long dy = b[1] - a[1];
        // At the centre of pixel x in row r: orient * cross(a, b, centre) = c - slope * x.
        const long long slope = orient * dy * (1 << FixedBits);
        const int first = std::max(std::min(a[1], b[1]) >> FixedBits, row0);
        const int last = std::min((std::max(a[1], b[1]) >> FixedBits) - 1, row1);
        for (int r = first; r <= last; ++r) {
            const long long cy = (static_cast<long long>(r) << FixedBits) + 1;
            const long long c = orient * (dx * (cy - a[1]) - dy * (1 - a[0])) + bias;
            const std::size_t row = static_cast<std::size_t>(r - row0);
            if (slope > 0) {
                _rowHigh[row] = std::min(_rowHigh[row], FloorDiv(c, slope));
            } else {
                _rowLow[row] = std::max(_rowLow[row], CeilDiv(-c, -slope));
            }
        }
    }
    for (std::size_t row = 0; row < rows; ++row) {
        if (_rowLow[row] == std::numeric_limits<long long>::min() ||
            _rowHigh[row] == std::numeric_limits<long long>::max()) {
            continue;
        }
        const long long lo = std::max<long long>(_rowLow[row], 0);
        const long long hi = std::min<long long>(_rowHigh[row], _width - 1);
        if (lo > hi) continue;
        const int y = row0 + static_cast<int>(row);
        _spans.push_back({y, static_cast<int>(lo), static_cast<int>(hi)});
        box = Union(box, Box{static_cast<int>(lo), y, static_cast<int>(hi) + 1, y + 1});
    }
    return true;
}

void FillLayer::WriteSpans(const Box& box, std::uint32_t colour, bool opaque) {
    if (_spans.empty()) return;
    if (!_dirty.Empty()) {
        bool covered = false;
        // The blit copies an opaque pixel whatever lies under it, so an opaque fill may take a waiting
        // pixel's place: blending both would leave the same.
        if (!opaque && Overlap(box, _dirty)) {
            for (const Span& s : _spans) {
                const auto* row = reinterpret_cast<const Uint32*>(_pixels + static_cast<std::ptrdiff_t>(s.y) * _pitch);
                for (int x = s.x0; x <= s.x1 && !covered; ++x) covered = row[x] != 0;
                if (covered) break;
            }
        }
        // A pixel already waiting is blended first; a far-off shape does not widen the flush.
        if (covered || Area(Union(_dirty, box)) > Area(_dirty) + Area(box) + FlushPixels) Flush();
    }
    for (const Span& s : _spans) {
        auto* row = reinterpret_cast<Uint32*>(_pixels + static_cast<std::ptrdiff_t>(s.y) * _pitch);
        std::fill(row + s.x0, row + s.x1 + 1, colour);
    }
    _dirty = Union(_dirty, box);
}

void FillLayer::FillFan(std::span<const Vector2> points, std::uint8_t r, std::uint8_t g, std::uint8_t b,
                        std::uint8_t a) {
    if (!_active || points.size() < 3) return;
    _points.clear();
    for (const Vector2& p : points) {
        // As the renderer takes them: cut towards zero to whole pixels.
        _points.push_back(static_cast<int>(p.x) * (1 << FixedBits));
        _points.push_back(static_cast<int>(p.y) * (1 << FixedBits));
    }
    const Uint32 colour = SDL_MapRGBA(_format, r, g, b, a);
    const bool opaque = a == SDL_ALPHA_OPAQUE;
    Box box;
    if (ConvexSpans(box)) {
        WriteSpans(box, colour, opaque);
        return;
    }
    // Folded over itself: triangle by triangle, so that a pixel two of them cover is blended twice.
    const int* first = _points.data();
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        TriangleSpans(first, _points.data() + 2 * i, _points.data() + 2 * i + 2, box);
        WriteSpans(box, colour, opaque);
    }
}

void FillLayer::FlushIfOverlaps(const Box& area) {
    if (_active && !_dirty.Empty() && Overlap(area, _dirty)) Flush();
}

void FillLayer::Flush() {
    if (!_active || _dirty.Empty()) return;
    Unlock();
    const SDL_Rect rect{_dirty.x0, _dirty.y0, _dirty.x1 - _dirty.x0, _dirty.y1 - _dirty.y0};
    SDL_RenderCopy(_renderer, _texture, &rect, &rect);
    if (!Lock()) {
        _active = false;
        return;
    }
    for (int y = _dirty.y0; y < _dirty.y1; ++y) {
        std::memset(_pixels + static_cast<std::ptrdiff_t>(y) * _pitch + static_cast<std::ptrdiff_t>(_dirty.x0) * 4, 0,
                    static_cast<std::size_t>(rect.w) * 4);
    }
    _dirty = {};
}

}  // namespace engine
