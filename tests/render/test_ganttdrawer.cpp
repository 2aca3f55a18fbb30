// The paint pipeline: the areas and their order, the clip stack, the scroll positions, the
// per-paint records and the text helpers.

#include <gtest/gtest.h>

#include "dcachartview.h"
#include "ganttdrawutils.h"
#include "gantteditors.h"
#include "ganttnetworkservices.h"
#include "imagelist.h"
#include "pertchartview.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

// The rectangle the drawer reports for "nothing": the base entry of its clip stack, and the record
// of a row or cell that the last paint did not reach.
constexpr TRect Sentinel{-1, -1, -1, -1};

} // namespace

// A 1000 x 400 client with a tree 302 wide and a 40-pixel header gives the header and grid columns
// 0 .. 302, and the chart and time scale 302 .. 1000. The network rectangle is the chart area less
// 17 pixels on the right.
TEST(PaintPipeline, AreasFollowTheTreeWidthHeaderHeightFlagsAndGraphType)
{
    TSampleChart chart;
    TGanttDrawer* drawer = chart.Drawer();
    const TRect client(0, 0, 1000, 400);
    const int hh = chart.GetHeaderHeight();
    ASSERT_EQ(hh, 40);

    // All three flags are on here. The second call below turns off the first two, which its
    // comment reads as the tree and the header.
    TDrawAreas a = drawer->GetAreas(client, true, true, true);
    EXPECT_EQ(a.Header, TRect(0, 0, 302, 40));
    EXPECT_EQ(a.Grid, TRect(0, 40, 302, 400));
    EXPECT_EQ(a.Chart, TRect(302, 40, 1000, 400));
    EXPECT_EQ(a.TimeScale, TRect(302, 0, 1000, 40));
    EXPECT_EQ(a.Network, TRect(302, 40, 983, 400));

    // Without the tree the chart area starts at the client's left edge and the splitter has
    // no width; without the header its rectangle is empty.
    a = drawer->GetAreas(TRect(10, 0, 1000, 400), false, false, true);
    EXPECT_EQ(a.Chart.Left, 10);
    EXPECT_EQ(a.Splitter.Width(), 0);
    EXPECT_EQ(a.Header.Width(), 0);

    // The PERT view's scroll bar lies in the grid, the DCA view's left of it.
    chart.SetGraphType(TGraphType::gtPert);
    // The PERT view widens the grid by those 17 pixels (302 + 17 = 319). The DCA view narrows the
    // grid and the header by the same amount (302 - 17 = 285).
    EXPECT_EQ(drawer->GetAreas(client, true, true, true).Grid.Right, 319);
    chart.SetGraphType(TGraphType::gtDca);
    a = drawer->GetAreas(client, true, true, true);
    EXPECT_EQ(a.Grid.Right, 285);
    EXPECT_EQ(a.Header.Right, 285);
}

// A 250-wide page cannot hold the 302-wide tree plus a chart area. The grid is still painted: the
// indicator column takes 100 pixels and the first column 160. The row's table record stays the
// sentinel, the time scale lays out no units, and the clip stack is back to its base entry.
TEST(PaintPipeline, AChartAreaWithoutRoomLeavesTheGridPainted)
{
    TSampleChart chart;
    chart.SetPrinting(true);  // the tree keeps its width on a narrow page
    QImage page = testutil::BlankImage(250, 200);
    TCanvas canvas(&page);
    chart.Drawer()->Draw(canvas, TRect(0, 0, 250, 200), true, true, true, true);

    const TGanttRow* row = chart.GetVisibleGanttRow(0);
    EXPECT_EQ(PaintedCellRect(row->Cells(0)->Owner(), row->Cells(0)), TRect(100, 40, 260, 65));
    EXPECT_TRUE(chart.Drawer()->Layout().Get(row).Drawed);
    EXPECT_EQ(chart.Drawer()->Layout().Get(row).TableRect, Sentinel);
    EXPECT_EQ(chart.TimeScales()->Items(0)->TimeUnitCount(), 0);
    EXPECT_EQ(chart.Drawer()->ClipStackDepth(), 1);
}

