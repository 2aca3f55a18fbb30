/*
 * Paints the sample chart with bars of each kind and checks where the drawer puts them and which
 * pixels it leaves. Bars are added with AddBar or AddTask. Render repaints the back buffer, and
 * PaintedBar then gives the rectangles the last paint recorded. Info.ARect is in chart-area
 * coordinates, counted from 0 at the area's left edge, while Rect is in image coordinates: a task
 * on days 2..5 has ARect 50..125 and Rect 352..427. Because Render returns the back buffer by
 * reference, tests that compare two paints copy the image first.
 */
#include <gtest/gtest.h>

#include "ganttbardrawer.h"
#include "ganttbasebars.h"
#include "ganttimagebars.h"
#include "ganttlayout.h"
#include "ganttmilestonebars.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsummarybar.h"
#include "gantttextbars.h"
#include "imageencode.h"
#include "picturecache.h"
#include "renderfixture.h"
#include "testutil.h"

using namespace renderfixture;

namespace {

// The sample's day n (0 = Monday 6 January 2025) starts at x 302 + 25 n; rows are 25 high
// from y 40.
constexpr int DayLeft(int n)
{
    // Day 3, for example, starts at 302 + 75 = 377.
    return 302 + 25 * n;
}

TDateTime Day(int n)
{
    return EncodeDate(2025, 1, 6) + n;
}

constexpr TColor BarColor = 0x208040;

// All four side-text switches are off and both side texts are empty, so no caption ink lies beside
// the bar when pixels are counted.
TGanttTaskBar* AddTask(TGanttRow* row, int fromDay, int toDay)
{
    auto* bar = static_cast<TGanttTaskBar*>(AddBar(row, TGanttBarType::btTaskBar, Day(fromDay), Day(toDay)));
    bar->SetColor(BarColor);
    bar->EditTextSettings([](TGanttTextSettings& texts) {
        texts.TextLeftTaskName = texts.TextRightDurationText = false;
        texts.TextLeftDurationText = texts.TextRightTaskName = false;
        texts.TextLeft = texts.TextRight = QString();
    });
    return bar;
}

TPoint Mid(const TRect& r)
{
    // Integer centre, rounded down: a 75-wide rect from 352 gives x 352 + 37 = 389.
    return TPoint(r.Left + r.Width() / 2, r.Top + r.Height() / 2);
}

} // namespace

// Row 1 spans y 65..90, so the bar lies strictly inside it, with its fill in the middle and a
// black outline on its top and left edges.
TEST(GanttBarPainters, ATaskBarLiesAtItsDatesInItsRowWithItsFillAndOutline)
{
    TSampleChart chart;
    TGanttTaskBar* bar = AddTask(chart.GetVisibleGanttRow(1), 2, 5);
    const QImage& image = chart.Render();
    EXPECT_EQ(PaintedBar(bar).Info.ARect.Left, 50);
    EXPECT_EQ(PaintedBar(bar).Info.ARect.Right, 125);
    EXPECT_TRUE(PaintedBar(bar).Info.AVisible);
    const TRect r = PaintedBar(bar).Rect;
    EXPECT_EQ(r.Left, DayLeft(2));
    EXPECT_EQ(r.Right, DayLeft(5));
    EXPECT_GT(r.Top, 65);
    EXPECT_LT(r.Bottom, 90);
    EXPECT_EQ(PixelColor(image, Mid(r).X, Mid(r).Y), BarColor);
    EXPECT_EQ(PixelColor(image, Mid(r).X, r.Top), clBlack);
    EXPECT_EQ(PixelColor(image, r.Left, Mid(r).Y), clBlack);
}

