/*
 * Holds the grid's selection as rectangles of visible row index and column index, answers which
 * cells, rows, columns and bars are selected, changes the selection from mouse and keyboard, and
 * keeps the rectangles in step when the row lists are rebuilt. A rectangle with any bound of -1 is
 * incomplete, and most queries skip it. Changes mostly end with DoSelectionChanged, which raises
 * OnSelectionChanged, and Changed, which repaints. Bar selection lives in flags on the bars, not
 * in the rectangles. The Extend methods grow from the anchor saved by StoreSelectionAnchor.
 * RowListsRebuilt relies on ObjectDestroyed having recorded the rows freed since the last rebuild.
 */
#include "ganttselection.h"

#include <algorithm>
#include <climits>

#include "ganttbasebars.h"
#include "ganttcell.h"
#include "ganttcolumns.h"
#include "ganttdatacontroller.h"
#include "ganttoptions.h"
#include "ganttrows.h"
#include "ganttsuite.h"
#include "pertbars.h"

namespace {

// -1 marks an unset bound, as in the empty anchor set by StoreSelectionAnchor.
bool Complete(const TSelectionRange& r)
{
    return r.FromRow != -1 && r.ToRow != -1 && r.FromColumn != -1 && r.ToColumn != -1;
}

} // namespace

TGanttSelection::TGanttSelection(TCustomGanttChart* AOwner) : FOwner(AOwner) {}

TGanttSelection::~TGanttSelection() = default;

// --- Helpers -----------------------------------------------------------------------------------

int TGanttSelection::VisibleIndexOf(const TGanttRow* ARow) const
{
    // Gives -1 for a null row, a missing owner, or a row whose stored index does not lead back to
    // it in the visible list.
    if (!ARow || !FOwner)
        return -1;
    const int index = ARow->VisibleIndex();
    // A row that is not listed keeps whatever index it had; only the list decides.
    return FOwner->GetVisibleGanttRow(index) == ARow ? index : -1;
}

int TGanttSelection::ColumnCount() const
{
    return FOwner && FOwner->Columns() ? FOwner->Columns()->Count() : 0;
}

// True when some range spans the row. With AWholeWidth, the range must also run from column 0 to
// the last column: with 5 columns, a range over columns 0..4 counts, but 1..4 counts only for the
// partial test.
bool TGanttSelection::RowCovered(int AVisibleIndex, bool AWholeWidth) const
{
    if (AVisibleIndex < 0)
        return false;
    const int columns = ColumnCount();
    for (const TSelectionRange& r : FSelectedRanges) {
        if (AVisibleIndex < r.FromRow || AVisibleIndex > r.ToRow)
            continue;
        if (!AWholeWidth || (r.FromColumn == 0 && r.ToColumn + 1 == columns))
            return true;
    }
    return false;
}

// Null for a row index the owner does not resolve, or for a column beyond that row's cell count.
TGanttCell* TGanttSelection::CellAt(int AVisibleRow, int AColumn) const
{
    const TGanttRow* row = FOwner ? FOwner->GetVisibleGanttRow(AVisibleRow) : nullptr;
    if (!row || AColumn < 0 || AColumn >= row->CellCount())
        return nullptr;
    return row->Cells(AColumn);
}

void TGanttSelection::Changed()
{
    if (FOwner)
        FOwner->Update();
}

// Both lists are rebuilt from the visible rows on every call.
void TGanttSelection::DoSelectionChanged()
{
    if (FOwner && FOwner->OnSelectionChanged)
        FOwner->OnSelectionChanged(FOwner, SelectedCells(), SelectedRows());
}

// --- Queries -----------------------------------------------------------------------------------

bool TGanttSelection::HasSelectionRange() const
{
    return std::any_of(FSelectedRanges.begin(), FSelectedRanges.end(), Complete);
}