TEST(PaintPipeline, ThePageBorderIsDrawnAndEveryAreaInsetWhilePrinting)
{
    TSampleChart chart;
    TGanttDrawer* drawer = chart.Drawer();
    // The print settings are set on the drawer's fields directly, so only this drawer paints as a
    // page.
    drawer->FPrinting = true;
    drawer->FPrintBorderWidth = 4;
    drawer->FPrintBorderColor = 0x00AA00;
    QImage page = testutil::BlankImage(800, 300);
    TCanvas canvas(&page);
    drawer->Draw(canvas, TRect(0, 0, 800, 300), true, true, true, true);
    // Painting is ended before any pixel of the image is read.
    canvas.Painter()->end();

    // 4 px wide, centred 2 px inside the page.
    for (int x : {0, 3})
        EXPECT_EQ(PixelColor(page, x, 150), 0x00AA00) << x;
    // x 0 .. 3 carry the border colour and x 4 does not, so the 4-pixel border lies wholly inside
    // the page.
    EXPECT_NE(PixelColor(page, 4, 150), 0x00AA00);
    EXPECT_EQ(PixelColor(page, 400, 299), 0x00AA00);
    // The client is inset by the border on every side: 800 x 300 becomes (4, 4, 796, 296). The
    // grid then starts at 4 + 40 = 44, and the table height is the inset bottom.
    EXPECT_EQ(drawer->LastAreas().Client, TRect(4, 4, 796, 296));
    EXPECT_EQ(drawer->LastAreas().Grid.Top, 44);
    EXPECT_EQ(chart.TableHeight(), 296);
}

// SetClipRect pushes a rectangle and returns the top it replaces. A nested rectangle is
// intersected with the one below it: (10..60) and (40..90) give (40..60).
TEST(PaintPipeline, ClipStackNarrowsNestsAndKeepsItsSentinel)
{
    TSampleChart chart;
    TGanttDrawer* drawer = chart.Drawer();
    QImage image = testutil::BlankImage(100, 100);
    TCanvas canvas(&image);
    const auto fill = [&] {
        canvas.Brush.Color = clBlack;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.FillRect(TRect(0, 0, 100, 100));
    };

    EXPECT_EQ(drawer->GetClipRect(), Sentinel);
    EXPECT_EQ(drawer->SetClipRect(TRect(10, 10, 60, 60), canvas), Sentinel);
    EXPECT_EQ(drawer->SetClipRect(TRect(40, 40, 90, 90), canvas), TRect(10, 10, 60, 60));
    EXPECT_EQ(drawer->GetClipRect(), TRect(40, 40, 60, 60));
    // The sentinel goes on the stack but leaves the canvas clipped as it was.
    drawer->SetClipRect(Sentinel, canvas);
    EXPECT_EQ(drawer->GetClipRect(), Sentinel);
    fill();
    drawer->ResetClipRect(canvas);
    drawer->ResetClipRect(canvas);
    // The stack is [sentinel, 10..60, 40..60, sentinel]. Each reset pops one entry, and the third
    // pop lays the base sentinel bare, which is what it returns.
    EXPECT_EQ(drawer->ResetClipRect(canvas), Sentinel);
    // Calls in excess leave the sentinel in place.
    EXPECT_EQ(drawer->ResetClipRect(canvas), Sentinel);
    EXPECT_EQ(drawer->ClipStackDepth(), 1);
    canvas.Painter()->end();

    // The fill was made while the pushed sentinel was on top, yet ink appears only inside 40..60.
    // Pushing the sentinel therefore did not widen the canvas clip.
    EXPECT_EQ(InkBounds(image, TRect(0, 0, 100, 100)), TRect(40, 40, 60, 60));
}