TEST(GanttBarPainters, FillStylesAndProgress)
{
    TSampleChart chart;
    TGanttTaskBar* bar = AddTask(chart.GetVisibleGanttRow(0), 2, 10);
    bar->SetBorder(false);
    // Copies the image, because the next Render overwrites the buffer it refers to.
    const auto render = [&] { return chart.Render().copy(); };

    bar->EditDrawOptions([&](TBarDrawOptions& o) {
        o.DrawStyle = TGanttBarDrawStyle::dsGradient;
        o.GradientStartColor = 0x0000F0;
        o.GradientEndColor = 0xF00000;
    });
    QImage image = render();
    TRect r = PaintedBar(bar).Rect;
    const TColor leftEnd = PixelColor(image, r.Left, Mid(r).Y);
    const TColor rightEnd = PixelColor(image, r.Right - 1, Mid(r).Y);
    // Colours are $BBGGRR: the left end keeps a strong low (red) byte from the start colour, and
    // the right end a strong high (blue) byte from the end colour.
    EXPECT_GT(leftEnd & 0xFF, 0xC0u);
    EXPECT_GT((rightEnd >> 16) & 0xFF, 0xC0u);

    bar->EditDrawOptions([&](TBarDrawOptions& o) {
        o.DrawStyle = TGanttBarDrawStyle::dsPattern;
        o.BrushStyle = TBrushStyle::bsDiagCross;
        o.PatternColor = 0x00FFFF;
    });
    image = render();
    // The pattern shows both the bar colour and the pattern colour inside the bar.
    EXPECT_GT(CountColor(image, r, BarColor), 0);
    EXPECT_GT(CountColor(image, r, 0x00FFFF), 0);

    // Progress: a band in the middle third, limited to 0 .. 100 per cent.
    bar->EditDrawOptions([&](TBarDrawOptions& o) {
        o.DrawStyle = TGanttBarDrawStyle::dsSolid;
        o.ProgressColor = 0xFF00FF;
    });
    struct Case {
        int Progress;
        int Width;
    };
    // The bar spans days 2..10, which is 8 × 25 = 200 pixels. 50 % fills 100 pixels, 150 % is held
    // at 200, and -5 % fills none. Only the middle row is counted, and the top row just inside the
    // outline keeps the bar colour.
    for (const Case& c : {Case{50, 100}, Case{150, 200}, Case{-5, 0}}) {
        bar->SetProgress(c.Progress);
        image = render();
        r = PaintedBar(bar).Rect;
        const TRect middle(r.Left, Mid(r).Y, r.Right, Mid(r).Y + 1);
        EXPECT_EQ(CountColor(image, middle, 0xFF00FF), c.Width) << c.Progress;
        EXPECT_EQ(PixelColor(image, r.Left + 1, r.Top), BarColor) << c.Progress;
    }
}

TEST(GanttBarPainters, StateColoursOutlineTheBarTheLaterStateWinning)
{
    TSampleChart chart;
    TGanttTaskBar* bar = AddTask(chart.GetVisibleGanttRow(0), 2, 6);
    const TGanttOptionsView* options = chart.OptionsView();
    struct Case {
        bool Selected, Hot, Collision;
        TColor Outline;
    };
    // Selected alone gives ColorHot, and selected plus hot gives ColorHotDarker. A collision
    // outlines in 0x0000FF whether the bar is selected or hot.
    for (const Case& c : {Case{true, false, false, options->ColorHot()}, Case{true, true, false, options->ColorHotDarker()},
                          Case{true, false, true, TColor(0x0000FF)}, Case{false, true, true, TColor(0x0000FF)}}) {
        bar->SetSelected(c.Selected);
        SetBarHot(bar, c.Hot);
        bar->SetHotCollision(c.Collision);
        const QImage& image = chart.Render();
        const TRect r = PaintedBar(bar).Rect;
        EXPECT_EQ(PixelColor(image, Mid(r).X, r.Top), c.Outline);
    }
    // Printed pages show no states.
    chart.Drawer()->FPrinting = true;
    const QImage& image = chart.Render();
    EXPECT_EQ(PixelColor(image, Mid(PaintedBar(bar).Rect).X, PaintedBar(bar).Rect.Top), clBlack);
}

