#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <gtest/gtest.h>
#include <memory>
#include <tuple>

#include "ganttdrawutils.h"
#include "testutil.h"

namespace {

constexpr int HLeft = 0, HRight = 1, HCenter = 2;
constexpr int VTop = 0, VBottom = 1, VCenter = 2;

QRgb Rgb(TColor c)
{
    return ColorToQColor(c).rgb();
}

// Paints into an image through a canvas; pixels are read after the canvas is closed.
class DrawUtilsTest : public ::testing::Test {
protected:
    void Start(int width, int height, QRgb background = qRgb(255, 255, 255))
    {
        FCanvas.reset();
        FImage = QImage(width, height, QImage::Format_RGB32);
        FImage.fill(background);
        FCanvas = std::make_unique<TCanvas>(&FImage);
        FCanvas->Font.Name = QStringLiteral("DejaVu Sans");
        FCanvas->Font.SetHeight(-13);
        FCanvas->Font.Color = clBlack;
    }
    TCanvas& C() { return *FCanvas; }
    const QImage& Done()
    {
        FCanvas.reset();
        return FImage;
    }
    QRgb At(int x, int y)
    {
        Done();
        return FImage.pixel(x, y);
    }
    // Bounding box of the pixels that differ from the background.
    QRect Ink(QRgb background = qRgb(255, 255, 255))
    {
        Done();
        QRect box;
        for (int y = 0; y < FImage.height(); ++y)
            for (int x = 0; x < FImage.width(); ++x)
                if (FImage.pixel(x, y) != background)
                    box |= QRect(x, y, 1, 1);
        return box;
    }

    // Slanted lines and heads are drawn smooth: a pixel on them is nearer the ink than the
    // background, and one they only touch is no longer the background.
    static bool NearInk(QRgb p, QRgb ink, QRgb background = qRgb(255, 255, 255))
    {
        auto dist = [p](QRgb q) {
            return std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) + std::abs(qBlue(p) - qBlue(q));
        };
        return dist(ink) < dist(background);
    }

    QImage FImage;
    std::unique_ptr<TCanvas> FCanvas;
};

// A picture whose pixel colour tells where in the picture it comes from.
QImage CodedPicture(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 4, 50));
    return image;
}

} // namespace

// ---------------------------------------------------------------------------------------
// Lines

TEST_F(DrawUtilsTest, DashedPolylineStartsEachSegmentWithADashAtItsUpperOrLeftEnd)
{
    Start(20, 20);
    C().Pen.Color = clBlack;
    DrawDashedPolyline(C(), {{0, 0}, {0, 10}}, 3, 2);
    // Drawn right to left, the horizontal segment still starts its pattern at the left.
    DrawDashedPolyline(C(), {{10, 15}, {0, 15}}, 3, 2);
    Done();
    const QString expected = QStringLiteral("###..###..");
    for (int i = 0; i < 12; ++i) {
        const bool on = i < expected.size() && expected[i] == u'#';
        EXPECT_EQ(FImage.pixel(0, i) == qRgb(0, 0, 0), on) << "vertical y " << i;
        EXPECT_EQ(FImage.pixel(i, 15) == qRgb(0, 0, 0), on) << "horizontal x " << i;
    }
}

TEST_F(DrawUtilsTest, DashedPolylineLeavesGapsOnSlantedSegments)
{
    Start(40, 50);
    C().Pen.Color = clBlack;
    // Direction (0.6, 0.8): dashes of 5 from (0,0), (6,8), (12,16) ..., gaps in between.
    DrawDashedPolyline(C(), {{0, 0}, {30, 40}}, 5, 5);
    Done();
    EXPECT_TRUE(NearInk(FImage.pixel(1, 1), qRgb(0, 0, 0)));
    EXPECT_TRUE(NearInk(FImage.pixel(7, 9), qRgb(0, 0, 0)));
    for (const QPoint p : {QPoint(4, 6), QPoint(5, 6), QPoint(4, 5)})
        EXPECT_EQ(FImage.pixel(p), qRgb(255, 255, 255)) << p.x() << "," << p.y();
}

TEST_F(DrawUtilsTest, SineWaveLine)
{
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    {
        // Shorter than one wave: two points, the end displaced by 3 * sin(2 pi * 3/5) = -2.85.
        Start(20, 20);
        DrawSineWaveLine(C(), {{0, 10}, {3, 10}}, 0, 1, true, 3, 5);
        Done();
        EXPECT_TRUE(NearInk(FImage.pixel(1, 9), black));
        EXPECT_NE(FImage.pixel(2, 8), white);
        EXPECT_EQ(FImage.pixel(2, 10), white);
    }
    {
        // Two whole waves: the first crest lies a quarter wave in, below the segment.
        Start(20, 20);
        DrawSineWaveLine(C(), {{5, 0}, {0, 10}, {10, 10}}, 1, 2, true, 3, 5);
        EXPECT_TRUE(NearInk(At(1, 13), black));
        EXPECT_TRUE(NearInk(FImage.pixel(4, 7), black)); // the trough three quarters in
        EXPECT_EQ(FImage.pixel(1, 7), white);
        Start(20, 20);
        DrawSineWaveLine(C(), {{0, 10}, {10, 10}}, 0, 1, false, 3, 5);
        EXPECT_EQ(At(1, 13), white);
        EXPECT_EQ(FImage.pixel(5, 10), black);
    }
    // Indices out of range and a wave length of zero or less draw nothing.
    for (auto [from, to, waveLength] : {std::tuple{-1, 1, 5.0}, {0, 2, 5.0}, {0, 1, 0.0}, {0, 1, -5.0}}) {
        Start(20, 20);
        DrawSineWaveLine(C(), {{0, 10}, {10, 10}}, from, to, true, 3, waveLength);
        EXPECT_TRUE(Ink().isNull()) << from << " " << to << " " << waveLength;
    }
}

