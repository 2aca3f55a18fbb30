// The overlays drawn over grid and chart area: selection frames with the auto-fill picker,
// the hint box, the resize guide and the legend of printed pages.

#include <gtest/gtest.h>

#include "ganttdrawutils.h"
#include "gantthint.h"
#include "ganttlegend.h"
#include "ganttresizer.h"
#include "ganttselection.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

// The colour the range selector's frame lines and its picker square are expected to have while the
// picker is not hot.
constexpr TColor FrameColor = 0x2E0476;

} // namespace

// Rows 1 and 2 of column 0 are selected. The frame's edges are read from the drawer's layout
// record of the painted column and rows, so the pixel checks follow the layout rather than fixed
// coordinates.
TEST(RangeSelectorPainter, FramesTheRangeAndStoresThePickerOfTheLastFrame)
{
    TSampleChart chart(6);
    TGanttSelection* selection = chart.Selection();
    selection->SelectRange(1, 0, 2, 0);
    const QImage& image = chart.Render();
    const TGanttColumn* first = chart.Columns()->Items(0);
    const TGanttColumn* last = first;
    // The range covers a single column, so both sides of the frame come from column 0's painted
    // record.
    const int x1 = PaintedColumn(first).SelectorX1, x2 = PaintedColumn(last).SelectorX2;
    const TGanttRow* top = chart.GetVisibleGanttRow(1);
    const TGanttRow* bottom = chart.GetVisibleGanttRow(2);
    const int y1 = chart.Drawer()->Layout().Get(top).SelectorY1, y2 = chart.Drawer()->Layout().Get(bottom).SelectorY2;
    ASSERT_EQ(y1, 65);
    ASSERT_EQ(y2, 115);
    EXPECT_EQ(PixelColor(image, (x1 + x2) / 2, y1), FrameColor);
    // The side lines are looked for in a strip two pixels wide around x2 and x1 at the frame's
    // vertical middle.
    EXPECT_GT(CountColor(image, TRect(x2 - 1, (y1 + y2) / 2, x2 + 1, (y1 + y2) / 2 + 1), FrameColor), 0);
    EXPECT_GT(CountColor(image, TRect(x1 - 1, (y1 + y2) / 2, x1 + 1, (y1 + y2) / 2 + 1), FrameColor), 0);
    // The picker is stored as a square around the frame's bottom-right corner, from x2 - 2 to x2 +
    // 3. With an exclusive right and bottom, (x2, y2) is painted and (x2 + 3, y2 + 3) stays white.
    EXPECT_EQ(chart.Drawer()->Layout().Picker().Rect, TRect(x2 - 2, y2 - 2, x2 + 3, y2 + 3));
    EXPECT_EQ(PixelColor(image, x2, y2), FrameColor);
    EXPECT_EQ(PixelColor(image, x2 + 3, y2 + 3), clWhite);

    // The mouse on the picker: the hot colour.
    chart.Drawer()->Layout().Picker().Hot = true;
    // The paint reads the Hot flag from the layout record, so the frame turns ColorHot. The flag
    // is reset next so that later checks see the plain colour again.
    EXPECT_EQ(PixelColor(chart.Render(), (x1 + x2) / 2, y1), chart.OptionsView()->ColorHot());
    chart.Drawer()->Layout().Picker().Hot = false;

    // Scrolled so that the first row lies under the header: no top line, sides from the header.
    // Further than the chart's scroll bar would go with these few rows: set on the drawer.
    chart.Drawer()->SetTopRowIndex(2);
    // With top row 2, row 1 of the range lies above the grid. No top line reaches the header at y
    // 15, while the left side is still painted at y 45.
    const QImage& scrolled = chart.Render();
    EXPECT_NE(PixelColor(scrolled, (x1 + x2) / 2, 15), FrameColor);
    EXPECT_GT(CountColor(scrolled, TRect(x1 - 1, 45, x1 + 1, 46), FrameColor), 0);
    chart.Drawer()->SetTopRowIndex(0);

    // With the frame switched off no picker is left for hit testing.
    chart.OptionsSelection()->SetShowSelectionFrame(false);
    chart.Render();
    // (-1, -1, -1, -1) is the empty picker that hit testing reads.
    EXPECT_EQ(chart.Drawer()->Layout().Picker().Rect, TRect(-1, -1, -1, -1));
}

