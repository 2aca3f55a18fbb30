#pragma once

// What the last paint drew of each row, bar, link and column header and what the mouse hovers
// there. The chart's drawer owns one; hit tests, drags and the make-visible read it. Rows, bars,
// links and columns hold none of it, so one that was never painted costs nothing here.

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "geometry.h"
#include "object.h"

class TGanttRow;
class TGanttBaseBar;
class TGanttCell;
class TBarConnection;
class TGanttColumn;
class TGanttIndicatorColumn;
class TGanttTimeScale;
class TGanttTimeScaleTimeUnit;

using TPtsArray = std::vector<TPoint>;

// The item at AFrom moves to ATo, the ones between shift by one towards AFrom's place.
template <class T>
void MoveItem(std::vector<T>& AList, int AFrom, int ATo)
{
    if (AFrom < ATo)
        std::rotate(AList.begin() + AFrom, AList.begin() + AFrom + 1, AList.begin() + ATo + 1);
    else
        std::rotate(AList.begin() + ATo, AList.begin() + AFrom, AList.begin() + AFrom + 1);
}

// One indicator glyph as painted in a row.
struct TIndicatorStateItem {
    int Left = 0;
    int Right = 0;
    int IndicatorID = 0;
    int ColumnID = 0;
    bool AGlyphShown = false;
};
using TIndicatorStateItemArray = std::vector<TIndicatorStateItem>;

// Hit-test record of a row's expand/collapse box.
class TRowCollapser : public TObject {
public:
    // The row's absolute index (-1 when no box was painted), where the box was painted, and
    // whether the mouse is over it.
    int RowIndex() const { return FRowIndex; }
    void SetRowIndex(int Value) { FRowIndex = Value; }
    const TRect& Rect() const { return FRect; }
    void SetRect(const TRect& Value) { FRect = Value; }
    bool Hot() const { return FHot; }
    void SetHot(bool Value) { FHot = Value; }

private:
    int FRowIndex = 0;
    TRect FRect;
    bool FHot = false;
};

// Hit-test record of an indicator glyph of a row.
class TIndicatorSelector : public TObject {
public:
    // The row's absolute index and the cell's position in it; -1 when no glyph is under the mouse.
    int AbsoluteRowID() const { return FAbsoluteRowID; }
    void SetAbsoluteRowID(int Value) { FAbsoluteRowID = Value; }
    int ColumnID() const { return FColumnID; }
    void SetColumnID(int Value) { FColumnID = Value; }
    // The item's index in the column's indicator list.
    int IndicatorID() const { return FIndicatorID; }
    void SetIndicatorID(int Value) { FIndicatorID = Value; }
    // The glyph's horizontal extent, and the cell's bottom where its hint is placed.
    int Left() const { return FLeft; }
    void SetLeft(int Value) { FLeft = Value; }
    int Right() const { return FRight; }
    void SetRight(int Value) { FRight = Value; }
    int Top() const { return FTop; }
    void SetTop(int Value) { FTop = Value; }
    bool GlyphShown() const { return FGlyphShown; }
    void SetGlyphShown(bool Value) { FGlyphShown = Value; }

private:
    int FAbsoluteRowID = -1;
    int FColumnID = -1;
    int FIndicatorID = -1;
    int FLeft = -1;
    int FRight = -1;
    int FTop = -1;
    bool FGlyphShown = false;
};

// The header's drop-down button as last painted, for the hit test.
class TColumnDropDown : public TObject {
public:
    // The column it was found in, where it was painted, and whether the mouse is over it.
    int ColIndex() const { return FColIndex; }
    void SetColIndex(int Value) { FColIndex = Value; }
    const TRect& Rect() const { return FRect; }
    void SetRect(const TRect& Value) { FRect = Value; }
    bool Hot() const { return FHot; }
    void SetHot(bool Value) { FHot = Value; }

private:
    int FColIndex = -1;
    TRect FRect;
    bool FHot = false;
};