TEST_F(DrawUtilsTest, AntiAliasedPolylineHasAFractionalWidthAndNeedsTwoPoints)
{
    Start(50, 40);
    DrawAntiAliasedPolyline(C(), {{5, 20}}, 3.0f, clRed);
    EXPECT_TRUE(Ink().isNull());

    Start(50, 40);
    DrawAntiAliasedPolyline(C(), {{5, 20}, {45, 20}}, 3.0f, clRed);
    Done();
    EXPECT_EQ(FImage.pixel(25, 19), qRgb(255, 0, 0));
    EXPECT_EQ(FImage.pixel(25, 20), qRgb(255, 0, 0));
    EXPECT_EQ(FImage.pixel(25, 23), qRgb(255, 255, 255));
    // Half a pixel of a 3.5-pixel pen blends.
    Start(50, 40);
    DrawAntiAliasedPolyline(C(), {{5, 20}, {45, 20}}, 3.5f, clRed);
    const QRgb edge = At(25, 21);
    EXPECT_EQ(qRed(edge), 255);
    EXPECT_GT(qGreen(edge), 0);
    EXPECT_LT(qGreen(edge), 255);
}

TEST_F(DrawUtilsTest, DimensionLineArrowheadsGrowWithTheRectangle)
{
    const QRgb navy = Rgb(clNavy), white = qRgb(255, 255, 255);
    // (rectangle extent, arrowhead size)
    for (auto [extent, arrow] : {std::pair{1000, 5}, {120, 1}}) {
        SCOPED_TRACE(extent);
        const TRect h(5, 10, 5 + extent, 40);
        Start(extent + 20, 60);
        C().Pen.Style = TPenStyle::psDash;
        C().Brush.Color = clYellow;
        DrawDimensionLine(C(), clNavy, 4, h, 30, true);
        EXPECT_EQ(C().Pen.Color, clNavy);
        EXPECT_EQ(C().Pen.Style, TPenStyle::psDash);
        EXPECT_EQ(C().Brush.Color, clYellow);
        Done();
        // Both heads point inward; a 5-pixel head covers (2, -2) from its base corner.
        EXPECT_EQ(NearInk(FImage.pixel(h.Left + 2, 28), navy), arrow == 5);
        EXPECT_EQ(NearInk(FImage.pixel(h.Right - 3, 28), navy), arrow == 5);
        EXPECT_TRUE(NearInk(FImage.pixel(h.Left, 29), navy));
        EXPECT_EQ(FImage.pixel(h.Left - 1, 30), white);
        EXPECT_EQ(FImage.pixel(h.Left + 2, 25), white);

        const TRect v(10, 5, 40, 5 + extent);
        Start(60, extent + 20);
        DrawDimensionLine(C(), clNavy, 4, v, 30, false);
        Done();
        EXPECT_EQ(NearInk(FImage.pixel(28, v.Top + 1), navy), arrow == 5);
        EXPECT_EQ(NearInk(FImage.pixel(28, v.Bottom - 3), navy), arrow == 5);
    }
}

TEST_F(DrawUtilsTest, GradientRunsFromTheStartColourToTheEndColour)
{
    // Along x over 11 columns (10 steps), red to blue; across y likewise.
    Start(20, 20);
    FillGradient(C(), TRect(0, 0, 11, 5), clRed, clBlue, true);
    EXPECT_EQ(C().Pen.Color, clBlue);
    FillGradient(C(), TRect(0, 6, 5, 17), clBlack, clWhite, false);
    Done();
    EXPECT_EQ(FImage.pixel(0, 2), qRgb(255, 0, 0));
    EXPECT_EQ(FImage.pixel(10, 4), qRgb(0, 0, 255));
    EXPECT_EQ(FImage.pixel(5, 0), qRgb(128, 0, 128)); // 127.5 rounds to even
    EXPECT_EQ(FImage.pixel(11, 2), qRgb(255, 255, 255));
    EXPECT_EQ(FImage.pixel(2, 6), qRgb(0, 0, 0));
    EXPECT_EQ(FImage.pixel(2, 16), qRgb(255, 255, 255));
    EXPECT_EQ(FImage.pixel(2, 11), qRgb(128, 128, 128));
    EXPECT_EQ(FImage.pixel(5, 11), qRgb(255, 255, 255));
}