// The cell is located by its row's visible index and its position in that row, then tested against
// every range.
bool TGanttSelection::Selected(const TGanttCell* AGanttCell) const
{
    if (!AGanttCell || !AGanttCell->Row())
        return false;
    const int row = VisibleIndexOf(AGanttCell->Row());
    const int column = AGanttCell->Row()->IndexOfCell(AGanttCell);
    if (row < 0 || column < 0)
        return false;
    for (const TSelectionRange& r : FSelectedRanges)
        if (row >= r.FromRow && row <= r.ToRow && column >= r.FromColumn && column <= r.ToColumn)
            return true;
    return false;
}

bool TGanttSelection::Selected(const TGanttRow* AGanttRow) const
{
    return RowCovered(VisibleIndexOf(AGanttRow), true);
}

// A column counts as selected only when some range runs over every visible row, 0..count-1, and
// includes the column.
bool TGanttSelection::Selected(const TGanttColumn* AGanttColumn) const
{
    if (!AGanttColumn)
        return false;
    const int column = AGanttColumn->Index();
    const int rows = FOwner ? FOwner->VisibleRowCount() : 0;
    for (const TSelectionRange& r : FSelectedRanges)
        if (r.FromRow == 0 && r.ToRow + 1 == rows && column >= r.FromColumn && column <= r.ToColumn)
            return true;
    return false;
}

bool TGanttSelection::SelectedPartial(const TGanttRow* AGanttRow) const
{
    return RowCovered(VisibleIndexOf(AGanttRow), false);
}

// Any range touching the column counts, whatever rows it covers.
bool TGanttSelection::SelectedPartial(const TGanttColumn* AGanttColumn) const
{
    if (!AGanttColumn)
        return false;
    const int column = AGanttColumn->Index();
    for (const TSelectionRange& r : FSelectedRanges)
        if (column >= r.FromColumn && column <= r.ToColumn)
            return true;
    return false;
}

// Row and column minima are taken separately over the complete ranges. Ranges of rows 2..3 with
// columns 4..5, and rows 5..6 with column 1, give the cell at row 2 and column 1, which lies in
// neither range.
TGanttCell* TGanttSelection::GetFirstSelectedCell() const
{
    int row = INT_MAX;
    int column = INT_MAX;
    for (const TSelectionRange& r : FSelectedRanges) {
        if (!Complete(r))
            continue;
        row = std::min(row, r.FromRow);
        column = std::min(column, r.FromColumn);
    }
    return row == INT_MAX ? nullptr : CellAt(row, column);
}

// The maxima are taken separately, as in GetFirstSelectedCell, so the corner cell may lie outside
// every range.
TGanttCell* TGanttSelection::GetBottomRightSelectedCell() const
{
    int row = INT_MIN;
    int column = INT_MIN;
    for (const TSelectionRange& r : FSelectedRanges) {
        if (!Complete(r))
            continue;
        row = std::max(row, r.ToRow);
        column = std::max(column, r.ToColumn);
    }
    return row == INT_MIN ? nullptr : CellAt(row, column);
}

// Scans visible rows top-down. Without AAllowPartial, the row must be covered across its whole
// width.
TGanttRow* TGanttSelection::GetFirstSelectedRow(bool AAllowPartial) const
{
    if (!FOwner)
        return nullptr;
    for (int i = 0; i < FOwner->VisibleRowCount(); ++i)
        if (RowCovered(i, !AAllowPartial))
            return FOwner->VisibleRows()[i];
    return nullptr;
}

// Rows are scanned in visible order, and a row's pert bar is checked before its other bars. Hidden
// rows are never searched.
TGanttBaseBar* TGanttSelection::GetFirstSelectedBar() const
{
    if (!FOwner)
        return nullptr;
    for (const TGanttRow* row : FOwner->VisibleRows()) {
        if (row->PertBar() && row->PertBar()->Selected())
            return row->PertBar();
        for (const auto& bar : row->Bars())
            if (bar->Selected())
                return bar.get();
    }
    return nullptr;
}

// Cells come in row order and then column order. The break adds each cell once even when ranges
// overlap.
std::vector<TGanttCell*> TGanttSelection::SelectedCells() const
{
    std::vector<TGanttCell*> result;
    if (!FOwner || FSelectedRanges.empty())
        return result;
    for (int i = 0; i < FOwner->VisibleRowCount(); ++i) {
        if (!RowCovered(i, false))
            continue;
        const TGanttRow* row = FOwner->VisibleRows()[i];
        for (int c = 0; c < row->CellCount(); ++c)
            for (const TSelectionRange& r : FSelectedRanges)
                if (i >= r.FromRow && i <= r.ToRow && c >= r.FromColumn && c <= r.ToColumn) {
                    result.push_back(row->Cells(c));
                    break;
                }
    }
    return result;
}

