/*
 * A self-drawn scroll bar made of arrow buttons, the track before and after the thumb, and the
 * thumb itself. UpdateAreas recomputes each area's rectangle from the size, arrow width, thumb
 * width and position. Each area has a cold, hot or down state, which picks its colours and brushes
 * from one of four style groups. Mouse handlers change these states and repaint only the areas
 * that changed. A press on an arrow or the track steps once, and a timer repeats the step after a
 * pause while the button stays held over that area. Stepping, dragging and range changes all move
 * the value through SetPosition, which repaints the track and fires OnChange.
 */
#include "ganttscrollbar.h"

#include <QCursor>
#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

#include "mathutil.h"

// ---------------------------------------------------------------------------------------
// Styles

TColor TStateStyleProperty::ColorOf(int AState) const
{
    // Any state other than hot or down, including unknown values, takes the cold colour.
    switch (AState) {
    case TGanttScrollBar::stHot: return FColorHot;
    case TGanttScrollBar::stDown: return FColorDown;
    default: return FColorCold;
    }
}

TBrush TStateStyleProperty::BrushOf(int AState) const
{
    TBrush brush;
    switch (AState) {
    case TGanttScrollBar::stHot:
        brush.Bitmap = FPatternHot;
        brush.Style = FStyleHot;
        break;
    case TGanttScrollBar::stDown:
        brush.Bitmap = FPatternDown;
        brush.Style = FStyleDown;
        break;
    default:
        brush.Bitmap = FPatternCold;
        brush.Style = FStyleCold;
        break;
    }
    // The brush colour always comes from ColorOf, so the brush and the plain colour of a state
    // match.
    brush.Color = ColorOf(AState);
    return brush;
}

TStyleProperty::TStyleProperty(TGanttScrollBar* AOwner)
    : FOwner(AOwner), FBorder(std::make_unique<TStateStyleProperty>()), FFill(std::make_unique<TStateStyleProperty>())
{
    // A change in either the border group or the fill group is reported as a change of the whole
    // style, with this style as the sender.
    auto forward = [this](TObject*) {
        if (OnChange)
            OnChange(this);
    };
    FBorder->OnChange = forward;
    FFill->OnChange = forward;
}

namespace {

void SetStateColors(TStateStyleProperty* AStyle, TColor ACold, TColor AHot, TColor ADown)
{
    AStyle->SetColorCold(ACold);
    AStyle->SetColorHot(AHot);
    AStyle->SetColorDown(ADown);
}

// Arrow triangles relative to their button; they do not scale with the arrow width.
constexpr std::array<std::array<TPoint, 3>, 2> HorzArrows{{{{{5, 8}, {11, 2}, {11, 14}}}, {{{12, 8}, {6, 2}, {6, 14}}}}};
// The first triangle of each pair belongs to the first arrow and points left or up; the second
// points right or down.
constexpr std::array<std::array<TPoint, 3>, 2> VertArrows{{{{{2, 11}, {14, 11}, {8, 5}}}, {{{2, 6}, {14, 6}, {8, 12}}}}};

} // namespace

// ---------------------------------------------------------------------------------------
// TGanttScrollBar

