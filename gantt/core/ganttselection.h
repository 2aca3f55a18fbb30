#pragma once

// What the user has selected in the grid: rectangular ranges of cells in visible-row and
// column indices, and the link last clicked. Bars carry their own Selected flag; the
// selection only collects and sets those flags.
//
// The ranges stay true to the rows they were made on: whenever the data controller rebuilds
// the row lists it hands the previous visible list here, and each range follows its rows
// to their new places, shrinks to the rows of it that are still listed, or goes.

#include <unordered_set>
#include <vector>

#include "ganttconsts.h"
#include "geometry.h"
#include "object.h"

class TCustomGanttChart;
class TGanttBaseBar;
class TGanttCell;
class TGanttColumn;
class TGanttRow;
class TBarConnection;

class TGanttSelection : public TObject {
public:
    explicit TGanttSelection(TCustomGanttChart* AOwner);
    ~TGanttSelection() override;
    TGanttSelection(const TGanttSelection&) = delete;
    TGanttSelection& operator=(const TGanttSelection&) = delete;

    TCustomGanttChart* Owner() const { return FOwner; }

    // --- Queries -------------------------------------------------------------------------
    // Some range has no bound of -1.
    bool HasSelectionRange() const;
    // The cell's visible row and column lie in some range.
    bool Selected(const TGanttCell* AGanttCell) const;
    // Some range spans every column and covers the row; False for a row that is not listed.
    bool Selected(const TGanttRow* AGanttRow) const;
    // Some range spans every visible row and covers the column.
    bool Selected(const TGanttColumn* AGanttColumn) const;
    // Some range covers the row (any columns) or the column (any rows).
    bool SelectedPartial(const TGanttRow* AGanttRow) const;
    bool SelectedPartial(const TGanttColumn* AGanttColumn) const;
    // The cell at the top-left (bottom-right) corner of the ranges' bounding box; nil
    // without a complete range or when that row or column does not exist.
    TGanttCell* GetFirstSelectedCell() const;
    TGanttCell* GetTopLeftSelectedCell() const { return GetFirstSelectedCell(); }
    TGanttCell* GetBottomRightSelectedCell() const;
    TGanttRow* GetFirstSelectedRow(bool AAllowPartial) const;
    // The first selected bar of the visible rows, row by row; a row's selected PERT node
    // comes before its other bars.
    TGanttBaseBar* GetFirstSelectedBar() const;

    // Fresh lists on every call, in visible-row order (cells of a row by column).
    std::vector<TGanttCell*> SelectedCells() const;
    std::vector<TGanttRow*> SelectedRows() const;
    std::vector<TGanttRow*> SelectedRowsPartial() const;
    std::vector<TGanttBaseBar*> SelectedBars() const;
    // Per row its selected bars, then its PERT node when that is selected.
    std::vector<TGanttBaseBar*> SelectedBarsAndPertBars() const;
    std::vector<TGanttBaseBar*> SelectedPertBars() const;
    std::vector<TGanttBaseBar*> SelectedBarsBarType(TGanttBarTypeSet ABarType) const;

    // --- Changes -------------------------------------------------------------------------
    // Empties the ranges and repaints; tells nobody.
    void Deselect();
    void SelectAll();
    void SelectCell(TGanttCell* AGanttCell, TSelectionAddMode AddSelectionMode = TSelectionAddMode::omDefaultSelect);
    void SelectRow(int Index, TSelectionAddMode AddSelectionMode = TSelectionAddMode::omDefaultSelect);
    void SelectRow(TGanttCell* ACell, TSelectionAddMode AddSelectionMode);
    void SelectColumn(int Index, TSelectionAddMode AddSelectionMode = TSelectionAddMode::omDefaultSelect);
    // omDefaultSelect empties the ranges first; every mode appends the range as given.
    void SelectRange(int AFromRow, int AFromColumn, int AToRow, int AToColumn,
                     TSelectionAddMode AddSelectionMode = TSelectionAddMode::omDefaultSelect);
    // Over every column.
    void SelectRange(int AFromRow, int AToRow, TSelectionAddMode AddSelectionMode);

    // The anchor of a mouse selection: the first range, all -1 without one.
    void StoreSelectionAnchor();
    // Replace the ranges by one range from the anchor to the cell, row or column.
    void ExtendSelectionToCell(TGanttCell* ACell);
    void ExtendSelectionToRow(TGanttRow* ARow);
    void ExtendSelectionToColumn(TGanttColumn* AColumn);