std::vector<TGanttRow*> TGanttSelection::SelectedRows() const
{
    std::vector<TGanttRow*> result;
    if (!FOwner || FSelectedRanges.empty())
        return result;
    for (int i = 0; i < FOwner->VisibleRowCount(); ++i)
        if (RowCovered(i, true))
            result.push_back(FOwner->VisibleRows()[i]);
    return result;
}

std::vector<TGanttRow*> TGanttSelection::SelectedRowsPartial() const
{
    std::vector<TGanttRow*> result;
    if (!FOwner || FSelectedRanges.empty())
        return result;
    for (int i = 0; i < FOwner->VisibleRowCount(); ++i)
        if (RowCovered(i, false))
            result.push_back(FOwner->VisibleRows()[i]);
    return result;
}

// Pert bars are never included here; SelectedBarsAndPertBars adds them.
std::vector<TGanttBaseBar*> TGanttSelection::SelectedBars() const
{
    std::vector<TGanttBaseBar*> result;
    if (!FOwner)
        return result;
    for (const TGanttRow* row : FOwner->VisibleRows())
        for (const auto& bar : row->Bars())
            if (bar->Selected())
                result.push_back(bar.get());
    return result;
}

// Each row's pert bar follows that row's other selected bars.
std::vector<TGanttBaseBar*> TGanttSelection::SelectedBarsAndPertBars() const
{
    std::vector<TGanttBaseBar*> result;
    if (!FOwner)
        return result;
    for (const TGanttRow* row : FOwner->VisibleRows()) {
        for (const auto& bar : row->Bars())
            if (bar->Selected())
                result.push_back(bar.get());
        if (row->PertBar() && row->PertBar()->Selected())
            result.push_back(row->PertBar());
    }
    return result;
}

std::vector<TGanttBaseBar*> TGanttSelection::SelectedPertBars() const
{
    std::vector<TGanttBaseBar*> result;
    if (!FOwner)
        return result;
    for (const TGanttRow* row : FOwner->VisibleRows())
        if (row->PertBar() && row->PertBar()->Selected())
            result.push_back(row->PertBar());
    return result;
}

// Filters SelectedBars, so pert bars never appear, whatever the type set.
std::vector<TGanttBaseBar*> TGanttSelection::SelectedBarsBarType(TGanttBarTypeSet ABarType) const
{
    std::vector<TGanttBaseBar*> result;
    for (TGanttBaseBar* bar : SelectedBars())
        if (ABarType.Contains(bar->BarType()))
            result.push_back(bar);
    return result;
}

// --- Changes -----------------------------------------------------------------------------------

void TGanttSelection::Deselect()
{
    // Only repaints; OnSelectionChanged is not raised here.
    FSelectedRanges.clear();
    Changed();
}

void TGanttSelection::SelectAll()
{
    FSelectedRanges.clear();
    const int rows = FOwner ? FOwner->VisibleRowCount() : 0;
    // With no visible rows or no columns, a bound becomes -1, so the range is incomplete and
    // queries ignore it.
    FSelectedRanges.push_back({0, rows - 1, 0, ColumnCount() - 1});
    DoSelectionChanged();
    Changed();
}

