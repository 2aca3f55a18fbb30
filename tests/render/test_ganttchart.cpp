/*
 * Tests of the chart control on its own, with no sample data. They cover its defaults, the tree
 * width held to the client area except while printing, and painting into the back buffer under
 * BeginUpdate and EndUpdate. They also cover the reference to a deleted popup menu and the bitmap
 * cursors made for dragging. Each test builds its own chart, so no state passes from one test to
 * the next.
 */
#include <QMenu>
#include <gtest/gtest.h>

#include "ganttchart.h"

TEST(ChartControl, StartsWithItsDefaults)
{
    TGanttChart chart;
    EXPECT_EQ(chart.width(), 450);
    EXPECT_EQ(chart.height(), 278);
    EXPECT_EQ(chart.GraphType(), TGraphType::gtGantt);
    EXPECT_EQ(chart.HeaderHeight(), 40);
    EXPECT_EQ(chart.TreeWidth(), 300);
    EXPECT_EQ(chart.OperationMode(), TOperationMode::omSelecting);
    EXPECT_FALSE(chart.Modified());
    EXPECT_FALSE(chart.ViewModified());
    EXPECT_EQ(chart.Color(), 0xFFFFFF);
}

TEST(ChartControl, TreeWidthIsLimitedByTheClientWidthOutsidePrinting)
{
    TGanttChart chart;
    chart.resize(300, 200);
    chart.SetTreeWidth(400);
    // The client is 300 wide and 400 was asked for, so the tree is held to 275, which keeps 25
    // pixels of the client for the chart area.
    EXPECT_EQ(chart.GetTreeWidth(), 275);
    chart.SetPrinting(true);
    EXPECT_EQ(chart.GetTreeWidth(), 400);
    chart.SetPrinting(false);
    // A client narrower than that 25-pixel margin leaves the tree a width of 0, never a negative
    // one.
    chart.resize(20, 200);
    EXPECT_EQ(chart.GetTreeWidth(), 0);
    // A negative request also reads back as 0, even once the client is wide again.
    chart.SetTreeWidth(-5);
    chart.resize(450, 200);
    EXPECT_EQ(chart.GetTreeWidth(), 0);
}

TEST(ChartControl, PaintsIntoItsBackBufferAndFiresOnResize)
{
    TGanttChart chart;
    int resized = 0;
    chart.OnResize = [&](TObject* sender) { ++resized; EXPECT_EQ(sender, &chart); };
    chart.show();
    chart.SetColor(0x00FF00);
    // The counter is reset after show and SetColor, so only the resize below is counted.
    resized = 0;
    const int before = chart.DrawedCtr();
    chart.resize(200, 100);
    EXPECT_EQ(resized, 1);
    EXPECT_GT(chart.DrawedCtr(), before);
    // The centre pixel is compared without its alpha byte, to show that the new background colour
    // reached the buffer.
    const QImage& img = chart.BackBuffer();
    ASSERT_EQ(img.size(), QSize(200, 100));
    EXPECT_EQ(img.pixel(100, 50) & 0xFFFFFF, 0x00FF00u);

    const int drawn = chart.DrawedCtr();
    // Update inside BeginUpdate and EndUpdate paints nothing, and the closing EndUpdate paints
    // exactly once.
    chart.BeginUpdate();
    chart.Update();
    EXPECT_EQ(chart.DrawedCtr(), drawn);
    chart.EndUpdate();
    EXPECT_EQ(chart.DrawedCtr(), drawn + 1);
}

TEST(ChartControl, ARemovedPopupMenuClearsOnlyItsReference)
{
    TGanttChart chart;
    auto* row = new QMenu(&chart);
    auto* cell = new QMenu(&chart);
    chart.SetPopupMenuRow(row);
    chart.SetPopupMenuCell(cell);
    // Deleting the row menu must clear that one reference and leave the cell menu's untouched.
    delete row;
    EXPECT_EQ(chart.PopupMenuRow(), nullptr);
    EXPECT_EQ(chart.PopupMenuCell(), cell);
    chart.PopupMenuAt(nullptr, 0, 0); // nothing to show
}

#include "ganttcursors.h"

TEST(ChartCursors, TheFourCursorsComeFromTheProgramsOwnArtwork)
{
    // Every cursor number from crDragBar to crDragBarInvalid must give a 32 by 32 bitmap cursor
    // with its hot spot at 7,7.
    for (int n = crDragBar; n <= crDragBarInvalid; ++n) {
        const QCursor c = GanttScreenCursor(n);
        EXPECT_EQ(c.shape(), Qt::BitmapCursor) << n;
        EXPECT_EQ(c.pixmap().size(), QSize(32, 32)) << n;
        EXPECT_EQ(c.hotSpot(), QPoint(7, 7)) << n;
    }
    // Number 9 gives the plain arrow cursor.
    EXPECT_EQ(GanttScreenCursor(9).shape(), Qt::ArrowCursor);
}
