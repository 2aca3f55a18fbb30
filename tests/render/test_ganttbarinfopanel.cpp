#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "ganttbarinfopanel.h"
#include "ganttdrawutils.h"
#include "ganttresources.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

TEST(BarInfoPanel, ThePanelIsPlacedAgainstThePivotInsideTheControl)
{
    TBarInfoPanel panel(nullptr);
    const TRect client(0, 0, 900, 600);
    struct Case {
        TPoint Pivot;
        QString SubLabel;
        TRect Expected;
    };
    const Case cases[] = {
        {TPoint(400, 100), QString(), TRect(285, 140, 515, 260)},             // upper third: below
        {TPoint(400, 400), QString(), TRect(285, 240, 515, 360)},             // else above
        {TPoint(880, 400), QString(), TRect(630, 240, 860, 360)},             // right edge
        {TPoint(50, 100), QStringLiteral("OTHER"), TRect(40, 140, 270, 280)}, // left edge, 140 high
    };
    for (const Case& c : cases) {
        panel.PivotPoint = c.Pivot;
        panel.SubLabelRessource = c.SubLabel;
        EXPECT_EQ(panel.GetPanelRect(client), c.Expected) << c.Pivot.X << "," << c.Pivot.Y;
    }
    // Narrower than the panel: the left edge wins.
    panel.PivotPoint = TPoint(100, 10);
    EXPECT_EQ(panel.GetPanelRect(TRect(0, 0, 200, 600)).Left, 40);
}

TEST(BarInfoPanel, DrawsOnScreenWithTheKeyAfterItsTextAndTheErrorStripBelow)
{
    TSampleChart chart;
    TBarInfoPanel* panel = chart.Drawer()->BarInfoPanel();
    panel->PivotPoint = TPoint(500, 300);
    panel->Caption = QStringLiteral("Move");
    panel->Subtext = QStringLiteral("Start\nFinish");
    panel->SubLabelRessource = QStringLiteral("ESCAPE");
    panel->ErrorSection = true;
    panel->ErrorMsg = QStringLiteral("Collision");
    EXPECT_EQ(CountColor(chart.Render(), TRect(0, 0, 1000, 400), 0xFF0000), 0);
    panel->Visible = true;
    const QImage image = chart.Render().copy();
    const TRect p = panel->GetPanelRect(TRect(0, 0, 1000, 400));
    EXPECT_EQ(p, TRect(385, 120, 615, 260));
    EXPECT_EQ(PixelColor(image, p.Right - 3, p.Top + 3), 0xFF0000);
    EXPECT_EQ(PixelColor(image, p.Right - 3, p.Bottom + 30), 0x2500A2);

    // The key picture starts one blank after the words before the gap.
    TBitmap measure(10, 10);
    TFont font;
    font.Name = QStringLiteral("Segoe UI");
    font.SetSize(8 * 96 / qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));
    AssignCanvasFont(measure.Canvas(), font);
    const QString text = ResStr(TResId::rsPressKeyToCancel);
    const int keyX = p.Left + 10 + measure.Canvas().TextWidth(text.left(text.indexOf(QLatin1String("  ")))) +
                     measure.Canvas().TextWidth(QStringLiteral(" "));
    // The key's dark frame on its left edge.
    EXPECT_EQ(PixelColor(image, keyX, p.Bottom - 23 + 8), TColor(0x3C3C3C));

    chart.Drawer()->FPrinting = true;
    EXPECT_EQ(CountColor(chart.Render(), TRect(0, 0, 1000, 400), 0xFF0000), 0);
}

// The panel grows to hold its texts: with the long captions and dates of a real drag, every
// line stands on its own rows of pixels (none wrapped, none over another) inside the panel.
TEST(BarInfoPanel, ThePanelHoldsItsTextsWithoutWrappingOrOverlap)
{
    TSampleChart chart;
    TBarInfoPanel* panel = chart.Drawer()->BarInfoPanel();
    panel->PivotPoint = TPoint(500, 300);
    panel->SubLabelRessource = QStringLiteral("ESCAPE");
    panel->Visible = true;
    const TDateTime day = EncodeDate(2026, 1, 3);
    for (TResId caption : {TResId::rsDragMoveTask, TResId::rsDragMoveStart, TResId::rsCreateNewTask}) {
        panel->Caption = ResStr(caption);
        panel->Subtext = TGanttChart::BarInfoPanelBarText(day, day + 12, 8.5);
        SCOPED_TRACE(panel->Caption.toStdString());
        const QImage image = chart.Render().copy();
        const TRect p = panel->GetPanelRect(*chart.GetBackCanvas(), TRect(0, 0, 1000, 400));
        testutil::SaveScreenshot(image, QStringLiteral("infopanel_%1").arg(int(caption)));
        ASSERT_EQ(PixelColor(image, p.Left + 2, p.Top + 2), 0xFF0000);
        // Rows with white ink, left of the key picture, and nothing white in the right margin.
        std::vector<bool> inked;
        for (int y = p.Top; y < p.Bottom; ++y) {
            bool any = false;
            for (int x = p.Left + 5; x < p.Left + 40; ++x)
                any = any || qRed(image.pixel(x, y)) > 128;
            inked.push_back(any);
            if (y < p.Bottom - 24) { // above the cancel line
                for (int x = p.Right - 5; x < p.Right; ++x) {
                    EXPECT_LT(qRed(image.pixel(x, y)), 128) << x << "," << y;
                }
            }
        }
        int runs = 0;
        for (size_t i = 0; i < inked.size(); ++i)
            runs += inked[i] && (i == 0 || !inked[i - 1]);
        // The caption, three lines of dates and the cancel line.
        EXPECT_EQ(runs, 5);
        EXPECT_FALSE(inked.back()) << "the cancel line stays inside the panel";
    }
}
