/*
 * Free helpers that reach the record a chart's paint layout keeps for a bar, link, column header,
 * time unit or cell, plus the cell-rectangle bookkeeping of TGanttLayout. Each helper goes from
 * the object to Owner() to PaintLayout(). When any step is null, readers get a static default
 * record and writers do nothing. Cell rectangles are stored by position in the row, so
 * CellInserted, CellMoved and CellDeleted shift them to stay with their cells.
 */
#include "ganttlayout.h"

#include <cstdlib>

#include "ganttbarconnections.h"
#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttindicator.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "gantttimescale.h"

namespace {
// Returns -1 for a null cell or a cell without a row; the setters ignore -1 and CellRect maps it
// to NotDrawn.
int CellIndex(const TGanttCell* ACell)
{
    return ACell && ACell->Row() ? ACell->Row()->IndexOfCell(ACell) : -1;
}

// The layout of the chart a bar or link belongs to; nullptr for one of no chart or of a chart
// nothing paints.
template <class T>
TGanttLayout* OwnerLayout(const T* AObject)
{
    return AObject && AObject->Owner() ? AObject->Owner()->PaintLayout() : nullptr;
}
} // namespace

const TRect& TGanttLayout::CellRect(const TGanttCell* ACell) const
{
    return ACell ? CellRect(ACell->Row(), CellIndex(ACell)) : TRowLayout::NotDrawn;
}

void TGanttLayout::SetCellRect(const TGanttRow* ARow, int AIndex, const TRect& ARect)
{
    // Row() makes the row's record on first use, so a valid index always leaves a record behind.
    if (AIndex >= 0)
        Row(ARow).SetCellRect(AIndex, ARect);
}

void TGanttLayout::SetCellRect(const TGanttCell* ACell, const TRect& ARect)
{
    if (ACell)
        SetCellRect(ACell->Row(), CellIndex(ACell), ARect);
}

void TGanttLayout::CellInserted(const TGanttRow* ARow, int AIndex)
{
    TRowLayout* layout = Find(ARow);
    // A NotDrawn slot is inserted only inside the stored list: positions past its end already read
    // as not drawn. For example, with 3 rectangles, inserting at 1 moves the old entries 1 and 2
    // to 2 and 3.
    if (layout && AIndex >= 0 && AIndex < static_cast<int>(layout->CellRects.size()))
        layout->CellRects.insert(layout->CellRects.begin() + AIndex, TRowLayout::NotDrawn);
}

void TGanttLayout::CellMoved(const TGanttRow* ARow, int AFrom, int ATo)
{
    TRowLayout* layout = Find(ARow);
    if (!layout || AFrom < 0 || ATo < 0)
        return;
    // Pads with NotDrawn so both positions exist before MoveItem rotates. With 2 stored rectangles
    // and a move from 0 to 4, needed is 5: entry 0 ends at 4 and entries 1 to 4 shift down by one.
    const size_t needed = static_cast<size_t>(std::max(AFrom, ATo)) + 1;
    if (layout->CellRects.size() < needed)
        layout->CellRects.resize(needed, TRowLayout::NotDrawn);
    MoveItem(layout->CellRects, AFrom, ATo);
}

void TGanttLayout::CellDeleted(const TGanttRow* ARow, int AIndex)
{
    TRowLayout* layout = Find(ARow);
    // An index past the stored list has no record, so nothing is erased.
    if (layout && AIndex >= 0 && AIndex < static_cast<int>(layout->CellRects.size()))
        layout->CellRects.erase(layout->CellRects.begin() + AIndex);
}

const TRowLayout& PaintedRow(const TCustomGanttChart* AChart, const TGanttRow* ARow)
{
    // Returned when there is no chart or no paint layout; a default TRowLayout reads as not drawn,
    // with NotDrawn rectangles.
    static const TRowLayout none;
    const TGanttLayout* layout = AChart ? AChart->PaintLayout() : nullptr;
    return layout ? layout->Get(ARow) : none;
}

const TBarLayout& PaintedBar(const TGanttBaseBar* ABar)
{
    static const TBarLayout none;
    const TGanttLayout* layout = OwnerLayout(ABar);
    return layout ? layout->GetBar(ABar) : none;
}

TBarLayout* BarLayout(const TGanttBaseBar* ABar)
{
    // Unlike PaintedBar, this goes through Bar(), which makes the record, so every writer below
    // creates one on first use.
    TGanttLayout* layout = OwnerLayout(ABar);
    return layout ? &layout->Bar(ABar) : nullptr;
}

