// The grid painter: cell rectangles, the indicator column, indicator glyphs and the empty
// grid.

#include <gtest/gtest.h>

#include "gantteditors.h"
#include "ganttindicatoritems.h"
#include "ganttselection.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

constexpr TRect Sentinel{-1, -1, -1, -1};

QImage Glyph(int AWidth, QColor AColor)
{
    QImage image(AWidth, 12, QImage::Format_ARGB32);
    image.fill(AColor);
    return image;
}

} // namespace

TEST(GridPainter, CellsFollowTheIndicatorColumnAndTheFixedAndScrolledColumns)
{
    TSampleChart chart(2);
    for (int i = 0; i < 3; ++i)
        chart.Columns()->Add()->SetWidth(50);
    chart.Render();
    const TGanttRow* row = chart.GetVisibleGanttRow(1);
    EXPECT_EQ(chart.Drawer()->Layout().Get(row).TreeRect, TRect(0, 65, 302, 90));
    EXPECT_EQ(chart.Drawer()->Layout().Get(row).ResizerRect, TRect(0, 85, 100, 95));
    EXPECT_EQ(PaintedCellRect(row->Cells(0)->Owner(), row->Cells(0)), TRect(100, 65, 260, 90));
    EXPECT_EQ(PaintedCellRect(row->Cells(1)->Owner(), row->Cells(1)), TRect(260, 65, 350, 90));

    // Columns up to the fixed one stay; scrolled ones are skipped.
    chart.Columns()->Items(1)->SetFixedTillHere(true);
    chart.SetLeftColumnIndex(3);
    EXPECT_EQ(PaintedCellRect(row->Cells(1)->Owner(), row->Cells(1)), TRect(260, 65, 350, 90));
    EXPECT_EQ(PaintedCellRect(row->Cells(2)->Owner(), row->Cells(2)), Sentinel);
    EXPECT_EQ(PaintedCellRect(row->Cells(3)->Owner(), row->Cells(3)), TRect(350, 65, 400, 90));

    // A hidden indicator column and a hidden column take no room.
    chart.IndicatorColumn()->SetVisible(false);
    chart.Columns()->Items(3)->SetVisible(false);
    EXPECT_EQ(PaintedCellRect(row->Cells(0)->Owner(), row->Cells(0)).Left, 0);
    EXPECT_EQ(PaintedCellRect(row->Cells(4)->Owner(), row->Cells(4)), TRect(250, 65, 300, 90));
}

TEST(GridPainter, ACellDrawnByItsHandlerIsRecordedButNotOutlined)
{
    TSampleChart chart(2);
    chart.OnCustomDrawCell = [](TGanttCell*, int AColumn, int ARow, TCanvas& ACanvas, const TRect& ARect,
                                bool& ADone) {
        if (AColumn == 1 && ARow == 0) {
            ACanvas.Brush.Color = 0x00FF00;
            ACanvas.FillRect(ARect);
            ADone = true;
        }
    };
    const QImage& image = chart.Render();
    const TRect rect = PaintedCellRect(&chart, chart.GetVisibleGanttRow(0)->Cells(1));
    EXPECT_EQ(rect, TRect(260, 40, 350, 65));
    // No outline and no grid line over the handler's picture.
    EXPECT_EQ(PixelColor(image, 300, 40), 0x00FF00);
    EXPECT_EQ(PixelColor(image, 260, 50), 0x00FF00);
    EXPECT_EQ(PixelColor(image, 200, 40), chart.OptionsView()->GridLineBorderColor());
}

TEST(GridPainter, ARowWithMoreCellsThanColumnsPaintsOnlyTheColumns)
{
    TSampleChart chart(1);
    TGanttRow* row = chart.GetVisibleGanttRow(0);
    row->AddCell()->SetText(QStringLiteral("stray"));
    chart.Render();
    EXPECT_EQ(PaintedCellRect(row->Cells(1)->Owner(), row->Cells(1)), TRect(260, 40, 350, 65));
    EXPECT_EQ(PaintedCellRect(row->Cells(2)->Owner(), row->Cells(2)), Sentinel);
}

