// Dashed and wavy lines of links run across years of a fine time scale, hundreds of millions
// of pixels long: a paint walks only the part of them that can show, and that part looks as
// it does when the whole line is walked.

#include <QImage>
#include <QPaintDevice>
#include <QPaintEngine>
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "canvas.h"
#include "ganttdrawutils.h"

namespace {

// A paint engine that keeps what the canvas hands it: the points of each polyline and the
// number of lines.
class TRecordingEngine : public QPaintEngine {
public:
    TRecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState&) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawPolygon(const QPointF* APoints, int ACount, PolygonDrawMode AMode) override
    {
        std::vector<QPoint> points;
        for (int i = 0; i < ACount; ++i)
            points.push_back(APoints[i].toPoint());
        Keep(std::move(points), AMode);
    }
    void drawPolygon(const QPoint* APoints, int ACount, PolygonDrawMode AMode) override
    {
        Keep(std::vector<QPoint>(APoints, APoints + ACount), AMode);
    }
    void drawLines(const QLine*, int ACount) override { Lines += ACount; }
    void drawLines(const QLineF*, int ACount) override { Lines += ACount; }
    Type type() const override { return QPaintEngine::User; }

    std::vector<std::vector<QPoint>> Polylines;
    long long Lines = 0;

private:
    void Keep(std::vector<QPoint> APoints, PolygonDrawMode AMode)
    {
        if (AMode == PolylineMode)
            Polylines.push_back(std::move(APoints));
    }
};

class TRecordingDevice : public QPaintDevice {
public:
    TRecordingDevice(int AWidth, int AHeight) : FWidth(AWidth), FHeight(AHeight) {}
    QPaintEngine* paintEngine() const override { return &FEngine; }
    TRecordingEngine& Engine() { return FEngine; }

protected:
    int metric(PaintDeviceMetric AMetric) const override
    {
        switch (AMetric) {
        case PdmWidth: return FWidth;
        case PdmHeight: return FHeight;
        case PdmWidthMM: return FWidth * 254 / 960;
        case PdmHeightMM: return FHeight * 254 / 960;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY: return 96;
        case PdmDepth: return 32;
        case PdmNumColors: return INT_MAX;
        case PdmDevicePixelRatio: return 1;
        case PdmDevicePixelRatioScaled: return static_cast<int>(devicePixelRatioFScale());
        default: return 0;
        }
    }

private:
    int FWidth, FHeight;
    mutable TRecordingEngine FEngine;
};

enum class TKind { Wave, Dashes };

struct TLine {
    const char* Name;
    TKind Kind;
    std::vector<TPoint> Points;
};

void Draw(TCanvas& ACanvas, const TLine& ALine)
{
    ACanvas.Pen.Color = clBlack;
    if (ALine.Kind == TKind::Wave)
        DrawSineWaveLine(ACanvas, ALine.Points, 0, 1, true, 3, 5); // the free float of a link
    else
        DrawDashedPolyline(ACanvas, ALine.Points, 3, 2); // a dummy link
}

struct TRecorded {
    std::vector<std::vector<QPoint>> Polylines;
    long long Lines = 0;
    long long Points() const
    {
        long long n = 0;
        for (const auto& p : Polylines)
            n += static_cast<long long>(p.size());
        return n;
    }
};

TRecorded Record(const TLine& ALine, int AWidth, int AHeight, const TRect* AClip = nullptr)
{
    TRecordingDevice device(AWidth, AHeight);
    {
        TCanvas canvas(&device);
        if (AClip)
            canvas.SetClipRect(*AClip);
        Draw(canvas, ALine);
    }
    return {device.Engine().Polylines, device.Engine().Lines};
}

QImage Paint(const TLine& ALine, int AWidth, int AHeight, const TRect* AClip = nullptr)
{
    QImage image(AWidth, AHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        TCanvas canvas(&image);
        if (AClip)
            canvas.SetClipRect(*AClip);
        Draw(canvas, ALine);
    }
    return image;
}

constexpr int Billion = 1000000000;

} // namespace