// A plain solid pen on whole pixels fills the gradient's steps in runs of one colour; any other
// pen draws a line per step. Both give the same pixels (an inside-frame pen is drawn solid).
TEST_F(DrawUtilsTest, GradientFilledInRunsMatchesOneLinePerStep)
{
    auto draw = [this](TPenStyle AStyle, int AShift) {
        Start(300, 120);
        C().Painter()->translate(AShift, AShift);
        C().Pen.Style = AStyle;
        FillGradient(C(), TRect(3, 2, 260, 40), 0xE0E0E0, clWhite, true);    // few colours, long runs
        FillGradient(C(), TRect(5, 45, 12, 110), clRed, 0x00FF10, false);     // a colour per step
        FillGradient(C(), TRect(20, 50, 21, 100), 0xD0D0D0, clWhite, false);  // a one-pixel line
        const TPoint penPos = C().PenPos();
        const TColor penColor = C().Pen.Color;
        Done();
        return std::make_tuple(FImage.copy(), penPos, penColor);
    };
    for (int shift : {0, 3}) {
        const auto [runs, runsPos, runsColor] = draw(TPenStyle::psSolid, shift);
        const auto [lines, linesPos, linesColor] = draw(TPenStyle::psInsideFrame, shift);
        EXPECT_TRUE(runs == lines) << "shift " << shift;
        EXPECT_EQ(runsPos, linesPos);
        EXPECT_EQ(runsColor, linesColor);
    }
}

// ---------------------------------------------------------------------------------------
// Fills and shapes

TEST_F(DrawUtilsTest, HatchedFillKeepsTheBackColourBetweenTheHatchLines)
{
    const QRgb back = Rgb(clYellow), hatch = Rgb(clBlue);
    struct Case {
        TBrushStyle Style;
        bool Hatched;
    };
    for (const Case& c : {Case{TBrushStyle::bsHorizontal, true}, Case{TBrushStyle::bsFDiagonal, true},
                          Case{TBrushStyle::bsBDiagonal, true}, Case{TBrushStyle::bsSolid, false},
                          Case{TBrushStyle::bsClear, false}}) {
        SCOPED_TRACE(static_cast<int>(c.Style));
        Start(40, 40);
        C().Brush.Color = clRed;
        C().Brush.Style = TBrushStyle::bsCross;
        FillHatchedRect(C(), TRect(0, 0, 32, 32), c.Style, clYellow, clBlue);
        EXPECT_EQ(C().Brush.Color, clRed);
        EXPECT_EQ(C().Brush.Style, TBrushStyle::bsCross);
        Done();
        int backCount = 0, hatchCount = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) {
                const QRgb p = FImage.pixel(x, y);
                backCount += p == back;
                hatchCount += p == hatch;
                ASSERT_TRUE(p == back || p == hatch) << x << "," << y;
            }
        EXPECT_GT(backCount, hatchCount);
        EXPECT_EQ(hatchCount > 0, c.Hatched);
        EXPECT_EQ(FImage.pixel(32, 5), qRgb(255, 255, 255));
        if (c.Style == TBrushStyle::bsHorizontal) {
            // Whole rows of hatch colour with rows of back colour between them.
            int hatchRows = 0;
            for (int y = 0; y < 31; ++y) {
                bool full = true;
                for (int x = 0; x < 31; ++x)
                    full = full && FImage.pixel(x, y) == hatch;
                hatchRows += full;
            }
            EXPECT_GT(hatchRows, 1);
            EXPECT_LT(hatchRows, 16);
        }
        if (c.Style == TBrushStyle::bsFDiagonal || c.Style == TBrushStyle::bsBDiagonal) {
            // The forward diagonal falls from left to right, the backward one rises.
            const bool falls = c.Style == TBrushStyle::bsFDiagonal;
            int along = 0;
            for (int y = 1; y < 30; ++y)
                for (int x = 1; x < 30; ++x)
                    if (FImage.pixel(x, y) == hatch)
                        along += FImage.pixel(falls ? x + 1 : x - 1, y + 1) == hatch;
            EXPECT_GT(along, 20);
        }
    }
}

TEST_F(DrawUtilsTest, RaisedBarHasLightTopDarkBottomAndBevels)
{
    const TColor color = RGB(40, 90, 160);
    Start(60, 40);
    Draw3DBar(C(), TRect(0, 0, 40, 24), color);
    Done();
    const TColor dark20 = ColorAdjustLuma(color, -20);
    const TColor dark4 = ColorAdjustLuma(color, -4);
    EXPECT_EQ(FImage.pixel(20, 0), Rgb(dark20));
    EXPECT_EQ(FImage.pixel(0, 12), Rgb(dark20));
    EXPECT_EQ(FImage.pixel(20, 12), Rgb(color));
    EXPECT_GT(qGray(FImage.pixel(20, 1)), qGray(Rgb(color)) + 40);
    EXPECT_LT(qGray(FImage.pixel(20, 22)), qGray(Rgb(color)));
    EXPECT_EQ(FImage.pixel(3, 12), Rgb(dark4));
    EXPECT_EQ(FImage.pixel(36, 12), Rgb(dark4));
    EXPECT_EQ(FImage.pixel(39, 12), Rgb(dark4)); // the right bevel covers the outline
    EXPECT_EQ(FImage.pixel(40, 12), qRgb(255, 255, 255));
}