// A column header (or the indicator column's) as the last paint drew it, and the mouse over it.
// A header never painted reads all zeros.
struct TColumnLayout {
    TRect HeaderRect;
    // The grip of the right border.
    TRect ResizerRect;
    // The column's extent for the selection frame; -1 when the paint left it out.
    int SelectorX1 = 0;
    int SelectorX2 = 0;
    bool Hot = false;
    // Handed to the chart as a hot object: it lives as long as the column does.
    TColumnDropDown DropDown;
};

// A row as the last paint drew it; a row the paint passed over keeps these values, the
// rectangles (-1, -1, -1, -1).
struct TRowLayout {
    TRowLayout()
    {
        Collapser.SetRect(NotDrawn);
        Collapser.SetRowIndex(-1);
    }
    static constexpr TRect NotDrawn{-1, -1, -1, -1};
    bool Drawed = false;
    TRect TreeRect = NotDrawn;
    TRect TableRect = NotDrawn;
    TRect ResizerRect = NotDrawn;
    int SelectorY1 = -1;
    int SelectorY2 = -1;
    // The mouse is over the row, or over it while dragging rows.
    bool Hot = false;
    bool DraggedHot = false;
    TIndicatorStateItemArray IndicatorState;
    // Handed to the chart as hot objects: they live as long as the row does.
    TRowCollapser Collapser;
    TIndicatorSelector Selector;
    // Where each cell was drawn, by its position in the row; cells past the end were not
    // drawn. The in-place editor is placed from these.
    std::vector<TRect> CellRects;
    const TRect& CellRect(int AIndex) const
    {
        return AIndex >= 0 && AIndex < static_cast<int>(CellRects.size()) ? CellRects[static_cast<size_t>(AIndex)]
                                                                           : NotDrawn;
    }
    void SetCellRect(int AIndex, const TRect& ARect)
    {
        if (AIndex < 0)
            return;
        if (static_cast<int>(CellRects.size()) <= AIndex)
            CellRects.resize(static_cast<size_t>(AIndex) + 1, NotDrawn);
        CellRects[static_cast<size_t>(AIndex)] = ARect;
    }
};

// Where the layout put a bar: chart-area coordinates before the horizontal offset.
struct TDrawBarInfo {
    TRect ARect;
    bool AVisible = false;
};

// A bar as the last paint laid it out and drew it, and the mouse over it. A bar never painted
// reads all zeros.
struct TBarLayout {
    // The drawn rectangle, in client coordinates; every hit test reads it.
    TRect Rect;
    TDrawBarInfo Info;
    // The resize or move mark shown on the bar (the edge under the mouse, or a drag's mark).
    int ResizerArrow = 0;
    bool Hot = false;
};

// A link as the last paint routed it, and the mouse over it. A link never routed has no points.
struct TLinkLayout {
    // The route in client coordinates (diagram coordinates in the PERT view); hit tests read it.
    TPtsArray Points;
    bool Hot = false;
};

// A time-scale unit as the last paint drew it ((-1, -1, -1, -1) for one never drawn), and the
// mouse over it.
struct TTimeUnitLayout {
    TRect Rect{-1, -1, -1, -1};
    bool Hot = false;
};

// A time-scale band as the mouse last hovered it.
struct TTimeScaleLayout {
    // The unit under the mouse; empty for none.
    TRect HotUnitRect;
};

// The selection frame's auto-fill picker square as last painted ((-1, -1, -1, -1) when the
// paint drew none), and the mouse over it.
struct TPickerLayout {
    TRect Rect{-1, -1, -1, -1};
    bool Hot = false;
};

// A rubber band the mouse draws over the PERT or the DCA view to select the nodes in it, in the
// view's content coordinates (-1 for none).
struct TNetworkRangeSelector {
    int Left = -1;
    int Top = -1;
    int Right = -1;
    int Bottom = -1;
    bool Visible = false;
};

