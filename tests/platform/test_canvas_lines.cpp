#include <QImage>
#include <gtest/gtest.h>
#include <set>
#include <utility>

#include "canvas.h"

namespace {

// The pixels one LineTo paints on a white image.
std::set<std::pair<int, int>> LinePixels(TPoint from, TPoint to)
{
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas c(&image);
        c.Pen.Color = clBlack;
        c.MoveTo(from.X, from.Y);
        c.LineTo(to.X, to.Y);
    }
    std::set<std::pair<int, int>> pixels;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                pixels.insert({x, y});
    return pixels;
}

} // namespace

// Whatever its direction, a line keeps its start and leaves out its end point, so that
// joined lines (a box drawn with four LineTo) close without gaps or doubled corners.
TEST(Canvas, LineToKeepsTheStartAndLeavesOutTheEndInEveryDirection)
{
    struct Case {
        TPoint From, To;
        int Count;
    };
    for (const Case& c : {Case{{5, 5}, {15, 5}, 10}, Case{{15, 5}, {5, 5}, 10}, Case{{5, 5}, {5, 15}, 10},
                          Case{{5, 15}, {5, 5}, 10}, Case{{2, 2}, {8, 8}, 6}, Case{{8, 8}, {2, 2}, 6},
                          Case{{20, 3}, {10, 8}, 10}, Case{{4, 25}, {7, 13}, 12}}) {
        SCOPED_TRACE(testing::Message() << c.From.X << "," << c.From.Y << " -> " << c.To.X << "," << c.To.Y);
        const auto pixels = LinePixels(c.From, c.To);
        EXPECT_TRUE(pixels.count({c.From.X, c.From.Y}));
        EXPECT_FALSE(pixels.count({c.To.X, c.To.Y}));
        EXPECT_EQ(static_cast<int>(pixels.size()), c.Count);
    }
}