TEST(GanttBarPainters, CriticalBarsGetTheCriticalFrameOnlyWhenItIsShown)
{
    TSampleChart chart;
    TGanttTaskBar* bar = AddTask(chart.GetVisibleGanttRow(0), 2, 6);
    chart.OptionsSchedule()->SetUpdateCriticalPath(true);
    TCriticalPathOptions* critical = chart.OptionsView()->CriticalPathOptions();
    critical->SetPenStyle(TPenStyle::psSolid);
    critical->SetColor(0x00C0FF);
    // With the critical path updated but its frame not shown, no pixel of the bar has the frame
    // colour.
    EXPECT_EQ(CountColor(chart.Render(), PaintedBar(bar).Rect, 0x00C0FF), 0);
    critical->SetVisible(true);
    const QImage& image = chart.Render();
    const TRect r = PaintedBar(bar).Rect;
    // Shown, the frame covers the two columns just inside the left edge, while the middle keeps
    // the fill.
    EXPECT_EQ(PixelColor(image, r.Left + 1, Mid(r).Y), 0x00C0FF);
    EXPECT_EQ(PixelColor(image, r.Left + 2, Mid(r).Y), 0x00C0FF);
    EXPECT_EQ(PixelColor(image, Mid(r).X, Mid(r).Y), BarColor);
}

TEST(GanttBarPainters, MilestonesSitAtNoonOfTheirDayAsWideAsTheRowAllows)
{
    TSampleChart chart;
    TGanttRow* low = chart.GetVisibleGanttRow(1);
    // Row 1 becomes 12 high, so its milestone is 12 wide, while row 0 keeps 25 and a 16-wide
    // diamond.
    low->StoreHeight(12);
    TGanttBaseBar* high = AddBar(chart.GetVisibleGanttRow(0), TGanttBarType::btMileStoneBar, Day(3), Day(3));
    TGanttBaseBar* small = AddBar(low, TGanttBarType::btMileStoneBar, Day(3), Day(3));
    high->SetColor(BarColor);
    const QImage& image = chart.Render();
    // Noon of day 3 is at 87.5, shown at 88 (half to even); the diamond starts 8 left of it.
    EXPECT_EQ(PaintedBar(high).Info.ARect.Left, 88 - 8);
    EXPECT_EQ(PaintedBar(high).Info.ARect.Width(), 16);
    // The same centre, 88, less half of 12.
    EXPECT_EQ(PaintedBar(small).Info.ARect.Left, 88 - 6);
    EXPECT_EQ(PaintedBar(small).Info.ARect.Width(), 12);
    const TRect r = PaintedBar(high).Rect;
    EXPECT_EQ(PixelColor(image, r.Left + 8, Mid(r).Y), BarColor);
    // The top-left corner of the bounding rect lies outside the diamond, so it stays white.
    EXPECT_EQ(PixelColor(image, r.Left + 1, r.Top + 2), clWhite);
}

TEST(GanttBarPainters, TaskBarsInMilestoneFormAreDiamondsInTheirMilestoneColour)
{
    TSampleChart chart;
    TGanttTaskBar* bar = AddTask(chart.GetVisibleGanttRow(0), 2, 3);
    bar->SetIsMileStoneTaskBar(true);
    bar->SetMileStoneTaskBarColor(0x00A5FF);
    const QImage& image = chart.Render();
    const TRect r = PaintedBar(bar).Rect;
    // Row 0 spans y 40..65, and the diamond is one pixel in from each of its edges and 16 wide
    // from day 2.
    EXPECT_EQ(r, TRect(DayLeft(2), 41, DayLeft(2) + 16, 64));
    // The middle lies at a third of the height.
    EXPECT_EQ(PixelColor(image, r.Left + 8, r.Top + r.Height() / 3), 0x00A5FF);
    EXPECT_EQ(PixelColor(image, r.Left + 8, r.Bottom - 2), clWhite);
}