TEST(GridPainter, TheIndicatorColumnNumbersRowsAndPlacesTheCollapseBoxes)
{
    TSampleChart chart(0);
    TGanttRow* parent = AddTopRow(chart);
    AddChildRow(parent);
    TGanttRow* closed = AddTopRow(chart);
    AddChildRow(closed);
    chart.Numbers();
    closed->Collapse();
    const QImage& image = chart.Render();

    // ncRight: 14 px left of the column's right edge, centred in the row.
    EXPECT_EQ(chart.Drawer()->Layout().Get(parent).Collapser.Rect(), TRect(86, 47, 96, 57));
    EXPECT_EQ(chart.Drawer()->Layout().Get(parent).Collapser.RowIndex(), 0);
    EXPECT_EQ(chart.Drawer()->Layout().Get(closed).Collapser.Rect(), TRect(86, 97, 96, 107));
    // Minus for an open row, plus for a collapsed one.
    EXPECT_EQ(PixelColor(image, 91, 52), clBlack);
    EXPECT_NE(PixelColor(image, 91, 49), clBlack);
    EXPECT_EQ(PixelColor(image, 91, 99), clBlack);
    // The folded child takes no room: the grid ends after three rows.
    EXPECT_EQ(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(3)).TreeRect, Sentinel);
    EXPECT_EQ(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(1)).Collapser.Rect(), Sentinel);

    // ncLeft: at the number's indentation, the number 10 px further right.
    chart.IndicatorColumn()->SetNodeCollapserAlign(TNodeCollapserAlign::ncLeft);
    chart.Render();
    EXPECT_EQ(chart.Drawer()->Layout().Get(parent).Collapser.Rect().Left, 5);
    // The child's number is indented one level.
    const TRect childNumber = InkBounds(chart.Render(), TRect(0, 66, 99, 89));
    EXPECT_GE(childNumber.Left, 5 + 10 + 10);
}

TEST(GridPainter, IndicatorGlyphsArePackedOrKeepTheirSlots)
{
    TSampleChart chart(1);
    chart.SetTreeWidth(600);
    TGanttColumn* column = chart.Columns()->Add(TGanttColumnEditorType::etIndicator);
    column->SetWidth(80);
    auto* editor = static_cast<TIndicatorEditorProperties*>(column->CellEditor());
    const QColor colours[] = {Qt::red, Qt::green, Qt::blue};
    for (const QColor& c : colours)
        editor->Items()->Add()->SetGlpyh(Glyph(10, c));
    chart.OnShowIndicatorItem = [&](TIndicatorItem* AItem, TGanttRow*, TGanttColumn*, bool& AShow) {
        AShow = AItem->Index() != 1;
    };
    TGanttRow* row = chart.GetVisibleGanttRow(0);
    const int left = 350;

    editor->SetDrawStyle(TIndicatorDrawStyle::idsLeftAligned);
    chart.Render();
    ASSERT_EQ(chart.Drawer()->Layout().Get(row).IndicatorState.size(), 2u);
    EXPECT_EQ(chart.Drawer()->Layout().Get(row).IndicatorState[0].Left, left);
    EXPECT_EQ(chart.Drawer()->Layout().Get(row).IndicatorState[1].Left, left + 13);
    EXPECT_EQ(chart.Drawer()->Layout().Get(row).IndicatorState[1].IndicatorID, 2);

    editor->SetDrawStyle(TIndicatorDrawStyle::idsColumn);
    const QImage& image = chart.Render();
    ASSERT_EQ(chart.Drawer()->Layout().Get(row).IndicatorState.size(), 3u);
    EXPECT_EQ(chart.Drawer()->Layout().Get(row).IndicatorState[2].Left, left + 26);
    EXPECT_FALSE(chart.Drawer()->Layout().Get(row).IndicatorState[1].AGlyphShown);
    EXPECT_EQ(CountColor(image, TRect(left + 13, 40, left + 26, 65), 0x00FF00), 0);
    EXPECT_GT(CountColor(image, TRect(left + 26, 40, left + 39, 65), 0xFF0000), 0);
}

TEST(GridPainter, AnIndicatorItemFollowsItsRowsState)
{
    TSampleChart chart(1);
    TGanttRow* row = chart.GetVisibleGanttRow(0);
    TIndicatorItems items(&chart);
    TIndicatorItem* note = items.Add();
    note->SetAutoBehaviour(TGanttIndicatorAutoItem::giaNote);
    TIndicatorItem* bars = items.Add();
    bars->SetAutoBehaviour(TGanttIndicatorAutoItem::giaGoToBar);

    bool active = true;
    TTreeDrawer::GetIndicatorAutoState(active, note, row);
    EXPECT_FALSE(active);
    row->SetNote(QStringLiteral("remember"));
    TTreeDrawer::GetIndicatorAutoState(active, note, row);
    EXPECT_TRUE(active);
    TTreeDrawer::GetIndicatorAutoState(active, bars, row);
    EXPECT_FALSE(active);
    AddBar(row, TGanttBarType::btMileStoneBar, 45000, 45000);
    TTreeDrawer::GetIndicatorAutoState(active, bars, row);
    EXPECT_TRUE(active);
}

TEST(GridPainter, AnEmptyGridSaysSoOnScreenOnly)
{
    TSampleChart chart(0);
    const TRect grid(0, 40, 302, 400);
    const TRect text = InkBounds(chart.Render(), grid);
    ASSERT_FALSE(text.IsEmpty());
    EXPECT_NEAR((text.Left + text.Right) / 2, 151, 2);

    // A page is drawn through the drawer (the screen keeps its picture while printing).
    chart.SetPrinting(true);
    chart.Drawer()->FPrinting = true;
    QImage page = testutil::BlankImage(1000, 400);
    TCanvas canvas(&page);
    chart.Drawer()->Draw(canvas, TRect(0, 0, 1000, 400), true, true, true, true);
    EXPECT_TRUE(InkBounds(page, grid).IsEmpty());
}

