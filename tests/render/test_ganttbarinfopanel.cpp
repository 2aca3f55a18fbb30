#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>

#include "ganttbarinfopanel.h"
#include "ganttdrawutils.h"
#include "ganttresources.h"
#include "renderfixture.h"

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