TGanttScrollBar::TGanttScrollBar(QWidget* AParent)
    : QWidget(AParent),
      FStyleArrow(std::make_unique<TStyleProperty>(this)),
      FStyleArrowButton(std::make_unique<TStyleProperty>(this)),
      FStyleScroller(std::make_unique<TStyleProperty>(this)),
      FStyleTrack(std::make_unique<TStyleProperty>(this))
{
    // The timer runs every 50 ms between repeated steps; SetScrollInterval can change this.
    FScrollTimer.setInterval(50);
    connect(&FScrollTimer, &QTimer::timeout, this, [this] { TimerTick(); });
    // Mouse tracking lets the hot states follow the pointer even when no button is held.
    setMouseTracking(true);
    // The widget is opaque because paintEvent covers all of it with the buffer image.
    setAttribute(Qt::WA_OpaquePaintEvent);

    // Every group gets a cold, a hot and a down colour. The arrow glyph switches to the window
    // colour once its button is hot or down, while the button fill turns to the shadow or text
    // colour.
    SetStateColors(FStyleArrow->Border(), clWindowText, clWindow, clWindow);
    SetStateColors(FStyleArrow->Fill(), clWindowText, clWindow, clWindow);
    SetStateColors(FStyleArrowButton->Border(), clBtnShadow, clBtnShadow, clWindow);
    SetStateColors(FStyleArrowButton->Fill(), clBtnFace, clBtnShadow, clWindowText);
    SetStateColors(FStyleTrack->Border(), clBtnShadow, clBtnShadow, clWindow);
    SetStateColors(FStyleTrack->Fill(), clWindow, clBtnShadow, clWindowText);
    SetStateColors(FStyleScroller->Border(), clBtnShadow, clBtnShadow, clWindow);
    SetStateColors(FStyleScroller->Fill(), clBtnFace, clBtnShadow, clWindowText);
    // Any later change to a style repaints the bar, unless FUpdateCount is positive.
    for (TStyleProperty* style : {FStyleArrow.get(), FStyleArrowButton.get(), FStyleScroller.get(), FStyleTrack.get()})
        style->OnChange = [this](TObject*) { RepaintUnlessUpdating(); };

    // The default bar is 150 pixels long along the horizontal axis and as thick as an arrow
    // button.
    resize(150, FArrowWidth);
    // Computes the areas now, so that hit testing and painting have rectangles before the first
    // resize event.
    UpdateAreas();
}

TGanttScrollBar::~TGanttScrollBar() = default;

int TGanttScrollBar::AxisLength() const
{
    return FKind == TScrollBarKind::sbHorizontal ? width() : height();
}

void TGanttScrollBar::RepaintUnlessUpdating()
{
    if (FUpdateCount <= 0)
        QWidget::update();
}

void TGanttScrollBar::SetKind(TScrollBarKind Value)
{
    if (FKind == Value)
        return;
    FKind = Value;
    UpdateAreas();
    QWidget::update();
}

void TGanttScrollBar::SetArrowWidth(int Value)
{
    // Values of 1 or less become 2, and larger ones are capped at half the axis; on a 150-pixel
    // bar, 100 becomes 75.
    const int limited = Value <= 1 ? 2 : std::min(Value, AxisLength() / 2);
    if (limited == FArrowWidth)
        return;
    FArrowWidth = limited;
    UpdateAreas();
    RepaintUnlessUpdating();
}

void TGanttScrollBar::SetArrowStretch(int Value)
{
    if (Value == FArrowStretch)
        return;
    // Clamped to 1..100. The equality test uses the raw value, so 0 given while the stretch is 1
    // still recomputes.
    FArrowStretch = Value <= 0 ? 1 : std::min(Value, 100);
    UpdateAreas();
    RepaintUnlessUpdating();
}

void TGanttScrollBar::SetScrollerWidth(int Value)
{
    // Example: axis 150 and arrows 16 allow at most 150 - 32 - 1 = 117; values of 1 or less become
    // 2.
    const int limited = Value <= 1 ? 2 : std::min(Value, AxisLength() - 2 * FArrowWidth - 1);
    if (limited == FScrollerWidth)
        return;
    FScrollerWidth = limited;
    UpdateAreas();
    RepaintUnlessUpdating();
}

void TGanttScrollBar::SetMax(int Value)
{
    // A negative value or one below Min is ignored, and so is the current value.
    if (Value == FMax || Value < 0 || Value < FMin)
        return;
    FMax = Value;
    // A position beyond the new end would leave the scroller outside its track and the
    // owner reading a place the range no longer has.
    if (FPosition > FMax)
        SetPosition(FMax);
    UpdateAreas();
    RepaintUnlessUpdating();
}