TEST_F(DrawUtilsTest, BarShapesFillTheirPolygonsOnTheQuarterGrid)
{
    // A 40 x 40 rectangle: grid lines at 0, 10, 20, 30 and 40.
    struct Case {
        TBarShape Shape;
        std::vector<QPoint> Inside;
        std::vector<QPoint> Outside;
    };
    const std::vector<Case> cases = {
        {TBarShape::bsAbbie, {{20, 20}, {20, 2}}, {{2, 2}, {37, 37}}},
        {TBarShape::bsAdrienne, {{20, 30}, {20, 5}}, {{3, 3}, {37, 3}}},
        {TBarShape::bsAgatha, {{20, 8}, {3, 1}}, {{3, 37}, {37, 37}}},
        {TBarShape::bsAlexandra, {{8, 20}, {35, 20}}, {{37, 3}, {37, 37}}},
        {TBarShape::bsAmanda, {{35, 20}, {3, 20}}, {{3, 3}, {3, 37}}},
        {TBarShape::bsAnne, {{30, 5}, {5, 20}}, {{5, 5}, {5, 35}}},
        {TBarShape::bsAntonia, {{20, 5}, {20, 35}}, {{5, 30}, {35, 30}}},
        {TBarShape::bsCarlotta, {{20, 20}, {11, 11}}, {{5, 5}, {35, 20}}},
        {TBarShape::bsCarol, {{1, 1}, {38, 38}}, {{41, 20}, {20, 41}}},
        {TBarShape::bsCatherine, {{20, 20}, {5, 20}}, {{3, 3}, {37, 37}}},
        {TBarShape::bsChristine, {{35, 20}, {20, 5}, {20, 35}}, {{20, 20}, {5, 20}}},
        {TBarShape::bsClara, {{5, 20}, {20, 5}}, {{20, 20}, {35, 20}}},
        {TBarShape::bsConstance, {{35, 20}}, {{25, 20}}},
        {TBarShape::bsCordelia, {{5, 20}}, {{15, 20}}},
    };
    const QRgb navy = Rgb(clNavy), white = qRgb(255, 255, 255);
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumName(c.Shape).toStdString());
        Start(50, 50);
        DrawBarShape(C(), TRect(0, 0, 40, 40), c.Shape, clNavy);
        Done();
        for (const QPoint& p : c.Inside)
            EXPECT_EQ(FImage.pixel(p), navy) << p.x() << "," << p.y();
        for (const QPoint& p : c.Outside)
            EXPECT_EQ(FImage.pixel(p), white) << p.x() << "," << p.y();
    }

    // Nothing is painted, but pen and brush take the colour.
    Start(50, 50);
    C().Brush.Style = TBrushStyle::bsClear;
    DrawBarShape(C(), TRect(0, 0, 40, 40), TBarShape::bsNothing, clNavy);
    EXPECT_EQ(C().Pen.Color, clNavy);
    EXPECT_EQ(C().Brush.Color, clNavy);
    EXPECT_TRUE(Ink().isNull());
}

TEST_F(DrawUtilsTest, SmallGlyphs)
{
    const QRgb black = qRgb(0, 0, 0), white = qRgb(255, 255, 255);
    for (bool plus : {false, true}) {
        Start(30, 30);
        C().Pen.Color = clBlack;
        DrawExpandCollapseBox(C(), {5, 5}, plus);
        Done();
        for (const QPoint p : {QPoint(5, 5), QPoint(15, 5), QPoint(15, 15), QPoint(5, 15), QPoint(10, 10),
                               QPoint(7, 10), QPoint(13, 10)})
            EXPECT_EQ(FImage.pixel(p), black) << p.x() << "," << p.y();
        for (const QPoint p : {QPoint(7, 7), QPoint(14, 10), QPoint(16, 16)})
            EXPECT_EQ(FImage.pixel(p), white) << p.x() << "," << p.y();
        EXPECT_EQ(FImage.pixel(10, 7) == black, plus);
        EXPECT_EQ(FImage.pixel(10, 13) == black, plus);
    }

    Start(30, 30);
    C().Pen.Color = clBlack;
    C().Brush.Color = clBlack;
    DrawDownTriangle(C(), {10, 10});
    const QRect ink = Ink();
    EXPECT_EQ(ink.left(), 10);
    EXPECT_EQ(ink.top(), 10);
    EXPECT_LE(ink.right(), 18);
    EXPECT_LE(ink.bottom(), 14);
    EXPECT_EQ(FImage.pixel(14, 12), black);
    EXPECT_EQ(FImage.pixel(11, 13), white);
}

// ---------------------------------------------------------------------------------------
// Pictures

TEST_F(DrawUtilsTest, GraphicInRectNaturalSizeIsAlignedAndCutToTheRectangle)
{
    const QRgb grey = qRgb(90, 90, 90), white = qRgb(255, 255, 255);
    const QImage wide = CodedPicture(60, 20);
    const TRect r(10, 10, 40, 30); // narrower than the picture
    auto pic = [&](int x, int y) { return wide.pixel(x, y); };

    Start(120, 80, grey);
    DrawGraphicInRect(C(), wide, r, 1, VTop, HLeft, true);
    Done();
    EXPECT_EQ(FImage.pixel(10, 10), pic(0, 0));
    EXPECT_EQ(FImage.pixel(39, 15), pic(29, 5));
    EXPECT_EQ(FImage.pixel(40, 15), grey);
    EXPECT_EQ(FImage.pixel(20, 30), grey);

    Start(120, 80, grey);
    DrawGraphicInRect(C(), wide, r, 1, VTop, HRight, true);
    Done();
    EXPECT_EQ(FImage.pixel(10, 15), pic(30, 5));
    EXPECT_EQ(FImage.pixel(39, 15), pic(59, 5));
    EXPECT_EQ(FImage.pixel(9, 15), grey);

    // Centred: x = 5 + 20 - 30 = -5, so 15 columns are cut on the left.
    Start(120, 80, grey);
    DrawGraphicInRect(C(), wide, r, 1, VTop, HCenter, true);
    Done();
    EXPECT_EQ(FImage.pixel(10, 12), pic(15, 2));
    EXPECT_EQ(FImage.pixel(9, 12), grey);

    // A smaller picture centred both ways on the white rectangle.
    Start(120, 80, grey);
    DrawGraphicInRect(C(), wide, TRect(0, 0, 100, 60), 1, VCenter, HCenter, true);
    Done();
    EXPECT_EQ(FImage.pixel(20, 20), pic(0, 0));
    EXPECT_EQ(FImage.pixel(79, 39), pic(59, 19));
    EXPECT_EQ(FImage.pixel(19, 20), white);
    EXPECT_EQ(FImage.pixel(20, 40), white);

    // Bottom alignment with a picture taller than the rectangle keeps its lower part.
    Start(120, 80, grey);
    DrawGraphicInRect(C(), wide, TRect(0, 0, 100, 15), 1, VBottom, HLeft, true);
    Done();
    EXPECT_EQ(FImage.pixel(0, 0), pic(0, 5));
    EXPECT_EQ(FImage.pixel(0, 14), pic(0, 19));
    EXPECT_EQ(FImage.pixel(0, 15), grey);
}