// Each setter clamps its index into 0 .. count - 1. With three rows, -1 becomes 0 and 3 or 5
// become 2; with two columns, anything from 1 up becomes 1. With no rows the index stays 0.
TEST(PaintPipeline, ScrollPositionsStayOnARowOrColumnThatExists)
{
    TSampleChart chart(3);
    TGanttDrawer* drawer = chart.Drawer();
    struct Case {
        int Value;
        int Row;     // with three rows
        int Column;  // with two columns
    };
    for (const Case& c : {Case{-1, 0, 0}, Case{1, 1, 1}, Case{2, 2, 1}, Case{3, 2, 1}, Case{5, 2, 1}}) {
        drawer->SetTopRowIndex(c.Value);
        drawer->SetAOATopRowIndex(c.Value);
        drawer->SetLeftColumnIndex(c.Value);
        EXPECT_EQ(drawer->TopRowIndex(), c.Row) << c.Value;
        EXPECT_EQ(drawer->AOATopRowIndex(), c.Row) << c.Value;
        EXPECT_EQ(drawer->LeftColumnIndex(), c.Column) << c.Value;
    }
    TSampleChart empty(0);
    empty.Drawer()->SetTopRowIndex(4);
    EXPECT_EQ(empty.Drawer()->TopRowIndex(), 0);
}

// Rows are 25 pixels high, so the first row's band is 40 .. 65 at the header's foot. Each paint
// clears the records of rows it no longer reaches.
TEST(PaintPipeline, EveryPaintRecordsOnlyWhatItDraws)
{
    TSampleChart chart(30);
    chart.Render();
    TGanttRow* first = chart.GetVisibleGanttRow(0);
    ASSERT_TRUE(chart.Drawer()->Layout().Get(first).Drawed);
    ASSERT_EQ(chart.Drawer()->Layout().Get(first).TableRect, TRect(302, 40, 1000, 65));

    // Scrolled away, the row and its cells are no longer on screen.
    chart.SetTopRowIndex(3);
    EXPECT_FALSE(chart.Drawer()->Layout().Get(first).Drawed);
    EXPECT_EQ(chart.Drawer()->Layout().Get(first).TreeRect, Sentinel);
    EXPECT_EQ(chart.Drawer()->Layout().Get(first).TableRect, Sentinel);
    EXPECT_EQ(PaintedCellRect(first->Cells(0)->Owner(), first->Cells(0)), Sentinel);
    // With the top index at 3, row 3 takes the first slot at the header's height of 40.
    EXPECT_EQ(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(3)).TreeRect.Top, 40);
    // Rows below the area are laid out no further.
    EXPECT_FALSE(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(29)).Drawed);

    // A row list rebuilt in another order is reset as a whole.
    std::swap(chart.Rows()[3], chart.Rows()[20]);
    // Numbers rebuilds the visible list after the swap. The row that was drawn at the top now sits
    // at index 20, below the screen, and its record is the sentinel, so no stale rectangle
    // survives the reordering.
    chart.Numbers();
    chart.Render();
    EXPECT_EQ(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(20)).TreeRect, Sentinel);
    EXPECT_EQ(chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(3)).TreeRect.Top, 40);
}

TEST(PaintPipeline, ARepaintAskedForDuringAPaintIsNotNested)
{
    TSampleChart chart;
    int calls = 0;
    chart.OnCustomDrawCell = [&](TGanttCell* cell, int, int, TCanvas&, const TRect&, bool&) {
        ++calls;
        cell->SetText(cell->Text());  // asks the chart to repaint
    };
    // DrawedCtr counts completed paints. It grows by exactly one even though every cell's handler
    // asks for a repaint, and all ten handler calls fall in that one pass.
    const int before = chart.DrawedCtr();
    chart.Render();
    EXPECT_EQ(chart.DrawedCtr(), before + 1);
    EXPECT_EQ(calls, 10);
}