void TGanttScrollBar::SetMin(int Value)
{
    if (Value == FMin || Value < 0 || Value > FMax)
        return;
    FMin = Value;
    // The position is pulled up to the new minimum for the same reason SetMax pulls it down.
    if (FPosition < FMin)
        SetPosition(FMin);
    UpdateAreas();
    RepaintUnlessUpdating();
}

void TGanttScrollBar::SetLargeChange(int Value)
{
    // The large change must be positive and not below the small change; any other value is
    // ignored.
    if (Value != FLargeChange && Value > 0 && Value >= FSmallChange)
        FLargeChange = Value;
}

void TGanttScrollBar::SetSmallChange(int Value)
{
    // The small change must be positive and strictly below the large change; any other value is
    // ignored.
    if (Value != FSmallChange && Value > 0 && Value < FLargeChange)
        FSmallChange = Value;
}

void TGanttScrollBar::SetPosition(int Value)
{
    // Out-of-range values are ignored, not clamped; StepArea and SetMax/SetMin clamp before
    // calling.
    if (Value == FPosition || Value < FMin || Value > FMax)
        return;
    FPosition = Value;
    UpdateAreas();
    // Only the track halves and the thumb move, so the arrow buttons are not repainted.
    RepaintArea(saTrackBefore);
    RepaintArea(saScroller);
    RepaintArea(saTrackAfter);
    if (OnChange)
        OnChange(this);
}

void TGanttScrollBar::SetScrollInterval(int Value)
{
    // Intervals outside 1..9999 ms are ignored.
    if (Value >= 1 && Value <= 9999)
        FScrollTimer.setInterval(Value);
}

// ---------------------------------------------------------------------------------------
// Geometry

void TGanttScrollBar::UpdateAreas() const
{
    // Records the size these rectangles were computed for.
    FAreaSize = size();
    const int w = width();
    const int h = height();
    const bool horz = FKind == TScrollBarKind::sbHorizontal;
    if (horz) {
        FAreaRect[saFirstArrow] = TRect(0, 0, FArrowWidth, h);
        FAreaRect[saSecondArrow] = TRect(w - FArrowWidth, 0, w, h);
    } else {
        FAreaRect[saFirstArrow] = TRect(0, 0, w, FArrowWidth);
        FAreaRect[saSecondArrow] = TRect(0, h - FArrowWidth, w, h);
    }
    // The arrow polygons are stored in widget coordinates, offset from their button's top-left
    // corner.
    const auto& shapes = horz ? HorzArrows : VertArrows;
    for (size_t a = 0; a < 2; ++a)
        for (size_t p = 0; p < 3; ++p)
            FArrowPoly[a][p] = FAreaRect[a].TopLeft() + shapes[a][p];

    const int first = horz ? FAreaRect[saFirstArrow].Right : FAreaRect[saFirstArrow].Bottom;
    const int second = horz ? FAreaRect[saSecondArrow].Left : FAreaRect[saSecondArrow].Top;
    // Example: horizontal, width 150, arrows 16, thumb 20. Then first = 16, second = 134 and
    // travel = 98. With Min 0, Max 200 and Position 100, the offset is 49, so the thumb covers
    // 65..85, the track before 16..65 and the track after 85..134.
    const int travel = second - first - FScrollerWidth;
    // The thumb spans the range Min .. Max, not 0 .. Max.
    const int range = FMax - FMin;
    // When Min equals Max the thumb stays at the start of the track, and nothing is divided by
    // zero.
    const int offset = range < 1 ? 0 : RoundHalfEven(static_cast<double>(travel) * (FPosition - FMin) / range);
    const int s = first + offset;
    if (horz) {
        FAreaRect[saScroller] = TRect(s, 0, s + FScrollerWidth, h);
        FAreaRect[saTrackBefore] = TRect(first, 0, s, h);
        FAreaRect[saTrackAfter] = TRect(s + FScrollerWidth, 0, second, h);
    } else {
        FAreaRect[saScroller] = TRect(0, s, w, s + FScrollerWidth);
        FAreaRect[saTrackBefore] = TRect(0, first, w, s);
        FAreaRect[saTrackAfter] = TRect(0, s + FScrollerWidth, w, second);
    }
}

