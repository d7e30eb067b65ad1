#include "engine/core/navigation/NeighbourGrid.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Random.h"

namespace engine {
namespace {

constexpr NavRect Field{-20.0f, -15.0f, 20.0f, 15.0f};

std::vector<std::int32_t> Visits(const NeighbourGrid& grid, Vector2 p, float reach) {
    std::vector<std::int32_t> visited;
    grid.ForEachWithin(p, reach, [&](std::int32_t index) { visited.push_back(index); });
    return visited;
}

std::vector<Vector2> RandomPoints(RandomSource& random, int count, const NavRect& area) {
    std::vector<Vector2> points;
    for (int i = 0; i < count; ++i) {
        points.push_back({random.Range(area.minX, area.maxX), random.Range(area.minZ, area.maxZ)});
    }
    return points;
}

// Every point within reach is visited once, and the points of one cell in the order they were given.
void ExpectCompleteQueries(const NeighbourGrid& grid, const std::vector<Vector2>& points, RandomSource& random) {
    for (int q = 0; q < 60; ++q) {
        const Vector2 p{random.Range(-24.0f, 24.0f), random.Range(-19.0f, 19.0f)};
        const float reach = random.Range(0.1f, 2.0f * grid.CellSize());
        const std::vector<std::int32_t> visited = Visits(grid, p, reach);
        std::vector<std::int32_t> unique = visited;
        std::sort(unique.begin(), unique.end());
        EXPECT_EQ(std::adjacent_find(unique.begin(), unique.end()), unique.end()) << "a point visited twice";
        for (std::size_t i = 0; i < points.size(); ++i) {
            if ((points[i] - p).SqrMagnitude() >= reach * reach) continue;
            EXPECT_TRUE(std::binary_search(unique.begin(), unique.end(), static_cast<std::int32_t>(i)))
                << "point " << i << " within reach was not visited";
        }
    }
}

TEST(NeighbourGridTest, QueriesFindEveryPointWithinReachOnceInAnyCrowd) {
    RandomSource random(7);
    NeighbourGrid grid;
    struct Crowd {
        int count;
        NavRect area;
    };
    // Spread out, packed in one corner, partly off the bounds (kept in the edge cells), and a few.
    for (const Crowd& crowd : {Crowd{300, Field}, Crowd{120, NavRect{12.0f, 8.0f, 20.0f, 15.0f}},
                               Crowd{80, NavRect{-30.0f, -25.0f, -10.0f, 0.0f}}, Crowd{3, Field}}) {
        const std::vector<Vector2> points = RandomPoints(random, crowd.count, crowd.area);
        grid.Build(points, 2.0f, Field);
        SCOPED_TRACE(testing::Message() << crowd.count << " points");
        ExpectCompleteQueries(grid, points, random);
    }
}

TEST(NeighbourGridTest, ARebuiltGridAnswersAsANewOne) {
    // What an earlier build left in its cells must not leak into the next one, whichever cells each
    // build's points fill.
    RandomSource random(3);
    NeighbourGrid reused;
    const std::vector<std::vector<Vector2>> builds = {
        RandomPoints(random, 200, Field),
        RandomPoints(random, 50, NavRect{-20.0f, -15.0f, -15.0f, -10.0f}),
        {},
        RandomPoints(random, 60, NavRect{15.0f, 10.0f, 20.0f, 15.0f}),
        RandomPoints(random, 400, Field),  // more points: the cells shrink, the grid changes shape
        RandomPoints(random, 10, Field),
    };
    for (std::size_t b = 0; b < builds.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "build " << b);
        reused.Build(builds[b], 1.0f, Field);
        NeighbourGrid fresh;
        fresh.Build(builds[b], 1.0f, Field);
        ASSERT_EQ(reused.CellSize(), fresh.CellSize());
        EXPECT_EQ(reused.Sorted(), fresh.Sorted());
        // The cell after the last one used, and the cells used, as the points' own cells say.
        std::vector<std::uint32_t> cells = reused.CellOf();
        std::sort(cells.begin(), cells.end());
        EXPECT_EQ(reused.CellsEnd(), cells.empty() ? 0u : cells.back() + 1u);
        EXPECT_EQ(reused.OccupiedCells(),
                  static_cast<std::size_t>(std::unique(cells.begin(), cells.end()) - cells.begin()));
        EXPECT_EQ(reused.OccupiedCells(), fresh.OccupiedCells());
        for (int q = 0; q < 40; ++q) {
            const Vector2 p{random.Range(-22.0f, 22.0f), random.Range(-17.0f, 17.0f)};
            const float reach = random.Range(0.1f, 3.0f);
            EXPECT_EQ(Visits(reused, p, reach), Visits(fresh, p, reach));
        }
        ExpectCompleteQueries(reused, builds[b], random);
    }
}

TEST(NeighbourGridTest, PointsOfOneCellKeepTheirGivenOrder) {
    NeighbourGrid grid;
    const std::vector<Vector2> points = {{5.1f, 5.1f}, {-7.0f, 3.0f}, {5.3f, 5.2f}, {5.2f, 5.4f}, {-7.1f, 3.1f}};
    grid.Build(points, 2.0f, Field);
    EXPECT_EQ(Visits(grid, {5.2f, 5.2f}, 0.3f), (std::vector<std::int32_t>{0, 2, 3}));
    EXPECT_EQ(Visits(grid, {-7.0f, 3.0f}, 0.3f), (std::vector<std::int32_t>{1, 4}));
    EXPECT_TRUE(Visits(grid, {0.0f, -10.0f}, 0.5f).empty());

    grid.Build({}, 2.0f, Field);
    EXPECT_TRUE(grid.Sorted().empty());
    EXPECT_TRUE(Visits(grid, {5.2f, 5.2f}, 3.0f).empty());
}

TEST(NeighbourGridTest, SpansFourAtATimeAreTheOnesOneAtATime) {
    // Squares inside, across the edges and far outside the field (their cells clamp to the edge ones),
    // in a number that leaves the last group of four part full.
    RandomSource random(5);
    NeighbourGrid grid;
    grid.Build(RandomPoints(random, 90, Field), 1.5f, Field);
    const std::size_t n = 43;
    std::vector<float> xs(n + 4);
    std::vector<float> zs(n + 4);
    std::vector<float> reach(n + 4);
    for (std::size_t i = 0; i < n; ++i) {
        xs[i] = random.Range(-60.0f, 60.0f);
        zs[i] = random.Range(-45.0f, 45.0f);
        reach[i] = random.Range(0.0f, 3.0f);
    }
    xs[0] = Field.minX;  // on the edge, and on a cell's side
    zs[0] = Field.minZ + 3.0f * grid.CellSize();
    // Four lanes, and eight where the processor has them (whole groups of eight, the rest by four).
    for (const bool eightLanes : {false, true}) {
        if (eightLanes && !NeighbourGrid::HasEightLanes()) continue;
        std::vector<NeighbourGrid::Span> spans(n);
        grid.SpansWithin(xs.data(), zs.data(), reach.data(), n, spans.data(), eightLanes);
        for (std::size_t i = 0; i < n; ++i) {
            SCOPED_TRACE(testing::Message() << "square " << i << (eightLanes ? ", eight lanes" : ", four lanes"));
            const NeighbourGrid::Span one = grid.SpanWithin({xs[i], zs[i]}, reach[i]);
            EXPECT_EQ(spans[i].x0, one.x0);
            EXPECT_EQ(spans[i].x1, one.x1);
            EXPECT_EQ(spans[i].z0, one.z0);
            EXPECT_EQ(spans[i].z1, one.z1);
        }
    }
}

}  // namespace
}  // namespace engine