// A line of 10^9 pixels across a small picture: what is handed to the canvas is bounded by
// the picture, not the line.
TEST(LongLines, CostWhatTheyShow)
{
    const TLine lines[] = {
        {"flat wave", TKind::Wave, {{-Billion / 2, 50}, {Billion / 2, 50}}},
        {"slanted wave", TKind::Wave, {{-Billion / 2, -2000}, {Billion / 2, 2100}}},
        {"wave leaving to the left", TKind::Wave, {{Billion, 40}, {20, 60}}},
        {"steep wave", TKind::Wave, {{90, -Billion}, {110, Billion}}},
        {"wave far off", TKind::Wave, {{-Billion, 5000}, {Billion, 5000}}},
        {"horizontal dashes", TKind::Dashes, {{-Billion, 30}, {Billion, 30}}},
        {"vertical dashes, drawn upwards", TKind::Dashes, {{70, Billion}, {70, -Billion}}},
        {"slanted dashes", TKind::Dashes, {{-Billion, -Billion}, {Billion, Billion}}},
        {"route far off", TKind::Dashes, {{-Billion, -Billion}, {Billion, -Billion}, {Billion, Billion}}},
    };
    for (const TLine& line : lines) {
        SCOPED_TRACE(line.Name);
        const TRecorded drawn = Record(line, 200, 100);
        // Four wave samples a pixel, one dash every five pixels, and a few pixels' margin.
        EXPECT_LT(drawn.Points(), 2000);
        EXPECT_LT(drawn.Lines, 200);
        if (std::string(line.Name).find("far off") == std::string::npos) {
            EXPECT_GT(drawn.Points() + drawn.Lines, 0);
        }
    }
    // The painted area is what the clip leaves, too.
    const TRect clip(50, 0, 60, 100);
    const TRecorded wave = Record(lines[0], 200, 100, &clip);
    EXPECT_LT(wave.Points(), 200);
    EXPECT_GT(wave.Points(), 40);
}

// What shows of a line is what a walk along all of it draws there, wherever the painted area
// cuts it: the wave keeps its phase along the segment and the dashes their places.
TEST(LongLines, ShowTheSamePartAsTheWholeLine)
{
    constexpr int W = 3200, H = 260;
    const TLine lines[] = {
        {"flat wave", TKind::Wave, {{10, 100}, {3150, 100}}},
        {"slanted wave", TKind::Wave, {{10, 20}, {3150, 230}}},
        {"wave drawn leftwards and up", TKind::Wave, {{3170, 240}, {30, 7}}},
        {"steep wave", TKind::Wave, {{1500, 3}, {1540, 255}}},
        {"dashed route", TKind::Dashes, {{5, 40}, {3123, 40}, {3123, 250}, {1001, 250}, {1001, 8}}},
        {"slanted dashes", TKind::Dashes, {{7, 11}, {3190, 247}}},
        {"steep dashes upwards", TKind::Dashes, {{2000, 250}, {2033, 4}}},
    };
    const TRect clips[] = {{0, 0, 40, H}, {1003, 0, 1151, H}, {1490, 60, 1550, 120}, {2999, 0, W, H}, {0, 90, W, 110}};
    for (const TLine& line : lines) {
        SCOPED_TRACE(line.Name);
        const TRecorded whole = Record(line, W, H);
        const QImage wholePicture = Paint(line, W, H);
        for (const TRect& clip : clips) {
            SCOPED_TRACE(::testing::Message() << "clip " << clip.Left << "," << clip.Top << "-" << clip.Right << ","
                                              << clip.Bottom);
            // Pixel for pixel inside the clip.
            const QImage part = Paint(line, W, H, &clip);
            int differing = 0;
            for (int y = clip.Top; y < clip.Bottom; ++y)
                for (int x = clip.Left; x < clip.Right; ++x)
                    differing += part.pixel(x, y) != wholePicture.pixel(x, y);
            EXPECT_EQ(differing, 0);
            if (line.Kind != TKind::Wave)
                continue;
            // The samples drawn are a run of the whole wave's samples, and hold every one of
            // them that lies in the clip.
            const TRecorded cut = Record(line, W, H, &clip);
            ASSERT_EQ(whole.Polylines.size(), 1u);
            ASSERT_LE(cut.Polylines.size(), 1u);
            const std::vector<QPoint>& all = whole.Polylines[0];
            const std::vector<QPoint> some = cut.Polylines.empty() ? std::vector<QPoint>() : cut.Polylines[0];
            auto from = static_cast<std::ptrdiff_t>(all.size());
            if (!some.empty()) {
                const auto at = std::search(all.begin(), all.end(), some.begin(), some.end());
                ASSERT_NE(at, all.end());
                from = at - all.begin();
            }
            const auto to = from + static_cast<std::ptrdiff_t>(some.size());
            for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(all.size()); ++i)
                if (i < from || i >= to) {
                    EXPECT_FALSE(clip.Contains(TPoint(all[i].x(), all[i].y()))) << "sample " << i << " left out";
                }
        }
    }
}