TEST(GanttBarPainters, SummaryShadowProgressTextAndImageBarsInTheirBands)
{
    // Eight rows, so that row 5 exists and the tall text bar can reach over the rows below row 2.
    TSampleChart chart(8);
    TGanttBaseBar* summary = AddBar(chart.GetVisibleGanttRow(0), TGanttBarType::btSummaryBar, Day(2), Day(8));
    summary->SetColor(0x605446);
    summary->EditTextSettings([](TGanttTextSettings& t) { t.TextLeftTaskName = t.TextRightDurationText = false; });
    TGanttRow* planned = chart.GetVisibleGanttRow(1);
    TGanttBaseBar* shadow = AddBar(planned, TGanttBarType::btShadowTaskBar, Day(1), Day(6));
    shadow->SetColor(0xC0C0C0);
    shadow->SetBorderColor(0x404040);
    TGanttTaskBar* task = AddTask(planned, 2, 4);
    TGanttBaseBar* progress = AddBar(planned, TGanttBarType::btProgressBar, Day(2), Day(3));
    progress->SetColor(0x0AA3F0);
    auto* text = static_cast<TGanttTextBar*>(AddBar(chart.GetVisibleGanttRow(2), TGanttBarType::btTextBar, Day(10), Day(14)));
    text->SetColor(0xE0FFE0);
    text->SetHeight(60);
    text->SetVerticalRowOffset(5);
    auto* image = static_cast<TGanttImageBar*>(AddBar(chart.GetVisibleGanttRow(5), TGanttBarType::btImageBar, Day(2), Day(4)));
    QImage picture(10, 10, QImage::Format_RGB32);
    picture.fill(QColor(255, 0, 255));
    const TPicture pic = PictureFromImage(picture);
    ASSERT_FALSE(pic.Empty());
    image->SetPicture(pic);
    image->SetHeight(20);

    const QImage& out = chart.Render();
    // Summary: a 5-pixel band whose ends hang down to 10 pixels.
    const TRect s = PaintedBar(summary).Rect;
    // Days 2..8 give x 352..502, and in row 0 the band is y 42..47.
    EXPECT_EQ(s, TRect(DayLeft(2), 42, DayLeft(8), 47));
    EXPECT_EQ(PixelColor(out, s.Left + 1, s.Top + 8), 0x605446);
    // Between the hanging ends, below the band, the background shows.
    EXPECT_EQ(PixelColor(out, Mid(s).X + 3, s.Top + 8), clWhite);
    // The shadow lies below the planned bar, outlined in its own border colour.
    const TRect sh = PaintedBar(shadow).Rect;
    // The shadow covers days 1..6 and the task only 2..4, so at day 1 only the shadow shows and at
    // day 3 the task covers it.
    EXPECT_EQ(PixelColor(out, DayLeft(1) + 5, Mid(PaintedBar(task).Rect).Y), 0xC0C0C0);
    EXPECT_EQ(PixelColor(out, DayLeft(3), Mid(PaintedBar(task).Rect).Y), BarColor);
    EXPECT_EQ(PixelColor(out, DayLeft(1) + 5, sh.Top), 0x404040);
    // The progress bar in the progress band, below the task bar.
    EXPECT_GE(PaintedBar(progress).Rect.Top, PaintedBar(task).Rect.Bottom);
    EXPECT_EQ(PixelColor(out, Mid(PaintedBar(progress).Rect).X, Mid(PaintedBar(progress).Rect).Y), 0x0AA3F0);
    // The text bar reaches over the rows below its own.
    EXPECT_EQ(PaintedBar(text).Rect, TRect(DayLeft(10), 90 + 5 + 1, DayLeft(14), 90 + 5 + 1 + 60));
    EXPECT_EQ(PixelColor(out, DayLeft(12), 150), 0xE0FFE0);
    // The picture fills the image bar.
    EXPECT_EQ(PixelColor(out, DayLeft(3), PaintedBar(image).Rect.Top + 10), 0xFF00FF);

    // A text bar of a row scrolled above the area still shows where it reaches in.
    // Further than the chart's scroll bar would go with these few rows: set on the drawer.
    chart.Drawer()->SetTopRowIndex(3);
    const QImage& scrolled = chart.Render();
    // With row 3 at the top, row 2 begins 25 above y 40. Its offset of 5 puts the bar's top at 20,
    // and it still reaches down into the area.
    EXPECT_EQ(PaintedBar(text).Info.ARect.Top, 40 - 25 + 5);
    EXPECT_EQ(PixelColor(scrolled, DayLeft(12), 60), 0xE0FFE0);
}