// ---------------------------------------------------------------------------------------
// Painting

void TGanttScrollBar::PaintArea(TCanvas& ACanvas, int AArea)
{
    // Arrow areas are numbered first, since the arrow polygons are indexed 0 and 1 by area. So
    // areas up to saSecondArrow use the arrow-button style, the thumb has its own style, and the
    // track halves share the track style.
    const TStyleProperty* style = AArea <= saSecondArrow ? FStyleArrowButton.get()
                                  : AArea == saScroller  ? FStyleScroller.get()
                                                         : FStyleTrack.get();
    const int state = FAreaState[static_cast<size_t>(AArea)];
    const TRect& r = FAreaRect[static_cast<size_t>(AArea)];
    ACanvas.Brush = style->Fill()->BrushOf(state);
    ACanvas.FillRect(r);
    // The frame is drawn after the fill, so the border stays visible on top of it.
    ACanvas.Brush = style->Border()->BrushOf(state);
    ACanvas.FrameRect(r);
    if (AArea <= saSecondArrow) {
        // The glyph is filled with the arrow style's fill brush and outlined with that style's
        // border colour, in the button's current state.
        ACanvas.Brush = FStyleArrow->Fill()->BrushOf(state);
        ACanvas.Pen.Color = FStyleArrow->Border()->ColorOf(state);
        ACanvas.Pen.Style = TPenStyle::psSolid;
        ACanvas.Pen.Width = 1;
        const auto& poly = FArrowPoly[static_cast<size_t>(AArea)];
        ACanvas.Polygon({poly.begin(), poly.end()});
    }
}

void TGanttScrollBar::PaintTo(TCanvas& ACanvas)
{
    SyncSize();
    for (int a = 0; a < AreaCount; ++a)
        PaintArea(ACanvas, a);
}

void TGanttScrollBar::RepaintArea(int AArea)
{
    const TRect& r = FAreaRect[static_cast<size_t>(AArea)];
    if (!r.IsEmpty())
        QWidget::update(r.ToQRect());
}

void TGanttScrollBar::paintEvent(QPaintEvent*)
{
    // A bar with no area paints nothing and leaves the buffer as it was.
    if (width() <= 0 || height() <= 0)
        return;
    // The buffer is reallocated only when the widget's size no longer matches it.
    if (FBuffer.Width() != width() || FBuffer.Height() != height())
        FBuffer.SetSize(width(), height());
    PaintTo(FBuffer.Canvas());
    QPainter painter(this);
    painter.drawImage(0, 0, FBuffer.Image());
}

void TGanttScrollBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The areas are recomputed even at zero size; the buffer is resized only for a real area.
    if (width() > 0 && height() > 0)
        FBuffer.SetSize(width(), height());
    UpdateAreas();
}

// ---------------------------------------------------------------------------------------
// Mouse

void TGanttScrollBar::SetAreaState(int AArea, int AState, std::array<bool, AreaCount>& AChanged)
{
    int& state = FAreaState[static_cast<size_t>(AArea)];
    // Only real state changes are flagged, so RepaintChanged redraws as little as possible.
    if (state != AState) {
        state = AState;
        AChanged[static_cast<size_t>(AArea)] = true;
    }
}

void TGanttScrollBar::RepaintChanged(const std::array<bool, AreaCount>& AChanged)
{
    for (int a = 0; a < AreaCount; ++a)
        if (AChanged[static_cast<size_t>(a)])
            RepaintArea(a);
}

