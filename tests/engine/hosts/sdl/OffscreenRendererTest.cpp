/*
 * Checks the whole path from a world to finished pixels without a window. The tests register
 * drawings or place objects, render them into memory, and read single pixels back, either straight
 * from the renderer or from a saved PNG that is decoded again. Pixels are picked by working out
 * where a world point must land, well inside or outside a shape, so smoothed edges do not matter.
 */
#include "engine/hosts/sdl/OffscreenRenderer.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/physics/SphereCollider.h"
#include "engine/core/reactive/CompositeDisposable.h"
#include "engine/core/render/Camera.h"
#include "engine/core/render/DrawList.h"
#include "engine/hosts/sdl/DefaultSceneView.h"
#include "tests/engine/hosts/sdl/PngTestDecoder.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

constexpr Color Blue{0.2f, 0.4f, 1.0f};
constexpr Color Red{0.9f, 0.2f, 0.2f};
constexpr Color Background{0.1f, 0.1f, 0.1f};

// Red goes in the highest byte and alpha in the lowest: 0.2, 0.4, 1 with alpha 1 becomes
// 0x3366FFFF. Channels have to lie between 0 and 1, or they spill into their neighbours.
std::uint32_t Packed(Color c) {
    const auto byte = [](float v) { return static_cast<std::uint32_t>(std::lround(v * 255.0f)); };
    return (byte(c.r) << 24) | (byte(c.g) << 16) | (byte(c.b) << 8) | byte(c.a);
}

// Each channel within two steps of the expected colour.
::testing::AssertionResult NearColour(std::uint32_t actual, Color expected) {
    const std::uint32_t want = Packed(expected);
    // Comparing byte by byte keeps a small difference in one channel from looking large in the
    // packed number. Alpha is the first byte compared, so it has to match too.
    for (int shift = 0; shift < 32; shift += 8) {
        const int a = static_cast<int>((actual >> shift) & 0xFF);
        const int b = static_cast<int>((want >> shift) & 0xFF);
        if (std::abs(a - b) > 2) {
            return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not 0x" << want;
        }
    }
    return ::testing::AssertionSuccess();
}

// Blends a translucent colour onto an opaque one. With alpha 0.55, a channel of 1 over 0.1 gives
// 0.55 + 0.045 = 0.595. The result is opaque because the bottom is.
Color Over(Color top, Color bottom) {
    return {top.r * top.a + bottom.r * (1 - top.a), top.g * top.a + bottom.g * (1 - top.a),
            top.b * top.a + bottom.b * (1 - top.a), 1.0f};
}

// A 160 x 120 screen and no video driver: everything is drawn in memory. Without a camera the view
// shows 25 units above and below the origin: 2.4 pixels a unit, the origin at (80, 60).
class OffscreenRendererTest : public testing_support::WorldFixture {
protected:
    RenderSettings settings;
    rx::CompositeDisposable drawings;
    // One folder per process: ctest runs the tests of this fixture side by side.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("thornvale-screenshot-test-" + std::to_string(::getpid()));

    void SetUp() override {
        // SDL reads this variable when its video part starts, so it has to be set before a test
        // creates a renderer.
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        Screen::Set(160, 120, 96.0f);
        settings.background = Background;
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        drawings.Dispose();
        // The screen size is global, so it is put back for whatever test runs next in this
        // process.
        Screen::Set(1280, 720, 96.0f);
        std::filesystem::remove_all(folder);
    }

    // Two armies of one unit each, in their side colours.
    void DrawTwoDiscs() {
        DrawList& list = DrawList::Of(world);
        // Without this the default scene view would draw its grid and axes as well, and the
        // background checks could hit a line.
        list.SetSceneViewEnabled(false);
        // The callback stays registered for as long as its handle lives in drawings, which
        // TearDown disposes.
        drawings.Add(list.Add([](DrawList& l) {
            l.Disc(-10, 0, 4, Blue, Color::White());
            l.Disc(10, 5, 4, Red, Color::White());
        }));
    }

    testing_support::DecodedPng Screenshot() {
        const auto file = folder / "shot.png";
        // A failed save is recorded but does not stop the helper, so callers check the decoder's
        // error before they read pixels.
        EXPECT_TRUE(SaveScreenshot(world, file, settings));
        std::ifstream in(file, std::ios::binary);
        const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        return testing_support::DecodePng(bytes);
    }
};