TEST(GanttBarPainters, FoldedAndHiddenRowsTakeNoPlace)
{
    // Two rows, then a child of row 1 and a new top row after it. Numbers renumbers them all,
    // before the first row is hidden and the child folded.
    TSampleChart chart(2);
    TGanttRow* parent = chart.GetVisibleGanttRow(1);
    TGanttRow* child = AddChildRow(parent);
    TGanttRow* after = AddTopRow(chart);
    chart.Numbers();
    TGanttTaskBar* folded = AddTask(child, 2, 4);
    TGanttTaskBar* below = AddTask(after, 2, 4);
    child->SetFolded(true);
    chart.GetVisibleGanttRow(0)->StoreVisible(false);
    const QImage& image = chart.Render();
    EXPECT_FALSE(PaintedBar(folded).Info.AVisible);
    // With row 0 hidden, the parent moves up to the first band at y 40.
    EXPECT_EQ(chart.Drawer()->Layout().Get(parent).TableRect.Top, 40);
    // The folded bar lies in its parent's band and is not painted.
    EXPECT_GE(PaintedBar(folded).Info.ARect.Top, 40);
    EXPECT_LE(PaintedBar(folded).Info.ARect.Bottom, 65);
    // The folded child's bar lies in the parent's band 40..65, but nothing in that band has the
    // bar colour.
    EXPECT_EQ(CountColor(image, TRect(302, 40, 1000, 65), BarColor), 0);
    // The folded child takes no band, so the next row starts right after the parent.
    EXPECT_EQ(chart.Drawer()->Layout().Get(after).TableRect.Top, 65);
    EXPECT_EQ(PixelColor(image, Mid(PaintedBar(below).Rect).X, Mid(PaintedBar(below).Rect).Y), BarColor);
}

TEST(GanttBarPainters, BarTextsAreExpandedForTheDisplayOnly)
{
    // Three rows, with row a child of row 0 given the hierarchical number "1.2".
    TSampleChart chart(3);
    TGanttRow* parent = chart.GetVisibleGanttRow(0);
    TGanttRow* row = AddChildRow(parent);
    AddChildRow(parent);
    chart.Numbers();
    row->SetHierarchicalNumber(QStringLiteral("1.2"));
    TGanttTaskBar* bar = AddTask(row, 0, 0);
    bar->SetStartDate(EncodeDate(2025, 3, 3));
    bar->SetEndDate(EncodeDate(2025, 3, 8));
    const QString stored = QStringLiteral("[Vorgangsnummer] [Dauer]");
    bar->EditTextSettings([&](TGanttTextSettings& t) { t.TextCenter = stored; });
    // The placeholders expand to the row's number and the duration: 3 to 8 March is 5 days.
    const TBarDisplayTexts texts = GetBarDisplayTexts(bar);
    EXPECT_EQ(texts.Center, row->Number() + QStringLiteral(" 5"));
    // 3 and 8 March 2025 both fall in calendar week 10. Text without placeholders comes back
    // unchanged.
    EXPECT_EQ(ExpandBarTextTemplate(bar, QStringLiteral("[BalkenanfangKW]/[BalkenendeKW]")), QStringLiteral("KW 10/KW 10"));
    EXPECT_EQ(ExpandBarTextTemplate(bar, QStringLiteral("no placeholders")), QStringLiteral("no placeholders"));

    // A position that shows the task name shows it without storing it.
    bar->EditTextSettings([](TGanttTextSettings& t) {
        t.TextLeftTaskName = true;
        t.TextLeft = QStringLiteral("mine");
    });
    // The task-name cell becomes the displayed left text instead of the stored "mine".
    row->Cells(0)->SetText(QStringLiteral("Build"));
    EXPECT_EQ(GetBarDisplayTexts(bar).Left, QStringLiteral("Build"));
    // The axis is moved to 1 March so the bar is in view when painted. The render must leave both
    // stored texts as they were.
    chart.GanttChartView()->SetStartDate(EncodeDate(2025, 3, 1));
    chart.Render();
    EXPECT_EQ(bar->TextSettings().TextLeft, QStringLiteral("mine"));
    EXPECT_EQ(bar->TextSettings().TextCenter, stored);
}

