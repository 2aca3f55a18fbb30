#include <gtest/gtest.h>

#include <QTest>

#include "ganttscrollbar.h"
#include "renderfixture.h"

namespace {

TShiftState LeftHeld()
{
    return TShiftState().Include(TShiftStateItem::ssLeft);
}

// A horizontal bar 200 x 18 whose OnChange counts.
struct TCountingBar : TGanttScrollBar {
    int Changes = 0;
    TCountingBar()
    {
        resize(200, 18);
        OnChange = [this](TObject* Sender) {
            EXPECT_EQ(Sender, static_cast<TObject*>(this));
            ++Changes;
        };
    }
    TPoint Centre(int AArea) const { return AreaRect(AArea).CenterPoint(); }
};

} // namespace

TEST(ScrollBar, PositionIsTakenOnlyInsideTheRangeAndFiresOnce)
{
    TCountingBar bar;
    bar.SetMin(10);
    bar.SetMax(20);
    EXPECT_EQ(bar.Position(), 10);  // raising Min moved the position along
    EXPECT_EQ(bar.Changes, 1);
    for (int ignored : {10, 9, 21, -1}) {
        bar.SetPosition(ignored);
        EXPECT_EQ(bar.Position(), 10) << ignored;
    }
    EXPECT_EQ(bar.Changes, 1);
    bar.SetPosition(20);
    EXPECT_EQ(bar.Changes, 2);

    // Max and Min refuse values that would invert or leave the range.
    bar.SetMax(5);
    bar.SetMin(25);
    bar.SetMax(-1);
    EXPECT_EQ(bar.Min(), 10);
    EXPECT_EQ(bar.Max(), 20);
}

TEST(ScrollBar, LoweringMaxBelowPositionClampsItAndFiresTheChange)
{
    TCountingBar bar;
    bar.SetPosition(80);
    ASSERT_EQ(bar.Changes, 1);
    bar.SetMax(30);
    EXPECT_EQ(bar.Position(), 30);
    EXPECT_EQ(bar.Changes, 2);
    // The scroller stays inside its track.
    EXPECT_EQ(bar.AreaRect(TGanttScrollBar::saScroller).Right, bar.AreaRect(TGanttScrollBar::saSecondArrow).Left);
    // Lowering Max above the position changes nothing else.
    bar.SetMax(40);
    EXPECT_EQ(bar.Changes, 2);
}

TEST(ScrollBar, ThumbPlacementAndDragMapOverMinToMax)
{
    TCountingBar bar;  // track 18 .. 182, scroller 18 wide: travel 146
    bar.SetMax(20);
    bar.SetMin(10);
    const TRect& scroller = bar.AreaRect(TGanttScrollBar::saScroller);
    struct Case {
        int Position;
        int Left;
    };
    for (const Case& c : {Case{10, 18}, Case{15, 18 + 73}, Case{20, 18 + 146}}) {
        bar.SetPosition(c.Position);
        EXPECT_EQ(scroller.Left, c.Left) << c.Position;
        EXPECT_EQ(bar.AreaRect(TGanttScrollBar::saTrackBefore), TRect(18, 0, c.Left, 18));
        EXPECT_EQ(bar.AreaRect(TGanttScrollBar::saTrackAfter), TRect(c.Left + 18, 0, 182, 18));
    }

    // Grab the scroller in its middle (9 px in) and drag it: p = x - 18 - 9.
    bar.SetPosition(10);
    bar.MouseDown(TMouseButton::mbLeft, LeftHeld(), 27, 9);
    ASSERT_TRUE(bar.Scrolling());
    struct Drag {
        int X;
        int Position;
    };
    // 100: 73 of 146 pixels; 28: p = 1 snaps to the start; 172: p = 145 > 146 - 2 snaps to
    // the end; 137: 110 of 146 pixels -> 7.53 steps past Min.
    for (const Drag& d : {Drag{100, 15}, Drag{28, 10}, Drag{172, 20}, Drag{137, 18}, Drag{-50, 10}}) {
        bar.MouseMove(LeftHeld(), d.X, 9);
        EXPECT_EQ(bar.Position(), d.Position) << d.X;
    }
}