TEST_F(OffscreenRendererTest, ScreenshotOfTwoDiscsInSideColours) {
    DrawTwoDiscs();
    Step();
    const auto png = Screenshot();
    ASSERT_EQ(png.error, "");
    ASSERT_EQ(png.width, 160u);
    ASSERT_EQ(png.height, 120u);
    // World x = -10 is 24 pixels left of 80. The other disc is 24 right and 5 * 2.4 = 12 up, at
    // (104, 48).
    EXPECT_TRUE(NearColour(png.At(56, 60), Blue));  // (-10, 0)
    EXPECT_TRUE(NearColour(png.At(104, 48), Red));  // (10, 5): +z is up
    // This is 12 pixels below the red disc's centre, outside its radius of 9.6. Were z drawn
    // downwards or ignored, the pixel would be red.
    EXPECT_TRUE(NearColour(png.At(104, 60), Background));
    EXPECT_TRUE(NearColour(png.At(80, 60), Background));
    EXPECT_TRUE(NearColour(png.At(2, 2), Background));
    EXPECT_TRUE(logs.Sink().Lines(LogLevel::Error).empty());
}

TEST_F(OffscreenRendererTest, TheMainCameraFramesTheShot) {
    DrawTwoDiscs();
    GameObject* go = world.CreateGameObject("Camera");
    go->SetTag(Camera::MainCameraTag);
    go->GetTransform().SetPosition({10, 30, 5});
    go->GetTransform().SetLocalEulerAngles({90, 0, 0});
    auto* camera = go->AddComponent<Camera>();
    camera->orthographic = true;
    camera->orthographicSize = 6.0f;  // 10 pixels a unit, the red disc in the middle

    OffscreenRenderer renderer(160, 120, settings);
    ASSERT_TRUE(renderer.IsReady());
    renderer.Draw(world);
    EXPECT_TRUE(NearColour(Packed(renderer.PixelAt(80, 60)), Red));
    // The disc's radius is 40 pixels here, so 35 is inside it and 45 outside, which pins down the
    // scale.
    EXPECT_TRUE(NearColour(Packed(renderer.PixelAt(80 + 35, 60)), Red));
    EXPECT_TRUE(NearColour(Packed(renderer.PixelAt(80 + 45, 60)), Background));
    // The blue disc is centred 20 units, or 200 pixels, to the left, while the picture reaches
    // only 80 pixels from its middle.
    EXPECT_TRUE(NearColour(Packed(renderer.PixelAt(5, 60)), Background));  // the blue disc is out of view
}

TEST_F(OffscreenRendererTest, WithoutTheGameTheSceneViewShowsColliders) {
    GameObject* unit = world.CreateGameObject("Unit");
    unit->GetTransform().SetPosition({-10, 0, 0});
    unit->SetLayer(8);
    unit->AddComponent<SphereCollider>()->radius = 4.0f;
    Step();
    const auto png = Screenshot();
    ASSERT_EQ(png.error, "");
    const Color layer = DefaultSceneView::LayerColor(8);
    // The unit's centre is at (56, 60). Sampling two pixels away in both directions avoids the row
    // where z is 0, and so a line through the origin. The fill has alpha 0.55, so the background
    // shows through.
    EXPECT_TRUE(NearColour(png.At(58, 62), Over({layer.r, layer.g, layer.b, 0.55f}, Background)));
    EXPECT_TRUE(NearColour(png.At(100, 50), Background));
}

TEST_F(OffscreenRendererTest, TextNeedsTheFontAndItsAbsenceIsSaidOnce) {
    drawings.Add(DrawList::Of(world).Add([](DrawList& l) { l.ScreenText({10, 60}, "Wave 3", Color::White(), 20); }));
    const auto textPixels = [&](const RenderSettings& s) {
        OffscreenRenderer renderer(160, 120, s);
        // Drawing twice with the same renderer is what tests that the missing font is reported
        // once and not for each frame.
        renderer.Draw(world);
        renderer.Draw(world);
        int lit = 0;
        // The text is anchored 60 pixels above the bottom, which is also row 60 from the top in a
        // picture 120 high. The searched rows lie around it, and a red value over 0.5 tells white
        // text from the dark background.
        for (int y = 40; y < 80; ++y) {
            for (int x = 10; x < 100; ++x) lit += renderer.PixelAt(x, y).r > 0.5f ? 1 : 0;
        }
        return lit;
    };
    // The default font may not be installed on the machine, so drawing real text is checked only
    // where the file exists.
    if (std::filesystem::exists(SdlPainter::DefaultFontPath)) {
        EXPECT_GT(textPixels(settings), 20);
    }

    RenderSettings noFont = settings;
    noFont.fontPath = (folder / "missing.ttf").string();
    EXPECT_EQ(textPixels(noFont), 0);
    // The list has to match exactly, so neither a second copy of the message nor any other warning
    // may appear during the test.
    EXPECT_EQ(logs.Sink().Lines(LogLevel::Warning),
              std::vector<std::string>{"No font at " + noFont.fontPath + ": the window draws no text"});
}

}  // namespace
}  // namespace engine