TEST(GanttBarPainters, CustomDrawingLockIconAndResizeMarks)
{
    TSampleChart chart;
    TGanttTaskBar* bar = AddTask(chart.GetVisibleGanttRow(0), 2, 8);
    // Days -20..-10 lie before the axis start, so this bar ends left of the chart area at x 302.
    TGanttTaskBar* away = AddTask(chart.GetVisibleGanttRow(1), -20, -10);
    bar->SetLocked(true);
    bar->SetHeight(20);
    int calls = 0;
    std::vector<TGanttBaseBar*> offered;
    chart.OnCustomDrawBar = [&](TGanttBaseBar* ABar, bool, TCanvas&, const TRect&, bool& ADone) {
        offered.push_back(ABar);
        // The first call leaves ADone false, so the first paint is the drawer's own. Every later
        // call takes over the drawing.
        ADone = calls++ > 0;
    };
    // Copied, because the lock-icon check below needs this paint after the next Render.
    const QImage first = chart.Render().copy();
    // The bar left of the area records its rectangle but is not offered.
    ASSERT_EQ(offered, std::vector<TGanttBaseBar*>{bar});
    EXPECT_LT(PaintedBar(away).Rect.Right, 302);
    const TRect r = PaintedBar(bar).Rect;
    // The lock icon at the top-left corner.
    EXPECT_GT(CountColor(first, TRect(r.Left, r.Top, r.Left + 16, r.Top + 16), clBlack), 20);
    // A handler that takes over suppresses the lock icon too.
    bar->SetColor(clWhite);
    // White and borderless, so any black left in the corner would have to come from the lock icon.
    bar->SetBorder(false);
    const QImage& taken = chart.Render();
    EXPECT_EQ(CountColor(taken, TRect(r.Left, r.Top, r.Left + 16, r.Top + 16), clBlack), 0);

    // Resize marks of an unlocked bar: heads beside its right edge.
    chart.OnCustomDrawBar = nullptr;
    // Unlocked and without a handler, so only the resize marks add ink beside the edge.
    bar->SetLocked(false);
    bar->SetBorder(true);
    // Mark 1 draws heads 3 pixels on both sides of the right edge. Mark 0 removes them, and the
    // outside pixel turns white again.
    SetResizerArrow(bar, 1);
    const QImage& marked = chart.Render();
    EXPECT_EQ(PixelColor(marked, r.Right + 3, Mid(r).Y), clBlack);
    EXPECT_EQ(PixelColor(marked, r.Right - 3, Mid(r).Y), clBlack);
    SetResizerArrow(bar, 0);
    EXPECT_EQ(PixelColor(chart.Render(), r.Right + 3, Mid(r).Y), clWhite);
}