// Each range holds an index the three-row chart has no row or column for, or -1. None is framed,
// and no picker is recorded.
TEST(RangeSelectorPainter, StaleAndIncompleteRangesAreSkipped)
{
    TSampleChart chart(3);
    TGanttSelection* selection = chart.Selection();
    selection->SetSelectedRanges(
        {TSelectionRange{1, 7, 0, 1}, TSelectionRange{0, 1, 0, 5}, TSelectionRange{-1, 1, 0, 1}});
    chart.Render();
    EXPECT_EQ(chart.Drawer()->Layout().Picker().Rect, TRect(-1, -1, -1, -1));
    // Drawing the selector straight onto a white image, over the grid's width left of the
    // splitter, must leave no ink; an empty TRect from InkBounds means no pixel differs from
    // white.
    QImage blank(400, 400, QImage::Format_RGB32);
    blank.fill(Qt::white);
    {
        // The canvas lives only in this block, so its painting is finished before the image is
        // inspected.
        TCanvas canvas(&blank);
        chart.Drawer()->RangeSelectorDrawer()->Draw(TRect(0, 0, 302, 400), canvas);
    }
    EXPECT_EQ(InkBounds(blank, TRect(0, 0, 400, 400)), TRect());
}

TEST(ResizerPainter, AGuideLineFollowsTheDragOnlyWhileItRuns)
{
    TSampleChart chart(3);
    TGanttResizer* resizer = chart.Resizer();
    resizer->SetResizeMode(TResizeMode::rmVertical);
    resizer->SetPos(TPoint(50, 200));
    // Before the drag starts, no guide grey appears along y 200.
    EXPECT_EQ(CountColor(chart.Render(), TRect(0, 200, 1000, 201), 0xC0C0C0), 0);
    resizer->SetDragging(true);
    // Merged over white the guide keeps its own grey.
    const QImage& image = chart.Render();
    // In vertical mode the guide is a horizontal line at the drag position's y, checked far from
    // the pointer at x 700.
    EXPECT_EQ(PixelColor(image, 700, 200), 0xC0C0C0);
    resizer->SetResizeMode(TResizeMode::rmHorizontal);
    resizer->SetPos(TPoint(640, 10));
    // In horizontal mode the guide turns into a vertical line at the position's x, checked at y
    // 300.
    EXPECT_EQ(PixelColor(chart.Render(), 640, 300), 0xC0C0C0);
}

TEST(HintPainter, TheBoxGrowsWithItsTextsAndLeavesTheControllerAsItWas)
{
    TSampleChart chart(0);
    TGanttHintController* hint = chart.HintController();
    THintInfo info;
    info.Position = TPoint(400, 150);
    info.Title = QStringLiteral("Build");
    // The delay of 1000 is never waited for: calling HintTimerTimer directly shows the hint at
    // once.
    hint->SetUpHint(nullptr, info, 1000);
    hint->HintTimerTimer();
    const TColor border = chart.OptionsView()->GridLineColor();

    // Title only: 200 wide, 20 high.
    QImage image = chart.Render().copy();
    // The box is 200 x 20 from (400, 150). Its left and right borders are at x 400 and 599, its
    // bottom line at y 169, and y 171 is already outside the box.
    EXPECT_EQ(PixelColor(image, 400, 160), border);
    EXPECT_EQ(PixelColor(image, 599, 160), border);
    EXPECT_EQ(PixelColor(image, 500, 169), border);
    EXPECT_EQ(PixelColor(image, 500, 171), clWhite);
    EXPECT_NE(CountColor(image, TRect(400, 150, 600, 170), clBlack), 0);

    TCanvas& canvas = *chart.GetBackCanvas();
    // Each call measures again from the controller's current texts, so changing FMessage or
    // FDescription changes the next result.
    const auto box = [&] { return chart.Drawer()->HintDrawer()->GetHintRect(canvas); };
    // A long title widens the box to its width and 16.
    hint->FMessage = QString(60, QLatin1Char('W'));
    // The canvas gets the hint title's font, Segoe UI 8 bold, so that TextWidth measures the title
    // as the drawer does.
    AssignCanvasFont(canvas, TFont());
    canvas.Font.Name = QStringLiteral("Segoe UI");
    canvas.Font.SetSize(8);
    canvas.Font.Style = TFontStyles{TFontStyle::fsBold};
    const int titleWidth = canvas.TextWidth(hint->FMessage);
    EXPECT_EQ(box().Width(), titleWidth + 16);

    // A description: the box grows by its lines, at most 300 pixels.
    hint->FMessage = QStringLiteral("Build");
    hint->FDescription = QStringLiteral("From 3 March");
    // One description line adds between 10 and 40 pixels to the title-only height of 20.
    EXPECT_GT(box().Height(), 30);
    EXPECT_LT(box().Height(), 60);
    hint->FDescription = QStringLiteral("line\n").repeated(200);
    // With 200 lines the description is capped at 300 pixels: 20 for the title plus 300 gives 320.
    EXPECT_EQ(box().Height(), 320);

    // An icon: painted beside the text, the stored description untouched.
    hint->FDescription = QStringLiteral("@@Due @bFriday");
    hint->FRessourcICON = QStringLiteral("LOCKEDBLACK");
    // Two paints with the @ markup and an icon must leave the controller's stored texts exactly as
    // they were set.
    chart.Render();
    chart.Render();
    EXPECT_EQ(hint->FDescription, QStringLiteral("@@Due @bFriday"));
    EXPECT_EQ(hint->FMessage, QStringLiteral("Build"));
}

