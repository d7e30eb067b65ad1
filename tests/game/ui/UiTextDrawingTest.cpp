// The window's text drawing: every text of every shown language has a glyph in the font it is drawn with,
// and a screen with a text in each of the thirteen languages draws them offscreen.
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <SDL.h>
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/EnumNames.h"
#include "engine/core/Screen.h"
#include "engine/core/ui/Canvas.h"
#include "engine/core/ui/Graphic.h"
#include "engine/core/ui/RectTransform.h"
#include "engine/hosts/sdl/OffscreenRenderer.h"
#include "engine/hosts/sdl/UiFonts.h"
#include "engine/hosts/sdl/UiPainter.h"
#include "game/ui/LocLanguages.h"
#include "game/ui/LocManager.h"
#include "tests/support/WorldFixture.h"

namespace {

// Opened as binary so that the UTF-8 bytes arrive unchanged on every platform. A missing file
// gives an empty string, which the callers use as their sign of absence.
std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// The rich-text font a language's labels take, from its shipped font settings; empty: chosen by the text.
std::string FontOf(LocLanguages language) {
    const std::string text = ReadFile(std::string(THORNVALE_SOURCE_DIR) + "/data/Localisation/" +
                                      std::string(engine::EnumName(language)) + "_FontOverride.json");
    // A language without a settings file is a normal case, not an error: the empty name leaves the
    // choice of font to the text.
    if (text.empty()) return {};
    // The last argument turns exceptions off. Malformed JSON then gives a discarded value, which
    // is not an object, and the result is the empty name again.
    const nlohmann::json json = nlohmann::json::parse(text, nullptr, false);
    return json.is_object() ? json.value("tmpFont", std::string{}) : std::string{};
}

// Both fonts are needed, as one alone does not cover all the scripts. Without them the glyph tests
// are skipped, since a failure would say something about the machine and not about the texts.
bool FontsInstalled() { return engine::UiFonts::Find("NotoSans") && engine::UiFonts::Find("NotoSansCJKsc"); }

TEST(UiTextDrawingTest, EveryTextOfEveryShownLanguageHasItsGlyphs) {
    if (!FontsInstalled()) GTEST_SKIP() << "the Noto fonts are not installed (scripts/setup.sh installs them)";
    const auto lines =
        LocManager::ParseLanguageStrings(ReadFile(std::string(THORNVALE_SOURCE_DIR) + "/data/Loc_Strings.tsv"));
    // Guards against a table that failed to load: with no lines the loops below would check
    // nothing and the test would pass.
    ASSERT_GT(lines.size(), 1000u);
    engine::UiPainter painter;
    for (const auto& entry : engine::EnumEntries<LocLanguages>()) {
        if (entry.value == LocLanguages::Arabic) continue;  // carried in the table, never shown
        const std::string font = FontOf(entry.value);
        // A set, so a character missing from hundreds of texts is reported once, and in code point
        // order.
        std::set<std::uint32_t> missing;
        for (std::size_t n = 1; n < lines.size(); ++n) {
            const std::string text = lines[n].Get(entry.value);
            for (std::uint32_t cp : painter.MissingGlyphs(font, text)) missing.insert(cp);
        }
        std::string shown;
        // At least four hex digits, so 0x41 is written as U+0041 and 0x1F600 as U+1F600.
        for (std::uint32_t cp : missing) shown += fmt::format(" U+{:04X}", cp);
        EXPECT_TRUE(missing.empty()) << entry.name << " lacks" << shown;
    }
}

class UiTextScreenTest : public testing_support::WorldFixture {};

TEST_F(UiTextScreenTest, AScreenWithATextInEachLanguageDrawsThemAll) {
    if (!FontsInstalled()) GTEST_SKIP() << "the Noto fonts are not installed (scripts/setup.sh installs them)";
    const auto lines =
        LocManager::ParseLanguageStrings(ReadFile(std::string(THORNVALE_SOURCE_DIR) + "/data/Loc_Strings.tsv"));
    ASSERT_GT(lines.size(), 12u);
    // Exactly half the canvas's reference resolution in both directions, so one reference unit is
    // half a pixel.
    engine::Screen::Set(540, 960, 96.0f);
    engine::GameObject* root = world.CreateGameObject("UI");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::UICanvas>()->referenceResolution = {1080.0f, 1920.0f};
    std::vector<engine::RectTransform*> rows;
    engine::UiPainter painter;
    for (const auto& entry : engine::EnumEntries<LocLanguages>()) {
        const int i = static_cast<int>(entry.value);
        engine::GameObject* go = world.CreateGameObject(std::string(entry.name), root);
        auto* rect = go->AddComponent<engine::RectTransform>();
        rect->anchorMin = rect->anchorMax = {0.5f, 1.0f};
        // Rows lie 140 units apart and are 120 high, which leaves a gap of 20. On this screen that
        // is 60 pixels of row and 10 of gap, so light from one row cannot be counted for its
        // neighbour.
        rect->anchoredPosition = {0.0f, -80.0f - 140.0f * static_cast<float>(i)};
        rect->sizeDelta = {1000.0f, 120.0f};
        auto* text = go->AddComponent<engine::RichText>();
        // "Play", "Settings" and "Store" in the language: short words of every script.
        text->text = lines[static_cast<std::size_t>(LocIDs::Play) - 1].Get(entry.value) + " " +
                     lines[static_cast<std::size_t>(LocIDs::Settings) - 1].Get(entry.value);
        text->fontAsset = FontOf(entry.value);
        text->fontSize = 60.0f;
        text->color = engine::Color::White();
        // Checked before drawing, so that a missing glyph is reported by language and text and not
        // only as a row with too few bright pixels.
        EXPECT_TRUE(painter.MissingGlyphs(text->fontAsset, text->text).empty()) << entry.name << ": " << text->text;
        rows.push_back(rect);
    }
    engine::OffscreenRenderer renderer(540, 960);
    ASSERT_TRUE(renderer.IsReady());
    renderer.Draw(world);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const engine::Rect r = rows[i]->WorldRect();
        int lit = 0;
        // World rectangles count y from the bottom and pixels from the top. A rectangle with y 860
        // and height 60 on the 960 high screen covers pixel rows 40 to 99.
        for (int y = static_cast<int>(960 - r.y - r.height); y < static_cast<int>(960 - r.y); ++y) {
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x) {
                // The text is white, so the red channel is enough to find it. The threshold leaves
                // out the faint pixels at the edges of the letters.
                lit += renderer.PixelAt(x, y).r > 0.8f ? 1 : 0;
            }
        }
        EXPECT_GT(lit, 40) << "row " << i << " drew no text";
    }
}