    // Selects the bars of the given kinds in every row and deselects the others.
    void SelectAllBars(TGanttBarTypeSet ABarType);
    void DeselectBars();

    // Remember the wholly selected rows across a change of the row tree, and select them
    // again afterwards as one range from the first to the last of them.
    void MarkSelectedRows();
    void RestoreMarkedRows();

    // Row moves copy rows, so ranges cannot follow row objects across them. MarkRowPlaces
    // stores each listed row's place in the row's scratch mark, which copies keep;
    // FollowMarkedRows then carries ranges of those places over to where the rows (or their
    // copies) are listed now, as RowListsRebuilt does.
    void MarkRowPlaces();
    void FollowMarkedRows(const std::vector<TSelectionRange>& ARanges);

    // Keyboard moves: the neighbour that can take the selection (visible, not folded,
    // visible column), selected as a row or a cell by the selection options.
    void SelectionMoveUp(bool AddToSelection);
    void SelectionMoveDown(bool AddToSelection);
    void SelectionMoveLeft(bool AddToSelection);
    void SelectionMoveRight(bool AddToSelection);
    void SelectionMoveFirstColumn();
    void SelectionMoveLastColumn();
    // A page of rows down or up through the data controller, then the cell of the selected
    // column in the new first shown row (the last row once the view is at its end).
    void SelectionMovePageDown();
    void SelectionMovePageUp();

    // --- Upkeep ------------------------------------------------------------------------------
    // The data controller rebuilt the row lists: each range follows its rows from
    // AOldVisibleRows to their places in the new list. A range keeps the span of the rows
    // of it that are still listed when these stand together in the same order, and is
    // dropped otherwise. Column bounds are kept within the columns.
    void RowListsRebuilt(const std::vector<TGanttRow*>& AOldVisibleRows);
    // Column bounds beyond the last column are pulled back; ranges left without a column go.
    void ClampColumns();
    // A model object is being destroyed: a row is remembered so that a later row at the same
    // address is not taken for it; the selected link is cleared.
    void ObjectDestroyed(const TObject* AObject);

    // The ranges as they are; setting them notifies nobody (undo and file reads put back a
    // selection of their own).
    const std::vector<TSelectionRange>& SelectedRanges() const { return FSelectedRanges; }
    void SetSelectedRanges(std::vector<TSelectionRange> ARanges) { FSelectedRanges = std::move(ARanges); }
    // The first range as StoreSelectionAnchor kept it, for the auto-fill's source.
    const TSelectionRange& StoreSelectionRange() const { return FStoreSelectionRange; }
    // The link clicked last; the delete key removes it while it is still selected.
    TBarConnection* SelectedConnection() const { return FSelectedConnection; }
    void SetSelectedConnection(TBarConnection* ALink) { FSelectedConnection = ALink; }

private:
    std::vector<TSelectionRange> FSelectedRanges;
    TSelectionRange FStoreSelectionRange{};
    TBarConnection* FSelectedConnection = nullptr;

    // Ranges over old places, carried to the new places through AOldToNew (-1: gone).
    std::vector<TSelectionRange> FollowRanges(const std::vector<TSelectionRange>& ARanges,
                                              const std::vector<int>& AOldToNew) const;
    // The row's index in the visible list, -1 when it is not listed.
    int VisibleIndexOf(const TGanttRow* ARow) const;
    int ColumnCount() const;
    bool RowCovered(int AVisibleIndex, bool AWholeWidth) const;
    // The cell at a visible row and column; nil when either does not exist.
    TGanttCell* CellAt(int AVisibleRow, int AColumn) const;
    // The nearest cell in a direction that can take the selection; the start cell when none.
    enum class TMove { Up, Down, Left, Right, FirstColumn, LastColumn, LastRow };
    TGanttCell* GetNextSelectableCell(const TGanttCell* ACell, TMove AMove) const;
    void SelectTarget(TGanttCell* ATarget, bool AddToSelection);
    // Scrolls the target into view when its last painted place shows it is not fully shown, and
    // returns the cell now at the target's place (nil when that place is gone).
    [[nodiscard]] TGanttCell* MakeVisibleFor(TGanttCell* ATarget, TMove AMove);
    // Pages the rows and selects the cell of the selected column in the first shown row
    // (the last row when paging down reached the end).
    void PageMove(bool ADown);
    void Changed();
    void DoSelectionChanged();

    TCustomGanttChart* FOwner;
    // Addresses of the rows freed since the last rebuild of the row lists.
    std::unordered_set<const void*> FDestroyedRows;
};