class TGanttLayout {
public:
    TGanttLayout() = default;
    TGanttLayout(const TGanttLayout&) = delete;
    TGanttLayout& operator=(const TGanttLayout&) = delete;

    // The row's record, made on first use; its address stays while the row lives.
    TRowLayout& Row(const TGanttRow* ARow) { return FRows[ARow]; }
    // The row's record, or one of a row never painted (nothing is made).
    const TRowLayout& Get(const TGanttRow* ARow) const { return Lookup(FRows, ARow); }
    TRowLayout* Find(const TGanttRow* ARow)
    {
        const auto it = FRows.find(ARow);
        return it == FRows.end() ? nullptr : &it->second;
    }

    bool Drawed(const TGanttRow* ARow) const { return Get(ARow).Drawed; }
    const TRect& TreeRect(const TGanttRow* ARow) const { return Get(ARow).TreeRect; }
    const TRect& TableRect(const TGanttRow* ARow) const { return Get(ARow).TableRect; }
    bool Hot(const TGanttRow* ARow) const { return Get(ARow).Hot; }
    // Where the cell at that position of the row was last drawn; (-1, -1, -1, -1) until then.
    const TRect& CellRect(const TGanttRow* ARow, int AIndex) const { return Get(ARow).CellRect(AIndex); }
    const TRect& CellRect(const TGanttCell* ACell) const;
    void SetCellRect(const TGanttRow* ARow, int AIndex, const TRect& ARect);
    void SetCellRect(const TGanttCell* ACell, const TRect& ARect);
    // A cell entered or left the row at that position: the drawn rectangles of the others
    // stay with their cells.
    void CellInserted(const TGanttRow* ARow, int AIndex);
    void CellDeleted(const TGanttRow* ARow, int AIndex);
    void CellMoved(const TGanttRow* ARow, int AFrom, int ATo);

    // Every record, for resets and hover changes.
    template <class Fn>
    void ForEach(Fn AFn)
    {
        Visit(FRows, AFn);
    }
    // The row is gone: its record goes with it.
    void Forget(const TGanttRow* ARow) { FRows.erase(ARow); }
    int Count() const { return static_cast<int>(FRows.size()); }

    // The bar's record, made on first use.
    TBarLayout& Bar(const TGanttBaseBar* ABar) { return FBars[ABar]; }
    // The bar's record, or one of a bar never painted (nothing is made).
    const TBarLayout& GetBar(const TGanttBaseBar* ABar) const { return Lookup(FBars, ABar); }
    template <class Fn>
    void ForEachBar(Fn AFn)
    {
        Visit(FBars, AFn);
    }
    // The bar is gone: its record goes with it.
    void ForgetBar(const TGanttBaseBar* ABar) { FBars.erase(ABar); }
    int BarCount() const { return static_cast<int>(FBars.size()); }

    // The link's record, made on first use.
    TLinkLayout& Link(const TBarConnection* ALink) { return FLinks[ALink]; }
    // The link's record, or one of a link never routed (nothing is made).
    const TLinkLayout& GetLink(const TBarConnection* ALink) const { return Lookup(FLinks, ALink); }
    template <class Fn>
    void ForEachLink(Fn AFn)
    {
        Visit(FLinks, AFn);
    }
    // The link is gone: its record goes with it.
    void ForgetLink(const TBarConnection* ALink) { FLinks.erase(ALink); }
    int LinkCount() const { return static_cast<int>(FLinks.size()); }