TEST_F(DrawUtilsTest, GraphicInRectTilesAndCutsTheLastTiles)
{
    const QRgb grey = qRgb(90, 90, 90);
    const QImage tile = CodedPicture(50, 20);
    // 100 pixels wide: tiles at 0 and 50, and a third of width zero at 100.
    Start(140, 60, grey);
    DrawGraphicInRect(C(), tile, TRect(0, 0, 100, 30), 2, VTop, HLeft, true);
    Done();
    EXPECT_EQ(FImage.pixel(0, 0), tile.pixel(0, 0));
    EXPECT_EQ(FImage.pixel(50, 0), tile.pixel(0, 0));
    EXPECT_EQ(FImage.pixel(99, 19), tile.pixel(49, 19));
    EXPECT_EQ(FImage.pixel(99, 29), tile.pixel(49, 9)); // second row cut at the bottom
    EXPECT_EQ(FImage.pixel(100, 5), grey);
    EXPECT_EQ(FImage.pixel(5, 30), grey);

    // A tile cut at the right edge is cut, not squeezed.
    Start(140, 60, grey);
    DrawGraphicInRect(C(), tile, TRect(0, 0, 70, 20), 2, VTop, HLeft, true);
    Done();
    EXPECT_EQ(FImage.pixel(69, 3), tile.pixel(19, 3));
    EXPECT_EQ(FImage.pixel(70, 3), grey);
}

TEST_F(DrawUtilsTest, GraphicInRectStretchKeepsTheAspectRatioWhenAsked)
{
    const QRgb white = qRgb(255, 255, 255);
    const QImage wide = CodedPicture(60, 20);
    auto isPicture = [](QRgb p) { return qBlue(p) == 50; };

    // Room to spare below: scaled to 90 x 30 and centred vertically.
    Start(100, 70);
    DrawGraphicInRect(C(), wide, TRect(0, 0, 90, 60), 0, VTop, HRight, true);
    Done();
    EXPECT_EQ(FImage.pixel(45, 14), white);
    EXPECT_TRUE(isPicture(FImage.pixel(45, 15)));
    EXPECT_TRUE(isPicture(FImage.pixel(45, 44)));
    EXPECT_EQ(FImage.pixel(45, 45), white);

    // Room to spare on the right: scaled to 90 x 30 and placed by the horizontal alignment.
    for (auto [align, left] : {std::pair{HLeft, 0}, {HRight, 110}, {HCenter, 55}}) {
        SCOPED_TRACE(align);
        Start(220, 40);
        DrawGraphicInRect(C(), wide, TRect(0, 0, 200, 30), 0, VBottom, align, true);
        Done();
        if (left > 0) {
            EXPECT_EQ(FImage.pixel(left - 1, 15), white);
        }
        EXPECT_TRUE(isPicture(FImage.pixel(left, 15)));
        EXPECT_TRUE(isPicture(FImage.pixel(left + 89, 15)));
        EXPECT_EQ(FImage.pixel(left + 90, 15), white);
    }

    // Without keeping the ratio the picture covers the rectangle; without a picture the
    // rectangle is only cleared.
    Start(220, 40, qRgb(90, 90, 90));
    DrawGraphicInRect(C(), wide, TRect(0, 0, 200, 30), 0, VTop, HLeft, false);
    Done();
    EXPECT_TRUE(isPicture(FImage.pixel(199, 29)));
    Start(220, 40, qRgb(90, 90, 90));
    DrawGraphicInRect(C(), QImage(), TRect(0, 0, 200, 30), 1, VTop, HLeft, false);
    EXPECT_EQ(C().Brush.Color, clWhite);
    EXPECT_EQ(At(199, 29), white);
    EXPECT_EQ(FImage.pixel(200, 29), qRgb(90, 90, 90));
}