// A hint near the right or bottom edge moves inside the chart's screen, keeping its size;
// elsewhere it opens at the pointer.
TEST(HintPainter, AHintNearAnEdgeMovesInsideTheChart)
{
    TSampleChart chart(0); // 1000 x 400
    TGanttHintController* hint = chart.HintController();
    struct Case {
        TPoint Pointer;
        TPoint TopLeft;
    };
    // A TopLeft.Y of -1 marks the cases that are checked against the bottom edge instead of the
    // top. (950, 150) gives left 800 = 1000 - 200, and (400, 390) puts the bottom at the chart's
    // 400.
    for (const Case& c : {Case{{400, 150}, {400, 150}}, Case{{950, 150}, {800, 150}}, Case{{400, 390}, {400, -1}},
                          Case{{990, 395}, {800, -1}}}) {
        THintInfo info;
        info.Position = c.Pointer;
        info.Title = QStringLiteral("Build");
        info.Description = QStringLiteral("From 3 March\nTo 7 March");
        hint->SetUpHint(nullptr, info, 1000);
        hint->HintTimerTimer();
        const QImage& image = chart.Render();
        const TRect box = chart.Drawer()->HintDrawer()->GetHintRect(*chart.GetBackCanvas());
        SCOPED_TRACE(testing::Message() << c.Pointer.X << "," << c.Pointer.Y);
        EXPECT_EQ(box.Width(), 200);
        EXPECT_EQ(box.Left, c.TopLeft.X);
        if (c.TopLeft.Y >= 0) {
            EXPECT_EQ(box.Top, c.TopLeft.Y);
        } else {
            EXPECT_EQ(box.Bottom, 400);
        }
        // The whole frame is on the screen: its right and bottom edges are painted.
        const TColor border = chart.OptionsView()->GridLineColor();
        // Right and Bottom are exclusive, so the last painted column and row are Right - 1 and
        // Bottom - 1.
        EXPECT_EQ(PixelColor(image, box.Right - 1, box.Top + 5), border);
        EXPECT_EQ(PixelColor(image, box.Left + 50, box.Bottom - 1), border);
        testutil::SaveScreenshot(image, QStringLiteral("hint_near_edge_%1_%2").arg(c.Pointer.X).arg(c.Pointer.Y));
    }
}