void TGanttSelection::SelectCell(TGanttCell* AGanttCell, TSelectionAddMode AddSelectionMode)
{
    if (!AGanttCell || !AGanttCell->Row())
        return;
    const int r = VisibleIndexOf(AGanttCell->Row());
    const int c = AGanttCell->Row()->IndexOfCell(AGanttCell);
    // Merging with exactly one range grows its bounding box: rows 2..2 and column 1 merged with
    // the cell at row 5 and column 3 become rows 2..5 and columns 1..3.
    if (AddSelectionMode == TSelectionAddMode::omMergeSelection && FSelectedRanges.size() == 1) {
        TSelectionRange& range = FSelectedRanges.front();
        range.FromRow = std::min(range.FromRow, r);
        range.ToRow = std::max(range.ToRow, r);
        range.FromColumn = std::min(range.FromColumn, c);
        range.ToColumn = std::max(range.ToColumn, c);
        Changed();
    } else if (AddSelectionMode == TSelectionAddMode::omDefaultSelect) {
        FSelectedRanges.clear();
        FSelectedRanges.push_back({r, r, c, c});
        Changed();
    } else if (!Selected(AGanttCell)) {
        // Adding, and merging without exactly one range to grow: the cell joins as a range
        // of its own, as a row does.
        FSelectedRanges.push_back({r, r, c, c});
        Changed();
    }
    // Raised in every mode, even when an already selected cell changed nothing.
    DoSelectionChanged();
}

void TGanttSelection::SelectRow(int Index, TSelectionAddMode AddSelectionMode)
{
    // Merging grows only the row bounds. The range keeps its columns, so it may stay narrower than
    // the full width.
    if (AddSelectionMode == TSelectionAddMode::omMergeSelection && FSelectedRanges.size() == 1) {
        TSelectionRange& range = FSelectedRanges.front();
        range.FromRow = std::min(range.FromRow, Index);
        range.ToRow = std::max(range.ToRow, Index);
        Changed();
    } else if (AddSelectionMode == TSelectionAddMode::omDefaultSelect || !RowCovered(Index, true)) {
        if (AddSelectionMode == TSelectionAddMode::omDefaultSelect)
            FSelectedRanges.clear();
        FSelectedRanges.push_back({Index, Index, 0, ColumnCount() - 1});
        Changed();
    }
    DoSelectionChanged();
}

void TGanttSelection::SelectRow(TGanttCell* ACell, TSelectionAddMode AddSelectionMode)
{
    if (ACell)
        SelectRow(VisibleIndexOf(ACell->Row()), AddSelectionMode);
}

void TGanttSelection::SelectColumn(int Index, TSelectionAddMode AddSelectionMode)
{
    const int rows = FOwner ? FOwner->VisibleRowCount() : 0;
    auto columnSelected = [&] {
        for (const TSelectionRange& r : FSelectedRanges)
            if (r.FromRow == 0 && r.ToRow + 1 == rows && Index >= r.FromColumn && Index <= r.ToColumn)
                return true;
        return false;
    };
    // Merging grows only the column bounds and keeps the rows.
    if (AddSelectionMode == TSelectionAddMode::omMergeSelection && FSelectedRanges.size() == 1) {
        TSelectionRange& range = FSelectedRanges.front();
        range.FromColumn = std::min(range.FromColumn, Index);
        range.ToColumn = std::max(range.ToColumn, Index);
    } else if (AddSelectionMode == TSelectionAddMode::omDefaultSelect || !columnSelected()) {
        if (AddSelectionMode == TSelectionAddMode::omDefaultSelect)
            FSelectedRanges.clear();
        FSelectedRanges.push_back({0, rows - 1, Index, Index});
    }
    DoSelectionChanged();
    // Unlike SelectRow, this repaints even when nothing was added.
    Changed();
}

void TGanttSelection::SelectRange(int AFromRow, int AFromColumn, int AToRow, int AToColumn,
                                  TSelectionAddMode AddSelectionMode)
{
    if (AddSelectionMode == TSelectionAddMode::omDefaultSelect)
        FSelectedRanges.clear();
    // Bounds are stored as given, without ordering or clamping. Note the argument order differs
    // from the struct's order of row, row, column, column.
    FSelectedRanges.push_back({AFromRow, AToRow, AFromColumn, AToColumn});
    DoSelectionChanged();
    Changed();
}

void TGanttSelection::SelectRange(int AFromRow, int AToRow, TSelectionAddMode AddSelectionMode)
{
    SelectRange(AFromRow, 0, AToRow, ColumnCount() - 1, AddSelectionMode);
}