void SetPaintedRect(const TGanttBaseBar* ABar, const TRect& ARect)
{
    if (TBarLayout* layout = BarLayout(ABar))
        layout->Rect = ARect;
}

void SetLaidOutRect(const TGanttBaseBar* ABar, const TRect& ARect, bool AVisible)
{
    if (TBarLayout* layout = BarLayout(ABar))
        layout->Info = TDrawBarInfo{ARect, AVisible};
}

void SetResizerArrow(const TGanttBaseBar* ABar, int AMark)
{
    if (TBarLayout* layout = BarLayout(ABar))
        layout->ResizerArrow = AMark;
}

void SetBarHot(const TGanttBaseBar* ABar, bool AHot)
{
    if (TBarLayout* layout = BarLayout(ABar))
        layout->Hot = AHot;
}

const TLinkLayout& PaintedLink(const TBarConnection* ALink)
{
    static const TLinkLayout none;
    const TGanttLayout* layout = OwnerLayout(ALink);
    return layout ? layout->GetLink(ALink) : none;
}

TLinkLayout* LinkLayout(const TBarConnection* ALink)
{
    TGanttLayout* layout = OwnerLayout(ALink);
    return layout ? &layout->Link(ALink) : nullptr;
}

void SetLinkHot(const TBarConnection* ALink, bool AHot)
{
    // Clearing makes no record: a link never routed is not hot.
    if (AHot || PaintedLink(ALink).Hot)
        if (TLinkLayout* layout = LinkLayout(ALink))
            layout->Hot = AHot;
}

// Only segments with equal X or equal Y are tested; diagonal ones never hit. With a=(10,0) and
// b=(10,50), the point (12,25) hits and (13,25) misses. A route of fewer than two points never
// hits.
bool RouteHitTest(const TPtsArray& APoints, int X, int Y)
{
    for (size_t i = 1; i < APoints.size(); ++i) {
        const TPoint& a = APoints[i - 1];
        const TPoint& b = APoints[i];
        if (a.X == b.X) {
            if (std::abs(X - a.X) <= 2 && Y >= std::min(a.Y, b.Y) && Y <= std::max(a.Y, b.Y))
                return true;
        } else if (a.Y == b.Y) {
            if (std::abs(Y - a.Y) <= 2 && X >= std::min(a.X, b.X) && X <= std::max(a.X, b.X))
                return true;
        }
    }
    return false;
}

namespace {
template <class T>
const TColumnLayout& PaintedHeader(const T* AColumn)
{
    static const TColumnLayout none;
    const TGanttLayout* layout = OwnerLayout(AColumn);
    return layout ? layout->GetColumn(AColumn) : none;
}
} // namespace

// Both overloads share one template; the layout keys grid and indicator columns in one map by
// address.
const TColumnLayout& PaintedColumn(const TGanttColumn* AColumn)
{
    return PaintedHeader(AColumn);
}

const TColumnLayout& PaintedColumn(const TGanttIndicatorColumn* AColumn)
{
    return PaintedHeader(AColumn);
}

const TTimeUnitLayout& PaintedTimeUnit(const TGanttTimeScaleTimeUnit* AUnit)
{
    static const TTimeUnitLayout none;
    const TGanttLayout* layout = OwnerLayout(AUnit);
    return layout ? layout->GetTimeUnit(AUnit) : none;
}

const TTimeScaleLayout& PaintedTimeScale(const TGanttTimeScale* ABand)
{
    static const TTimeScaleLayout none;
    const TGanttLayout* layout = OwnerLayout(ABand);
    return layout ? layout->GetTimeScale(ABand) : none;
}

void SetPaintedRect(const TGanttTimeScaleTimeUnit* AUnit, const TRect& ARect)
{
    // TimeUnit() makes the unit's record on first use.
    if (TGanttLayout* layout = OwnerLayout(AUnit))
        layout->TimeUnit(AUnit).Rect = ARect;
}

const TRect& PaintedCellRect(const TCustomGanttChart* AChart, const TGanttCell* ACell)
{
    const TGanttLayout* layout = AChart ? AChart->PaintLayout() : nullptr;
    // A null chart, a chart without a layout, or a null cell all read as NotDrawn.
    return layout ? layout->CellRect(ACell) : TRowLayout::NotDrawn;
}