    // The column header's record, made on first use; its address stays while the column lives.
    TColumnLayout& Column(const TGanttColumn* AColumn) { return FColumns[AColumn]; }
    TColumnLayout& Column(const TGanttIndicatorColumn* AColumn) { return FColumns[AColumn]; }
    // The header's record, or one of a header never painted (nothing is made).
    const TColumnLayout& GetColumn(const TGanttColumn* AColumn) const { return Lookup(FColumns, AColumn); }
    const TColumnLayout& GetColumn(const TGanttIndicatorColumn* AColumn) const { return Lookup(FColumns, AColumn); }
    TColumnLayout* FindColumn(const TGanttColumn* AColumn)
    {
        const auto it = FColumns.find(AColumn);
        return it == FColumns.end() ? nullptr : &it->second;
    }
    // The column is gone: its record goes with it.
    void ForgetColumn(const TGanttColumn* AColumn) { FColumns.erase(AColumn); }
    int ColumnCount() const { return static_cast<int>(FColumns.size()); }

    // The time-scale unit's record, made on first use.
    TTimeUnitLayout& TimeUnit(const TGanttTimeScaleTimeUnit* AUnit) { return FTimeUnits[AUnit]; }
    // The unit's record, or one of a unit never drawn (nothing is made).
    const TTimeUnitLayout& GetTimeUnit(const TGanttTimeScaleTimeUnit* AUnit) const { return Lookup(FTimeUnits, AUnit); }
    template <class Fn>
    void ForEachTimeUnit(Fn AFn)
    {
        Visit(FTimeUnits, AFn);
    }
    // The unit is no longer drawn: its record goes with it.
    void ForgetTimeUnit(const TGanttTimeScaleTimeUnit* AUnit) { FTimeUnits.erase(AUnit); }
    int TimeUnitCount() const { return static_cast<int>(FTimeUnits.size()); }

    // The band's record, made on first use.
    TTimeScaleLayout& TimeScale(const TGanttTimeScale* ABand) { return FTimeScales[ABand]; }
    // The band's record, or one of a band never hovered (nothing is made).
    const TTimeScaleLayout& GetTimeScale(const TGanttTimeScale* ABand) const { return Lookup(FTimeScales, ABand); }
    // The band is gone, or its units are: its record goes.
    void ForgetTimeScale(const TGanttTimeScale* ABand) { FTimeScales.erase(ABand); }

    TPickerLayout& Picker() { return FPicker; }
    const TPickerLayout& Picker() const { return FPicker; }

    // The route of the link being drawn out of a bar as the last paint drew it; emptied when
    // that link ends, so that the next one starts without it.
    TPtsArray& DraftLinkRoute() { return FDraftLinkRoute; }
    const TPtsArray& DraftLinkRoute() const { return FDraftLinkRoute; }

    // The rubber bands of the PERT and the DCA view while a drag selects nodes with them.
    TNetworkRangeSelector& PertSelectorRect() { return FPertSelectorRect; }
    const TNetworkRangeSelector& PertSelectorRect() const { return FPertSelectorRect; }
    TNetworkRangeSelector& DcaSelectorRect() { return FDcaSelectorRect; }
    const TNetworkRangeSelector& DcaSelectorRect() const { return FDcaSelectorRect; }

private:
    // The record of an object, or the one of an object never painted.
    template <class TMap>
    static const typename TMap::mapped_type& Lookup(const TMap& AMap, const typename TMap::key_type& AKey)
    {
        static const typename TMap::mapped_type none;
        const auto it = AMap.find(AKey);
        return it == AMap.end() ? none : it->second;
    }
    template <class TMap, class Fn>
    static void Visit(TMap& AMap, Fn& AFn)
    {
        for (auto& [object, layout] : AMap)
            AFn(object, layout);
    }
    std::unordered_map<const TGanttRow*, TRowLayout> FRows;
    std::unordered_map<const TGanttBaseBar*, TBarLayout> FBars;
    std::unordered_map<const TBarConnection*, TLinkLayout> FLinks;
    // Grid columns and the indicator column, one record each.
    std::unordered_map<const void*, TColumnLayout> FColumns;
    std::unordered_map<const TGanttTimeScaleTimeUnit*, TTimeUnitLayout> FTimeUnits;
    std::unordered_map<const TGanttTimeScale*, TTimeScaleLayout> FTimeScales;
    TPickerLayout FPicker;
    TPtsArray FDraftLinkRoute;
    TNetworkRangeSelector FPertSelectorRect;
    TNetworkRangeSelector FDcaSelectorRect;
};