void TGanttSelection::StoreSelectionAnchor()
{
    // Only the first range becomes the anchor. An empty selection stores an incomplete anchor, so
    // later extends start at the target itself.
    FStoreSelectionRange = FSelectedRanges.empty() ? TSelectionRange{-1, -1, -1, -1} : FSelectedRanges.front();
}

void TGanttSelection::ExtendSelectionToCell(TGanttCell* ACell)
{
    if (!ACell || !ACell->Row())
        return;
    const int r = VisibleIndexOf(ACell->Row());
    const int c = ACell->Row()->IndexOfCell(ACell);
    const TSelectionRange& a = FStoreSelectionRange;
    // All ranges are replaced by one box over the anchor and the cell. Anchor rows 3..3 and column
    // 2, extended to the cell at row 1 and column 4, give rows 1..3 and columns 2..4. The anchor
    // itself is unchanged, so repeated extends all grow from it.
    FSelectedRanges.clear();
    if (Complete(a))
        FSelectedRanges.push_back({std::min(a.FromRow, r), std::max(a.ToRow, r), std::min(a.FromColumn, c),
                                  std::max(a.ToColumn, c)});
    else
        FSelectedRanges.push_back({r, r, c, c});
    DoSelectionChanged();
    Changed();
}

void TGanttSelection::ExtendSelectionToRow(TGanttRow* ARow)
{
    if (!ARow)
        return;
    const int r = VisibleIndexOf(ARow);
    const int lastColumn = ColumnCount() - 1;
    const TSelectionRange& a = FStoreSelectionRange;
    FSelectedRanges.clear();
    if (Complete(a))
        FSelectedRanges.push_back({std::min(a.FromRow, r), std::max(a.ToRow, r), 0, std::max(a.ToColumn, lastColumn)});
    else
        FSelectedRanges.push_back({r, r, 0, lastColumn});
    DoSelectionChanged();
    Changed();
}

void TGanttSelection::ExtendSelectionToColumn(TGanttColumn* AColumn)
{
    if (!AColumn)
        return;
    const int c = AColumn->Index();
    const int lastRow = (FOwner ? FOwner->VisibleRowCount() : 0) - 1;
    const TSelectionRange& a = FStoreSelectionRange;
    FSelectedRanges.clear();
    if (Complete(a))
        FSelectedRanges.push_back({0, std::max(a.ToRow, lastRow), std::min(a.FromColumn, c), std::max(a.ToColumn, c)});
    else
        FSelectedRanges.push_back({0, lastRow, c, c});
    DoSelectionChanged();
    Changed();
}

void TGanttSelection::SelectAllBars(TGanttBarTypeSet ABarType)
{
    if (!FOwner)
        return;
    // Clears the right-click flag on every exit from this method. Being declared first, it is
    // destroyed after the update guard, so the flag is cleared only after the batched update ends.
    struct TClearFlag {
        TCustomGanttChart* Chart;
        ~TClearFlag() { Chart->Mouse().SetClearBarSelectionOnRightClick(false); }
    } clearFlag{FOwner};
    TChartUpdateGuard update(FOwner);
    // Covers every row, hidden ones too. Each bar is set to whether its type is in the set, so
    // bars of other types are deselected; pert bars are left as they are.
    for (TGanttRow* row : FOwner->AbsoluteRows())
        for (const auto& bar : row->Bars())
            bar->SetSelected(ABarType.Contains(bar->BarType()));
}

void TGanttSelection::DeselectBars()
{
    if (!FOwner)
        return;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        row->DeselectBars();
}

void TGanttSelection::MarkSelectedRows()
{
    if (!FOwner)
        return;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        row->SetSelectionMark(Selected(row) ? 1 : 0);
}

void TGanttSelection::RestoreMarkedRows()
{
    Deselect();
    if (!FOwner)
        return;
    bool first = true;
    for (int i = 0; i < FOwner->VisibleRowCount(); ++i) {
        if (FOwner->VisibleRows()[i]->SelectionMark() != 1)
            continue;
        // After the first row, each merge grows the single range to a bounding box, so marked rows
        // 2 and 5 restore as rows 2..5, unmarked rows between them included. Each SelectRow call
        // raises OnSelectionChanged.
        SelectRow(i, first ? TSelectionAddMode::omDefaultSelect : TSelectionAddMode::omMergeSelection);
        first = false;
    }
}