TEST(ScrollBar, EmptyRangeKeepsTheScrollerAtTheStart)
{
    TCountingBar bar;
    bar.SetMax(0);
    EXPECT_EQ(bar.AreaRect(TGanttScrollBar::saScroller).Left, 18);
    bar.MouseDown(TMouseButton::mbLeft, LeftHeld(), 27, 9);
    bar.MouseMove(LeftHeld(), 190, 9);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(bar.Changes, 0);
}

TEST(ScrollBar, SizeAndStepLimits)
{
    TGanttScrollBar bar;
    bar.resize(60, 18);
    bar.SetArrowWidth(1);
    EXPECT_EQ(bar.ArrowWidth(), 2);
    bar.SetArrowWidth(40);
    EXPECT_EQ(bar.ArrowWidth(), 30);
    bar.SetArrowWidth(18);
    bar.SetScrollerWidth(100);
    EXPECT_EQ(bar.ScrollerWidth(), 60 - 36 - 1);
    bar.SetScrollerWidth(0);
    EXPECT_EQ(bar.ScrollerWidth(), 2);

    EXPECT_EQ(bar.ScrollInterval(), 50);
    for (int ignored : {0, 10000})
        bar.SetScrollInterval(ignored);
    EXPECT_EQ(bar.ScrollInterval(), 50);
    bar.SetScrollInterval(9999);
    EXPECT_EQ(bar.ScrollInterval(), 9999);

    // The large step never falls below the small one, nor the small one reaches the large.
    bar.SetSmallChange(5);
    EXPECT_EQ(bar.SmallChange(), 1);
    bar.SetLargeChange(50);
    bar.SetSmallChange(10);
    bar.SetLargeChange(8);
    EXPECT_EQ(bar.LargeChange(), 50);
    EXPECT_EQ(bar.SmallChange(), 10);

    bar.SetArrowStretch(0);
    EXPECT_EQ(bar.ArrowStretch(), 1);
    bar.SetArrowStretch(300);
    EXPECT_EQ(bar.ArrowStretch(), 100);
}

TEST(ScrollBar, HeldTrackAndArrowsRepeatOnTheTimer)
{
    TCountingBar bar;
    bar.SetPosition(50);
    bar.Changes = 0;

    // A press on the track after the scroller steps by LargeChange at once, so that a click
    // moves by one step; held, the part repeats on the timer after a pause of a few ticks.
    const auto pause = [&bar] {
        for (int i = 0; i < TGanttScrollBar::RepeatDelayTicks; ++i)
            bar.TimerTick();
    };
    const TPoint track = bar.Centre(TGanttScrollBar::saTrackAfter);
    bar.MouseDown(TMouseButton::mbLeft, LeftHeld(), track.X, track.Y);
    EXPECT_EQ(bar.DownAt(), TGanttScrollBar::saTrackAfter);
    EXPECT_EQ(bar.AreaState(TGanttScrollBar::saTrackAfter), TGanttScrollBar::stDown);
    EXPECT_TRUE(bar.TimerActive());
    EXPECT_EQ(bar.Position(), 55);
    pause();
    EXPECT_EQ(bar.Position(), 55);
    bar.TimerTick();
    EXPECT_EQ(bar.Position(), 60);
    // Moved off the part, the next tick stops the repeat.
    bar.MouseMove(LeftHeld(), 5, 9);
    bar.TimerTick();
    EXPECT_EQ(bar.Position(), 60);
    EXPECT_FALSE(bar.TimerActive());
    bar.MouseUp(TMouseButton::mbLeft, TShiftState(), 5, 9);

    // The first arrow steps by SmallChange and reports each use at the start.
    int downClicks = 0;
    bar.OnDownArrowClick = [&](TObject* Sender) {
        EXPECT_EQ(Sender, nullptr);
        ++downClicks;
    };
    bar.SetPosition(1);
    const TPoint first = bar.Centre(TGanttScrollBar::saFirstArrow);
    bar.MouseDown(TMouseButton::mbLeft, LeftHeld(), first.X, first.Y);
    EXPECT_EQ(bar.Position(), 0);
    EXPECT_EQ(downClicks, 1);
    pause();
    bar.TimerTick();
    EXPECT_EQ(downClicks, 2);
    bar.MouseUp(TMouseButton::mbLeft, TShiftState(), first.X, first.Y);
    EXPECT_FALSE(bar.TimerActive());
    EXPECT_EQ(bar.DownAt(), TGanttScrollBar::NoArea);
    EXPECT_EQ(bar.AreaState(TGanttScrollBar::saFirstArrow), TGanttScrollBar::stHot);

    // Holding the second arrow at Max reports on the press, every tick and every move over it.
    int upClicks = 0;
    bar.OnUpArrowClick = [&](TObject*) { ++upClicks; };
    bar.SetPosition(100);
    const TPoint second = bar.Centre(TGanttScrollBar::saSecondArrow);
    bar.MouseDown(TMouseButton::mbLeft, LeftHeld(), second.X, second.Y);
    pause();
    bar.TimerTick();
    bar.MouseMove(LeftHeld(), second.X + 1, second.Y);
    EXPECT_EQ(upClicks, 3);
    EXPECT_EQ(bar.Position(), 100);
}