TEST(PaintPipeline, MarkupLinesSwitchStylesAndColoursAsTheyGo)
{
    TSampleChart chart;
    TGanttDrawer* drawer = chart.Drawer();
    // Each call paints into a fresh image. When asked, it also hands back the canvas font colour
    // left over after the lines were drawn.
    const auto draw = [&](const QStringList& lines, TCellHorzAlign align, TColor* leaked = nullptr) {
        QImage image = testutil::BlankImage(300, 60);
        TCanvas canvas(&image);
        canvas.Font.SetHeight(-14);
        canvas.Font.Color = clBlack;
        canvas.Brush.Color = clWhite;
        drawer->DrawTextLines(canvas, TRect(0, 0, 300, 60), align, TCellVerticalAlign::cvaTop, lines, true);
        if (leaked)
            *leaked = canvas.Font.Color;
        canvas.Painter()->end();
        return image;
    };
    const TRect all(0, 0, 300, 60);
    // A leading "@@" marks a line as markup. "@b" turns bold on, so the same word grows wider, and
    // "@d" turning it back off after the word leaves the width unchanged.
    const int plain = InkBounds(draw({QStringLiteral("@@word")}, TCellHorzAlign::chaLeft), all).Width();
    const int bold = InkBounds(draw({QStringLiteral("@@@bword")}, TCellHorzAlign::chaLeft), all).Width();
    EXPECT_GT(bold, plain);
    EXPECT_EQ(InkBounds(draw({QStringLiteral("@@@bword@d")}, TCellHorzAlign::chaLeft), all).Width(), bold);
    // Only "@@": nothing; an unknown code eats its letter; a final "@" is written.
    EXPECT_TRUE(InkBounds(draw({QStringLiteral("@@")}, TCellHorzAlign::chaLeft), all).IsEmpty());
    // "@x" is not a known code: both characters are dropped and the word is as wide as the plain
    // one.
    EXPECT_EQ(InkBounds(draw({QStringLiteral("@@@xword")}, TCellHorzAlign::chaLeft), all).Width(), plain);
    EXPECT_GT(InkBounds(draw({QStringLiteral("@@word@")}, TCellHorzAlign::chaLeft), all).Width(), plain);

    // Right-aligned by the printed characters: the codes take no room (a pixel of
    // anti-aliasing aside).
    EXPECT_NEAR(InkBounds(draw({QStringLiteral("@@@bwo@drd")}, TCellHorzAlign::chaRight), all).Right,
                InkBounds(draw({QStringLiteral("word")}, TCellHorzAlign::chaRight), all).Right, 1);

    // A colour code stays with the canvas for the next plain line.
    TColor after = clBlack;
    // The colour set by "@1" stays on the canvas font after the call (0x0014E5). The second line's
    // band, y 20 .. 60, also carries that colour.
    const QImage two = draw({QStringLiteral("@@@1red"), QStringLiteral("next")}, TCellHorzAlign::chaLeft, &after);
    EXPECT_EQ(after, 0x0014E5);
    EXPECT_GT(CountColor(two, TRect(0, 20, 300, 60), 0x0014E5), 0);
}

// With a spacing of 20, (35, 48) snaps down to (20, 40), while (15, 10), inside the first spacing,
// is left as it is.
TEST(PaintPipeline, NetworkNodesSnapToTheViewsGridAndTheViewsGrowOnRequest)
{
    TSampleChart chart;
    TGanttDrawer* drawer = chart.Drawer();
    TPertChartView* pert = chart.PertChartView();
    pert->SetSpacingX(20);
    pert->SetSpacingY(20);
    EXPECT_EQ(drawer->Get_PertSnapPointAt(TPoint(35, 48)), TPoint(20, 40));
    EXPECT_EQ(drawer->Get_PertSnapPointAt(TPoint(15, 10)), TPoint(15, 10));
    // Not beyond the drawing size, and nothing without the grid or a spacing.
    pert->SetMaxWidth(50);
    // With MaxWidth 50, an x of 500 snaps to 60 and no further.
    EXPECT_EQ(drawer->Get_PertSnapPointAt(TPoint(500, 48)).X, 60);
    pert->SetSpacingY(0);
    // A zero Y spacing leaves y unsnapped, and hiding the PERT grid leaves the whole point
    // unchanged.
    EXPECT_EQ(drawer->Get_PertSnapPointAt(TPoint(35, 48)).Y, 48);
    pert->SetShowPertGrid(false);
    EXPECT_EQ(drawer->Get_PertSnapPointAt(TPoint(35, 48)), TPoint(35, 48));
    chart.DcaChartView()->SetSpacingX(20);
    EXPECT_EQ(drawer->Get_DcaSnapPointAt(TPoint(35, 48)), TPoint(20, 40));

    const int width = chart.DcaChartView()->MaxWidth();
    // ExpandDcaWidth adds its amount to MaxWidth. With AutoExpand off, ExpandPertHeight leaves the
    // PERT height unchanged.
    drawer->ExpandDcaWidth(200);
    EXPECT_EQ(chart.DcaChartView()->MaxWidth(), width + 200);
    pert->SetAutoExpand(false);
    const int height = pert->MaxHeight();
    drawer->ExpandPertHeight(200);
    EXPECT_EQ(pert->MaxHeight(), height);
}