// --- Keyboard moves ------------------------------------------------------------------------------

TGanttCell* TGanttSelection::GetNextSelectableCell(const TGanttCell* ACell, TMove AMove) const
{
    // Returns the start cell when no move applies. Up and Down keep the column and skip hidden or
    // folded rows; Left and Right keep the row and skip hidden columns.
    TGanttCell* self = const_cast<TGanttCell*>(ACell);
    if (!ACell || !ACell->Row() || !FOwner)
        return self;
    const int r = VisibleIndexOf(ACell->Row());
    const int c = ACell->Row()->IndexOfCell(ACell);
    if (r < 0 || c < 0)
        return self;
    auto rowTakes = [&](int i) {
        const TGanttRow* row = FOwner->VisibleRows()[i];
        return row->Visible() && !row->Folded();
    };
    auto columnTakes = [&](int j) { return FOwner->Columns()->Items(j)->Visible(); };
    const int rows = FOwner->VisibleRowCount();
    const int columns = ColumnCount();
    TGanttCell* found = nullptr;
    switch (AMove) {
    case TMove::Up:
        for (int i = r - 1; i >= 0 && !found; --i)
            if (rowTakes(i))
                found = CellAt(i, c);
        break;
    case TMove::Down:
        for (int i = r + 1; i < rows && !found; ++i)
            if (rowTakes(i))
                found = CellAt(i, c);
        break;
    case TMove::Left:
        for (int j = c - 1; j >= 0 && !found; --j)
            if (columnTakes(j))
                found = CellAt(r, j);
        break;
    case TMove::Right:
        for (int j = c + 1; j < columns && !found; ++j)
            if (columnTakes(j))
                found = CellAt(r, j);
        break;
    case TMove::FirstColumn:
        for (int j = 0; j < columns && !found; ++j)
            if (columnTakes(j))
                found = CellAt(r, j);
        break;
    case TMove::LastColumn:
        for (int j = columns - 1; j >= 0 && !found; --j)
            if (columnTakes(j))
                found = CellAt(r, j);
        break;
    // Searches upward from the bottom for the last row that can take the selection, keeping the
    // column.
    case TMove::LastRow:
        for (int i = rows - 1; i >= 0 && !found; --i)
            if (rowTakes(i))
                found = CellAt(i, c);
        break;
    }
    return found ? found : self;
}

void TGanttSelection::SelectTarget(TGanttCell* ATarget, bool AddToSelection)
{
    const TGanttOptionsSelection* options = FOwner->OptionsSelection();
    // Adding merges only when the options allow multi-select. Without cell select, the target's
    // whole row is selected instead.
    const bool merge = AddToSelection && options->MultiSelect();
    const TSelectionAddMode mode = merge ? TSelectionAddMode::omMergeSelection : TSelectionAddMode::omDefaultSelect;
    if (!options->CellSelect())
        SelectRow(VisibleIndexOf(ATarget->Row()), mode);
    else
        SelectCell(ATarget, mode);
}

TGanttCell* TGanttSelection::MakeVisibleFor(TGanttCell* ATarget, TMove AMove)
{
    if (!ATarget || !ATarget->Row())
        return nullptr;
    bool shown = true;
    switch (AMove) {
    case TMove::Down: shown = FOwner->CellShownToward(ATarget, TGridEdge::geBottom); break;
    case TMove::Up: shown = FOwner->CellShownToward(ATarget, TGridEdge::geTop); break;
    case TMove::Right:
    case TMove::LastColumn: shown = FOwner->CellShownToward(ATarget, TGridEdge::geRight); break;
    case TMove::Left:
    case TMove::FirstColumn: shown = FOwner->CellShownToward(ATarget, TGridEdge::geLeft); break;
    // LastRow never scrolls, so its target is returned as is.
    case TMove::LastRow: break;
    }
    if (shown)
        return ATarget;
    // Scrolling stores a running edit first; a refused one puts the model back, which frees
    // every cell: the place is kept, not the cell.
    const int row = VisibleIndexOf(ATarget->Row());
    const int column = ATarget->Row()->IndexOfCell(ATarget);
    FOwner->MakeVisible(ATarget);
    return CellAt(row, column);
}

