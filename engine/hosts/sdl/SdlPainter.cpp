/*
 * Paints a projected canvas with SDL, shape by shape in canvas order. Fills and wide strokes go to
 * the FillLayer when it is active and accepts their points; thin lines, text and the remaining
 * polygons go straight to the renderer. Before such direct drawing, FlushNear has the layer flush
 * if it overlaps the area, so that the two routes keep the canvas order. Text is rendered once
 * into cached textures, whose age is counted in calls to Paint.
 */
#include "engine/hosts/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/hosts/sdl/DrawProjector.h"
#include "engine/hosts/sdl/FillLayer.h"

namespace engine {

namespace {

// Clamped first so the cast cannot overflow, then rounded to nearest: 0.5 gives 127.5, which
// becomes 128, and 1.7 gives 255.
Uint8 ToByte(float channel) { return static_cast<Uint8>(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)}; }

// Rendered text stays cached while it is drawn; an entry unused this many paints is dropped.
constexpr int TextKeepPaints = 120;
// Bounds for the rounded text size. They also cap the font map at 91 entries, as each size opens
// its own font.
constexpr int MinTextSize = 6;
constexpr int MaxTextSize = 96;

}  // namespace

// The SDL_ttf state with its fonts and rendered strings. It exists only once the font file was
// found and SDL_ttf started, so a null _text means that no text is drawn.
struct SdlPainter::Text {
    struct Key {
        std::string text;
        int size;
        // Part of the key because the colour is rendered into the texture: one word in two colours
        // takes two entries.
        Uint32 rgba;
        // The numbers are compared first, so the strings are looked at only when size and colour
        // are equal.
        bool operator<(const Key& o) const { return std::tie(size, rgba, text) < std::tie(o.size, o.rgba, o.text); }
    };
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
        // The paint count when the entry was last fetched; Evict measures its age from here.
        long long lastPaint = 0;
    };

    bool ttfStarted = false;
    std::string fontPath;
    std::map<int, TTF_Font*> fonts;
    std::map<Key, Entry> cache;
    long long paint = 0;

    // Fonts must close before TTF_Quit. The textures belong to the renderer, so this has to run
    // while the renderer still exists.
    ~Text() {
        for (auto& [key, entry] : cache) SDL_DestroyTexture(entry.texture);
        for (auto& [size, font] : fonts) {
            if (font != nullptr) TTF_CloseFont(font);
        }
        if (ttfStarted) TTF_Quit();
    }

    TTF_Font* Font(int size) {
        auto it = fonts.find(size);
        if (it != fonts.end()) return it->second;
        TTF_Font* font = TTF_OpenFont(fontPath.c_str(), size);
        if (font == nullptr) EngineLog::Error(fmt::format("Could not open the font {}: {}", fontPath, TTF_GetError()));
        fonts.emplace(size, font);  // a failure is remembered, so it is reported once
        return font;
    }

    // Returns the texture for a string, rendering it on first use, or null when the font or a
    // rendering step fails. The pointer leads into the map, whose entries stay put on insertion,
    // so it holds until Evict erases the entry.
    const Entry* Get(SDL_Renderer* renderer, std::string_view text, int size, Color color) {
        const SDL_Color c = ToSdl(color);
        // Packs the colour as red, green, blue, alpha from the top byte down: opaque red is
        // 0xFF0000FF. The string copy also supplies the terminating zero that SDL_ttf needs and a
        // string_view does not promise.
        Key key{std::string(text), size, (Uint32{c.r} << 24) | (Uint32{c.g} << 16) | (Uint32{c.b} << 8) | c.a};
        auto it = cache.find(key);
        if (it == cache.end()) {
            TTF_Font* font = Font(size);
            if (font == nullptr) return nullptr;
            SDL_Surface* surface = TTF_RenderUTF8_Blended(font, key.text.c_str(), c);
            if (surface == nullptr) return nullptr;
            // The texture holds its own copy of the pixels, so the surface can be freed once its
            // size is noted.
            Entry entry{SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h, paint};
            SDL_FreeSurface(surface);
            // Unlike a missing font, this failure is not remembered; the next paint tries again.
            if (entry.texture == nullptr) return nullptr;
            it = cache.emplace(std::move(key), entry).first;
        }
        it->second.lastPaint = paint;
        return &it->second;
    }

    void Evict() {
        for (auto it = cache.begin(); it != cache.end();) {
            // An entry last drawn at paint 10 survives a count of 130 (age 120) and goes at 131.
            if (paint - it->second.lastPaint > TextKeepPaints) {
                SDL_DestroyTexture(it->second.texture);
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
    }
};

// Reused from shape to shape, so painting allocates only when a frame needs more than any before.
struct SdlPainter::Geometry {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

SdlPainter::SdlPainter(SDL_Renderer* renderer, std::string fontPath)
    : _renderer(renderer), _geometry(std::make_unique<Geometry>()) {
    // SDL's default draw mode ignores alpha; blending is what lets translucent lines and
    // untextured geometry show what lies beneath.
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    std::error_code error;
    // The error_code overload does not throw, so a path that cannot be examined counts as no font.
    if (!std::filesystem::is_regular_file(fontPath, error)) {
        EngineLog::Warning(fmt::format("No font at {}: the window draws no text", fontPath));
        return;
    }
    if (TTF_Init() != 0) {
        EngineLog::Error(fmt::format("Could not start SDL_ttf ({}): the window draws no text", TTF_GetError()));
        return;
    }
    // Made only after TTF_Init succeeded, so that the destructor's TTF_Quit has a matching start.
    _text = std::make_unique<Text>();
    _text->ttfStarted = true;
    _text->fontPath = std::move(fontPath);
}

// Defined here, where Text and Geometry are complete types, as their unique_ptr members need for
// deletion.
SdlPainter::~SdlPainter() = default;

bool SdlPainter::HasFont() const { return _text != nullptr; }

void SdlPainter::SetTargetFormat(std::uint32_t sdlPixelFormat) {
    _layer = sdlPixelFormat != 0 ? std::make_unique<FillLayer>(_renderer, sdlPixelFormat) : nullptr;
}

// Reduces the points to their bounding box, grown by the margin, for the overload below. No points
// means nothing to flush.
void SdlPainter::FlushNear(std::span<const Vector2> points, float margin) {
    if (_layer == nullptr || !_layer->Active() || points.empty()) return;
    float left = points[0].x;
    float right = left;
    float top = points[0].y;
    float bottom = top;
    for (const Vector2& p : points) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    FlushNear(left - margin, top - margin, right + margin, bottom + margin);
}

void SdlPainter::FlushNear(float left, float top, float right, float bottom) {
    if (_layer == nullptr || !_layer->Active()) return;
    // Whole pixels, a pixel more on every side than the renderer may reach; anything not finite flushes.
    static constexpr float Far = 1 << 20;
    // Clamping keeps the cast to int in range. A value that is not finite takes the fallback,
    // which pushes that side out to the far limit and so widens the box.
    const auto whole = [](float v, float fallback) {
        return std::isfinite(v) ? static_cast<int>(std::clamp(v, -Far, Far)) : static_cast<int>(fallback);
    };
    // Rounds outward before padding: a left of 10.3 becomes 10, then 8, and a right of 20.1
    // becomes 21, then 23.
    _layer->FlushIfOverlaps(FillLayer::Box{whole(std::floor(left), -Far) - 2, whole(std::floor(top), -Far) - 2,
                                           whole(std::ceil(right), Far) + 2, whole(std::ceil(bottom), Far) + 2});
}

void SdlPainter::Paint(const Canvas& canvas, Color background) {
    const SDL_Color bg = ToSdl(background);
    // Always cleared opaque, whatever alpha the background has.
    SDL_SetRenderDrawColor(_renderer, bg.r, bg.g, bg.b, 255);
    SDL_RenderClear(_renderer);
    if (_layer != nullptr) _layer->Begin();
    const auto& shapes = canvas.Shapes();
    // Later shapes cover earlier ones, so this order must not be changed to group shapes by kind.
    for (int i = 0; i < static_cast<int>(shapes.size()); ++i) {
        const CanvasShape& shape = shapes[static_cast<std::size_t>(i)];
        switch (shape.kind) {
            case CanvasShape::Kind::Fill: Fill(canvas, i); break;
            case CanvasShape::Kind::Stroke: Stroke(canvas, i); break;
            case CanvasShape::Kind::Text: {
                if (_text == nullptr || shape.textCount == 0) break;
                // The nearest whole size within the bounds: 8.5 becomes 9, and 3.2 becomes 3, then
                // 6.
                const int size = std::clamp(static_cast<int>(std::lround(shape.textSize)), MinTextSize, MaxTextSize);
                const auto* entry = _text->Get(_renderer, canvas.Text(shape), size, shape.color);
                if (entry == nullptr) break;
                const Vector2 anchor = canvas.Points(shape)[0];
                // The anchor is the text's middle vertically, and its left edge unless centred. A
                // 40x20 texture centred on (100, 50) lands with its top left at (80, 40).
                const float left = shape.align == TextAlign::Center ? anchor.x - static_cast<float>(entry->width) * 0.5f
                                                                    : anchor.x;
                const SDL_FRect target{left, anchor.y - static_cast<float>(entry->height) * 0.5f,
                                       static_cast<float>(entry->width), static_cast<float>(entry->height)};
                // Must come before the copy, so that earlier fills under the text are not drawn
                // over it later.
                FlushNear(target.x, target.y, target.x + target.w, target.y + target.h);
                SDL_RenderCopyF(_renderer, entry->texture, nullptr, &target);
                break;
            }
        }
    }
    if (_layer != nullptr) _layer->End();
    if (_text != nullptr) {
        // Counted up before evicting, so text drawn in this paint has age 1 and is kept.
        ++_text->paint;
        _text->Evict();
    }
}

void SdlPainter::Fill(const Canvas& canvas, int shapeIndex) {
    const CanvasShape& shape = canvas.Shapes()[static_cast<std::size_t>(shapeIndex)];
    const auto points = canvas.Points(shape);
    // Fewer than three points enclose no area, and the fan below would have no triangle.
    if (points.size() < 3) return;
    const SDL_Color color = ToSdl(shape.color);
    if (_layer != nullptr && _layer->Active()) {
        if (FillLayer::CanFill(points)) {
            _layer->FillFan(points, color.r, color.g, color.b, color.a);
            return;
        }
        // The layer is active but declined these points, so the renderer draws them over what the
        // layer has so far.
        FlushNear(points, 1.0f);
    }
    auto& vertices = _geometry->vertices;
    auto& indices = _geometry->indices;
    vertices.clear();
    indices.clear();
    for (const Vector2& p : points) vertices.push_back({{p.x, p.y}, color, {0.0f, 0.0f}});
    // A fan around point 0, which suits convex outlines: five points give the triangles 0 1 2, 0 2
    // 3 and 0 3 4.
    for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
    SDL_RenderGeometry(_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

void SdlPainter::Stroke(const Canvas& canvas, int shapeIndex) {
    const CanvasShape& shape = canvas.Shapes()[static_cast<std::size_t>(shapeIndex)];
    const auto points = canvas.Points(shape);
    if (points.size() < 2) return;
    const SDL_Color color = ToSdl(shape.color);
    // Four points make four segments when closed, the last running from point 3 back to point 0
    // through the modulo below, and three when open.
    const std::size_t segments = shape.closed ? points.size() : points.size() - 1;
    // Widths up to 1.5 are drawn as plain SDL lines, without regard to the exact width.
    if (shape.width <= 1.5f) {
        FlushNear(points, 1.0f);
        SDL_SetRenderDrawColor(_renderer, color.r, color.g, color.b, color.a);
        for (std::size_t i = 0; i < segments; ++i) {
            const Vector2 a = points[i];
            const Vector2 b = points[(i + 1) % points.size()];
            SDL_RenderDrawLineF(_renderer, a.x, a.y, b.x, b.y);
        }
        return;
    }
    // Wide lines: one quad per segment, across the segment by half the width each way.
    if (_layer != nullptr && _layer->Active()) {
        // Each quad as its own fan: the renderer pairs only the triangles of one quad, so this is
        // what it would draw.
        for (std::size_t i = 0; i < segments; ++i) {
            const Vector2 a = points[i];
            const Vector2 b = points[(i + 1) % points.size()];
            const Vector2 along = (b - a).Normalized();
            // The direction turned by a quarter and scaled to half the width. From (0, 0) to (10,
            // 0) at width 4 it is (0, 2), so the quad spans y from -2 to 2.
            const Vector2 across = Vector2{-along.y, along.x} * (shape.width * 0.5f);
            const Vector2 quad[4] = {a + across, b + across, b - across, a - across};
            if (FillLayer::CanFill(quad)) {
                _layer->FillFan(quad, color.r, color.g, color.b, color.a);
                continue;
            }
            // Decided quad by quad, so one segment the layer declines does not take the others off
            // it.
            FlushNear(quad, 1.0f);
            SDL_Vertex corners[4];
            for (int k = 0; k < 4; ++k) corners[k] = {{quad[k].x, quad[k].y}, color, {0.0f, 0.0f}};
            const int order[6] = {0, 1, 2, 0, 2, 3};
            SDL_RenderGeometry(_renderer, nullptr, corners, 4, order, 6);
        }
        return;
    }
    auto& vertices = _geometry->vertices;
    auto& indices = _geometry->indices;
    vertices.clear();
    indices.clear();
    for (std::size_t i = 0; i < segments; ++i) {
        const Vector2 a = points[i];
        const Vector2 b = points[(i + 1) % points.size()];
        const Vector2 along = (b - a).Normalized();
        const Vector2 across = Vector2{-along.y, along.x} * (shape.width * 0.5f);
        // Indices count from the start of the shared vertex list, so each quad is offset by the
        // vertices before it: the second has base 4 and uses 4 5 6 and 4 6 7.
        const int base = static_cast<int>(vertices.size());
        for (const Vector2 p : {a + across, b + across, b - across, a - across}) {
            vertices.push_back({{p.x, p.y}, color, {0.0f, 0.0f}});
        }
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The whole stroke goes out in one call, with neighbouring quads simply meeting or overlapping
    // at the corners; no joint is added.
    SDL_RenderGeometry(_renderer, nullptr, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
}

}  // namespace engine
