#pragma once

// The chart's own scroll bar: a light, owner-drawn control of five areas (two arrow buttons,
// the track before and after the thumb, and the thumb, called the scroller). Each area is
// cold, hot (under the mouse) or down (pressed) and takes its look from four style objects.
// Holding an arrow or a track part repeats its step on a timer; dragging the scroller maps
// the mouse onto Min .. Max. Unlike a platform scroll bar it reports the use of an arrow at
// either end of the range, which the chart needs to widen its time range.

#include <QImage>
#include <QTimer>
#include <QWidget>
#include <array>
#include <functional>

#include "canvas.h"
#include "geometry.h"
#include "input.h"
#include "object.h"

class TGanttScrollBar;

enum class TScrollBarKind { sbHorizontal, sbVertical };

using TScrollNotifyEvent = std::function<void(TObject* Sender)>;
using TScrollMouseEvent =
    std::function<void(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;

// The look of one part in its three states: colours, brush styles and pattern bitmaps. A
// pattern that is not empty paints instead of the colour and style.
class TStateStyleProperty : public TObject {
public:
    TScrollNotifyEvent OnChange;

    TColor ColorCold() const { return FColorCold; }
    TColor ColorHot() const { return FColorHot; }
    TColor ColorDown() const { return FColorDown; }
    void SetColorCold(TColor Value) { SetValue(FColorCold, Value); }
    void SetColorHot(TColor Value) { SetValue(FColorHot, Value); }
    void SetColorDown(TColor Value) { SetValue(FColorDown, Value); }
    TBrushStyle StyleCold() const { return FStyleCold; }
    TBrushStyle StyleHot() const { return FStyleHot; }
    TBrushStyle StyleDown() const { return FStyleDown; }
    void SetStyleCold(TBrushStyle Value) { SetValue(FStyleCold, Value); }
    void SetStyleHot(TBrushStyle Value) { SetValue(FStyleHot, Value); }
    void SetStyleDown(TBrushStyle Value) { SetValue(FStyleDown, Value); }
    // Patterns are copied, and always announce a change.
    const QImage& PatternCold() const { return FPatternCold; }
    const QImage& PatternHot() const { return FPatternHot; }
    const QImage& PatternDown() const { return FPatternDown; }
    void SetPatternCold(const QImage& Value) { FPatternCold = Value.copy(); Changed(); }
    void SetPatternHot(const QImage& Value) { FPatternHot = Value.copy(); Changed(); }
    void SetPatternDown(const QImage& Value) { FPatternDown = Value.copy(); Changed(); }

    // The brush of a state (0 cold, 1 hot, 2 down).
    TBrush BrushOf(int AState) const;
    TColor ColorOf(int AState) const;

private:
    template <typename T>
    void SetValue(T& AField, T AValue)
    {
        if (AField == AValue)
            return;
        AField = AValue;
        Changed();
    }
    void Changed()
    {
        if (OnChange)
            OnChange(this);
    }

    TColor FColorCold = clBlack;
    TColor FColorHot = clBlack;
    TColor FColorDown = clBlack;
    TBrushStyle FStyleCold = TBrushStyle::bsSolid;
    TBrushStyle FStyleHot = TBrushStyle::bsSolid;
    TBrushStyle FStyleDown = TBrushStyle::bsSolid;
    QImage FPatternCold;
    QImage FPatternHot;
    QImage FPatternDown;
};

// The look of one kind of area: its border and its fill.
class TStyleProperty : public TObject {
public:
    explicit TStyleProperty(TGanttScrollBar* AOwner);
    TStyleProperty(const TStyleProperty&) = delete;
    TStyleProperty& operator=(const TStyleProperty&) = delete;

    TScrollNotifyEvent OnChange;
    TGanttScrollBar* Owner() const { return FOwner; }
    TStateStyleProperty* Border() const { return FBorder.get(); }
    TStateStyleProperty* Fill() const { return FFill.get(); }

private:
    TGanttScrollBar* FOwner;
    std::unique_ptr<TStateStyleProperty> FBorder;
    std::unique_ptr<TStateStyleProperty> FFill;
};

class TGanttScrollBar : public QWidget, public TObject {
    Q_OBJECT
public:
    // The areas, in the order the mouse tests them.
    enum TArea { saFirstArrow = 0, saSecondArrow = 1, saTrackBefore = 2, saTrackAfter = 3, saScroller = 4 };
    static constexpr int AreaCount = 5;
    static constexpr int NoArea = 5;
    // Ticks of the repeat timer a held arrow or track part waits after its first step.
    static constexpr int RepeatDelayTicks = 5;
    // Area states.
    static constexpr int stCold = 0, stHot = 1, stDown = 2;

    explicit TGanttScrollBar(QWidget* AParent = nullptr);
    ~TGanttScrollBar() override;

    TScrollBarKind Kind() const { return FKind; }
    void SetKind(TScrollBarKind Value);
    int ArrowWidth() const { return FArrowWidth; }
    void SetArrowWidth(int Value);
    // Stored only; it does not change the drawing.
    int ArrowStretch() const { return FArrowStretch; }
    void SetArrowStretch(int Value);
    int ScrollerWidth() const { return FScrollerWidth; }
    void SetScrollerWidth(int Value);
    // A new Max below Position (or Min above it) moves Position into the range, which fires
    // OnChange.
    int Max() const { return FMax; }
    void SetMax(int Value);
    int Min() const { return FMin; }
    void SetMin(int Value);
    int LargeChange() const { return FLargeChange; }
    void SetLargeChange(int Value);
    int SmallChange() const { return FSmallChange; }
    void SetSmallChange(int Value);
    // A value outside Min .. Max is ignored; every change fires OnChange once.
    int Position() const { return FPosition; }
    void SetPosition(int Value);
    // The repeat interval in milliseconds, 1 .. 9999.
    int ScrollInterval() const { return FScrollTimer.interval(); }
    void SetScrollInterval(int Value);

    TStyleProperty* StyleArrow() const { return FStyleArrow.get(); }
    TStyleProperty* StyleArrowButton() const { return FStyleArrowButton.get(); }
    TStyleProperty* StyleScroller() const { return FStyleScroller.get(); }
    TStyleProperty* StyleTrack() const { return FStyleTrack.get(); }

    // Style and geometry setters do not repaint while updating; EndUpdate does not repaint.
    void BeginUpdate() { ++FUpdateCount; }
    void EndUpdate() { --FUpdateCount; }
    int UpdateCount() const { return FUpdateCount; }

    TScrollNotifyEvent OnChange;
    TScrollNotifyEvent OnMouseIn;
    TScrollNotifyEvent OnMouseOut;
    // The first arrow used at Position Min (0 for the chart), the second at Position Max;
    // Sender is nil.
    TScrollNotifyEvent OnDownArrowClick;
    TScrollNotifyEvent OnUpArrowClick;
    TScrollMouseEvent OnMouseUp;

    // Geometry and state, as the mouse and the painting see them.
    const TRect& AreaRect(int AArea) const
    {
        SyncSize();
        return FAreaRect[static_cast<size_t>(AArea)];
    }
    int AreaState(int AArea) const { return FAreaState[static_cast<size_t>(AArea)]; }
    int DownAt() const { return FDownAt; }
    bool Scrolling() const { return FScrolling; }
    bool TimerActive() const { return FScrollTimer.isActive(); }
    // The arrow triangle of area 0 or 1, in control coordinates.
    const std::array<TPoint, 3>& ArrowPoly(int AArea) const
    {
        SyncSize();
        return FArrowPoly[static_cast<size_t>(AArea)];
    }

    // Mouse handling in control coordinates; the Qt events call these.
    void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseMove(TShiftState Shift, int X, int Y);
    void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y);
    void MouseLeave();
    // One step of the repeat timer.
    void TimerTick();

    // Paints every area onto a canvas (the control's back buffer when it paints itself).
    void PaintTo(TCanvas& ACanvas);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    // Length along the bar's axis.
    int AxisLength() const;
    // The areas follow the size, also while the control is hidden (when the platform holds
    // its resize events back).
    void UpdateAreas() const;
    void SyncSize() const
    {
        if (FAreaSize != size())
            UpdateAreas();
    }
    void PaintArea(TCanvas& ACanvas, int AArea);
    void RepaintArea(int AArea);
    void RepaintUnlessUpdating();
    void SetAreaState(int AArea, int AState, std::array<bool, AreaCount>& AChanged);
    void RepaintChanged(const std::array<bool, AreaCount>& AChanged);
    // Areas under the point go hot, the others cold; APress presses the area under the
    // point, AHeld goes on with the pressed one.
    void TrackAreas(int X, int Y, bool APress, bool AHeld);
    void StartScrolling(int AArea, int X, int Y);
    void StopScrolling();
    void FireArrowEvents(int AArea);
    // One step of an arrow (SmallChange) or a track part (LargeChange), with the arrow events.
    void StepArea(int AArea);
    void DragScroller(int X, int Y);

    int FArrowWidth = 18;
    int FScrollerWidth = 18;
    int FMax = 100;
    int FMin = 0;
    int FArrowStretch = 35;
    int FLargeChange = 5;
    int FSmallChange = 1;
    int FPosition = 0;
    TScrollBarKind FKind = TScrollBarKind::sbHorizontal;
    std::unique_ptr<TStyleProperty> FStyleArrow;
    std::unique_ptr<TStyleProperty> FStyleArrowButton;
    std::unique_ptr<TStyleProperty> FStyleScroller;
    std::unique_ptr<TStyleProperty> FStyleTrack;
    mutable QSize FAreaSize;
    mutable std::array<std::array<TPoint, 3>, 2> FArrowPoly{};
    mutable std::array<TRect, AreaCount> FAreaRect{};
    std::array<int, AreaCount> FAreaState{};
    int FDownAt = NoArea;
    bool FScrolling = false;
    TPoint FScrollPos;
    TPoint FScrollOffset;
    QTimer FScrollTimer;
    int FScrollArea = NoArea;
    // Ticks that pass before a held arrow or track part repeats: a click steps once.
    int FRepeatDelayTicks = 0;
    TShiftState FMouseShift;
    TPoint FMousePoint{-1, -1};
    TBitmap FBuffer;
    int FUpdateCount = 0;
};