// GetBoldTextWidth equals the caption's width measured in the column font with bold added.
TEST(PaintPipeline, BestFitMeasuresCaptionsCellsAndRowNumbers)
{
    TSampleChart chart(1);
    TGanttDrawer* drawer = chart.Drawer();
    QImage image = testutil::BlankImage(10, 10);
    TCanvas canvas(&image);
    TGanttColumn* column = chart.Columns()->Items(0);
    canvas.Font = column->Font();
    canvas.Font.Style.Include(TFontStyle::fsBold);
    const int caption = canvas.TextWidth(column->Caption());
    EXPECT_EQ(drawer->GetBoldTextWidth(canvas, &column->Font(), column->Caption()), caption);
    // The drop-down takes 20 pixels, a header glyph its width.
    EXPECT_EQ(drawer->GetColumnCaptionWidth(canvas, column), caption + 20);
    column->ColumnMenueOptions().SetSorting(false);
    column->ColumnMenueOptions().SetFiltering(false);
    column->SetHeaderGlyph(QImage(12, 12, QImage::Format_ARGB32));
    EXPECT_EQ(drawer->GetColumnCaptionWidth(canvas, column), caption + 12);
    EXPECT_EQ(drawer->GetColumnCaptionWidth(canvas, nullptr), 0);

    // A wrapped text is as high as its lines plus the two margins; an empty one has no height.
    TGanttCell* cell = chart.GetVisibleGanttRow(0)->Cells(0);
    cell->SetText(QStringLiteral("one two three four five six seven"));
    const int one = drawer->GetCellTextHeight(canvas, TRect(0, 0, 1000, 25), cell);
    // At width 1000 the text fits on one line, so "one" is that line plus the 6 pixels of both
    // margins. At width 60 it wraps onto more than two lines.
    EXPECT_GT(drawer->GetCellTextHeight(canvas, TRect(0, 0, 60, 25), cell), 2 * (one - 6) + 6);
    cell->SetText(QString());
    EXPECT_EQ(drawer->GetCellTextHeight(canvas, TRect(0, 0, 60, 25), cell), 0);
    // The row number's height must exceed the 6 pixels of margins alone; a null row gives 0.
    EXPECT_GT(drawer->GetRowNumberHeight(canvas, chart.GetVisibleGanttRow(0)), 6);
    EXPECT_EQ(drawer->GetRowNumberHeight(canvas, nullptr), 0);
}