// A picture far thinner than the rectangle it is stretched into with its aspect kept (a 1 x 200
// header picture in a section 54 pixels tall: 0.27 pixels wide) keeps one pixel of its thin
// side, at the place its alignment gives; an empty rectangle draws nothing.
TEST_F(DrawUtilsTest, GraphicInRectStretchKeepsAPixelOfAThinPicture)
{
    const QRgb white = qRgb(255, 255, 255);
    const struct {
        QSize Picture;
        TRect Rect;
        QSize Stretched;
        QPoint Inside;  // a pixel the picture covers
    } cases[] = {
        {{1, 200}, TRect(0, 0, 300, 54), {1, 54}, {0, 27}},
        {{200, 1}, TRect(0, 0, 54, 300), {54, 1}, {27, 149}},
        {{1, 5000}, TRect(10, 10, 110, 30), {1, 20}, {10, 20}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Picture.width() << " x " << c.Picture.height());
        EXPECT_EQ(StretchedGraphicSize(c.Picture, c.Rect), c.Stretched);
        QImage picture(c.Picture, QImage::Format_RGB32);
        picture.fill(Qt::red);
        Start(320, 320);
        DrawGraphicInRect(C(), picture, c.Rect, 0, VTop, HLeft, true);
        Done();
        int red = 0;
        for (int y = 0; y < FImage.height(); ++y)
            for (int x = 0; x < FImage.width(); ++x)
                red += FImage.pixel(x, y) == qRgb(255, 0, 0);
        EXPECT_EQ(red, c.Stretched.width() * c.Stretched.height());
        EXPECT_EQ(FImage.pixel(c.Inside), qRgb(255, 0, 0));
    }
    EXPECT_EQ(StretchedGraphicSize(QSize(1, 200), TRect(0, 0, 0, 54)), QSize());
    Start(20, 20);
    DrawGraphicInRect(C(), QImage(1, 200, QImage::Format_RGB32), TRect(5, 5, 5, 15), 0, VTop, HLeft, true);
    Done();
    EXPECT_EQ(FImage.pixel(5, 10), white);
}

TEST_F(DrawUtilsTest, ResourcePicturesAreDrawnByNameAndMissingOnesAreSkipped)
{
    const QRgb png = qRgb(0, 128, 255), bmp = qRgb(0, 160, 0), white = qRgb(255, 255, 255);
    Start(60, 60);
    DrawResourcePNG(C(), QStringLiteral("TESTDOT"), 10, 10, 8, 8);
    EXPECT_EQ(Ink(), QRect(10, 10, 8, 8));
    EXPECT_EQ(FImage.pixel(13, 13), png);

    // Right and bottom, then centre, in a 20-pixel box at (30, 30).
    Start(60, 60);
    DrawResourcePNGAligned(C(), QStringLiteral("TESTDOT"), 30, 30, 20, 20, 1, 1, 6);
    EXPECT_EQ(Ink(), QRect(44, 44, 6, 6));
    Start(60, 60);
    DrawResourcePNGAligned(C(), QStringLiteral("TESTDOT"), 30, 30, 20, 20, 2, 2, 6);
    EXPECT_EQ(Ink(), QRect(37, 37, 6, 6));

    Start(60, 60);
    DrawResourceBitmap(C(), QStringLiteral("TESTDOT"), 5, 5, 0, 0);
    EXPECT_EQ(Ink(), QRect(5, 5, 3, 2));
    EXPECT_EQ(FImage.pixel(7, 6), bmp);

    Start(60, 60);
    DrawResourcePNG(C(), QStringLiteral("NOSUCHPICTURE"), 0, 0, 20, 20);
    DrawResourcePNGAligned(C(), QStringLiteral("NOSUCHPICTURE"), 0, 0, 20, 20, 0, 0, 10);
    DrawResourceBitmap(C(), QStringLiteral("NOSUCHPICTURE"), 0, 0, 0, 0);
    DrawResourceBitmap(C(), QStringLiteral("NOSUCHPICTURE"), 0, 0, 0, 0); // remembered as missing
    EXPECT_TRUE(Ink().isNull());
    EXPECT_EQ(FImage.pixel(0, 0), white);
}

// ---------------------------------------------------------------------------------------
// Text