// An image bar drawn in proportion whose height ends in half a pixel (a 200 x 150 picture drawn
// 110 wide is 82.5 tall, drawn 82) is decoded at the size drawn, rounded as the drawing rounds
// it, and drawn without a second resampling: as close to an area resize of its source as a
// bar of whole pixels.
TEST(GanttBarPainters, AnImageBarIsDecodedAtTheSizeItIsDrawnAlsoWhenItsHeightEndsInHalfAPixel)
{
    // A fixed linear congruential sequence, so every run builds the same detailed picture, in
    // which a second resampling lowers the PSNR.
    const auto noise = [](int AWidth, int AHeight) {
        QImage image(AWidth, AHeight, QImage::Format_RGB32);
        quint32 seed = 4711;
        for (int y = 0; y < AHeight; ++y)
            for (int x = 0; x < AWidth; ++x) {
                seed = seed * 1664525u + 1013904223u;
                image.setPixel(x, y, qRgb(seed >> 24, (seed >> 16) & 255, (seed >> 8) & 255));
            }
        return image;
    };
    // 150/200 of 110, 114, 118 and 190 gives 82.5, 85.5, 88.5 and 142.5, and 50/100 of 73 gives
    // 36.5. The width 112 gives a whole 84.
    const struct {
        QSize Picture;
        int Width;
    } cases[] = {{{200, 150}, 110}, {{200, 150}, 112}, {{200, 150}, 114}, {{200, 150}, 118},
                 {{200, 150}, 190}, {{100, 50}, 73}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.Picture.width()) + " x " + std::to_string(c.Picture.height()) + " drawn " +
                     std::to_string(c.Width) + " wide");
        // Cleared for each case, so that no picture decoded in an earlier case is reused.
        TPictureCache::Instance().Clear();
        TSampleChart chart;
        const QImage source = noise(c.Picture.width(), c.Picture.height());
        auto* bar = static_cast<TGanttImageBar*>(AddBar(chart.GetVisibleGanttRow(0), TGanttBarType::btImageBar, Day(2), Day(4)));
        TPicture picture;
        ASSERT_EQ(picture.TakeBytes(EncodeImage(source)), TPicture::TLoad::Shown);
        bar->SetPicture(picture);
        bar->SetBorder(false);
        bar->SetWidthMode(TBarWidthMode::bwmByWidth);
        bar->SetWidth(c.Width);
        // The first paint asks for the picture, SettlePictures lets the decoding finish, and the
        // second paint draws the decoded image.
        chart.Render();
        testutil::SettlePictures();
        const QImage drawn = chart.Render().copy();
        const TRect r = PaintedBar(bar).Rect;
        ASSERT_EQ(r.Width(), c.Width);
        const QSize size(r.Width(), r.Height());
        bool ready = false;
        // Asking for the drawn size must find a ready image of exactly that size.
        const QImage decoded = bar->Picture().ImageFor(size, false, &ready);
        EXPECT_TRUE(ready);
        ASSERT_EQ(decoded.size(), size) << "decoded at another size than drawn";
        const QImage resized = testutil::AreaResize(source, size);
        EXPECT_GE(testutil::Psnr(decoded.convertToFormat(QImage::Format_RGB32), resized), 40.0);
        // Shrunk by one pixel on each side to leave out the edges, then compared with the area
        // resize at the same offset, needing at least 40 dB.
        const QRect inside = QRect(r.Left, r.Top, r.Width(), r.Height()).adjusted(1, 1, -1, -1);
        EXPECT_GE(testutil::Psnr(drawn.copy(inside).convertToFormat(QImage::Format_RGB32),
                                 resized.copy(inside.translated(-r.Left, -r.Top))),
                  40.0)
            << "drawn resampled again";
    }
    // Cleared at the end as well, so later tests start with an empty cache.
    TPictureCache::Instance().Clear();
}
