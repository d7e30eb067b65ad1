/*
 * Checks a list of draw items filled by registered callbacks: who owns it, when callbacks run or
 * stop, and how items find their points and text. A frame is played by hand as Clear followed by
 * RunCallbacks, since running adds items and clearing leaves the callbacks registered.
 */
#include "engine/core/render/DrawList.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/reactive/CompositeDisposable.h"
#include "tests/support/WorldFixture.h"

namespace engine {
namespace {

class DrawListTest : public testing_support::WorldFixture {};

TEST_F(DrawListTest, EachWorldHasOneListThatKeepsItsCallbacksAcrossScenes) {
    world.RegisterScene({"Battle", 0, nullptr});
    DrawList& list = DrawList::Of(world);
    EXPECT_EQ(&DrawList::Of(world), &list);
    EXPECT_EQ(DrawList::Current(), &list);
    rx::Disposable drawing = list.Add([](DrawList&) {});
    world.LoadScene("Battle");
    StepFrames(2);
    // The list belongs to the world and not to a scene, so loading one keeps both its address and
    // the registered callback.
    EXPECT_EQ(&DrawList::Of(world), &list);
    EXPECT_EQ(list.CallbackCount(), 1);
    drawing.Dispose();
}

TEST_F(DrawListTest, CallbacksRunInOrderUntilDisposedEvenFromWithin) {
    DrawList list;
    rx::Disposable second;
    rx::Disposable late;
    int lateRuns = 0;
    rx::Disposable first = list.Add([&](DrawList& l) {
        l.Label({}, "first", Color::White());
        // The check for an empty handle makes this register once; otherwise each run would add
        // another callback.
        if (late.IsEmpty()) late = l.Add([&](DrawList&) { ++lateRuns; });  // runs from the next frame
    });
    second = list.Add([&](DrawList& l) {
        l.Label({}, "second", Color::White());
        second.Dispose();  // drawing once, then gone
    });

    const auto texts = [&] {
        std::vector<std::string> out;
        // Copies each text into a string of its own, so the result does not depend on the list's
        // storage.
        for (const DrawItem& item : list.Items()) out.emplace_back(list.Text(item));
        return out;
    };
    list.RunCallbacks();
    EXPECT_EQ(texts(), (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(lateRuns, 0);

    list.Clear();
    list.RunCallbacks();
    EXPECT_EQ(texts(), (std::vector<std::string>{"first"}));
    EXPECT_EQ(lateRuns, 1);
    // The first and the late callback remain; the second removed itself during the first run.
    EXPECT_EQ(list.CallbackCount(), 2);

    first.Dispose();
    late.Dispose();
    EXPECT_EQ(list.CallbackCount(), 0);
}

TEST_F(DrawListTest, AHandleOutlivingItsListDisposesSafely) {
    auto list = std::make_unique<DrawList>();
    rx::CompositeDisposable owned;
    owned.Add(list->Add([](DrawList&) {}));
    list.reset();
    owned.Dispose();  // nothing to reach, nothing to fail
    EXPECT_TRUE(owned.IsDisposed());
}

TEST_F(DrawListTest, PolygonPointsAndTextsStayWithTheirItems) {
    DrawList list;
    const Vector3 triangle[3] = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    const Vector3 quad[4] = {{5, 0, 5}, {6, 0, 5}, {6, 0, 6}, {5, 0, 6}};
    // Two polygons of different sizes with a text between them, so a wrong offset into the points
    // would show: item 2 must begin with quad[0] and not with a point of the triangle.
    list.Polygon(triangle, Color::Red());
    list.ScreenText({1, 2}, "Wave 3", Color::White());
    list.Polygon(quad, Color::Green());
    list.Label({}, "Archer", Color::White());
    // Stops the test here if the number is wrong, because the lines below index into the items.
    ASSERT_EQ(list.Items().size(), 4u);
    EXPECT_EQ(list.Points(list.Items()[0]).size(), 3u);
    EXPECT_EQ(list.Points(list.Items()[2])[0], quad[0]);
    EXPECT_EQ(list.Text(list.Items()[1]), "Wave 3");
    EXPECT_EQ(list.Text(list.Items()[3]), "Archer");
    // A text item has no points and must give an empty range, not those of a neighbour.
    EXPECT_TRUE(list.Points(list.Items()[1]).empty());
    list.Clear();
    EXPECT_TRUE(list.Items().empty());
}

}  // namespace
}  // namespace engine