TEST_F(DrawUtilsTest, RichTextWidthAppliesTheCodesAndLeavesTheFontAsItWas)
{
    Start(10, 10);
    auto width = [&](const QString& s, TFontStyles style) {
        const TFontStyles keep = C().Font.Style;
        C().Font.Style = style;
        const int w = C().TextWidth(s);
        C().Font.Style = keep;
        return w;
    };
    const TFontStyles plain, bold{TFontStyle::fsBold}, italic{TFontStyle::fsItalic};
    const TFontStyles boldItalic{TFontStyle::fsBold, TFontStyle::fsItalic};
    const TFontStyles underline{TFontStyle::fsUnderline};

    struct Case {
        QString Text;
        TFontStyles Start;
        int Expected;
    };
    const std::vector<Case> cases = {
        {"@@@bAB", plain, width("A", bold) + width("B", bold)},
        {"@@@bAB", italic, width("A", boldItalic) + width("B", boldItalic)},
        {"@@W@bW@dW", plain, 2 * width("W", plain) + width("W", bold)},
        {"@@@1x@2y@0z@rw", plain, width("x", plain) + width("y", plain) + width("z", plain) + width("w", plain)},
        {"@@@ii@uu", plain, width("i", italic) + width("u", TFontStyles{TFontStyle::fsItalic, TFontStyle::fsUnderline})},
        {"@@m@", plain, width("m", plain) + width("@", plain)},
        {"@@", bold, 0},
        {"@@ @@b", plain, width(" ", plain) + width("b", plain)},
        {"A@bB", underline, width("A@bB", underline)},
        {"@", plain, width("@", plain)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        C().Font.Style = c.Start;
        EXPECT_EQ(GetRichTextWidth(C(), c.Text), c.Expected);
        EXPECT_EQ(C().Font.Style, c.Start);
    }
}

TEST_F(DrawUtilsTest, WrapTextLinesCutsAtTheLastSpaceBeforeTheOverflow)
{
    Start(10, 10);
    const int margins = CellMarginLeft + CellMarginRight;
    QStringList lines;

    const TRect nine(0, 0, C().TextWidth("aaaa bbbb") + margins, 20);
    WrapTextLines(C(), nine, "aaaa bbbb cccc", lines, true, false);
    EXPECT_EQ(lines, QStringList({"aaaa bbbb", "cccc"}));
    // The first overflow comes before any space: the whole line stays, words after it too.
    WrapTextLines(C(), nine, "abcdefghijklmnopqrstuvwxyz and more", lines, true, false);
    EXPECT_EQ(lines, QStringList({"abcdefghijklmnopqrstuvwxyz and more"}));
    // A cut right after a space leaves the space at the end of nothing.
    const TRect four(0, 0, C().TextWidth("aaaa") + margins, 20);
    WrapTextLines(C(), four, "aaaa bbbb", lines, true, false);
    EXPECT_EQ(lines, QStringList({"aaaa", "bbbb"}));

    // Line breaks split first; without word wrap nothing else happens.
    WrapTextLines(C(), TRect(0, 0, 10, 10), "one two\r\nthree\nfour\rfive\n", lines, false, false);
    EXPECT_EQ(lines, QStringList({"one two", "three", "four", "five"}));
    WrapTextLines(C(), TRect(0, 0, 10, 10), "", lines, true, true);
    EXPECT_TRUE(lines.isEmpty());
    WrapTextLines(C(), nine, "a\n\nb", lines, true, true);
    EXPECT_EQ(lines, QStringList({"a", "", "b"}));

    // Rich lines are cut only when asked to, at plain widths of their characters, codes
    // included.
    const QString rich = "@@@baaaa bbbb cccc dddd";
    const TRect room(0, 0, C().TextWidth("@@@baaaa bbbb") + margins, 20);
    ASSERT_GT(GetRichTextWidth(C(), rich), room.Width() - margins);
    WrapTextLines(C(), room, rich, lines, true, false);
    EXPECT_EQ(lines, QStringList({rich}));
    WrapTextLines(C(), room, rich, lines, true, true);
    EXPECT_EQ(lines, QStringList({"@@@baaaa bbbb", "@@@bcccc dddd"}));
}

// A rich line cut by wrapping goes on as a rich line in the style and colour it had at the
// cut, so no code is ever left in a plain line to be shown as text.
TEST_F(DrawUtilsTest, CutRichLinesKeepTheirCodes)
{
    Start(10, 10);
    const auto visible = [](QString line) {
        if (!line.startsWith(u"@@"))
            return line;
        line.remove(0, 2);
        static const QRegularExpression code(QStringLiteral("@."));
        return line.remove(code);
    };
    // Each text is cut about halfway.
    for (const QString text : {"@@7 days@b@2 +2 days more than planned", "@@Write the first @bdraft@d now or later",
                               "@@@1one @utwo@d three @2four five six seven", "@@@iaaa bbb ccc ddd eee fff ggg "}) {
        SCOPED_TRACE(text.toStdString());
        QStringList lines;
        WrapTextLines(C(), TRect(0, 0, GetRichTextWidth(C(), text) / 2 + 30, 20), text, lines, true, true);
        EXPECT_GE(lines.size(), 2);
        QStringList shown;
        for (const QString& line : std::as_const(lines)) {
            EXPECT_TRUE(line.startsWith(u"@@") || !line.contains(u'@')) << line.toStdString();
            shown << visible(line);
        }
        EXPECT_EQ(shown.join(u' ').trimmed(), visible(text).trimmed());
    }
}

// Wrapped text, as the info panel and the bars write it, paints the codes instead of
// showing them: the ink is as wide as the rich width, well short of the raw text.
TEST_F(DrawUtilsTest, WrappedTextPaintsItsCodes)
{
    const QString text = "@@Write @bdraft@d@2 now";
    Start(400, 40);
    const int rich = GetRichTextWidth(C(), text);
    const int raw = C().TextWidth(text);
    DrawWrappedText(C(), TRect(0, 0, 400, 40), text, HLeft, VTop);
    const QRect ink = Ink();
    EXPECT_LE(ink.width(), rich + 1);
    EXPECT_GE(ink.width(), rich - 4);
    EXPECT_LT(ink.width(), raw - 20);
    bool green = false;
    for (int y = 0; y < FImage.height() && !green; ++y)
        for (int x = 0; x < FImage.width() && !green; ++x)
            green = qGreen(FImage.pixel(x, y)) > 2 * qRed(FImage.pixel(x, y)) + 20;
    EXPECT_TRUE(green) << "the colour code is applied";
}

TEST_F(DrawUtilsTest, WrapTextLinesMeasuresInTheCallersFontAndLeavesItSo)
{
    Start(10, 10);
    const TFontStyles bold{TFontStyle::fsBold};
    const QString words = "mmmm mmmm";
    const int plainWidth = C().TextWidth(words);
    C().Font.Style = bold;
    ASSERT_GT(C().TextWidth(words), plainWidth);

    // Fits in the plain style, not in bold: a rich line before it must not switch the
    // measuring to plain.
    QStringList lines;
    WrapTextLines(C(), TRect(0, 0, plainWidth + CellMarginLeft + CellMarginRight, 20), "@@@dx\n" + words, lines,
                  true, true);
    EXPECT_EQ(lines, QStringList({"@@@dx", "mmmm", "mmmm"}));
    EXPECT_EQ(C().Font.Style, bold);
}

// The cumulative measuring gives the lines that measuring every growing prefix gives.
TEST_F(DrawUtilsTest, WrapTextLinesMatchesGrowingPrefixMeasuring)
{
    Start(10, 10);
    auto reference = [&](const QString& text, int room) {
        QStringList out;
        QString line = text;
        for (;;) {
            int k = 0;
            for (int i = 1; i <= line.size() && k == 0; ++i)
                if (C().TextWidth(line.left(i)) > room)
                    k = i;
            const int cut = k == 0 ? -1 : int(line.left(k).lastIndexOf(u' '));
            if (cut < 0) {
                out << line;
                return out;
            }
            out << line.left(cut);
            line = line.mid(cut + 1);
        }
    };
    const QStringList vocabulary = {"AVATAR", "To", "Wave", "office", "fly", "LT", "y", "Yo", "111", "iii",
                                    "WWWW", "r.", "V.A.T.", "Tj", "kerning", "  ", "x", "Änderung", "日程"};
    QRandomGenerator random(7);
    for (int round = 0; round < 6; ++round) {
        QString text;
        for (int i = 0; i < 80; ++i) {
            if (i > 0)
                text += u' ';
            text += vocabulary[random.bounded(int(vocabulary.size()))];
        }
        for (int room : {1, 15, 40, 77, 130, 260}) {
            SCOPED_TRACE(QString("%1 %2").arg(round).arg(room).toStdString());
            C().Font.Style = round % 2 ? TFontStyles{TFontStyle::fsBold} : TFontStyles();
            QStringList lines;
            WrapTextLines(C(), TRect(0, 0, room + CellMarginLeft + CellMarginRight, 10), text, lines, true, false);
            EXPECT_EQ(lines, reference(text, room));
        }
    }
}

TEST_F(DrawUtilsTest, WrappedTextIsPlacedByItsAlignments)
{
    const QString text = "ab\nc\nde\nf"; // four lines, none wrapped
    struct Case {
        int H, V;
    };
    for (const Case c : {Case{HLeft, VTop}, Case{HRight, VBottom}, Case{HCenter, VCenter}, Case{7, 7}}) {
        SCOPED_TRACE(QString("%1 %2").arg(c.H).arg(c.V).toStdString());
        Start(300, 300);
        const int lh = C().TextHeight("A");
        // A rectangle too low for the block, with an odd shortfall, so that the centred block
        // starts above it by half the shortfall rounded toward zero.
        int height = 20;
        if ((height - 1 - (4 * lh + CellMarginTop + CellMarginBottom)) % 2 == 0)
            ++height;
        const TRect r(100, 150, 200, 150 + height);
        C().Brush.Color = clRed;
        int centredLeft = r.Right;
        for (const char* line : {"ab", "c", "de", "f"})
            centredLeft = std::min(centredLeft, r.Left + 1 + (r.Width() - 1 - (C().TextWidth(line) + CellMarginRight)) / 2);
        DrawWrappedText(C(), r, text, c.H, c.V);
        const int innerTop = r.Top + 1, innerLeft = r.Left + 1;
        int top = innerTop + CellMarginTop;
        if (c.V == VBottom)
            top = r.Bottom - 4 * lh - CellMarginBottom;
        if (c.V == VCenter)
            top = innerTop + CellMarginTop + (r.Bottom - innerTop - (4 * lh + CellMarginTop + CellMarginBottom)) / 2;

        const QRect ink = Ink();
        EXPECT_EQ(ink.top(), top);
        EXPECT_EQ(ink.bottom(), top + 4 * lh - 1);
        if (c.H == HRight)
            EXPECT_EQ(ink.right(), r.Right - 1);
        else if (c.H == HCenter)
            EXPECT_EQ(ink.left(), centredLeft);
        else
            EXPECT_EQ(ink.left(), innerLeft);
        if (c.V == VCenter) {
            EXPECT_LT(ink.top(), r.Top);
        }
    }
}

TEST_F(DrawUtilsTest, RotatedTextRunsUpwardFromItsPointWithAClearBrush)
{
    Start(200, 200);
    C().Brush.Style = TBrushStyle::bsSolid;
    C().Brush.Color = clYellow;
    const QString text = "HHHHHHHH";
    const int w = C().TextWidth(text);
    const int h = C().TextHeight(text);
    DrawRotatedText(C(), 50, 150, text, 90);
    EXPECT_EQ(C().Brush.Style, TBrushStyle::bsClear);
    const QRect ink = Ink();
    ASSERT_FALSE(ink.isNull());
    EXPECT_GT(ink.height(), ink.width());
    EXPECT_GE(ink.left(), 50);
    EXPECT_LE(ink.right(), 50 + h);
    EXPECT_LE(ink.bottom(), 150);
    EXPECT_GE(ink.top(), 150 - w - 1);
    // Only the glyphs are painted: no yellow background.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_NE(FImage.pixel(x, y), Rgb(clYellow));
}