void TGanttScrollBar::StartScrolling(int AArea, int X, int Y)
{
    // Pressing the thumb starts a drag. FScrollOffset keeps where inside the thumb it was grabbed,
    // so DragScroller moves the thumb's edge rather than jumping it to the pointer.
    if (AArea == saScroller) {
        FScrolling = true;
        FScrollPos = TPoint(X, Y);
        FScrollOffset = TPoint(X, Y) - FAreaRect[saScroller].TopLeft();
        return;
    }
    // Any other area repeats its step from the timer.
    FScrollArea = AArea;
    // Re-arming a running timer would restart its interval and starve the repeat.
    if (!FScrollTimer.isActive())
        FScrollTimer.start();
}

void TGanttScrollBar::StopScrolling()
{
    FScrolling = false;
    FScrollTimer.stop();
}

void TGanttScrollBar::FireArrowEvents(int AArea)
{
    // Fires only when the position is already at the matching end. Because StepArea moves first, a
    // first-arrow step from Position 1 with SmallChange 1 reaches Min 0 and then calls
    // OnDownArrowClick.
    if (AArea == saFirstArrow && FPosition == FMin && OnDownArrowClick)
        OnDownArrowClick(nullptr);
    else if (AArea == saSecondArrow && FPosition == FMax && OnUpArrowClick)
        OnUpArrowClick(nullptr);
}

void TGanttScrollBar::TrackAreas(int X, int Y, bool APress, bool AHeld)
{
    std::array<bool, AreaCount> changed{};
    for (int a = 0; a < AreaCount; ++a) {
        // Areas not under the pointer cool down, including one that was down.
        if (!FAreaRect[static_cast<size_t>(a)].Contains(TPoint(X, Y))) {
            SetAreaState(a, stCold, changed);
            continue;
        }
        SetAreaState(a, stHot, changed);
        // A press takes the area; a held button goes on with the area it took.
        if (APress || (AHeld && a == FDownAt)) {
            // Moving back onto the pressed area with the button held fires the end events and
            // rearms scrolling; the timer does the stepping.
            if (!APress)
                FireArrowEvents(a);
            FDownAt = a;
            StartScrolling(a, X, Y);
            SetAreaState(a, stDown, changed);
            // A press steps at once, so that a click moves by one step; holding the button
            // repeats after a short pause.
            if (APress && a != saScroller) {
                // The timer then waits RepeatDelayTicks ticks before it starts repeating.
                FRepeatDelayTicks = RepeatDelayTicks;
                StepArea(a);
            }
        }
    }
    RepaintChanged(changed);
}

void TGanttScrollBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    SyncSize();
    FMouseShift = Shift;
    FMousePoint = TPoint(X, Y);
    // Only a left press can take an area; other buttons only update the hot states.
    TrackAreas(X, Y, Button == TMouseButton::mbLeft, false);
}

void TGanttScrollBar::MouseMove(TShiftState Shift, int X, int Y)
{
    SyncSize();
    FMouseShift = Shift;
    FMousePoint = TPoint(X, Y);
    const bool left = Shift.Contains(TShiftStateItem::ssLeft);
    // A left drag that began on the thumb skips hot tracking, so the thumb stays down even when
    // the pointer leaves it.
    if (left && FDownAt == saScroller) {
        DragScroller(X, Y);
        return;
    }
    TrackAreas(X, Y, false, left);
}

void TGanttScrollBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y)
{
    SyncSize();
    FMouseShift = Shift;
    FMousePoint = TPoint(X, Y);
    if (Button == TMouseButton::mbLeft)
        FScrollTimer.stop();
    std::array<bool, AreaCount> changed{};
    for (int a = 0; a < AreaCount; ++a) {
        if (FAreaRect[static_cast<size_t>(a)].Contains(FMousePoint)) {
            // Only a release over the area that was pressed clears FDownAt and ends the drag or
            // the repeat.
            if (a == FDownAt) {
                StopScrolling();
                FDownAt = NoArea;
            }
            SetAreaState(a, stHot, changed);
        } else {
            SetAreaState(a, stCold, changed);
        }
    }
    RepaintChanged(changed);
    // OnMouseUp fires on every release, wherever the pointer is.
    if (OnMouseUp)
        OnMouseUp(this, Button, Shift, X, Y);
}