TEST(PaintPipeline, FitFontHeightFindsTheLargestFittingHeight)
{
    TSampleChart chart;
    QImage image = testutil::BlankImage(10, 10);
    TCanvas canvas(&image);
    // The result is the largest font height at which the text stays narrower than 60 pixels. One
    // pixel more reaches 60 or beyond.
    chart.Drawer()->FitFontHeight(canvas, QStringLiteral("September."), 30, 40, 60);
    const int height = canvas.Font.Height();
    EXPECT_LT(canvas.TextWidth(QStringLiteral("September.")), 60);
    canvas.Font.SetHeight(height + 1);
    EXPECT_GE(canvas.TextWidth(QStringLiteral("September.")), 60);
    // Nothing fits: height 2.
    chart.Drawer()->FitFontHeight(canvas, QStringLiteral("AyW"), 20, 1, 20000);
    // With these arguments no height satisfies the search, and the font falls back to height 2.
    EXPECT_EQ(canvas.Font.Height(), 2);
}

TEST(PaintPipeline, AnImageComboCellShowsItsPictureOrElseItsTextInTheWholeCell)
{
    TSampleChart chart(1);
    TGanttColumn* column = chart.Columns()->Add(TGanttColumnEditorType::etImageComboBox);
    auto* editor = static_cast<TImageComboBoxEditorProperties*>(column->CellEditor());
    editor->SetItems({QStringLiteral("red"), QStringLiteral("blue")});
    TGanttCell* cell = chart.GetVisibleGanttRow(0)->Cells(2);
    // The text names the second item, so the second image, the blue one, is drawn.
    cell->SetText(QStringLiteral("blue"));
    cell->SetVertAlignment(TCellVerticalAlign::cvaTop);
    const TRect rect(0, 0, 120, 30);
    const auto draw = [&] {
        QImage image = testutil::BlankImage(120, 30);
        TCanvas canvas(&image);
        AssignCanvasFont(canvas, cell->Font());
        chart.Drawer()->DrawImageComboCell(canvas, rect, column, cell, TCellVerticalAlign::cvaTop,
                                           TCellHorzAlign::chaLeft);
        canvas.Painter()->end();
        return image;
    };

    // No image list: the text starts at the cell's margin.
    EXPECT_LE(InkBounds(draw(), rect).Left, 6);

    TImageList images(16, 16);
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QImage blue(16, 16, QImage::Format_ARGB32);
    blue.fill(Qt::blue);
    images.Add(red);
    images.Add(blue);
    editor->SetImages(&images);
    const QImage image = draw();
    // The 16-pixel image covers (3, 3) through (18, 18). The text begins at least one pixel right
    // of it.
    EXPECT_EQ(PixelColor(image, 3, 3), clBlue);
    EXPECT_EQ(PixelColor(image, 18, 18), clBlue);
    EXPECT_GE(InkBounds(image, TRect(19, 0, 120, 30)).Left, 19 + 1);
}

TEST(PaintPipeline, TheDropTargetOfARowDragIsMarkedUnderItsRow)
{
    TSampleChart chart(4);
    // Marking row 1 as the hot drop target draws a 0x6F6F6F line at its tree rectangle's bottom.
    // The line has a tick 4 pixels up at the left and continues into the chart area at x 600.
    chart.Drawer()->Layout().Row(chart.GetVisibleGanttRow(1)).DraggedHot = true;
    const QImage& image = chart.Render();
    const TRect tree = chart.Drawer()->Layout().Get(chart.GetVisibleGanttRow(1)).TreeRect;
    EXPECT_EQ(PixelColor(image, 150, tree.Bottom), 0x6F6F6F);
    EXPECT_EQ(PixelColor(image, tree.Left + 1, tree.Bottom - 4), 0x6F6F6F);  // the tick
    EXPECT_EQ(PixelColor(image, 600, tree.Bottom), 0x6F6F6F);               // and in the chart area
}

