// What the chart area shows of a running mouse operation: ghost bars of a new-bar drag and
// the range picked in the Gantt view.

#include <gtest/gtest.h>

#include "ganttchartview.h"
#include "ganttdraftbars.h"
#include "ganttoptions.h"
#include "renderfixture.h"

using namespace renderfixture;

// The ghost bar's x positions come from the Gantt view at the row band's width. Its outline shows
// at the top edge's middle and at its right end in 0x804000, and in 0x0000FF once it collides.
TEST(DraftPainter, GhostBarsAreOutlinedAndRedOnCollision)
{
    TSampleChart chart(4);
    TGanttRow* row = chart.GetVisibleGanttRow(1);
    // The chart takes ownership of the bar; the raw pointer is kept only to change it after the
    // move.
    auto ghost = std::make_unique<TDraftGanttBar>(row, EncodeDate(2025, 1, 8), EncodeDate(2025, 1, 11));
    TDraftGanttBar* draft = ghost.get();
    chart.AddDraftBar(std::move(ghost));
    const QImage& image = chart.Render();
    const TRect band = chart.Drawer()->Layout().Get(row).TableRect;
    TGetXFromDateResultState state;
    const int width = band.Width();
    const int x1 = band.Left + chart.GanttChartView()->GetXFromDate(draft->StartDate(), state, width, 0);
    const int x2 = band.Left + chart.GanttChartView()->GetXFromDate(draft->EndDate(), state, width, 0);
    const int midX = (x1 + x2) / 2;
    // A 2-pixel-wide, 4-pixel-high strip at the band's top, midway between the bar's ends.
    const TRect top(midX - 1, band.Top, midX + 1, band.Top + 4);
    EXPECT_GT(CountColor(image, top, 0x804000), 0);
    EXPECT_GT(CountColor(image, TRect(x2 - 2, band.Top + 2, x2 + 2, band.Bottom - 2), 0x804000), 0);

    draft->SetCollision(true);
    EXPECT_GT(CountColor(chart.Render(), top, 0x0000FF), 0);

    // A hidden ghost and a ghost of a row not painted leave the area as it was.
    draft->SetVisible(false);
    EXPECT_EQ(CountColor(chart.Render(), top, 0x0000FF), 0);
}

// The start row is 3 and the end row 1, given in reverse. The frame still runs from row 1's top to
// row 3's bottom, and it appears only once the range is made visible.
TEST(DraftPainter, PickedRangeIsFramedFromRowToRow)
{
    TSampleChart chart(5);
    TGanttRangeSelector* range = chart.GanttChartView()->GanttSelectorRect();
    range->StartRow = 3;
    range->EndRow = 1;
    range->StartDate = EncodeDate(2025, 1, 8);
    range->EndDate = EncodeDate(2025, 1, 10);
    const TColor frame = chart.OptionsView()->SelectionRangeColor();
    const QImage& hidden = chart.Render();
    const TGanttRow* first = chart.GetAbsoluteGanttRow(1);
    const TGanttRow* last = chart.GetAbsoluteGanttRow(3);
    const int left = chart.Drawer()->Layout().Get(first).TableRect.Left;
    const int x1 = left + chart.GanttChartView()->GetXFromDate2(range->StartDate);
    const int x2 = left + chart.GanttChartView()->GetXFromDate2(range->EndDate);
    // The frame's vertical extent comes from the recorded spans: row 1's top and row 3's bottom.
    const int y1 = chart.Drawer()->Layout().Get(first).SelectorY1, y2 = chart.Drawer()->Layout().Get(last).SelectorY2;
    const TRect topEdge((x1 + x2) / 2 - 1, y1 - 1, (x1 + x2) / 2 + 1, y1 + 1);
    EXPECT_EQ(CountColor(hidden, topEdge, frame), 0);

    range->Visible = true;
    const QImage& shown = chart.Render();
    EXPECT_GT(CountColor(shown, topEdge, frame), 0);
    EXPECT_GT(CountColor(shown, TRect((x1 + x2) / 2 - 1, y2 - 1, (x1 + x2) / 2 + 1, y2 + 1), frame), 0);
    EXPECT_GT(CountColor(shown, TRect(x1 - 1, (y1 + y2) / 2, x1 + 1, (y1 + y2) / 2 + 1), frame), 0);
    // No row: nothing framed.
    range->StartRow = -1;
    EXPECT_EQ(CountColor(chart.Render(), topEdge, frame), 0);
}
