/*
 * Draws the UI items of a world with SDL: plain rectangles for everything but text, and text
 * through SDL_ttf. Draw lays out the tree, then walks the draw list and picks a font chain for
 * each text. When the first font has every glyph, the text is rendered in one piece with wrapping;
 * otherwise DrawRuns splits it by font. Opened fonts stay in _fonts until the painter is
 * destroyed, so the pointers FontFor and FontChain return belong to the painter and must not be
 * closed by callers.
 */
#include "engine/hosts/sdl/UiPainter.h"

#include <algorithm>
#include <cmath>

#include <SDL.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/core/ui/EventSystem.h"
#include "engine/core/ui/Graphic.h"

namespace engine {

namespace {

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

}  // namespace

UiPainter::UiPainter() {
    if (TTF_Init() != 0) {  // counted: each painter starts and stops its own use
        EngineLog::Error(fmt::format("Could not start SDL_ttf ({}): the UI draws no text", TTF_GetError()));
        return;
    }
    // While this is false FontFor returns null, so chains are empty and Draw skips texts but still
    // fills rectangles.
    _ttfStarted = true;
}

UiPainter::~UiPainter() {
    // Fonts must be closed before TTF_Quit shuts the library down. Null entries are remembered
    // failures with nothing to close.
    for (auto& [key, font] : _fonts) {
        if (font != nullptr) TTF_CloseFont(font);
    }
    if (_ttfStarted) TTF_Quit();
}

TTF_Font* UiPainter::FontFor(std::string_view fontName, std::string_view text, int pixels) {
    if (!_ttfStarted) return nullptr;
    // Without a name the text's own characters choose the font, so the same empty name can lead to
    // different fonts for different texts.
    const std::string name = fontName.empty() ? UiFonts::ForText(text) : std::string(fontName);
    const std::optional<FontFace> face = UiFonts::Resolve(name);
    if (!face) return nullptr;
    const int size = std::max(1, pixels);
    // Keyed by the resolved face, not the name, so two names that fall back to the same file share
    // one open font per size.
    const auto key = std::make_pair(*face, size);
    if (const auto it = _fonts.find(key); it != _fonts.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(face->path.c_str(), size, face->index);
    if (font == nullptr) EngineLog::Error(fmt::format("Could not open the font {}: {}", face->path, TTF_GetError()));
    _fonts.emplace(key, font);  // a failure is remembered, so it is reported once
    return font;
}

std::vector<TTF_Font*> UiPainter::FontChain(std::string_view fontName, std::string_view text, int pixels) {
    std::vector<TTF_Font*> chain;
    for (std::string_view name : {fontName, UiFonts::DefaultName, std::string_view("NotoSansCJKsc")}) {
        TTF_Font* font = FontFor(name, text, pixels);
        // Names may resolve to the same face, and then FontFor returns the same pointer; the check
        // keeps each font in the chain once, in order of preference.
        if (font != nullptr && std::find(chain.begin(), chain.end(), font) == chain.end()) chain.push_back(font);
    }
    return chain;
}

std::vector<std::uint32_t> UiPainter::MissingGlyphs(std::string_view fontName, std::string_view text) {
    std::vector<std::uint32_t> missing;
    // The size only serves to open the fonts, since which glyphs a font has doesn't depend on it.
    // With an empty chain every character but the skipped ones is reported.
    const std::vector<TTF_Font*> chain = FontChain(fontName, text, 24);
    for (std::uint32_t cp : UiFonts::CodePoints(text)) {
        if (cp == '\n' || cp == ' ' || cp == '\t') continue;
        const bool found = std::any_of(chain.begin(), chain.end(),
                                       [cp](TTF_Font* font) { return TTF_GlyphIsProvided32(font, cp) != 0; });
        if (!found) missing.push_back(cp);
    }
    return missing;
}

namespace {

// The reverse of UiFonts::CodePoints for one character. U+0E01 takes the three-byte branch and
// becomes E0 B8 81.
void AppendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

}  // namespace

// Works in two passes: first each line is cut into runs of one font and rendered to textures, then
// the lines are placed, since centring needs the full width of a line. The chain must not be
// empty, because its first font sets the line height and is the fallback. The textures live only
// for this call.
void UiPainter::DrawRuns(SDL_Renderer* renderer, const std::vector<TTF_Font*>& chain, std::string_view text,
                         const SDL_Rect& area, int alignment, const SDL_Color& color) {
    struct Piece {
        SDL_Texture* texture;
        int w;
        int h;
    };
    std::vector<std::vector<Piece>> lines(1);
    TTF_Font* runFont = nullptr;
    std::string run;
    const auto flush = [&] {
        // An empty run adds no piece, yet its line stays in the list, so a blank line still takes
        // up its height.
        if (run.empty() || runFont == nullptr) return;
        if (SDL_Surface* surface = TTF_RenderUTF8_Blended(runFont, run.c_str(), color)) {
            lines.back().push_back({SDL_CreateTextureFromSurface(renderer, surface), surface->w, surface->h});
            SDL_FreeSurface(surface);
        }
        run.clear();
    };
    for (std::uint32_t cp : UiFonts::CodePoints(text)) {
        if (cp == '\n') {
            flush();
            lines.emplace_back();
            continue;
        }
        // If no font in the chain has the glyph, the first one is kept and draws its own mark for
        // a missing character.
        TTF_Font* font = chain.front();
        for (TTF_Font* candidate : chain) {
            if (TTF_GlyphIsProvided32(candidate, cp) != 0) {
                font = candidate;
                break;
            }
        }
        // A space never ends a run; it joins the current one, so words in the same font aren't
        // split into separate textures. A space at the very start takes its font just below.
        if (font != runFont && cp != ' ') {
            flush();
            runFont = font;
        }
        if (runFont == nullptr) runFont = font;
        AppendUtf8(run, cp);
    }
    flush();
    const auto align = static_cast<TextAlignment>(alignment);
    const bool left = align == TextAlignment::UpperLeft || align == TextAlignment::MiddleLeft;
    // Line height comes from the first font even where other fonts appear, which keeps the lines
    // evenly spaced.
    const int lineSkip = TTF_FontLineSkip(chain.front());
    const int total = lineSkip * static_cast<int>(lines.size());
    const bool upper = align == TextAlignment::UpperLeft || align == TextAlignment::UpperCenter;
    // With three lines of 20 pixels in an area at y 100 and 100 high, text starts at 100 for
    // upper, 140 for lower and 120 for middle.
    int y = upper ? area.y : align == TextAlignment::LowerCenter ? area.y + area.h - total : area.y + (area.h - total) / 2;
    SDL_RenderSetClipRect(renderer, &area);
    for (const auto& line : lines) {
        int width = 0;
        for (const Piece& p : line) width += p.w;
        int x = left ? area.x : area.x + (area.w - width) / 2;
        for (const Piece& p : line) {
            if (p.texture == nullptr) continue;
            // Centres each piece in its line: a piece 16 high in a line of 20 moves down by 2.
            const SDL_Rect target{x, y + (lineSkip - p.h) / 2, p.w, p.h};
            SDL_RenderCopy(renderer, p.texture, nullptr, &target);
            SDL_DestroyTexture(p.texture);
            x += p.w;
        }
        y += lineSkip;
    }
    // The clip is renderer state, so it must be lifted or later items would be cut to this area.
    SDL_RenderSetClipRect(renderer, nullptr);
}

void UiPainter::Draw(World& world, SDL_Renderer* renderer, int width, int height) {
    (void)width;
    // Must run before the draw list is collected, as the items carry the rectangles used below.
    EventSystem::LayoutAll(world);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (const UIDrawItem& item : EventSystem::CollectDrawList(world)) {
        if (item.color.a <= 0.0f) continue;
        // UI rectangles measure y upward from the bottom, SDL downward from the top. On a target
        // 600 high, an item at y 10 with height 50 gets its top edge at 540.
        const SDL_Rect area{static_cast<int>(std::lround(item.rect.x)),
                            static_cast<int>(std::lround(static_cast<float>(height) - item.rect.y - item.rect.height)),
                            static_cast<int>(std::lround(item.rect.width)), static_cast<int>(std::lround(item.rect.height))};
        if (item.kind != UIDrawItem::Kind::Text) {
            SDL_SetRenderDrawColor(renderer, Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a));
            SDL_RenderFillRect(renderer, &area);
            continue;
        }
        // The width becomes an unsigned wrap length below: a negative one would turn huge, and
        // zero makes SDL_ttf wrap only at line breaks.
        if (item.text.empty() || area.w <= 0) continue;
        const std::vector<TTF_Font*> chain =
            FontChain(item.font, item.text, static_cast<int>(std::lround(item.fontPixels)));
        if (chain.empty()) continue;
        TTF_Font* font = chain.front();
        const SDL_Color runColor{Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a)};
        const std::vector<std::uint32_t> codePoints = UiFonts::CodePoints(item.text);
        const bool whole = std::all_of(codePoints.begin(), codePoints.end(),
                                       [font](std::uint32_t cp) {
                                           return cp == '\n' || cp == ' ' || TTF_GlyphIsProvided32(font, cp) != 0;
                                       });
        // With a single font there is nothing to switch to, so the text goes the wrapped way even
        // if glyphs are lacking.
        if (!whole && chain.size() > 1) {
            DrawRuns(renderer, chain, item.text, area, item.alignment, runColor);
            continue;
        }
        const auto alignment = static_cast<TextAlignment>(item.alignment);
        const bool left = alignment == TextAlignment::UpperLeft || alignment == TextAlignment::MiddleLeft;
        // The alignment is stored in the font, which is shared through the cache, so it is set
        // again before each rendering.
        TTF_SetFontWrappedAlign(font, left ? TTF_WRAPPED_ALIGN_LEFT : TTF_WRAPPED_ALIGN_CENTER);
        const SDL_Color color{Byte(item.color.r), Byte(item.color.g), Byte(item.color.b), Byte(item.color.a)};
        SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(font, item.text.c_str(), color, static_cast<Uint32>(area.w));
        if (surface == nullptr) continue;
        SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_Rect target{area.x, area.y, surface->w, surface->h};
        // The surface is only as wide as its text: 80 pixels in an area of 200 at x 100 start at
        // 160.
        if (!left) target.x = area.x + (area.w - surface->w) / 2;
        const bool upper = alignment == TextAlignment::UpperLeft || alignment == TextAlignment::UpperCenter;
        const bool lower = alignment == TextAlignment::LowerCenter;
        target.y = upper ? area.y : lower ? area.y + area.h - surface->h : area.y + (area.h - surface->h) / 2;
        SDL_FreeSurface(surface);
        if (texture == nullptr) continue;
        SDL_RenderSetClipRect(renderer, &area);
        SDL_RenderCopy(renderer, texture, nullptr, &target);
        SDL_RenderSetClipRect(renderer, nullptr);
        SDL_DestroyTexture(texture);
    }
}

}  // namespace engine