void TGanttSelection::SelectionMoveUp(bool AddToSelection)
{
    if (TGanttCell* start = GetFirstSelectedCell()) {
        if (TGanttCell* target = MakeVisibleFor(GetNextSelectableCell(start, TMove::Up), TMove::Up))
            SelectTarget(target, AddToSelection);
    }
}

void TGanttSelection::SelectionMoveDown(bool AddToSelection)
{
    // When adding, the move starts from the bottom-right corner, so repeated moves keep pushing
    // the far edge out. Up and Left always start from the top-left corner.
    if (TGanttCell* start = AddToSelection ? GetBottomRightSelectedCell() : GetFirstSelectedCell()) {
        if (TGanttCell* target = MakeVisibleFor(GetNextSelectableCell(start, TMove::Down), TMove::Down))
            SelectTarget(target, AddToSelection);
    }
}

void TGanttSelection::SelectionMoveLeft(bool AddToSelection)
{
    if (TGanttCell* start = GetFirstSelectedCell()) {
        if (TGanttCell* target = MakeVisibleFor(GetNextSelectableCell(start, TMove::Left), TMove::Left))
            SelectTarget(target, AddToSelection);
    }
}

void TGanttSelection::SelectionMoveRight(bool AddToSelection)
{
    if (TGanttCell* start = AddToSelection ? GetBottomRightSelectedCell() : GetFirstSelectedCell()) {
        if (TGanttCell* target = MakeVisibleFor(GetNextSelectableCell(start, TMove::Right), TMove::Right))
            SelectTarget(target, AddToSelection);
    }
}

void TGanttSelection::SelectionMoveFirstColumn()
{
    if (TGanttCell* start = GetFirstSelectedCell()) {
        // These moves always select a single cell, whatever the cell-select option. A null target
        // makes SelectCell return at once.
        SelectCell(MakeVisibleFor(GetNextSelectableCell(start, TMove::FirstColumn), TMove::FirstColumn));
    }
}

void TGanttSelection::SelectionMoveLastColumn()
{
    if (TGanttCell* start = GetFirstSelectedCell()) {
        SelectCell(MakeVisibleFor(GetNextSelectableCell(start, TMove::LastColumn), TMove::LastColumn));
    }
}

void TGanttSelection::PageMove(bool ADown)
{
    const TGraphType graph = FOwner->GraphType();
    // Page moves apply only to the Gantt, PERT and AOA views.
    if (graph != TGraphType::gtGantt && graph != TGraphType::gtPert && graph != TGraphType::gtAOA)
        return;
    const TGanttCell* first = GetFirstSelectedCell();
    // The column is read before scrolling, since the selection is then placed by position.
    const int column = first ? first->ColumnIndex() : -1;
    if (ADown)
        FOwner->ScrollPageDown();
    else
        FOwner->ScrollPageUp();
    if (!first)
        return;
    const int top = graph == TGraphType::gtAOA ? FOwner->AOATopRowIndex() : FOwner->TopRowIndex();
    TGanttCell* target = CellAt(top, column);
    // On the last page the top row is not moved past, so the move goes on to the last selectable
    // row.
    if (ADown && target && top == FOwner->MaxTopRowIndex())
        target = GetNextSelectableCell(target, TMove::LastRow);
    if (target)
        SelectCell(target);
}

void TGanttSelection::SelectionMovePageDown()
{
    PageMove(true);
}

void TGanttSelection::SelectionMovePageUp()
{
    PageMove(false);
}

// --- Upkeep --------------------------------------------------------------------------------------

