#pragma once
// Draws the retained UI tree over the battlefield: images and raw images as tinted rectangles, texts with
// SDL_ttf in the font their name or their characters call for (Latin, Cyrillic, Thai, Arabic, Chinese,
// Japanese, Korean from the Noto packages), wrapped to their rectangle and aligned.

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/hosts/sdl/UiFonts.h"

struct SDL_Color;
struct SDL_Rect;
struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;  // NOLINT: SDL_ttf's own declaration

namespace engine {

class World;

class UiPainter final {
public:
    UiPainter();
    ~UiPainter();
    UiPainter(const UiPainter&) = delete;
    UiPainter& operator=(const UiPainter&) = delete;

    // Lays out the world's canvases and draws them, back to front, onto a target of width x height pixels.
    void Draw(World& world, SDL_Renderer* renderer, int width, int height);

    // The font face and size a text is drawn with, or null when no font could be opened.
    [[nodiscard]] TTF_Font* FontFor(std::string_view fontName, std::string_view text, int pixels);
    // The fonts a text is drawn with: its own first, then the default and the CJK face for the characters
    // its own lacks (digits and Latin letters in a Thai text, say). Fonts that could not be opened are left out.
    [[nodiscard]] std::vector<TTF_Font*> FontChain(std::string_view fontName, std::string_view text, int pixels);
    // The characters of `text` that no font of its chain has a glyph for (spaces and line breaks aside).
    [[nodiscard]] std::vector<std::uint32_t> MissingGlyphs(std::string_view fontName, std::string_view text);

private:
    // Draws a text whose own font lacks some of its glyphs, run by run in the fonts of its chain; lines break
    // only at line breaks.
    void DrawRuns(SDL_Renderer* renderer, const std::vector<TTF_Font*>& chain, std::string_view text,
                  const SDL_Rect& area, int alignment, const SDL_Color& color);

    std::map<std::pair<FontFace, int>, TTF_Font*> _fonts;
    bool _ttfStarted = false;
};

}  // namespace engine