void TGanttScrollBar::MouseLeave()
{
    // (-1, -1) lies outside every area, and the empty shift state means no button is held, so
    // every area turns cold.
    MouseMove(TShiftState(), -1, -1);
    if (OnMouseOut)
        OnMouseOut(this);
}

void TGanttScrollBar::TimerTick()
{
    SyncSize();
    const size_t area = static_cast<size_t>(FScrollArea);
    // Stops when the area is invalid, is no longer the pressed one, or no longer holds the
    // pointer. Replaying the last move then refreshes the states and restarts the timer if the
    // pointer returns with the button held.
    if (FScrollArea >= AreaCount || FScrollArea != FDownAt || !FAreaRect[area].Contains(FMousePoint)) {
        FScrollTimer.stop();
        MouseMove(FMouseShift, FMousePoint.X, FMousePoint.Y);
        return;
    }
    // The first ticks after a press only count down, so a short click moves just once, by the step
    // TrackAreas made.
    if (FRepeatDelayTicks > 0) {
        --FRepeatDelayTicks;
        return;
    }
    StepArea(FScrollArea);
}

void TGanttScrollBar::StepArea(int AArea)
{
    switch (AArea) {
    case saFirstArrow:
        // The clamping keeps the value inside Min..Max, so SetPosition does not reject it near the
        // ends.
        SetPosition(std::max(FMin, FPosition - FSmallChange));
        FireArrowEvents(saFirstArrow);
        break;
    case saSecondArrow:
        SetPosition(std::min(FMax, FPosition + FSmallChange));
        FireArrowEvents(saSecondArrow);
        break;
    case saTrackBefore: SetPosition(std::max(FMin, FPosition - FLargeChange)); break;
    case saTrackAfter: SetPosition(std::min(FMax, FPosition + FLargeChange)); break;
    default: break;
    }
}

void TGanttScrollBar::DragScroller(int X, int Y)
{
    const bool horz = FKind == TScrollBarKind::sbHorizontal;
    // p is the thumb's leading edge measured from the end of the first arrow.
    const int p = (horz ? X - FScrollOffset.X : Y - FScrollOffset.Y) - FArrowWidth;
    const int travel = AxisLength() - 2 * FArrowWidth - FScrollerWidth;
    double percentage;
    // Within 2 pixels of either end the thumb snaps to that end. Example: travel 98 and p 49 give
    // 50%, which is 100 for Min 0 and Max 200.
    if (p > travel - 2)
        percentage = 100;
    else if (p < 2)
        percentage = 0;
    else
        percentage = static_cast<double>(p) / travel * 100;
    // The drag spans Min .. Max, as the thumb does.
    SetPosition(FMin + RoundHalfEven((FMax - FMin) * percentage / 100));
}

void TGanttScrollBar::mousePressEvent(QMouseEvent* event)
{
    // The Qt event is turned into button and shift-state values and passed to the shared mouse
    // handlers.
    const QPoint p = event->position().toPoint();
    MouseDown(MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(),
              p.y());
}

void TGanttScrollBar::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseMove(ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(), p.y());
}

void TGanttScrollBar::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint p = event->position().toPoint();
    MouseUp(MouseButtonFromQt(event->button()), ShiftStateFromQt(event->modifiers(), event->buttons()), p.x(),
            p.y());
}

void TGanttScrollBar::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    // Shows the arrow cursor over the bar, whatever cursor the parent shows.
    setCursor(Qt::ArrowCursor);
    if (OnMouseIn)
        OnMouseIn(this);
}

void TGanttScrollBar::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    // MouseLeave turns every area cold and then reports the exit through OnMouseOut.
    MouseLeave();
}