std::vector<TSelectionRange> TGanttSelection::FollowRanges(const std::vector<TSelectionRange>& ARanges,
                                                           const std::vector<int>& AOldToNew) const
{
    // Maps each complete range through AOldToNew, where -1 means the row is gone. A range is kept
    // only if its surviving rows stay adjacent and in order: rows 2..4 mapped to 5, -1 and 6 give
    // 5..6, but 5, -1 and 7 drop the range. A range with no surviving rows is dropped. Incomplete
    // ranges pass through unchanged.
    std::vector<TSelectionRange> kept;
    kept.reserve(ARanges.size());
    const int oldCount = static_cast<int>(AOldToNew.size());
    for (const TSelectionRange& range : ARanges) {
        if (!Complete(range)) {
            kept.push_back(range);
            continue;
        }
        // The rows of the range that are still listed must stand together, in order.
        int first = -1;
        int last = -1;
        bool together = true;
        // Bounds reaching past the old list are clipped to it.
        for (int i = std::max(0, range.FromRow); i <= std::min(range.ToRow, oldCount - 1) && together; ++i) {
            const int now = AOldToNew[i];
            if (now < 0)
                continue;
            if (first < 0)
                first = now;
            else if (now != last + 1)
                together = false;
            last = now;
        }
        if (first >= 0 && together)
            kept.push_back({first, last, range.FromColumn, range.ToColumn});
    }
    return kept;
}

void TGanttSelection::RowListsRebuilt(const std::vector<TGanttRow*>& AOldVisibleRows)
{
    std::vector<int> oldToNew(AOldVisibleRows.size(), -1);
    if (!FSelectedRanges.empty())
        for (size_t i = 0; i < AOldVisibleRows.size(); ++i) {
            // A freed row is never read; its address may belong to a new row by now.
            const TGanttRow* row = AOldVisibleRows[i];
            if (!FDestroyedRows.count(static_cast<const void*>(row)))
                oldToNew[i] = VisibleIndexOf(row);
        }
    FSelectedRanges = FollowRanges(FSelectedRanges, oldToNew);
    // Cleared here, so each rebuild checks only the rows freed since the previous one.
    FDestroyedRows.clear();
    ClampColumns();
}

void TGanttSelection::MarkRowPlaces()
{
    if (!FOwner)
        return;
    for (TGanttRow* row : FOwner->AbsoluteRows())
        row->SetSelectionMark(VisibleIndexOf(row) + 1);
}

void TGanttSelection::FollowMarkedRows(const std::vector<TSelectionRange>& ARanges)
{
    if (!FOwner)
        return;
    int oldCount = 0;
    // The map only spans rows the ranges reach. Marks above that are ignored, and mark m stands
    // for old index m-1.
    for (const TSelectionRange& range : ARanges)
        oldCount = std::max(oldCount, range.ToRow + 1);
    std::vector<int> oldToNew(oldCount, -1);
    for (int i = 0; i < FOwner->VisibleRowCount(); ++i) {
        const int mark = FOwner->VisibleRows()[i]->SelectionMark();
        if (mark >= 1 && mark <= oldCount)
            oldToNew[mark - 1] = i;
    }
    FSelectedRanges = FollowRanges(ARanges, oldToNew);
    ClampColumns();
}

void TGanttSelection::ClampColumns()
{
    // Ranges starting past the last column are dropped and the others are trimmed to it. With 4
    // columns, a range over columns 2..6 becomes 2..3, while 5..6 is dropped. Incomplete ranges
    // pass through.
    const int last = ColumnCount() - 1;
    std::vector<TSelectionRange> kept;
    kept.reserve(FSelectedRanges.size());
    for (TSelectionRange range : FSelectedRanges) {
        if (Complete(range)) {
            if (range.FromColumn > last)
                continue;
            range.ToColumn = std::min(range.ToColumn, last);
        }
        kept.push_back(range);
    }
    FSelectedRanges = std::move(kept);
}

void TGanttSelection::ObjectDestroyed(const TObject* AObject)
{
    // Links derive from TObject alone, so both pointers name the same address.
    if (FSelectedConnection && static_cast<const void*>(AObject) == static_cast<const void*>(FSelectedConnection))
        FSelectedConnection = nullptr;
    // Rows are recorded by address only, for RowListsRebuilt to skip; they are never read through
    // it.
    if (const TGanttRow* row = dynamic_cast<const TGanttRow*>(AObject))
        FDestroyedRows.insert(static_cast<const void*>(row));
}
