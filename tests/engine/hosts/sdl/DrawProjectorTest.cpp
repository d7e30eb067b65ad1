/*
 * Checks how world shapes become canvas shapes in pixels. A test fills the draw list, Project
 * turns it into canvas shapes through the main camera or the default top-down view, and the test
 * measures the points that come out. Canvas y grows downwards, while world z and screen points
 * grow upwards, so many expected values are flipped. The screen size is global state, which the
 * fixture sets before each test and puts back afterwards.
 */
#include "engine/hosts/sdl/DrawProjector.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Screen.h"
#include "engine/core/render/Camera.h"
#include "engine/core/render/DrawList.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

constexpr int W = 200;
constexpr int H = 100;

void ExpectNear(Vector2 a, Vector2 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// The bounds start reversed, so the first point sets all four. A shape without points keeps its
// minimum above its maximum.
struct Extent {
    float minX = std::numeric_limits<float>::max();
    float minY = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float maxY = std::numeric_limits<float>::lowest();
};

Extent ExtentOf(const Canvas& canvas, const CanvasShape& shape) {
    Extent e;
    for (const Vector2& p : canvas.Points(shape)) {
        e.minX = std::min(e.minX, p.x);
        e.minY = std::min(e.minY, p.y);
        e.maxX = std::max(e.maxX, p.x);
        e.maxY = std::max(e.maxY, p.y);
    }
    return e;
}

// A 200 x 100 screen; the top-down view shows 10 units above and below the origin (5 pixels a unit).
class DrawProjectorTest : public testing_support::WorldFixture {
protected:
    DrawList list;
    DrawProjector projector;
    Canvas canvas;

    void SetUp() override { Screen::Set(W, H, 96.0f); }
    void TearDown() override { Screen::Set(1280, 720, 96.0f); }

    // The tag is what makes this the main camera that ViewProjection::Main picks up; a test that
    // never calls this gets the top-down view.
    Camera* MakeCamera(Vector3 at, Vector3 eulerDegrees, bool orthographic) {
        GameObject* go = world.CreateGameObject("Camera");
        go->SetTag(Camera::MainCameraTag);
        go->GetTransform().SetPosition(at);
        go->GetTransform().SetLocalEulerAngles(eulerDegrees);
        auto* camera = go->AddComponent<Camera>();
        camera->orthographic = orthographic;
        return camera;
    }
    // The 10 is the half height in world units and matters only without a camera: 100 pixels over
    // 20 units gives 5 pixels a unit.
    void Project() { projector.Project(list, ViewProjection::Main(W, H, 10.0f), canvas); }
};

TEST_F(DrawProjectorTest, WithoutACameraTheViewLooksDownAtTheOriginWithZUp) {
    const ViewProjection view = ViewProjection::Main(W, H, 10.0f);
    EXPECT_FALSE(view.HasCamera());
    struct Case { Vector3 world; Vector2 canvas; };
    // For example x = 10 lands at 100 + 10 * 5 = 150, and z = 5 at 50 - 5 * 5 = 25. The height of
    // 3 in the third case changes nothing, since the view looks straight down.
    for (const Case& c : {Case{{0, 0, 0}, {100, 50}}, Case{{10, 0, 0}, {150, 50}}, Case{{0, 3, 5}, {100, 25}},
                          Case{{-20, 0, -10}, {0, 100}}}) {
        SCOPED_TRACE(::testing::Message() << c.world.x << ", " << c.world.z);
        ExpectNear(view.WorldToCanvas(c.world), c.canvas);
    }
}

TEST_F(DrawProjectorTest, TheMainCameraPlacesShapesWhereItsScreenPointsAre) {
    Camera* camera = MakeCamera({3, 20, 0}, {90, 0, 0}, true);  // looking down, +z up on screen
    camera->orthographicSize = 5.0f;                              // 10 pixels a unit
    list.Disc(3, 0, 1, Color::Red());
    Project();
    ASSERT_EQ(canvas.Shapes().size(), 1u);
    const Extent disc = ExtentOf(canvas, canvas.Shapes()[0]);
    // The camera stands over x = 3, so the disc is centred on pixel 100 and its radius of 1 unit
    // covers 10 pixels to each side.
    EXPECT_NEAR(disc.minX, 90.0f, 0.01f);
    EXPECT_NEAR(disc.maxX, 110.0f, 0.01f);
    EXPECT_NEAR(disc.minY, 40.0f, 0.1f);
    EXPECT_NEAR(disc.maxY, 60.0f, 0.1f);

    const ViewProjection view = ViewProjection::Main(W, H, 10.0f);
    ASSERT_TRUE(view.HasCamera());
    for (const Vector3 p : {Vector3{3, 0, 5}, Vector3{-4, 0, 1}, Vector3{10, 2, -3}}) {
        const Vector3 screen = camera->WorldToScreenPoint(p);
        // The camera's screen points count y from the bottom and the canvas from the top, hence H
        // - y. This ties drawing to the camera's own mapping, so that a shape appears where
        // WorldToScreenPoint says it is.
        ExpectNear(view.WorldToCanvas(p), {screen.x, H - screen.y});
    }
}

TEST_F(DrawProjectorTest, GroundBehindAPerspectiveCameraIsCutAtTheNearPlane) {
    // Pitched 20 degrees down with a 60 degree field of view, the camera sees from 10 degrees
    // above the horizon to 50 below it. Points behind it cannot be projected by dividing by depth,
    // so shapes have to be cut before that step.
    Camera* camera = MakeCamera({0, 5, 0}, {20, 0, 0}, false);
    camera->fieldOfView = 60.0f;
    list.Ground(-100, -100, 100, 100, Color::Green());
    list.Line({0, 0, -50}, {0, 0, -20}, Color::White());  // wholly behind
    list.Line({2, 0, -50}, {2, 0, 100}, Color::White());  // from behind to the far edge
    Project();
    // The line wholly behind the camera leaves no shape, so the ground and the crossing line are
    // all that remain.
    ASSERT_EQ(canvas.Shapes().size(), 2u);

    const CanvasShape& ground = canvas.Shapes()[0];
    EXPECT_EQ(ground.kind, CanvasShape::Kind::Fill);
    const Extent g = ExtentOf(canvas, ground);
    // Down to below the window's lower edge, up to the far edge below the horizon; all finite.
    EXPECT_GE(g.maxY, static_cast<float>(H));
    EXPECT_LE(g.maxY, H + DrawProjector::CanvasMargin);
    // The far edge, 100 units off and 5 below the eye, lies about 2.9 degrees under the horizon.
    // That puts it near y = 23, in the upper half of the window.
    EXPECT_GT(g.minY, 0.0f);
    EXPECT_LT(g.minY, H * 0.5f);
    EXPECT_LE(g.minX, 0.0f);
    EXPECT_GE(g.maxX, static_cast<float>(W));

    const CanvasShape& line = canvas.Shapes()[1];
    ASSERT_EQ(line.kind, CanvasShape::Kind::Stroke);
    const Extent l = ExtentOf(canvas, line);
    EXPECT_TRUE(std::isfinite(l.minY) && std::isfinite(l.maxY));
    EXPECT_NEAR(l.minY, g.minY, 1.0f);  // it ends where the ground ends
    // The near end of the line would fall far below the window, and is cut exactly at the margin.
    EXPECT_NEAR(l.maxY, H + DrawProjector::CanvasMargin, 0.01f);
}

TEST_F(DrawProjectorTest, GroundFirstThenWorldShapesThenBarsAndLabelsThenScreenItems) {
    // The items go in out of order on purpose, so the expected order can only come from the
    // projector sorting them by layer.
    list.ScreenRect(0, 0, 10, 20, Color::White());
    list.Disc(0, 0, 1, Color::Red());
    list.Label({0, 0, 0}, "Archer", Color::White());
    list.Ground(-1, -1, 1, 1, Color::Green());
    list.ScreenText({5, 10}, "Wave 3", Color::White());
    Project();
    std::vector<Color> colours;
    std::vector<CanvasShape::Kind> kinds;
    for (const CanvasShape& s : canvas.Shapes()) {
        colours.push_back(s.color);
        kinds.push_back(s.kind);
    }
    const Color white = Color::White();
    // Three of the shapes are white, so the colours alone cannot tell them apart; the kinds below
    // do.
    EXPECT_EQ(colours, (std::vector<Color>{Color::Green(), Color::Red(), white, white, white}));
    using K = CanvasShape::Kind;
    EXPECT_EQ(kinds, (std::vector<K>{K::Fill, K::Fill, K::Text, K::Fill, K::Text}));
    EXPECT_EQ(canvas.Text(canvas.Shapes()[2]), "Archer");
    ExpectNear(canvas.Points(canvas.Shapes()[2])[0], {100, 50});

    // Screen points count from the bottom left.
    const auto rect = canvas.Points(canvas.Shapes()[3]);
    // The rectangle starts at the bottom left corner and is 20 high, so on the canvas it spans y
    // from 100 - 20 = 80 down to 100. The text at height 10 lands at 90 in the same way.
    ExpectNear(rect[0], {0, 80});
    ExpectNear(rect[2], {10, 100});
    ExpectNear(canvas.Points(canvas.Shapes()[4])[0], {5, 90});
}

TEST_F(DrawProjectorTest, BarsFillTheirFractionFromTheLeft) {
    struct Case { float fraction; std::size_t shapes; float fillRight; };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The bar is 40 wide around x = 100, from 80 to 120. A quarter fills up to 80 + 10 = 90, and
    // 1.5 is held to the full 120. Negative and NaN fractions drop the filled part, leaving the
    // back and the outline.
    for (const Case& c : {Case{0.25f, 3, 90.0f}, Case{1.5f, 3, 120.0f}, Case{-1.0f, 2, 0}, Case{nan, 2, 0}}) {
        SCOPED_TRACE(c.fraction);
        list.Clear();
        list.Bar({0, 0, 0}, c.fraction, Color::Green(), Color::Black(), 40.0f, 6.0f);
        Project();
        // An exact count on each pass also shows that Project starts from an empty canvas instead
        // of adding to the last one.
        ASSERT_EQ(canvas.Shapes().size(), c.shapes);
        const Extent back = ExtentOf(canvas, canvas.Shapes()[0]);
        EXPECT_FLOAT_EQ(back.minX, 80.0f);
        EXPECT_FLOAT_EQ(back.maxX, 120.0f);
        EXPECT_FLOAT_EQ(back.maxY, 46.0f);  // standing just above the anchor
        EXPECT_FLOAT_EQ(back.minY, 40.0f);
        if (c.shapes == 3) {
            EXPECT_FLOAT_EQ(ExtentOf(canvas, canvas.Shapes()[1]).maxX, c.fillRight);
        }
        EXPECT_EQ(canvas.Shapes().back().kind, CanvasShape::Kind::Stroke);
    }
}

TEST_F(DrawProjectorTest, ABoxShowsAsTheHullOfItsCorners) {
    list.Box({0, 0, 0}, {2, 1, 2}, Quaternion::Euler(0, 45, 0), Color::Red(), Color::White());
    Project();
    ASSERT_EQ(canvas.Shapes().size(), 2u);
    const auto hull = canvas.Points(canvas.Shapes()[0]);
    ASSERT_EQ(hull.size(), 4u);  // seen from above: a square turned into a diamond
    // The top is a square with sides of 2 units, so half its diagonal is the root of 2 units, at 5
    // pixels each about 7.07 pixels.
    const float r = std::sqrt(2.0f) * 5.0f;
    const Extent e = ExtentOf(canvas, canvas.Shapes()[0]);
    EXPECT_NEAR(e.minX, 100 - r, 1e-3f);
    EXPECT_NEAR(e.maxX, 100 + r, 1e-3f);
    EXPECT_NEAR(e.minY, 50 - r, 1e-3f);
    EXPECT_NEAR(e.maxY, 50 + r, 1e-3f);
    EXPECT_TRUE(canvas.Shapes()[1].closed);

    // Seen from the side and above, the outline has six corners.
    MakeCamera({0, 6, -6}, {45, 0, 0}, false);
    // The list still holds the same box. The camera now faces one of its upright edges, so the top
    // and two sides show, and their joint outline has six corners.
    Project();
    EXPECT_EQ(canvas.Points(canvas.Shapes()[0]).size(), 6u);
}

TEST_F(DrawProjectorTest, ShapesFarOffOrMalformedReachTheCanvasCutOrNotAtAll) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // In turn: a disc far outside the canvas, a radius that is NaN, a negative radius, a grid
    // spacing of zero and a line with a NaN end. The zero spacing matters most, since stepping by
    // it would never reach the far side.
    list.Disc(1e6f, 0, 1, Color::Red());
    list.Disc(0, 0, nan, Color::Red());
    list.Disc(0, 0, -1, Color::Red());
    list.Grid(-1, -1, 1, 1, 0, Color::White());
    list.Line({nan, 0, 0}, {1, 0, 0}, Color::White());
    Project();
    EXPECT_TRUE(canvas.Shapes().empty());

    list.Clear();
    list.Ground(-1e7f, -1e7f, 1e7f, 1e7f, Color::Green());
    list.Grid(-50, -50, 50, 50, 0.001f, Color::White());  // 100 000 lines asked for
    Project();
    const Extent ground = ExtentOf(canvas, canvas.Shapes()[0]);
    // Huge shapes are cut at the margin outside the window, not at its edge, which keeps the
    // coordinates small without showing the cut.
    EXPECT_FLOAT_EQ(ground.minX, -DrawProjector::CanvasMargin);
    EXPECT_FLOAT_EQ(ground.maxY, H + DrawProjector::CanvasMargin);
    EXPECT_LE(canvas.Shapes().size(), static_cast<std::size_t>(DrawProjector::MaxGridLines + 3));
    // The lower bound makes sure that a grid over the limit is still drawn in part and not
    // dropped.
    EXPECT_GT(canvas.Shapes().size(), 40u);
}

}  // namespace
}  // namespace engine