TEST(GanttLegend, RowsAndCellsLieWhereTheirAlignmentPutsThem)
{
    TGanttChart chart;
    TGanttLegend* legend = chart.Legend();
    // A legend with no rows takes no room.
    EXPECT_EQ(legend->GetExtension(), TPoint(0, 0));
    TGanttLegendRow* first = legend->AddRow();
    TGanttLegendRow* second = legend->AddRow();
    second->Height = 30;
    // Rows default to 20 high, so row 1 starts at 100 + 20 = 120 and, being 30 high, ends at 150.
    // An index past the last row gives an empty rectangle at the bottom of the last row, 150.
    EXPECT_EQ(legend->GetRowRect(TRect(0, 100, 300, 500), 1), TRect(0, 120, 300, 150));
    EXPECT_EQ(legend->GetRowRect(TRect(0, 100, 300, 500), 5), TRect(0, 150, 300, 150));
    // Indices outside 0..1 give no row.
    EXPECT_EQ(legend->GetRow(-1), nullptr);
    EXPECT_EQ(legend->GetRow(2), nullptr);

    for (int i = 0; i < 3; ++i)
        first->AddCell();
    EXPECT_EQ(first->GetCell(2)->CellIndex(), 2);
    // Three cells of the default width 50 make 150. The heights are 20 + 30 = 50, and the second
    // row has no cells.
    EXPECT_EQ(legend->GetExtension(), TPoint(150, 50));
    const TRect row(0, 0, 400, 20);
    using ra = TGanttRowAlignment;
    struct Case {
        ra Alignment;
        int Cell;
        int Left, Right;
    };
    // The three cells span 150 of the row's 400. Right alignment starts at 400 - 150 = 250, and
    // centred starts at (400 - 150) / 2 = 125. Stretch leaves the first cell at the left and puts
    // the others against the right edge.
    for (const Case& c : {Case{ra::tgRALeft, 1, 50, 100}, Case{ra::tgRARight, 0, 250, 300},
                          Case{ra::tgRARight, 2, 350, 400}, Case{ra::tgRACenter, 0, 125, 175},
                          Case{ra::tgRAStretch, 0, 0, 50}, Case{ra::tgRAStretch, 1, 300, 350},
                          Case{ra::tgRAStretch, 2, 350, 400}}) {
        first->Alignment = c.Alignment;
        EXPECT_EQ(first->GetCellRect(c.Cell, row), TRect(c.Left, 0, c.Right, 20)) << int(c.Alignment) << c.Cell;
    }
    // Cell 3 does not exist, so its rectangle is empty.
    EXPECT_EQ(first->GetCellRect(3, row), TRect());
}

TEST(GanttLegendPainter, PrintedBelowTheChartWithCellLinesAndBorders)
{
    TSampleChart chart(2);
    TGanttLegend* legend = chart.Legend();
    legend->BorderWidth = 1;
    legend->BorderColor = 0x0000A0;
    TGanttLegendRow* row = legend->AddRow();
    TGanttLegendCell* key = row->AddCell();
    key->Color = 0x30A030;
    TGanttLegendCell* text = row->AddCell();
    text->Width = 120;
    text->Text = QStringLiteral("Critical");
    TGanttLegendBorder* frame = legend->AddBorder();
    frame->EndCell = 1;
    frame->Color = 0xA00000;
    frame->Thickness = 3;
    // A border that names a row the legend does not have is left out.
    TGanttLegendBorder* stale = legend->AddBorder();
    // The legend has one row, so a border ending at row 4 is not painted.
    stale->EndRow = 4;
    stale->Color = 0x00A0A0;
    bool custom = false;
    // Setting ADone to false asks for the default painting after the handler, so the key cell's
    // colour still appears.
    legend->OnCustomDrawLegendeCell = [&](TGanttLegendCell*, TCanvas&, const TRect&, bool& ADone) {
        custom = true;
        ADone = false;
    };

    QImage page(1000, 400, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        TCanvas canvas(&page);
        // The legend is part of the page only while FPrinting is set. It is cleared again right
        // after, so later renders are screen paints.
        chart.Drawer()->FPrinting = true;
        chart.Drawer()->Draw(canvas, TRect(0, 0, 1000, 400));
        chart.Drawer()->FPrinting = false;
    }
    // Room of 20 pixels at the bottom, from the chart area's left edge.
    EXPECT_EQ(chart.Drawer()->LastAreas().Legend, TRect(302, 380, 1000, 400));
    EXPECT_EQ(chart.Drawer()->LastAreas().Chart.Bottom, 380);
    EXPECT_TRUE(custom);
    // The key cell is the first 50 pixels, 302..352, so x 325 lies inside it.
    EXPECT_EQ(PixelColor(page, 325, 390), 0x30A030u);
    // The 3-pixel border over cells 0..1 straddles the legend's top edge at y 380.
    EXPECT_GT(CountColor(page, TRect(390, 377, 410, 384), 0xA00000), 0);
    EXPECT_EQ(CountColor(page, TRect(302, 380, 1000, 400), 0x00A0A0), 0);
    // The text cell spans 352..472 (50 + 120 past 302), and its text leaves ink within it.
    EXPECT_NE(InkBounds(page, TRect(356, 384, 468, 396)), TRect());
}