class TCustomGanttChart;
// The row as the chart's last paint drew it; a row never painted (or a chart nothing paints)
// reads as not drawn.
const TRowLayout& PaintedRow(const TCustomGanttChart* AChart, const TGanttRow* ARow);

// The bar as its chart's last paint drew it and the mouse over it; a bar of no chart, or of a
// chart nothing paints, reads as never painted.
const TBarLayout& PaintedBar(const TGanttBaseBar* ABar);
// The bar's record for the painters and the mouse to write, made on first use; nullptr for a bar
// of no chart or of a chart nothing paints.
TBarLayout* BarLayout(const TGanttBaseBar* ABar);
// What a paint drew and laid out of the bar, its mark and whether the mouse is over it; nothing
// is kept for a bar of no chart or of a chart nothing paints.
void SetPaintedRect(const TGanttBaseBar* ABar, const TRect& ARect);
void SetLaidOutRect(const TGanttBaseBar* ABar, const TRect& ARect, bool AVisible);
void SetResizerArrow(const TGanttBaseBar* ABar, int AMark);
void SetBarHot(const TGanttBaseBar* ABar, bool AHot);
// The same for bars as their rows hold them.
template <class TBar>
const TBarLayout& PaintedBar(const std::unique_ptr<TBar>& ABar)
{
    return PaintedBar(ABar.get());
}
template <class TBar>
void SetPaintedRect(const std::unique_ptr<TBar>& ABar, const TRect& ARect)
{
    SetPaintedRect(ABar.get(), ARect);
}
template <class TBar>
void SetResizerArrow(const std::unique_ptr<TBar>& ABar, int AMark)
{
    SetResizerArrow(ABar.get(), AMark);
}
// The link as its chart's last paint routed it and the mouse over it; a link of no chart, or of
// a chart nothing paints, reads as never routed.
const TLinkLayout& PaintedLink(const TBarConnection* ALink);
// The link's record for the painters and the mouse to write, made on first use; nullptr for a
// link of no chart or of a chart nothing paints.
TLinkLayout* LinkLayout(const TBarConnection* ALink);
// Marks the link as under the mouse or not; clearing makes no record.
void SetLinkHot(const TBarConnection* ALink, bool AHot);
// Whether a point lies within 2 pixels of a horizontal or vertical segment of the route, ends
// included.
bool RouteHitTest(const TPtsArray& APoints, int X, int Y);

// The column header as its chart's last paint drew it and the mouse over it; a column of no
// chart, or of a chart nothing paints, reads as never painted.
const TColumnLayout& PaintedColumn(const TGanttColumn* AColumn);
const TColumnLayout& PaintedColumn(const TGanttIndicatorColumn* AColumn);

// The time-scale unit as its chart's last paint drew it and the mouse over it; a unit of no
// chart, or of a chart nothing paints, reads as never drawn.
const TTimeUnitLayout& PaintedTimeUnit(const TGanttTimeScaleTimeUnit* AUnit);
// The band as its chart's mouse last hovered it; a band of no chart, or of a chart nothing
// paints, reads as never hovered.
const TTimeScaleLayout& PaintedTimeScale(const TGanttTimeScale* ABand);
// Where a paint drew the unit; nothing is kept for a unit of no chart or of a chart nothing
// paints.
void SetPaintedRect(const TGanttTimeScaleTimeUnit* AUnit, const TRect& ARect);

// The same for a cell: where the last paint drew it.
const TRect& PaintedCellRect(const TCustomGanttChart* AChart, const TGanttCell* ACell);