TEST_F(UiTextScreenTest, AWindowShowsTheScreenWhereThereIsADisplay) {
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display, and either of the two is enough to go
    // on.
    if ((display == nullptr || *display == '\0') && (wayland == nullptr || *wayland == '\0')) {
        GTEST_SKIP() << "no display here: the window is not tried (run under xvfb-run to try it)";
    }
    // A missing video driver is a property of the machine and skips the test. From here on a
    // failure is a real one and is asserted.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("Thornvale Front", 0, 0, 270, 480, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window, nullptr) << SDL_GetError();
    SDL_Renderer* sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(sdl, nullptr) << SDL_GetError();
    // Must match the window, because the layout is computed from Screen and the painter draws into
    // the window's size.
    engine::Screen::Set(270, 480, 96.0f);
    engine::GameObject* root = world.CreateGameObject("UI");
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::UICanvas>();
    engine::GameObject* panel = world.CreateGameObject("Panel", root);
    panel->AddComponent<engine::RectTransform>()->StretchToParent();
    panel->AddComponent<engine::Image>()->color = engine::Color{0.0f, 0.5f, 0.0f, 1.0f};
    engine::UiPainter painter;
    // Cleared to black first, so any green that is read back must come from the panel.
    SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
    SDL_RenderClear(sdl);
    painter.Draw(world, sdl, 270, 480);
    Uint32 pixel = 0;
    // The middle of the 270 by 480 window, which the stretched panel is sure to cover.
    SDL_Rect one{135, 240, 1, 1};
    ASSERT_EQ(SDL_RenderReadPixels(sdl, &one, SDL_PIXELFORMAT_RGBA8888, &pixel, 4), 0) << SDL_GetError();
    // RGBA8888 keeps red in the highest byte, so green sits 16 bits up. Half of 255 is 127.5, and
    // the tolerance of 2 accepts either rounding.
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 128, 2);  // green
    // The renderer belongs to the window and goes first, and the subsystem is closed once both are
    // gone.
    SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
