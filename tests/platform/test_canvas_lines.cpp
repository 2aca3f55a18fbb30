#include <QImage>
#include <gtest/gtest.h>
#include <set>
#include <utility>

#include "canvas.h"

namespace {

// The pixels one aliased LineTo paints on a white image (a smooth slanted line blends into
// its neighbours and has no pixel set of its own).
std::set<std::pair<int, int>> LinePixels(TPoint from, TPoint to)
{
    QImage image(30, 30, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas c(&image);
        c.SmoothShapes = false;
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

// With smooth shapes on, slanted and curved outlines get intermediate colours at their
// edges, as text does, while axis-aligned lines and rectangles stay two-coloured on the pixel
// grid; raster pen modes and a canvas without the setting stay aliased.
TEST(Canvas, SmoothShapesSoftenOnlySlantedAndCurvedEdges)
{
    enum Shape { Diamond, Circle, SlopedLine, RoundedBox, Box, SquarePolygon, SquareRun, XorDiamond };
    struct Case {
        Shape What;
        bool Smooth;
        bool Intermediate;
    };
    for (const Case& c : {Case{Diamond, true, true}, Case{Circle, true, true}, Case{SlopedLine, true, true},
                          Case{RoundedBox, true, true}, Case{Box, true, false}, Case{SquarePolygon, true, false},
                          Case{SquareRun, true, false}, Case{XorDiamond, true, false}, Case{Diamond, false, false},
                          Case{Circle, false, false}}) {
        SCOPED_TRACE(testing::Message() << int(c.What) << " smooth " << c.Smooth);
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(Qt::white);
        {
            TCanvas canvas(&image);
            canvas.SmoothShapes = c.Smooth;
            canvas.Pen.Color = clBlack;
            canvas.Brush.Color = clBlack;
            switch (c.What) {
            case Diamond: canvas.Polygon({{20, 2}, {36, 20}, {20, 38}, {4, 20}}); break;
            case Circle: canvas.Ellipse(5, 5, 35, 35); break;
            case SlopedLine:
                canvas.MoveTo(3, 5);
                canvas.LineTo(36, 30);
                break;
            case RoundedBox: canvas.RoundRect(5, 5, 35, 35, 12, 12); break;
            case Box: canvas.Rectangle(5, 5, 35, 35); break;
            case SquarePolygon: canvas.Polygon({{5, 5}, {35, 5}, {35, 35}, {5, 35}}); break;
            case SquareRun: canvas.Polyline({{5, 5}, {35, 5}, {35, 35}, {5, 35}}); break;
            case XorDiamond:
                canvas.Pen.Mode = TPenMode::pmXor;
                canvas.Polygon({{20, 2}, {36, 20}, {20, 38}, {4, 20}});
                break;
            }
        }
        int between = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QRgb p = image.pixel(x, y);
                between += p != qRgb(255, 255, 255) && p != qRgb(0, 0, 0) && qGray(p) > 0 && qGray(p) < 255;
            }
        if (c.What == XorDiamond) {
            // XOR of black on white is white again: no pixel takes a third colour.
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb p = image.pixel(x, y);
                    EXPECT_TRUE(p == qRgb(255, 255, 255) || p == qRgb(0, 0, 0)) << x << "," << y;
                }
            continue;
        }
        if (c.Intermediate) {
            EXPECT_GT(between, 10);
        } else {
            EXPECT_EQ(between, 0);
        }
    }
}

// The device pixels a logical unit spans across, through every transform between them: a
// printed page shrinks by the world transform and the window onto its viewport together, and
// a mirrored page still spans the same pixels.
TEST(Canvas, DeviceScaleCountsEveryTransformToTheDevice)
{
    struct Case {
        double WorldX;
        int WindowWidth;
        double Scale;
    };
    for (const Case& c : {Case{1, 100, 1}, Case{0.5, 100, 0.5}, Case{1, 400, 0.25}, Case{0.5, 200, 0.25},
                          Case{-2, 100, 2}}) {
        SCOPED_TRACE(testing::Message() << c.WorldX << " window " << c.WindowWidth);
        QImage image(100, 100, QImage::Format_RGB32);
        QPainter painter(&image);
        painter.setWindow(0, 0, c.WindowWidth, c.WindowWidth);
        painter.setWorldTransform(QTransform::fromScale(c.WorldX, 1));
        TCanvas canvas(&painter);
        EXPECT_DOUBLE_EQ(canvas.DeviceScale(), c.Scale);
    }
    EXPECT_DOUBLE_EQ(TCanvas(static_cast<QPainter*>(nullptr)).DeviceScale(), 1.0);
}