TEST(ScrollBar, ShownBarScrollsWithRealMouseEventsAndLeavingMakesItCold)
{
    TCountingBar bar;
    bar.SetScrollInterval(10);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    int mouseUps = 0;
    bar.OnMouseUp = [&](TObject*, TMouseButton Button, TShiftState, int, int) {
        EXPECT_EQ(Button, TMouseButton::mbLeft);
        ++mouseUps;
    };
    const TPoint second = bar.Centre(TGanttScrollBar::saSecondArrow);
    QTest::mousePress(&bar, Qt::LeftButton, Qt::NoModifier, second.ToQPoint());
    QTRY_VERIFY(bar.Position() >= 3);
    QTest::mouseRelease(&bar, Qt::LeftButton, Qt::NoModifier, second.ToQPoint());
    const int reached = bar.Position();
    QTest::qWait(40);
    EXPECT_EQ(bar.Position(), reached);
    EXPECT_EQ(mouseUps, 1);

    const TPoint scroller = bar.Centre(TGanttScrollBar::saScroller);
    QTest::mouseMove(&bar, scroller.ToQPoint());
    EXPECT_EQ(bar.AreaState(TGanttScrollBar::saScroller), TGanttScrollBar::stHot);
    int outs = 0;
    bar.OnMouseOut = [&](TObject*) { ++outs; };
    bar.MouseLeave();
    EXPECT_EQ(bar.AreaState(TGanttScrollBar::saScroller), TGanttScrollBar::stCold);
    EXPECT_EQ(outs, 1);
}

TEST(ScrollBar, AreasPaintInTheStateColoursAndPatterns)
{
    TGanttScrollBar bar;
    bar.resize(200, 18);
    bar.StyleScroller()->Fill()->SetColorCold(0x00FF00);
    bar.StyleScroller()->Fill()->SetColorHot(0x0000FF);
    bar.StyleTrack()->Fill()->SetColorCold(0xEEEEEE);
    bar.StyleArrow()->Fill()->SetColorCold(0x9E9E9E);
    QImage pattern(2, 2, QImage::Format_RGB32);
    pattern.fill(QColor(0x12, 0x34, 0x56));
    bar.StyleArrowButton()->Fill()->SetPatternCold(pattern);

    auto paint = [&bar] {
        TBitmap image(200, 18);
        bar.PaintTo(image.Canvas());
        return image.Image();
    };
    using renderfixture::PixelColor;
    QImage image = paint();
    EXPECT_EQ(PixelColor(image, 25, 9), TColor(0x00FF00));    // scroller at the start
    EXPECT_EQ(PixelColor(image, 100, 9), TColor(0xEEEEEE));   // track after it
    EXPECT_EQ(PixelColor(image, 9, 8), TColor(0x9E9E9E));     // the left arrow's triangle
    EXPECT_EQ(PixelColor(image, 2, 15), TColor(0x563412));    // its button's pattern
    bar.MouseMove(TShiftState(), 25, 9);
    image = paint();
    EXPECT_EQ(PixelColor(image, 25, 9), TColor(0x0000FF));
}
