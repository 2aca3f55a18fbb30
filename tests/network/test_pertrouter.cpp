// Routes of PERT links: the Part's ends, tracks of their own, and ways round nodes in between.

#include <gtest/gtest.h>

#include "pertrouter.h"

namespace {

bool RunsInside(const TPtsArray& p, const TRect& r)
{
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const TPoint a = p[i], b = p[i + 1];
        if (a.Y == b.Y && r.Top < a.Y && a.Y < r.Bottom && std::min(a.X, b.X) < r.Right && std::max(a.X, b.X) > r.Left)
            return true;
        if (a.X == b.X && r.Left < a.X && a.X < r.Right && std::min(a.Y, b.Y) < r.Bottom && std::max(a.Y, b.Y) > r.Top)
            return true;
    }
    return false;
}

bool ShareAStretch(const TPtsArray& p, const TPtsArray& q)
{
    for (size_t i = 0; i + 1 < p.size(); ++i)
        for (size_t j = 0; j + 1 < q.size(); ++j) {
            const TPoint a = p[i], b = p[i + 1], c = q[j], d = q[j + 1];
            if (a.Y == b.Y && c.Y == d.Y && a.Y == c.Y &&
                std::min(std::max(a.X, b.X), std::max(c.X, d.X)) > std::max(std::min(a.X, b.X), std::min(c.X, d.X)))
                return true;
            if (a.X == b.X && c.X == d.X && a.X == c.X &&
                std::min(std::max(a.Y, b.Y), std::max(c.Y, d.Y)) > std::max(std::min(a.Y, b.Y), std::min(c.Y, d.Y)))
                return true;
        }
    return false;
}

} // namespace

TEST(PertRouter, ASingleLinkFollowsThePartsRoute)
{
    // The to node lies well below: down from the bottom middle, across half way, onto the top middle.
    const std::vector<TRect> boxes = {{0, 0, 200, 100}, {300, 200, 500, 300}};
    const auto routes = RoutePertLinks(boxes, {{0, 1}});
    EXPECT_EQ(routes[0], (TPtsArray{{100, 100}, {100, 150}, {400, 150}, {400, 200}}));
}

TEST(PertRouter, LinksGoRoundNodesInTheWayAndNeverShareAStretch)
{
    struct TCase {
        const char* name;
        std::vector<TRect> boxes;
        std::vector<TPertLinkEnds> links;
    };
    const std::vector<TCase> cases = {
        // A node right between the two ends of a link.
        {"node in between", {{0, 0, 200, 100}, {0, 150, 200, 250}, {0, 300, 200, 400}}, {{0, 2}, {0, 1}, {1, 2}}},
        // One node to three level with it: each link its own way along the narrow space below.
        {"fan out level",
         {{0, 0, 200, 100}, {240, 0, 440, 100}, {480, 0, 680, 100}, {720, 0, 920, 100}, {0, 130, 200, 230}},
         {{0, 1}, {0, 2}, {0, 3}, {1, 2}, {2, 3}}},
        // Two links into one node from above and one out of it.
        {"fan in", {{0, 0, 200, 100}, {300, 0, 500, 100}, {150, 200, 350, 300}, {150, 400, 350, 500}},
         {{0, 2}, {1, 2}, {2, 3}, {0, 3}}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto routes = RoutePertLinks(c.boxes, c.links);
        for (size_t i = 0; i < routes.size(); ++i) {
            ASSERT_GE(routes[i].size(), 2u);
            const TRect& from = c.boxes[static_cast<size_t>(c.links[i].From)];
            const TRect& to = c.boxes[static_cast<size_t>(c.links[i].To)];
            EXPECT_EQ(routes[i].front().Y, from.Bottom) << i;
            EXPECT_TRUE(routes[i].back().Y == to.Top || routes[i].back().Y == to.Bottom) << i;
            for (const TRect& box : c.boxes)
                EXPECT_FALSE(RunsInside(routes[i], box)) << "link " << i;
            for (size_t j = i + 1; j < routes.size(); ++j)
                EXPECT_FALSE(ShareAStretch(routes[i], routes[j])) << i << " and " << j;
        }
    }
}

TEST(PertRouter, ScrollingMovesTheKeptRoutes)
{
    TPertRouteCache cache;
    const std::vector<TRect> boxes = {{0, 0, 200, 100}, {300, 200, 500, 300}};
    const TPtsArray first = cache.Get(boxes, {{0, 1}}, {0, 0})[0];
    std::vector<TRect> moved = boxes;
    for (TRect& r : moved)
        r.Offset(-40, 15);
    const TPtsArray second = cache.Get(moved, {{0, 1}}, {-40, 15})[0];
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i)
        EXPECT_EQ(second[i], first[i] + TPoint(-40, 15));
}
