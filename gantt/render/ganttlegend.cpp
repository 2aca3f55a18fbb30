/*
 * Holds the legend as rows of cells plus a separate list of border frames. Each item is owned
 * through a unique_ptr, so the pointers that AddRow, AddBorder and AddCell return stay valid until
 * their list is cleared. Rows stack from top to bottom by their Height. Within a row, GetCellRect
 * places each cell by the cells' Widths and the row's Alignment. Row and cell indices are fixed
 * when the item is created.
 */
#include "ganttlegend.h"

#include <algorithm>

namespace {

template <typename T>
T* ItemAt(const std::vector<std::unique_ptr<T>>& AItems, int I)
{
    // Any index outside the list, negative ones included, gives nullptr instead of an out-of-range
    // access.
    return I >= 0 && I < static_cast<int>(AItems.size()) ? AItems[static_cast<size_t>(I)].get() : nullptr;
}

} // namespace

TGanttLegendCell::TGanttLegendCell(TGanttChart* AOwner, TGanttLegend* ALegend, TGanttLegendRow* ARow)
    : Color(ALegend ? ALegend->Color : clWhite), FOwner(AOwner), FLegend(ALegend), FRow(ARow)
{
}

TGanttLegendRow::TGanttLegendRow(TGanttChart* AOwner, TGanttLegend* ALegend, int ARowIndex)
    : FOwner(AOwner), FLegend(ALegend), FRowIndex(ARowIndex)
{
}

TGanttLegendCell* TGanttLegendRow::AddCell()
{
    FCells.push_back(std::make_unique<TGanttLegendCell>(FOwner, FLegend, this));
    TGanttLegendCell* cell = FCells.back().get();
    // The cell's index is its place in the row just after the append; for example, the third cell
    // added gets 2.
    cell->FRowIndex = FRowIndex;
    cell->FCellIndex = CellCount() - 1;
    return cell;
}

TGanttLegendCell* TGanttLegendRow::GetCell(int I) const
{
    return ItemAt(FCells, I);
}

int TGanttLegendRow::Width() const
{
    int width = 0;
    for (const auto& cell : FCells)
        width += cell->Width;
    return width;
}

TRect TGanttLegendRow::GetCellRect(int AID, const TRect& ARect) const
{
    if (!GetCell(AID))
        return TRect();
    // Sums the widths of cells AFrom up to, but not including, ATo.
    const auto sum = [&](int AFrom, int ATo) {
        int width = 0;
        for (int k = AFrom; k < ATo; ++k)
            width += FCells[static_cast<size_t>(k)]->Width;
        return width;
    };
    const int w = FCells[static_cast<size_t>(AID)]->Width;
    const auto fromLeft = [&](int ALeft) {
        const int left = ALeft + sum(0, AID);
        return TRect(left, ARect.Top, left + w, ARect.Bottom);
    };
    const auto fromRight = [&] {
        const int right = ARect.Right - sum(AID + 1, CellCount());
        return TRect(right - w, ARect.Top, right, ARect.Bottom);
    };
    switch (Alignment) {
    case TGanttRowAlignment::tgRALeft: return fromLeft(ARect.Left);
    case TGanttRowAlignment::tgRARight: return fromRight();
    // Centring example: ARect spans 0..200 and the cells are 50 and 30 wide, so Width is 80 and
    // left is 0 + 100 - 40 = 60. Cell 0 then covers 60..110 and cell 1 covers 110..140.
    case TGanttRowAlignment::tgRACenter: return fromLeft(ARect.Left + ARect.Width() / 2 - Width() / 2);
    // Stretch example: widths 50, 30 and 20 in 0..200 with SplitAt 0. Cell 0 covers 0..50. Cell 1
    // ends at 200 - 20 = 180 and covers 150..180. Cell 2 covers 180..200.
    case TGanttRowAlignment::tgRAStretch: return AID <= SplitAt ? fromLeft(ARect.Left) : fromRight();
    }
    // Reached only for an alignment value outside the four handled cases.
    return TRect();
}

TGanttLegendRow* TGanttLegend::AddRow()
{
    // The new row's index is the row count before the push, so indices run 0, 1, 2 in order of
    // adding.
    FRows.push_back(std::make_unique<TGanttLegendRow>(FOwner, this, RowCount()));
    return FRows.back().get();
}

TGanttLegendBorder* TGanttLegend::AddBorder()
{
    FBorders.push_back(std::make_unique<TGanttLegendBorder>());
    return FBorders.back().get();
}

void TGanttLegend::Clear()
{
    FRows.clear();
    FBorders.clear();
}

TGanttLegendRow* TGanttLegend::GetRow(int I) const
{
    return ItemAt(FRows, I);
}

TGanttLegendBorder* TGanttLegend::GetBorder(int I) const
{
    return ItemAt(FBorders, I);
}

TPoint TGanttLegend::GetExtension() const
{
    TPoint e(0, 0);
    for (const auto& row : FRows) {
        // Example: rows 100 and 80 wide and 20 and 30 high give (100, 50).
        e.X = std::max(e.X, row->Width());
        e.Y += row->Height;
    }
    return e;
}

TRect TGanttLegend::GetRowRect(const TRect& ARect, int ARowID) const
{
    int top = ARect.Top;
    for (int i = 0; i < RowCount(); ++i) {
        const int height = FRows[static_cast<size_t>(i)]->Height;
        if (i == ARowID)
            return TRect(ARect.Left, top, ARect.Right, top + height);
        top += height;
    }
    // An ARowID past the last row, or a negative one, never matches, so the result is a
    // zero-height band directly under all the rows.
    return TRect(ARect.Left, top, ARect.Right, top);
}