namespace {

// Shared record of what the fake painters saw: how many were built and destroyed, each Draw call's
// name and rectangle, and the drawer's clip during a view's Draw.
struct TNetworkLog {
    int Created = 0;
    int Freed = 0;
    std::vector<std::pair<QString, TRect>> Calls;
    TRect ClipDuringView;
};
// The factory lambdas capture nothing, so the fakes reach the log through this pointer. It is set
// only while the registering test runs.
TNetworkLog* Log = nullptr;

class TFakeView : public TNetworkViewDrawer {
public:
    TFakeView(TGanttChart* o, TGanttDrawer* d, QString name) : TNetworkViewDrawer(o, d), FName(std::move(name))
    {
        ++Log->Created;
    }
    ~TFakeView() override { ++Log->Freed; }
    void Draw(const TRect& r, TCanvas&, bool) override
    {
        Log->Calls.push_back({FName, r});
        // Taken inside Draw, so it shows the clip the drawer set up around the view.
        Log->ClipDuringView = FGanttDrawer->GetClipRect();
    }
    QString FName;
};

class TFakeHeader : public TNetworkHeaderDrawer {
public:
    TFakeHeader(TGanttChart* o, TGanttDrawer* d) : TNetworkHeaderDrawer(o, d) { ++Log->Created; }
    ~TFakeHeader() override { ++Log->Freed; }
    void Draw(const TRect& r, TCanvas&, bool) override { Log->Calls.push_back({QStringLiteral("header"), r}); }
};

} // namespace

// Registration takes effect for charts built afterwards. Each chart builds all three painters at
// once and destroys them with itself.
TEST(NetworkServices, TheDrawerHandsTheNetworkViewsToTheRegisteredPainters)
{
    TNetworkLog log;
    Log = &log;
    // Later charts must not find these painters, whatever happens here.
    struct TUnregister {
        ~TUnregister()
        {
            RegisterNetworkDrawers({});
            Log = nullptr;
        }
    } unregister;
    TNetworkDrawerFactories factories;
    factories.PertDrawer = [](TGanttChart* o, TGanttDrawer* d) {
        return std::make_unique<TFakeView>(o, d, QStringLiteral("pert"));
    };
    factories.DcaDrawer = [](TGanttChart* o, TGanttDrawer* d) {
        return std::make_unique<TFakeView>(o, d, QStringLiteral("dca"));
    };
    factories.PertHeaderDrawer = [](TGanttChart* o, TGanttDrawer* d) { return std::make_unique<TFakeHeader>(o, d); };
    RegisterNetworkDrawers(factories);
    {
        TSampleChart chart;
        EXPECT_EQ(log.Created, 3);
        chart.SetGraphType(TGraphType::gtPert);
        // Calls made while switching the graph type are dropped, so only the render's calls are
        // counted.
        log.Calls.clear();
        chart.Render();
        ASSERT_EQ(log.Calls.size(), 2u);
        // The header painter runs first with the time-scale rectangle, then the view with the
        // network rectangle, which is also the clip in force.
        EXPECT_EQ(log.Calls[0], std::make_pair(QStringLiteral("header"), TRect(302, 0, 1000, 40)));
        EXPECT_EQ(log.Calls[1], std::make_pair(QStringLiteral("pert"), TRect(302, 40, 983, 400)));
        EXPECT_EQ(log.ClipDuringView, TRect(302, 40, 983, 400));

        // The DCA view gets the network rectangle inside a clip of the whole chart area; no
        // header painter is registered for it.
        chart.SetGraphType(TGraphType::gtDca);
        log.Calls.clear();
        chart.Render();
        ASSERT_EQ(log.Calls.size(), 1u);
        EXPECT_EQ(log.Calls[0].second, TRect(302, 40, 983, 400));
        // For DCA the clip spans the chart area out to 1000 while the view is still handed the
        // 983-wide network rectangle.
        EXPECT_EQ(log.ClipDuringView, TRect(302, 40, 1000, 400));
    }
    EXPECT_EQ(log.Freed, 3);
}

TEST(NetworkServices, WithoutPaintersTheViewsPaintNothingInTheChartArea)
{
    TSampleChart chart;
    chart.SetColor(0x123456);
    chart.SetGraphType(TGraphType::gtAOA);
    const QImage& image = chart.Render();
    // 1000 - 302 = 698 columns by 400 rows: the time-scale strip and the chart area all keep the
    // chart colour.
    EXPECT_EQ(CountColor(image, TRect(302, 0, 1000, 400), 0x123456), 698 * 400);
}