TEST(GridPainter, RowSpansStartAtTheHeaderWithTheFirstShownRow)
{
    TSampleChart chart(5);
    chart.GetVisibleGanttRow(1)->SetHeight(40);
    chart.GetVisibleGanttRow(3)->SetVisible(false);
    chart.Numbers();
    // Further than the chart's scroll bar would go with these few rows: set on the drawer.
    chart.Drawer()->SetTopRowIndex(2);
    chart.Render();
    const std::vector<TGanttRow*>& rows = chart.VisibleRows();
    ASSERT_EQ(rows.size(), 4u);
    // The rows on screen carry their spans.
    EXPECT_EQ(chart.Drawer()->Layout().Get(rows[2]).SelectorY1, 40);
    EXPECT_EQ(chart.Drawer()->Layout().Get(rows[2]).SelectorY2, 65);
    EXPECT_EQ(chart.Drawer()->Layout().Get(rows[3]).SelectorY1, 65);
    // The rows above are measured back from the first shown one.
    EXPECT_EQ(chart.Drawer()->Layout().Get(rows[0]).SelectorY1, -1);
    int y1 = 0, y2 = 0;
    chart.Drawer()->GetRowSelectorSpan(0, y1, y2);
    EXPECT_EQ(std::make_pair(y1, y2), std::make_pair(40 - 65, 0));
    chart.Drawer()->GetRowSelectorSpan(1, y1, y2);
    EXPECT_EQ(std::make_pair(y1, y2), std::make_pair(0, 40));
    chart.Drawer()->GetRowSelectorSpan(2, y1, y2);
    EXPECT_EQ(std::make_pair(y1, y2), std::make_pair(40, 65));
    chart.Drawer()->GetRowSelectorSpan(4, y1, y2);
    EXPECT_EQ(std::make_pair(y1, y2), std::make_pair(-1, -1));
}

TEST(GridPainter, RowsFarFromTheScreenGetSpansBeyondIt)
{
    TSampleChart chart(1000);
    chart.SetTopRowIndex(500);
    const TGanttDrawer* drawer = chart.Drawer();
    // 360 pixels of grid: 15 rows are laid out, 500 .. 514.
    EXPECT_EQ(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(514)).SelectorY1, 40 + 14 * 25);
    EXPECT_EQ(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(515)).SelectorY1, -1);
    int y1 = 0, y2 = 0;
    drawer->GetRowSelectorSpan(515, y1, y2);
    EXPECT_EQ(std::make_pair(y1, y2), std::make_pair(415, 440));
    drawer->GetRowSelectorSpan(499, y1, y2);
    EXPECT_EQ(std::make_pair(y1, y2), std::make_pair(15, 40));
    // Further away than a grid's height the span only says which side it lies on.
    drawer->GetRowSelectorSpan(999, y1, y2);
    EXPECT_GE(y1, 400 + 360);
    EXPECT_EQ(y1, y2);
    drawer->GetRowSelectorSpan(0, y1, y2);
    EXPECT_LE(y2, 40 - 360);
    EXPECT_EQ(y1, y2);
}

TEST(GridPainter, SelectedCellsRowsAndColumnsAreMarkedOnScreen)
{
    TSampleChart chart(3);
    TGanttRow* row = chart.GetVisibleGanttRow(1);
    row->Cells(1)->SetColor(clBlack);
    chart.Selection()->SelectRange(1, 0, 1, 1);
    const QImage& image = chart.Render();
    const TGanttOptionsView* options = chart.OptionsView();

    // A white cell darkens; a black one keeps its colour, as does an unselected one.
    EXPECT_EQ(PixelColor(image, 250, 70), ColorAdjustLuma(clWhite, -20));
    EXPECT_EQ(PixelColor(image, 290, 70), clBlack);
    EXPECT_EQ(PixelColor(image, 250, 95), clWhite);
    // The row number, the columns' captions and the chart area show it too.
    EXPECT_EQ(PixelColor(image, 3, 70), options->ColorSelected());
    EXPECT_EQ(PixelColor(image, 110, 8), options->ColorSelected());
    EXPECT_EQ(PixelColor(image, 100, 75), options->SelectionRangeColor());
    EXPECT_EQ(PixelColor(image, 150, 40), options->SelectionRangeColor());
    EXPECT_EQ(PixelColor(image, 600, 70), ColorAdjustLuma(clWhite, -20));
    EXPECT_EQ(PixelColor(image, 600, 95), clWhite);

    // A page shows none of it.
    chart.Drawer()->FPrinting = true;
    const QImage& page = chart.Render();
    EXPECT_EQ(PixelColor(page, 250, 70), clWhite);
    EXPECT_EQ(PixelColor(page, 3, 70), clWhite);
    EXPECT_EQ(PixelColor(page, 600, 70), clWhite);
}
